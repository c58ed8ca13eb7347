// AppIcon: the game's icon for desktops, painted by the look's own painter (no image files): a chamfered
// dark tile with the logo's two slanted accent bars and a cyan road sweeping under them.
#pragma once

#include "platform/render/Bitmap.h"

namespace AppIcon {

/// The sizes desktops look for (hicolor theme), in pixels.
inline constexpr int sizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

/// The icon on `size` x `size` pixels; the same pixels on every run.
platform::Bitmap Paint(int size);

} // namespace AppIcon
