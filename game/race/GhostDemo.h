// GhostDemo: a stand-in ghost run for looking at the ghost car where no ghost file exists: the
// section's centre line driven at a steady pace, sampled as the recording samples a car.
#pragma once

#include "game/race/Ghost.h"

struct GhostDemo {
    /// The selected section's line in the selected direction from its start to its end, gathering
    /// speed at `acceleration` units/s² up to `speed` units/s of game time, one sample every 10
    /// physics steps.
    static Ghost::File AlongTheLine(float speed = 8.0f, float acceleration = 3.0f);
    /// Every ghost the race asks for is that run from now on (--ghost-demo).
    static void Install();
};
