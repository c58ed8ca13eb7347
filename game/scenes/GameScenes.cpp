/*
 * Registers the menu and the race under their SceneName build indices, then lets MapScenes add its
 * own, so these scenes can be loaded by index.
 */
#include "game/scenes/GameScenes.h"

#include "game/core/SceneName.h"
#include "game/scenes/MapScenes.h"
#include "game/scenes/RaceScene.h"
#include "game/scenes/MenuScene.h"
#include "platform/core/SceneManager.h"

void RegisterGameScenes() {
    platform::SceneManager::RegisterScene(static_cast<int>(SceneName::Menu), "Menu", BuildMenuScene);
    platform::SceneManager::RegisterScene(static_cast<int>(SceneName::Game), "Game", BuildRaceScene);
    MapScenes::Register();
}
