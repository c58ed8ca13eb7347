// RaceScene: the builder of the race scene (build index 1), one scene for every section: the camera rig,
// the HUD and its window stack, the curtain and the initializer that adds the map scene and runs the race.
#pragma once

namespace platform {
class Scene;
}

void BuildRaceScene(platform::Scene& scene);
