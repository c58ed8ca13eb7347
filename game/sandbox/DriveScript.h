// DriveScript: scripted drives of the sandbox: what a player's hands would do, frame by frame, from what
// the car does, so a headless run shows the car at speed, sliding and smoking whatever the tuning.
#pragma once

#include "game/sandbox/RoadLoop.h"
#include "game/sandbox/SandboxDriver.h"

#include <functional>

namespace DriveScript {

/// A drive: the pedals and the wheel for this frame, given the car as it is.
using Script = std::function<DriveInput(const Car& car)>;

/// Full gas down the start straight; near the first (right-hand) bend, a braking turn that breaks into a
/// drift; then round and round `road`, following its centre line at a steady pace (beside the slalom's
/// cones, which stand on the centre line), the wheel and the gas set from the road ahead. The car starts on
/// the start straight, `startAlong` units into the loop.
Script FirstBend(const RoadLoop& road, float startAlong);

} // namespace DriveScript
