// GlyphAtlas: the one cache of rasterised glyphs shared by every Text, in Alpha8 pages that grow up to
// 2048x2048 texels before another page is added. Internal to platform/ui.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class Font;
class Texture;

/// A glyph's place in the atlas. Offsets are pixels from the pen on the baseline to the bitmap's top-left
/// (y down). page -1: nothing to draw (a space).
struct AtlasGlyph {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;
    float xoff = 0, yoff = 0;
};

class GlyphAtlas {
public:
    static GlyphAtlas& Instance();

    /// The glyph of `codePoint` in `font` at `pixelSize` (1..512), dilated by `outline` pixels (0 = the
    /// plain glyph). Code points without a glyph give the missing-glyph box. Rasterises on first use.
    const AtlasGlyph& Get(const Font& font, int pixelSize, int outline, char32_t codePoint);

    /// Sends new glyphs to the GPU (makes or regrows the page textures). Needs a GL device; without one it
    /// does nothing and the pages stay pending.
    void Upload();
    /// The texture of a page (valid after Upload), or null.
    const Texture* PageTexture(int page) const;
    int pageCount() const { return int(pages.size()); }
    int pageWidth(int page) const { return pages[std::size_t(page)]->width; }
    int pageHeight(int page) const { return pages[std::size_t(page)]->height; }
    /// Glyphs held (for tests and benchmarks).
    int glyphCount() const { return int(glyphs.size()); }

    /// Drops the page textures (the CPU copies stay; the next Upload remakes them).
    void ReleaseTextures();

    static constexpr int initialSize = 512;
    static constexpr int maximumSize = 2048;

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        int width = initialSize, height = initialSize;
        std::vector<std::uint8_t> pixels;
        std::vector<Shelf> shelves;
        int dirtyTop = 0, dirtyBottom = 0; ///< rows [top, bottom) changed since the last upload
        bool resized = true;
        std::unique_ptr<Texture> texture;
        std::uint32_t generation = 0; ///< device generation the texture was made on
    };
    GlyphAtlas();
    ~GlyphAtlas();
    /// Finds room for a w x h block (padding included), growing or adding pages.
    void Place(int w, int h, int& page, int& x, int& y);
    bool PlaceIn(Page& p, int w, int h, int& x, int& y);
    void Grow(Page& p);

    std::vector<std::unique_ptr<Page>> pages;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
};

} // namespace platform
