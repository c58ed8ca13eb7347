// Sprite: a named picture: a region of a texture with an optional 9-slice border. Tiles look their looks up
// by the sprite's name.
#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector4.h"

#include <memory>
#include <string>

namespace platform {

class Texture;

/// Shared by the images that show it (std::shared_ptr<const Sprite>); the texture is shared too. A sprite
/// without a texture draws as its image's plain colour (tests, placeholders).
class Sprite {
public:
    std::string name;
    std::shared_ptr<const Texture> texture;
    /// The region of the texture in texels, origin at the texture's top-left, y down.
    Rect rect;
    /// 9-slice border in texels: x left, y bottom, z right, w top (zero = no slicing).
    Vector4 border;
    /// Texels per canvas unit of a sliced border (100 draws a 48-texel border 48 units wide at 1).
    float pixelsPerUnit = 100;

    /// A sprite over the whole texture (rect empty) or over `rect`.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<const Texture> texture,
                                          Rect rect = {}, Vector4 border = {});
    /// The picture's size in texels.
    float width() const { return rect.width; }
    float height() const { return rect.height; }
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

} // namespace platform
