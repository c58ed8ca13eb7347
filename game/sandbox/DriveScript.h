// DriveScript: scripted drives of the sandbox: what a player's hands would do, frame by frame, from what
// the car does, so a headless run shows the car at speed, sliding and smoking whatever the tuning.
#pragma once

#include "game/sandbox/SandboxDriver.h"

#include <functional>

namespace DriveScript {

/// A drive: the pedals and the wheel for this frame, given the car as it is.
using Script = std::function<DriveInput(const Car& car)>;

/// Full gas down the start straight; near the first (right-hand) bend, a braking turn that breaks into a
/// drift; gas with the wheel held through the bend; then straight on.
Script FirstBend();

} // namespace DriveScript
