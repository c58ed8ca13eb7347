// SandboxScenes: the UI sandbox, a scene that shows the menus' look on its own (screens several windows
// deep, popups over the blocker, the confirmation dialog, toasts, selectable tiles and a text field), all
// driven by mouse, touch, keyboard and gamepad. `zarn --sandbox ui` starts it.
#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>
#include <vector>

/// Registers the sandbox scene with the scene manager (build index 1000, clear of the game's scenes).
void RegisterSandboxScenes();

/// Asks for the sandbox `name` (loaded at the end of this frame): "ui" starts on the main window;
/// "ui/<screen>" opens the way to a screen first: maptype, maps, sections, highscores, options, account,
/// confirm, toast; highscore is a section's online table (a demo reply), account-race the account
/// window's race-end form playing three demo awards. Names starting with "car" are the driving sandbox (LoadCarSandbox, with `car` the car
/// key). Registers the scenes when they are not yet. An unknown name is an error listing the known ones.
platform::Status LoadSandbox(std::string_view name, std::string_view car = {});

/// The names LoadSandbox takes.
std::vector<std::string> SandboxNames();
