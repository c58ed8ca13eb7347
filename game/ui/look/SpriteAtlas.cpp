// SpriteAtlas: shelf packing onto texture pages, edge-extended padding, sprites over the placed texels.
#include "game/ui/look/SpriteAtlas.h"

#include "platform/os/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace {

/// The picture with `pad` texels around it copied from its nearest edge texel.
platform::Bitmap Padded(const platform::Bitmap& picture, int pad) {
    const int w = picture.width(), h = picture.height();
    platform::Bitmap out(w + 2 * pad, h + 2 * pad);
    for (int y = 0; y < out.height(); ++y) {
        // Clamping picks the nearest source row: with a pad of 2, output rows 0 to 2 all read row
        // 0, and the two rows past the picture repeat its last one. This needs at least one row
        // and column; Add turns empty pictures away first.
        const int sy = std::clamp(y - pad, 0, h - 1);
        for (int x = 0; x < out.width(); ++x)
            std::memcpy(out.data() + (y * out.width() + x) * 4,
                        picture.data() + (sy * w + std::clamp(x - pad, 0, w - 1)) * 4, 4);
    }
    return out;
}

} // namespace

std::shared_ptr<platform::Sprite> SpriteAtlas::Placeholder(std::string name, int width, int height,
                                                           platform::Vector4 border) {
    auto sprite = platform::Sprite::Create(std::move(name), nullptr,
                                           platform::Rect(0, 0, float(width), float(height)), border);
    sprite->pixelsPerUnit = 100;
    return sprite;
}

// Hands out the top-left corner of a free block through x and y. Pages are tried in order of
// creation, and the first with room wins. Space is never given back singly; only Clear drops it,
// with the whole page.
bool SpriteAtlas::Place(int w, int h, bool large, Page*& page, int& x, int& y) {
    for (auto& p : pages) {
        if (p->large != large || w > p->width || h > p->height) continue;
        // The lowest shelf that is tall enough (and not much taller) with room left.
        Shelf* best = nullptr;
        // The height limit keeps low pictures from wasting tall shelves: a block 40 high accepts
        // shelves from 40 to 68. Among equal heights the earliest shelf wins.
        for (Shelf& s : p->shelves)
            if (s.height >= h && s.height <= h + h / 2 + 8 && p->width - s.x >= w &&
                (!best || s.height < best->height))
                best = &s;
        if (!best) {
            // Shelves are stacked without gaps and keep the height of the block that opened them,
            // so the end of the last one is where free space begins.
            const int top = p->shelves.empty() ? 0 : p->shelves.back().y + p->shelves.back().height;
            if (top + h > p->height) continue;
            p->shelves.push_back({top, h, 0});
            best = &p->shelves.back();
        }
        page = p.get();
        x = best->x;
        y = best->y;
        best->x += w;
        return true;
    }
    // A new page, as big as the picture when it does not fit a normal one.
    auto fresh = std::make_unique<Page>();
    // A picture of 2048 x 1024 is 2052 x 1028 once padded, so its page becomes 2052 x 2048.
    fresh->width = std::max(pageSize, w);
    fresh->height = std::max(pageSize, h);
    fresh->large = large;
    auto made =
        platform::Texture::Create(fresh->width, fresh->height, platform::TextureFormat::Rgba8, nullptr,
                                  {platform::FilterMode::Bilinear, platform::WrapMode::Clamp});
    if (!made) {
        platform::Log::Error("sprite atlas: " + made.error());
        return false;
    }
    fresh->texture = std::make_shared<platform::Texture>(std::move(*made));
    pages.push_back(std::move(fresh));
    // The second call ends the search: earlier pages have just refused this block, and the new one
    // is of the right kind, at least as big as the block and still without shelves.
    return Place(w, h, large, page, x, y);
}

std::shared_ptr<platform::Sprite> SpriteAtlas::Add(std::string name, const platform::Bitmap& picture,
                                                   platform::Vector4 border) {
    if (!platform::Renderer::HasDevice() || picture.empty())
        return Placeholder(std::move(name), picture.width(), picture.height(), border);
    const platform::Bitmap padded = Padded(picture, padding);
    Page* page = nullptr;
    int x = 0, y = 0;
    // The size class counts the picture's own texels, without padding: 512 x 512 is exactly the
    // limit and already counts as large.
    const bool large = picture.width() * picture.height() >= largePicture;
    if (!Place(padded.width(), padded.height(), large, page, x, y))
        return Placeholder(std::move(name), picture.width(), picture.height(), border);
    page->texture->Update(x, y, padded.width(), padded.height(), padded.data());
    // The padding is uploaded but left out of the sprite's rectangle: a 64 x 64 picture placed at
    // (0, 0) fills 68 x 68 texels, and its sprite starts at (2, 2).
    auto sprite = platform::Sprite::Create(std::move(name), page->texture,
                                           platform::Rect(float(x + padding), float(y + padding),
                                                          float(picture.width()), float(picture.height())),
                                           border);
    sprite->pixelsPerUnit = 100;
    return sprite;
}
