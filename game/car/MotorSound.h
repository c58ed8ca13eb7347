// MotorSound: the motor's sound state of one physics step (idle, within a gear, or at top speed), the value
// the engine sound is driven by. Immutable; the motor makes a new one whenever the state changes.
#pragma once

#include <string>

struct MotorSound {
    enum class Type { Idle = 0, Gears = 1, V_Max = 2 };

    Type type = Type::V_Max;
    int clipId = -1;     ///< current gear from 0 (meaningful for Gears only); -1 in the initial value
    float progress = -1; ///< position within the gear, 0..1; -1 in the initial value

    /// The state before the first step: top speed with gear -1 and progress -1, so that the first
    /// IsSlowingDown is false.
    static MotorSound Initial() { return {}; }

    /// The state for `speed` of a car whose top speed is `topSpeed` (> 0) with `gearCount` gears (>= 1):
    /// with r = speed / topSpeed and g = r x gearCount, top speed once g reaches the last gear's end,
    /// held at top speed while g > 0.95 with gas pressed, idle under 1 % of the top speed, else the gear
    /// int(g) at position g - int(g).
    static MotorSound Compute(float speed, float topSpeed, int gearCount, bool gas,
                              const MotorSound& current);

    /// Running down within the gear: the gear is not higher than `old`'s and the position went back.
    bool IsSlowingDown(const MotorSound& old) const {
        return old.clipId >= clipId && progress < old.progress;
    }

    /// "Type: {type}\t\tGear: {clipId}\t\tProgress: {progress}".
    std::string ToString() const;

    bool operator==(const MotorSound&) const = default;
};
