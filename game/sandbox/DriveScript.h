// DriveScript: scripted drives of the sandbox, frame by frame (50 frames a second): what a player's hands
// would do, so a headless run shows the car at speed, sliding and smoking.
#pragma once

#include "game/sandbox/SandboxDriver.h"

namespace DriveScript {

/// Full gas down the start straight, a braking turn into the first (right-hand) bend that breaks into a
/// drift, gas with the wheel held through it, then straight on.
DriveInput FirstBend(int frame);

} // namespace DriveScript
