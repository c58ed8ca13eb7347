// The game's scenes by build index: 0 the menu; the race (1) and the map scenes (2-37) join them as
// they are built.
#pragma once

void RegisterGameScenes();
