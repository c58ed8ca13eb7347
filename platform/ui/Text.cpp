// Text: UTF-8 layout (lines, wrapping, alignment) over font metrics, glyphs from the shared atlas.
#include "platform/ui/Text.h"

#include "platform/render/Texture.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
// Lays out UTF-8 text in a rect and draws it as textured quads from a shared glyph atlas.
// BuildLayout places every code point in canvas units, and EnsureLayout caches the result under a
// key of all its inputs, then picks atlas glyphs for one pixel size. Measuring and caret queries
// pass a scale of 0 and need positions only. Drawing needs Prepare first, because mainTexture,
// DrawBounds and OnPopulate just read the cache. Positions use a frame with its origin at the
// rect's top-left and y down.
bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xA0;
}
/// Code points that take no room and draw nothing (controls other than tab and newline).
bool IsInvisible(char32_t cp) {
    return (cp < 0x20 && cp != U'\t' && cp != U'\n') || cp == 0x7F || cp == 0x200B || cp == 0xFEFF;
}
} // namespace

/// The cached layout of a Text: every code point's pen position, the lines, and (after Prepare) the glyphs.
struct Text::Layout {
    // Holds what positions and glyph choice depend on; a difference in one field rebuilds the
    // layout. Colours, shadow and shear are absent because they are applied while drawing. A new
    // layout input belongs here too, or changing it would leave a stale cache.
    struct Key {
        std::string text;
        int fontSize = 0;
        const Font* font = nullptr;
        float width = 0, height = 0, lineSpacing = 0, letterSpacing = 0, outlineWidth = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        bool operator==(const Key&) const = default;
    };
    // One entry per code point, newlines and invisible ones included, so an index into chars is
    // also a caret index.
    struct Char {
        char32_t cp = 0;
        float x = 0;       ///< pen x in the rect's top-left frame (after alignment)
        float advance = 0; ///< including letter spacing
        int line = 0;
    };
    struct Line {
        float left = 0;     ///< x of the line's start after alignment
        float width = 0;    ///< without trailing spaces and spacing
        float baseline = 0; ///< y in the top-left frame
    };
    // The pointers refer to entries owned by the atlas and are kept between frames, so those
    // entries must stay in place until glyphs is cleared.
    struct Glyph {
        float x = 0, baseline = 0;
        const AtlasGlyph* main = nullptr;
        const AtlasGlyph* outline = nullptr;
    };

    Key key;
    std::shared_ptr<Font> font; ///< keeps the face alive while the glyphs refer to it
    std::vector<Char> chars;
    std::vector<Line> lines;
    int visibleLines = 0;
    float ascent = 0, descent = 0, pitch = 0;
    float blockTop = 0, blockHeight = 0, maxWidth = 0;
    // Glyphs for one pixel size (Prepare).
    int pixelSize = 0;
    float unitsPerPixel = 1;
    std::vector<Glyph> glyphs;
    // Page of the first glyph that has one; -1 means there is nothing to draw and mainTexture
    // returns null.
    int primaryPage = -1;
};

namespace {

// An explicit font wins; fontStyle matters only for choosing the default.
std::shared_ptr<Font> FontOf(const Text& t) {
    return t.font ? t.font : Font::Default(t.fontStyle);
}

/// Positions every code point: lines broken at newlines and (when wrapping) at the last space that lets
/// the line fit, or inside a word longer than the line.
void BuildLayout(Text::Layout& l, const Font& font) {
    const Text::Layout::Key& k = l.key;
    const float size = float(k.fontSize);
    l.chars.clear();
    l.lines.clear();
    l.glyphs.clear();
    // Real pixel sizes are clamped to at least 1, so 0 makes EnsureLayout fetch the glyphs again.
    l.pixelSize = 0;
    l.ascent = font.Ascent(size);
    l.descent = font.Descent(size);
    l.pitch = font.LineHeight(size) * k.lineSpacing;
    const bool wrap = k.wrap == HorizontalWrapMode::Wrap && k.width > 0;
    const float spaceAdvance = font.Advance(U' ', size);

    std::vector<float> lineWidths; // pen position at the end of each line, before alignment
    int line = 0;
    std::size_t lineStart = 0;
    std::size_t breakAt = std::string::npos; // first char of the word after the last space on this line
    float pen = 0;
    for (std::size_t pos = 0; pos < k.text.size();) {
        const char32_t cp = utf8::Next(k.text, pos);
        Text::Layout::Char c;
        c.cp = cp;
        if (cp == U'\n') {
            c.x = pen, c.line = line;
            l.chars.push_back(c);
            lineWidths.push_back(pen);
            ++line, pen = 0, lineStart = l.chars.size(), breakAt = std::string::npos;
            continue;
        }
        // Invisible code points still get an entry with zero advance, which keeps caret indices in
        // step with the text.
        if (IsInvisible(cp)) {
            c.advance = 0;
        } else if (cp == U'\t') {
            c.advance = spaceAdvance * 4 + k.letterSpacing;
        } else {
            const float a = font.Advance(cp, size);
            c.advance = a > 0 ? a + k.letterSpacing : 0; // combining marks stay on their base letter
        }
        // Spaces never start a new line, so they may hang past the edge, and the trailing letter
        // spacing is not counted. The last test keeps a glyph wider than the rect from leaving an
        // empty line before it.
        if (wrap && !IsSpace(cp) && c.advance > 0 && pen + c.advance - k.letterSpacing > k.width &&
            l.chars.size() > lineStart) {
            // Moves the unfinished word down. With width 100 and advances of 30, "a bbb" overflows
            // at the second b: the first b, at 60, shifts to 0 on the next line and the pen goes
            // from 90 to 30. Without a usable space, only the new character starts the next line.
            std::size_t from = breakAt != std::string::npos && breakAt > lineStart ? breakAt : l.chars.size();
            lineWidths.push_back(from < l.chars.size() ? l.chars[from].x : pen);
            const float shift = from < l.chars.size() ? l.chars[from].x : pen;
            ++line;
            for (std::size_t i = from; i < l.chars.size(); ++i) {
                l.chars[i].x -= shift;
                l.chars[i].line = line;
            }
            pen -= shift;
            lineStart = from;
            breakAt = std::string::npos;
        }
        c.x = pen, c.line = line;
        l.chars.push_back(c);
        pen += c.advance;
        if (IsSpace(cp)) breakAt = l.chars.size();
    }
    // Closes the last line, so empty text still has one line and the caret has a place to stand.
    lineWidths.push_back(pen);

    // Line widths for alignment leave out trailing spaces and the last glyph's letter spacing.
    const int lineCount = int(lineWidths.size());
    l.lines.assign(std::size_t(lineCount), {});
    std::vector<float> widths(std::size_t(lineCount), 0);
    // Spaces do not raise the width themselves, but a later glyph's x includes them, so inner
    // spaces count and trailing ones do not.
    for (const auto& c : l.chars)
        if (!IsSpace(c.cp) && c.cp != U'\n' && c.advance > 0)
            widths[std::size_t(c.line)] =
                std::max(widths[std::size_t(c.line)], c.x + c.advance - k.letterSpacing);
    l.visibleLines = lineCount;
    if (k.vertical == VerticalWrapMode::Truncate) {
        int fit = 0;
        // With ascent 24, descent 6, pitch 36 and height 70, the lines end at 30, 66 and 102, so
        // two fit. The 0.01 absorbs rounding when the height matches exactly.
        while (fit < lineCount && l.ascent + float(fit) * l.pitch + l.descent <= k.height + 0.01f)
            ++fit;
        // The first line shows even in a rect too low for it.
        l.visibleLines = std::max(1, fit);
    }
    l.blockHeight = float(l.visibleLines - 1) * l.pitch + l.ascent + l.descent;
    l.blockTop = (k.height - l.blockHeight) * AnchorDown(k.alignment);
    l.maxWidth = 0;
    // Hidden lines are positioned too, since their characters are shifted below and CaretAt may be
    // asked about them.
    for (int i = 0; i < lineCount; ++i) {
        auto& ln = l.lines[std::size_t(i)];
        ln.width = widths[std::size_t(i)];
        ln.left = (k.width - ln.width) * AnchorX(k.alignment);
        ln.baseline = l.blockTop + l.ascent + float(i) * l.pitch;
        if (i < l.visibleLines) l.maxWidth = std::max(l.maxWidth, ln.width);
    }
    // Until here x counted from the line's start; the alignment offset can be added only once the
    // line widths are known.
    for (auto& c : l.chars)
        c.x += l.lines[std::size_t(c.line)].left;
}

Text::Layout::Key MakeKey(const Text& t, float width, float height, const Font* font) {
    Text::Layout::Key k;
    k.text = t.text;
    // A size of at least 1 keeps unitsPerPixel above zero, which EnsureLayout divides by.
    k.fontSize = std::max(1, t.fontSize);
    k.font = font;
    k.width = width;
    k.height = height;
    k.lineSpacing = t.lineSpacing;
    k.letterSpacing = t.letterSpacing;
    k.outlineWidth = t.outlineWidth;
    k.alignment = t.alignment;
    k.wrap = t.horizontalOverflow;
    k.vertical = t.verticalOverflow;
    return k;
}

} // namespace

Text::Text() = default;
Text::~Text() = default;

// Works in two stages: positions are rebuilt when the key or font changes, glyphs when the pixel
// size does. A scale of 0 skips the second stage, so after a rebuild the glyph list stays empty
// until Prepare runs.
const Text::Layout& Text::EnsureLayout(float pixelsPerUnit) {
    if (!layout) layout = std::make_unique<Layout>();
    std::shared_ptr<Font> face = FontOf(*this);
    const Rect r = rectTransform().rect();
    Layout::Key key = MakeKey(*this, r.width, r.height, face.get());
    // A fresh key has font size 0, which MakeKey never yields, so the first call always gets past
    // this test. Holding the shared font also stops a new font from reusing the address stored in
    // the key.
    if (!(key == layout->key) || layout->font != face) {
        layout->key = std::move(key);
        layout->font = face;
        if (face) {
            BuildLayout(*layout, *face);
        } else {
            layout->chars.clear(), layout->lines.clear(), layout->glyphs.clear();
            layout->visibleLines = 0, layout->maxWidth = 0, layout->blockHeight = 0;
        }
        layout->pixelSize = 0;
    }
    if (pixelsPerUnit > 0 && face) {
        // Font size 32 at 1.5 pixels per unit gives 48 pixels and 32 / 48 = 0.667 units per pixel;
        // an outline of 2 units then becomes 3 pixels. Beyond the 512 limit, unitsPerPixel grows
        // instead, so the drawn size stays right.
        const int pixelSize =
            std::clamp(int(std::lround(float(layout->key.fontSize) * pixelsPerUnit)), 1, 512);
        if (pixelSize != layout->pixelSize) {
            Layout& l = *layout;
            l.pixelSize = pixelSize;
            l.unitsPerPixel = float(l.key.fontSize) / float(pixelSize);
            const int outline = l.key.outlineWidth > 0
                                    ? std::max(1, int(std::lround(l.key.outlineWidth / l.unitsPerPixel)))
                                    : 0;
            GlyphAtlas& atlas = GlyphAtlas::Instance();
            l.glyphs.clear();
            l.primaryPage = -1;
            for (const auto& c : l.chars) {
                // Characters are stored in line order, so the first hidden one ends the loop.
                if (c.line >= l.visibleLines) break;
                if (IsSpace(c.cp) || IsInvisible(c.cp) || c.cp == U'\n') continue;
                Layout::Glyph g;
                g.x = c.x;
                g.baseline = l.lines[std::size_t(c.line)].baseline;
                g.main = &atlas.Get(*face, pixelSize, 0, c.cp);
                if (outline > 0) g.outline = &atlas.Get(*face, pixelSize, outline, c.cp);
                // A negative page means there is no picture to draw; the glyph is dropped only if
                // its outline has none either.
                if (g.main->page < 0 && (!g.outline || g.outline->page < 0)) continue;
                if (l.primaryPage < 0) l.primaryPage = g.main->page >= 0 ? g.main->page : g.outline->page;
                l.glyphs.push_back(g);
            }
        }
    }
    return *layout;
}

void Text::Prepare(float pixelsPerUnit) {
    lastPixelsPerUnit = pixelsPerUnit;
    EnsureLayout(pixelsPerUnit);
}

float Text::preferredWidth() {
    // The unwrapped width: lay out once without wrapping, then restore.
    const HorizontalWrapMode saved = horizontalOverflow;
    const VerticalWrapMode savedVertical = verticalOverflow;
    horizontalOverflow = HorizontalWrapMode::Overflow;
    // maxWidth covers visible lines only, so truncation would leave out the hidden ones.
    verticalOverflow = VerticalWrapMode::Overflow;
    const float w = EnsureLayout(0).maxWidth;
    // Only the settings return. If they differ from the measuring modes, the cache still holds the
    // unwrapped layout and the next EnsureLayout rebuilds it.
    horizontalOverflow = saved;
    verticalOverflow = savedVertical;
    return w;
}

// Wrapping stays as set, so the result depends on the rect's current width; overflow mode makes
// every line count.
float Text::preferredHeight() {
    const VerticalWrapMode saved = verticalOverflow;
    verticalOverflow = VerticalWrapMode::Overflow;
    const float h = EnsureLayout(0).blockHeight;
    verticalOverflow = saved;
    return h;
}

int Text::lineCount() {
    return int(EnsureLayout(0).lines.size());
}

// Gives the caret's place before the code point at index. Negative indices act as 0, and those
// past the end give the spot after the last character.
Text::CaretSpot Text::CaretAt(int index) {
    const Layout& l = EnsureLayout(0);
    CaretSpot spot;
    if (l.lines.empty()) return spot;
    int line = 0;
    if (index < 0) index = 0;
    if (index < int(l.chars.size())) {
        const auto& c = l.chars[std::size_t(index)];
        spot.x = c.x, line = c.line;
    } else if (!l.chars.empty()) {
        const auto& c = l.chars.back();
        if (c.cp == U'\n') {
            line = std::min(c.line + 1, int(l.lines.size()) - 1);
            spot.x = l.lines[std::size_t(line)].left;
        } else {
            // Letter spacing comes off so the caret touches the glyph: x 60, advance 22 and
            // spacing 2 give 80.
            spot.x = c.x + c.advance - (c.advance > 0 ? l.key.letterSpacing : 0);
            line = c.line;
        }
    } else {
        spot.x = l.lines[0].left;
    }
    const float baseline = l.lines[std::size_t(line)].baseline;
    spot.top = baseline - l.ascent;
    spot.bottom = baseline + l.descent;
    return spot;
}

const Texture* Text::mainTexture() const {
    if (!layout || layout->primaryPage < 0) return nullptr;
    return GlyphAtlas::Instance().PageTexture(layout->primaryPage);
}

Rect Text::DrawBounds() const {
    const Rect r = rectTransform().rect();
    if (!layout || layout->glyphs.empty()) return r;
    const Layout& l = *layout;
    float left = r.width, right = 0;
    for (int i = 0; i < l.visibleLines && i < int(l.lines.size()); ++i) {
        left = std::min(left, l.lines[std::size_t(i)].left);
        right = std::max(right, l.lines[std::size_t(i)].left + l.lines[std::size_t(i)].width);
    }
    // Shear moves a point in proportion to its distance from the baseline, so the full line height
    // bounds the shift on either side.
    const float lean =
        std::fabs(std::tan(shear * std::numbers::pi_v<float> / 180.0f)) * (l.ascent + l.descent);
    const float reach = outlineWidth + std::max(std::fabs(shadowOffset.x), std::fabs(shadowOffset.y)) + lean +
                        float(l.key.fontSize) * 0.25f; // glyphs may overhang their advance a little
    const float top = l.blockTop - reach, bottom = l.blockTop + l.blockHeight + reach;
    // Frame (top-left, y down) to local (pivot-relative, y up).
    return Rect::MinMaxRect(r.x + left - reach, r.y + r.height - bottom, r.x + right + reach,
                            r.y + r.height - top);
}

void Text::OnPopulate(UIDraw& draw) {
    if (!layout || layout->glyphs.empty()) return;
    const Layout& l = *layout;
    const Color base = drawColor();
    if (base.a * draw.alpha <= 0) return;
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    const float k = l.unitsPerPixel;
    const float lean = std::tan(shear * std::numbers::pi_v<float> / 180.0f);
    Batch2D& batch = draw.batch;
    // Shared by the passes below, so the texture is switched only when the page changes; -1 makes
    // the first drawn glyph bind its page.
    int boundPage = -1;

    const auto pass = [&](bool useOutline, Color colour, Vector2 offset) {
        const Rgba8 c = draw.ToRgba(colour);
        if (c.a == 0) return;
        for (const auto& g : l.glyphs) {
            // A glyph without an outline version falls back to its plain one.
            const AtlasGlyph* a = useOutline && g.outline ? g.outline : g.main;
            if (!a || a->page < 0) continue;
            if (a->page != boundPage) {
                const Texture* texture = atlas.PageTexture(a->page);
                if (!texture || !texture->valid()) continue;
                batch.SetTexture(texture);
                boundPage = a->page;
            }
            const float pw = float(atlas.pageWidth(a->page)), ph = float(atlas.pageHeight(a->page));
            // Atlas offsets and sizes are in pixels, and k turns them into canvas units: 24 pixels
            // at 0.5 are 12 units.
            const float x0 = g.x + a->xoff * k + offset.x, y0 = g.baseline + a->yoff * k + offset.y;
            const float x1 = x0 + float(a->w) * k, y1 = y0 + float(a->h) * k;
            // The lean is measured from the baseline with the pass offset removed, so a shadow
            // slants exactly like its text. At shear 45, an edge 20 above the baseline moves by
            // -20 and one 5 below it by +5.
            const float topShift = lean * (y0 - offset.y - g.baseline),
                        bottomShift = lean * (y1 - offset.y - g.baseline);
            const float u0 = float(a->x) / pw, v0 = float(a->y) / ph;
            const float u1 = float(a->x + a->w) / pw, v1 = float(a->y + a->h) / ph;
            BatchVertex q[4];
            q[0].x = x0 + topShift, q[0].y = y0, q[0].u = u0, q[0].v = v0;
            q[1].x = x1 + topShift, q[1].y = y0, q[1].u = u1, q[1].v = v0;
            q[2].x = x1 + bottomShift, q[2].y = y1, q[2].u = u1, q[2].v = v1;
            q[3].x = x0 + bottomShift, q[3].y = y1, q[3].u = u0, q[3].v = v1;
            for (auto& v : q) {
                v.color = c;
                v.textured = 1;
            }
            batch.PushQuad(q);
        }
    };
    const bool outlined = outlineWidth > 0;
    // Later passes cover earlier ones, so the order is shadow, outline, fill. Shadow and outline
    // take only the alpha of the text colour: they fade with it but keep their own hue.
    if (shadowColor.a > 0) pass(outlined, shadowColor * Color(1, 1, 1, base.a), shadowOffset);
    if (outlined) pass(true, outlineColor * Color(1, 1, 1, base.a), Vector2::zero);
    pass(false, base, Vector2::zero);
}

} // namespace platform
