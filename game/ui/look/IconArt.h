// IconArt: the small white symbols of the menus (tinted by their image's colour), drawn in code on a
// 48-unit grid: round-capped strokes and a few filled shapes.
#pragma once

#include "platform/render/Bitmap.h"

enum class Icon {
    Back,    ///< the header's back chevron
    Forward, ///< chevron to the right
    Check,
    Close,
    Lock,
    Gear,
    User,
    Trophy,
    Flag,
    Wheel,
    Gift,
    Sun,
    Moon,
    Video,
    Play,
    Route, ///< the full route: a dotted way to a flag
    Downhill,
    Uphill,
    Info,  ///< a lower-case i in a ring: a notice
    Alert, ///< an exclamation mark in a ring: something went wrong
    Pause, ///< two bars
    Car,   ///< a car seen from above, nose up: the race's damage box
};

class IconArt {
public:
    /// The icon on a square of `texels`, white on transparent.
    static platform::Bitmap Paint(Icon icon, int texels);
    /// A stable name for sprites and logs ("gear").
    static const char* Name(Icon icon);
};
