// TouchOverlayArt: the touch layouts' pictures painted in code (HUD boxes with their symbols, the pedals,
// the steering wheel, the pad), kept on an atlas of the current GL device.
#pragma once

#include "platform/ui/Sprite.h"

#include <memory>

class TouchOverlayArt {
public:
    using SpritePtr = std::shared_ptr<const platform::Sprite>;

    /// A HUD box of w x h with a chevron pointing left or right.
    static SpritePtr Arrow(bool right, int w, int h);
    /// A HUD box with a pedal; the gas pedal is drawn in the accent.
    static SpritePtr Pedal(bool gas, int w, int h);
    /// The steering wheel, `size` across, its top marked in the accent.
    static SpritePtr SteeringWheel(int size);
    /// The pad's ring with the gas chevron, `size` across.
    static SpritePtr PadRing(int size);
    /// The brake mark under the pad: a HUD pill with a downward chevron.
    static SpritePtr PadBrake(int w, int h);
};
