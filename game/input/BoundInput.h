// BoundInput: the player's key and pad bindings of the race's actions as this frame's input.
#pragma once

#include "game/input/KeyBindings.h"

struct BoundInput {
    /// The action's bound key is held.
    static bool KeyHeld(KeyBindings::Action action);
    static bool KeyDown(KeyBindings::Action action);
    /// The action's bound button is held on any pad.
    static bool ButtonHeld(KeyBindings::Action action);
    /// The action's bound button went down on the first pad.
    static bool ButtonDown(KeyBindings::Action action);
    /// The steering of a pair of bound left/right inputs: -1, 0 or 1 (both held: 0).
    static float Steering(bool left, bool right) { return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f); }
    /// The axis' steering, or the bound inputs' when the axis reads nothing (a key or button bound outside
    /// the axis' own).
    static float Combined(float axis, float bound) { return axis != 0 ? axis : bound; }
};
