// LandArt: the pictures of the three lands painted in code (sky, sun or moon, mountain ridges, forest or
// mesas, a winding road), for map tiles, section previews and the menus' backdrop, and the picture of a
// locked tile. The same pixels on every run.
#pragma once

#include "platform/render/Bitmap.h"

enum class LandStyle {
    Pines,  ///< land 0: blue day, snowy peaks, pine forest
    Canyon, ///< land 1: warm day, red mesas
    Night,  ///< land 2: the night land, moon and stars
};

class LandArt {
public:
    /// The land on `width` x `height` texels (the art fills the picture, cropped to its aspect), with the
    /// top-left and bottom-right corners cut by `chamfer` texels (0 = square).
    static platform::Bitmap Paint(LandStyle style, int width, int height, float chamfer);
    /// A locked tile: dim blue, faint diagonal stripes and a padlock in a dark disc.
    static platform::Bitmap Locked(int width, int height, float chamfer);
};
