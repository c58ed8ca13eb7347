// GlyphAtlas: rasterising glyphs with stb_truetype into shelf-packed Alpha8 pages.
#include "platform/ui/GlyphAtlas.h"

#include "platform/os/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stb_truetype.h>

namespace platform {

namespace {
// Draws glyphs as 8-bit coverage bitmaps, packs them into pages that grow, and keeps each page's
// texture in step. Get looks a glyph up by key; on a miss it builds the bitmap, has Place find a
// spot, copies it into the page's pixels and widens the page's dirty rows. Those pixels reach the
// device only at the next Upload, which sends the dirty rows or recreates the texture. The pixels
// also stay in memory, so a texture can be rebuilt without drawing its glyphs again.
constexpr int padding = 1; ///< empty texels around each glyph so bilinear sampling never bleeds

// Packs the font id into bits 48 to 63, the size into 36 to 47, the outline into 28 to 35 and the
// glyph plus one into the rest. Get's clamps keep size and outline within their fields: 512 fits
// 12 bits and 64 fits 8. Get passes -1 for a missing glyph, so all missing code points of one
// font, size and outline share a single box.
std::uint64_t Key(const Font& font, int pixelSize, int outline, int glyph) {
    return std::uint64_t(std::uint32_t(font.id()) & 0xFFFF) << 48 | std::uint64_t(pixelSize & 0xFFF) << 36 |
           std::uint64_t(outline & 0xFF) << 28 | std::uint64_t(std::uint32_t(glyph + 1) & 0xFFFFFFF);
}

/// A hollow box standing on the baseline: what a code point without a glyph looks like.
std::vector<std::uint8_t> BoxBitmap(int pixelSize, int& w, int& h, float& xoff, float& yoff) {
    // At 20 pixels the box is 10 by 14 with a stroke of 1. The minimums leave a hole in it even at
    // tiny sizes.
    w = std::max(3, int(std::lround(pixelSize * 0.5f)));
    h = std::max(4, int(std::lround(pixelSize * 0.7f)));
    const int stroke = std::max(1, int(std::lround(pixelSize / 14.0f)));
    std::vector<std::uint8_t> bits(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < stroke || y < stroke || x >= w - stroke || y >= h - stroke)
                bits[std::size_t(y * w + x)] = 255;
    xoff = std::round(pixelSize * 0.05f);
    // Offsets count downwards from the baseline, so minus the height rests the box on it.
    yoff = float(-h);
    return bits;
}

/// The bitmap grown by `r` pixels on every side: each texel takes the strongest coverage within a disc
/// of radius r (soft at the rim), which is the glyph's outline shape.
std::vector<std::uint8_t> Dilate(const std::vector<std::uint8_t>& src, int w, int h, int r) {
    const int ow = w + 2 * r, oh = h + 2 * r;
    std::vector<std::uint8_t> out(std::size_t(ow) * std::size_t(oh), 0);
    std::vector<std::pair<int, int>> offsets;
    std::vector<float> weights;
    for (int dy = -r - 1; dy <= r + 1; ++dy)
        for (int dx = -r - 1; dx <= r + 1; ++dx) {
            // The weight fades over one pixel around the radius. For r = 2, a distance of 1 gives
            // 1, a distance of 2 gives 0.5, and a distance of 3 gives 0 and is dropped.
            const float weight =
                std::clamp(float(r) + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight <= 0) continue;
            offsets.emplace_back(dx, dy);
            weights.push_back(weight);
        }
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            float best = 0;
            for (std::size_t k = 0; k < offsets.size() && best < 255; ++k) {
                // Subtracting r turns a position in the grown bitmap into one in the source.
                const int sx = x - r + offsets[k].first, sy = y - r + offsets[k].second;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                best = std::max(best, float(src[std::size_t(sy * w + sx)]) * weights[k]);
            }
            out[std::size_t(y * ow + x)] = std::uint8_t(best + 0.5f);
        }
    return out;
}
} // namespace

GlyphAtlas& GlyphAtlas::Instance() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph& GlyphAtlas::Get(const Font& font, int pixelSize, int outline, char32_t codePoint) {
    // Clamping before the key is built makes out-of-range requests share the entry of the nearest
    // limit.
    pixelSize = std::clamp(pixelSize, 1, 512);
    outline = std::clamp(outline, 0, 64);
    const int glyph = font.GlyphIndex(codePoint);
    const std::uint64_t key = Key(font, pixelSize, outline, glyph == 0 ? -1 : glyph);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;

    AtlasGlyph g;
    std::vector<std::uint8_t> bits;
    int w = 0, h = 0;
    if (glyph == 0) {
        bits = BoxBitmap(pixelSize, w, h, g.xoff, g.yoff);
    } else {
        const auto* info = static_cast<const stbtt_fontinfo*>(font.info());
        const float scale = font.Scale(float(pixelSize));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            bits.assign(std::size_t(w) * std::size_t(h), 0);
            stbtt_MakeGlyphBitmap(info, bits.data(), w, h, w, scale, scale, glyph);
        }
        g.xoff = float(x0);
        g.yoff = float(y0);
    }
    // A glyph without ink, such as a space, takes no room in a page but is still cached below.
    if (w > 0 && h > 0) {
        if (outline > 0) {
            bits = Dilate(bits, w, h, outline);
            w += 2 * outline, h += 2 * outline;
            // The bitmap grew on every side, so its corner moves up and left to keep the glyph
            // itself in place.
            g.xoff -= float(outline);
            g.yoff -= float(outline);
        }
        int page = 0, x = 0, y = 0;
        // A 10 by 12 glyph reserves 12 by 14 and is copied one texel in from the corner.
        Place(w + 2 * padding, h + 2 * padding, page, x, y);
        Page& p = *pages[std::size_t(page)];
        g.page = page;
        g.x = x + padding, g.y = y + padding, g.w = w, g.h = h;
        for (int row = 0; row < h; ++row)
            std::memcpy(&p.pixels[std::size_t(g.y + row) * std::size_t(p.width) + std::size_t(g.x)],
                        &bits[std::size_t(row * w)], std::size_t(w));
        p.dirtyTop = std::min(p.dirtyTop, g.y);
        p.dirtyBottom = std::max(p.dirtyBottom, g.y + h);
    }
    return glyphs.emplace(key, g).first->second;
}

// Puts a block on an existing shelf or opens a new one under the last; returns false, changing
// nothing, when neither fits. A shelf 30 high accepts heights from 20 to 30: 19 fails because 57
// is less than 60.
bool GlyphAtlas::PlaceIn(Page& p, int w, int h, int& x, int& y) {
    // The first shelf that is tall enough without wasting more than a third of its height.
    for (Shelf& s : p.shelves)
        if (h <= s.height && h * 3 >= s.height * 2 && s.x + w <= p.width) {
            x = s.x, y = s.y;
            s.x += w;
            return true;
        }
    const int top = p.shelves.empty() ? 0 : p.shelves.back().y + p.shelves.back().height;
    if (top + h > p.height || w > p.width) return false;
    p.shelves.push_back({top, h, w});
    x = 0, y = top;
    return true;
}

// Doubles the page up to the limit. Rows are copied to the same x and y, so texel positions
// already handed out stay right, and existing shelves gain the extra width.
void GlyphAtlas::Grow(Page& p) {
    const int newWidth = std::min(maximumSize, p.width * 2), newHeight = std::min(maximumSize, p.height * 2);
    std::vector<std::uint8_t> grown(std::size_t(newWidth) * std::size_t(newHeight), 0);
    for (int row = 0; row < p.height; ++row)
        std::memcpy(&grown[std::size_t(row) * std::size_t(newWidth)],
                    &p.pixels[std::size_t(row) * std::size_t(p.width)], std::size_t(p.width));
    p.pixels = std::move(grown);
    p.width = newWidth, p.height = newHeight;
    // The texture still has the old size, so Upload must recreate it rather than update rows.
    p.resized = true;
}

// Grows each page to its limit before trying the next, and adds a page only when none has room.
void GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Page& p = *pages[i];
        while (true) {
            if (PlaceIn(p, w, h, x, y)) {
                page = int(i);
                return;
            }
            if (p.width >= maximumSize && p.height >= maximumSize) break;
            Grow(p);
        }
    }
    auto p = std::make_unique<Page>();
    p->pixels.assign(std::size_t(p->width) * std::size_t(p->height), 0);
    p->texture = std::make_unique<Texture>();
    pages.push_back(std::move(p));
    if (pages.size() == 4) Log::Warning("glyph atlas: 4 pages in use; texts may need more draws");
    Page& fresh = *pages.back();
    while (!PlaceIn(fresh, w, h, x, y) && (fresh.width < maximumSize || fresh.height < maximumSize))
        Grow(fresh);
    page = int(pages.size()) - 1;
}

void GlyphAtlas::Upload() {
    // The dirty rows are left as they are, so nothing is lost while there is no device.
    if (!Renderer::HasDevice()) return;
    const std::uint32_t generation = Renderer::DeviceGeneration();
    for (auto& pointer : pages) {
        Page& p = *pointer;
        if (p.resized || p.generation != generation || !p.texture->valid()) {
            auto made = Texture::Create(p.width, p.height, TextureFormat::Alpha8, p.pixels.data(),
                                        TextureSettings{FilterMode::Bilinear, WrapMode::Clamp});
            if (!made) {
                Log::Error("glyph atlas: " + made.error());
                // Skips the resets below, so the page stays pending and the next Upload tries
                // again.
                continue;
            }
            *p.texture = std::move(made.value()); // the Texture object keeps its address
            p.generation = generation;
            p.resized = false;
        } else if (p.dirtyBottom > p.dirtyTop) {
            // Sends whole rows, which lie together in memory, so the pixels can be passed without
            // repacking.
            p.texture->Update(0, p.dirtyTop, p.width, p.dirtyBottom - p.dirtyTop,
                              &p.pixels[std::size_t(p.dirtyTop) * std::size_t(p.width)]);
        }
        // A top below the bottom means nothing is dirty; the next glyph's min and max then set
        // both ends.
        p.dirtyTop = p.height;
        p.dirtyBottom = 0;
    }
}

const Texture* GlyphAtlas::PageTexture(int page) const {
    if (page < 0 || page >= int(pages.size())) return nullptr;
    return pages[std::size_t(page)]->texture.get();
}

// Drops only the textures. Pixels and glyph positions remain, and the resized flag makes the next
// Upload rebuild every page.
void GlyphAtlas::ReleaseTextures() {
    for (auto& p : pages) {
        *p->texture = Texture();
        p->resized = true;
    }
}

} // namespace platform
