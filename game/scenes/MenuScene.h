// The menu scene (build index 0): the catalogue (kept for the whole run) and the main menu.
#pragma once

namespace platform {
class Scene;
}

void BuildMenuScene(platform::Scene& scene);
