// SceneName: the game's own scenes, valued by their build indices (the map scenes follow from 2).
#pragma once

enum class SceneName : int {
    Editor = -1, ///< no scene has been switched to yet (the state at launch)
    Menu = 0,
    Game = 1,
};
