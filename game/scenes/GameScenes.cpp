#include "game/scenes/GameScenes.h"

#include "game/core/SceneName.h"
#include "game/sandbox/TrackSandbox.h"
#include "game/scenes/MenuScene.h"
#include "platform/core/SceneManager.h"

void RegisterGameScenes() {
    platform::SceneManager::RegisterScene(static_cast<int>(SceneName::Menu), "Menu", BuildMenuScene);
    RegisterSectionDrive();
}
