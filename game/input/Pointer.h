// Pointer: one finger (or other pointer) as a drag-driven screen sees it, with its identity kept from
// frame to frame, in pixels and normalised to the screen size.
#pragma once

#include "platform/math/Vector2.h"

class Pointer {
public:
    virtual ~Pointer() = default;

    /// Pixels, origin at the bottom-left of the screen, y up.
    virtual platform::Vector2 Position() const = 0;
    /// Pixels moved since the previous frame.
    virtual platform::Vector2 Delta() const = 0;
    virtual bool IsClicked() const = 0;
    /// First frame of the pointer.
    virtual bool IsDown() const = 0;
    /// Last frame of the pointer (ended or cancelled).
    virtual bool IsUp() const = 0;
    /// Neither first nor last frame.
    virtual bool IsPressed() const = 0;

    // Normalised: x values divided by the screen width, y values by its height.
    float X() const { return GetX(Position().x); }
    float Y() const { return GetY(Position().y); }
    float DeltaX() const { return GetX(Delta().x); }
    float DeltaY() const { return GetY(Delta().y); }
    float StartX() const { return GetX(start.x); }
    float StartY() const { return GetY(start.y); }
    bool StartOnLeftHalf() const { return StartX() < 0.5f; }
    bool StartOnRightHalf() const { return StartX() >= 0.5f; }
    static float GetX(float pixels);
    static float GetY(float pixels);

protected:
    explicit Pointer(platform::Vector2 start) : start(start) {}

    const platform::Vector2 start; ///< pixels: where the pointer was made
};
