// SpriteAtlas: packs the look's pictures onto shared texture pages in shelves, so that panels, frames,
// icons, medals and pictures draw from one texture and share batches.
#pragma once

#include "platform/math/Vector4.h"
#include "platform/render/Bitmap.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Texture;
}

class SpriteAtlas {
public:
    static constexpr int pageSize = 2048;
    /// Texels around every picture, copied from its edge, so that filtering never reads a neighbour.
    static constexpr int padding = 2;
    /// Pictures of this many texels or more (full-screen art, big tiles' pictures) go on pages of their
    /// own, so that the small pieces every screen draws (frames, icons, medals, map tiles) stay together on
    /// one page and draw in few batches.
    static constexpr int largePicture = 256 * 1024;

    /// Places the picture on a page and returns a sprite over it (one texel per canvas unit, `border` as a
    /// 9-slice: left, bottom, right, top). Needs a GL device for the texture; without one the sprite has
    /// the picture's size and no texture (it draws as its image's plain colour).
    std::shared_ptr<platform::Sprite> Add(std::string name, const platform::Bitmap& picture,
                                          platform::Vector4 border = {});
    /// A sprite of the picture's size without pixels (no device).
    static std::shared_ptr<platform::Sprite> Placeholder(std::string name, int width, int height,
                                                         platform::Vector4 border = {});

    int pageCount() const { return int(pages.size()); }
    /// Forgets every page (sprites handed out keep their textures alive).
    void Clear() { pages.clear(); }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        std::shared_ptr<platform::Texture> texture;
        int width = pageSize, height = pageSize;
        bool large = false; ///< holds large pictures only
        std::vector<Shelf> shelves;
    };
    /// Room for a w x h block on some page of its kind (a new page when none has it); false when no
    /// texture can be made.
    bool Place(int w, int h, bool large, Page*& page, int& x, int& y);

    std::vector<std::unique_ptr<Page>> pages;
};
