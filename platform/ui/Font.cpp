// Font: TrueType files through stb_truetype (this file holds stb_truetype's implementation).
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/ui/Font.h"

#include "platform/os/Log.h"

#include <array>
#include <fstream>
#include <stb_truetype.h>
#include <unordered_map>
#include <vector>

namespace platform {

// Reads TrueType files into memory and answers metric and glyph queries per code point at a given
// pixel size. Load fills a Data with the file's bytes, stb_truetype's info and the vertical
// metrics in font units; the queries go through Lookup's cache where a glyph is involved and
// multiply lengths by Scale. The bytes must live as long as the info, because stb_truetype keeps
// pointing into them. The two default faces sit in one shared record and load on first request.
struct Font::Data {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float unitsPerEm = 2048;
    int ascent = 0, descent = 0, lineGap = 0; ///< font units
    int boxAdvance = 0;                       ///< font units, the missing-glyph box's advance
    /// Glyph index and advance (font units) per code point, filled on first use.
    struct Metric {
        int glyph = 0;
        int advance = 0;
    };
    std::array<Metric, 128> ascii{};
    // A separate flag is needed because glyph 0, meaning missing, is itself an answer worth
    // caching.
    std::array<bool, 128> asciiKnown{};
    mutable std::unordered_map<char32_t, Metric> others;

    Metric Lookup(char32_t cp) {
        if (cp < 128 && asciiKnown[cp]) return ascii[cp];
        if (cp >= 128)
            if (auto it = others.find(cp); it != others.end()) return it->second;
        Metric m;
        m.glyph = stbtt_FindGlyphIndex(&info, int(cp));
        if (m.glyph != 0) {
            int lsb = 0;
            stbtt_GetGlyphHMetrics(&info, m.glyph, &m.advance, &lsb);
        } else {
            m.advance = boxAdvance;
        }
        if (cp < 128) {
            ascii[cp] = m;
            asciiKnown[cp] = true;
        } else {
            others.emplace(cp, m);
        }
        return m;
    }
};

namespace {
struct Defaults {
    std::string paths[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    std::shared_ptr<Font> faces[2];
    bool failureLogged = false;
};
Defaults& D() {
    static Defaults d;
    return d;
}
int nextFontId = 0;
} // namespace

Font::Font() : data(std::make_unique<Data>()) {}
Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Error{"font file " + path + " cannot be opened (is it installed?)"};
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<Font> font(new Font());
    font->file = path;
    Data& d = *font->data;
    // The stream was opened at its end, so the position is the file's length.
    const std::streamoff length = in.tellg();
    if (length <= 0) return Error{"font file " + path + " is empty"};
    d.bytes.resize(std::size_t(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(d.bytes.data()), length))
        return Error{"font file " + path + " cannot be read"};
    const int offset = stbtt_GetFontOffsetForIndex(d.bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&d.info, d.bytes.data(), offset))
        return Error{"font file " + path + " is not a TrueType font"};
    stbtt_GetFontVMetrics(&d.info, &d.ascent, &d.descent, &d.lineGap);
    d.descent = -d.descent; // stb gives it negative
    // unitsPerEm from the head table (offset 18), for em-based sizes.
    const float emScale = stbtt_ScaleForMappingEmToPixels(&d.info, 1.0f);
    // The scale for one pixel per em is the inverse of the units: 1/2048 gives back 2048.
    d.unitsPerEm = emScale > 0 ? 1.0f / emScale : 2048.0f;
    // With 2048 units per em this truncates to 1228.
    d.boxAdvance = int(d.unitsPerEm * 0.6f);
    font->fontId = ++nextFontId;
    return font;
}

Status Font::LoadDefaults() {
    Defaults& d = D();
    for (int i = 0; i < 2; ++i) {
        // A face that is already loaded stays, so a call after a partial failure tries only what
        // is still missing.
        if (d.faces[i]) continue;
        auto loaded = Load(d.paths[i]);
        if (!loaded) return Error{loaded.error()};
        d.faces[i] = std::move(loaded.value());
    }
    return {};
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
    Defaults& d = D();
    const int i = style == FontStyle::Bold ? 1 : 0;
    if (!d.faces[i]) {
        auto loaded = Load(d.paths[i]);
        if (!loaded) {
            // One flag serves both faces, so only the first failure is logged, though each later
            // call tries the file again.
            if (!d.failureLogged) Log::Error(loaded.error());
            d.failureLogged = true;
            return nullptr;
        }
        d.faces[i] = std::move(loaded.value());
    }
    return d.faces[i];
}

void Font::SetDefaultPaths(std::string regular, std::string bold) {
    Defaults& d = D();
    d.paths[0] = std::move(regular);
    d.paths[1] = std::move(bold);
    // Only this record's references are dropped; a caller still holding an old face keeps it
    // alive.
    d.faces[0].reset();
    d.faces[1].reset();
    d.failureLogged = false;
}

const std::string& Font::defaultPath(FontStyle style) {
    return D().paths[style == FontStyle::Bold ? 1 : 0];
}

float Font::Scale(float pixelSize) const {
    // At 16 pixels and 2048 units per em, an advance of 1024 units becomes 8 pixels.
    return pixelSize / data->unitsPerEm;
}
float Font::Ascent(float pixelSize) const {
    return float(data->ascent) * Scale(pixelSize);
}
float Font::Descent(float pixelSize) const {
    return float(data->descent) * Scale(pixelSize);
}
float Font::LineHeight(float pixelSize) const {
    return float(data->ascent + data->descent + data->lineGap) * Scale(pixelSize);
}
float Font::Advance(char32_t codePoint, float pixelSize) const {
    return float(data->Lookup(codePoint).advance) * Scale(pixelSize);
}
bool Font::HasGlyph(char32_t codePoint) const {
    return data->Lookup(codePoint).glyph != 0;
}
int Font::GlyphIndex(char32_t codePoint) const {
    return data->Lookup(codePoint).glyph;
}
const void* Font::info() const {
    return &data->info;
}

} // namespace platform
