// RacePhase: the phase of the race controller.
#pragma once

enum class RacePhase {
    Countdown = 0, ///< from scene load until "Go"; the initial value
    Started = 1,   ///< from "Go" until the finish line is crossed
    Finished = 2,  ///< after the finish line; never left until the scene closes
};
