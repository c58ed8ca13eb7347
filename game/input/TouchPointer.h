// TouchPointer: a Pointer fed by the engine's touch record of the latest frame.
#pragma once

#include "game/input/Pointer.h"
#include "platform/input/Touch.h"

class TouchPointer final : public Pointer {
public:
    /// `start` is the touch's position now.
    explicit TouchPointer(const platform::Touch& touch) : Pointer(touch.position), touch(touch) {}

    /// Takes the touch's data of a later frame.
    void Update(const platform::Touch& latest) { touch = latest; }

    platform::Vector2 Position() const override { return touch.position; }
    platform::Vector2 Delta() const override { return touch.deltaPosition; }
    bool IsDown() const override { return touch.phase == platform::TouchPhase::Began; }
    bool IsUp() const override {
        return touch.phase == platform::TouchPhase::Ended || touch.phase == platform::TouchPhase::Canceled;
    }
    bool IsPressed() const override {
        return touch.phase == platform::TouchPhase::Moved || touch.phase == platform::TouchPhase::Stationary;
    }
    bool IsClicked() const override { return IsUp(); }

    const platform::Touch& GetTouch() const { return touch; }

private:
    platform::Touch touch;
};
