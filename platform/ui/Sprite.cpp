// Sprite: a named region of a texture.
#include "platform/ui/Sprite.h"

#include "platform/render/Texture.h"

namespace platform {

// Builds a shared sprite, falling back to the whole texture when the given region has no area.
std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<const Texture> texture, Rect rect,
                                       Vector4 border) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // The texture's size must be read before the pointer is moved away below.
    if (rect.width <= 0 || rect.height <= 0)
        rect = texture ? Rect(0, 0, float(texture->width()), float(texture->height())) : Rect();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->border = border;
    return sprite;
}

} // namespace platform
