// Font: a TrueType font file read into memory (stb_truetype), with its metrics. The game's two faces are
// DejaVu Sans Book and Bold; Font::LoadDefaults loads them at start-up.
#pragma once

#include "platform/core/Result.h"

#include <memory>
#include <string>

namespace platform {

enum class FontStyle { Normal, Bold };

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads a .ttf file. The error names the file (missing, unreadable, not a font).
    static Result<std::shared_ptr<Font>> Load(const std::string& path);

    /// Loads the default Book and Bold faces (once; later calls return at once). A missing file is an
    /// error naming it. Call at start-up and refuse to start on failure.
    static Status LoadDefaults();
    /// The default face of `style`, loading the defaults on first use; null (logged once) when they cannot
    /// be loaded.
    static std::shared_ptr<Font> Default(FontStyle style);
    /// Where the defaults come from (tests point them elsewhere). Drops faces loaded from earlier paths.
    static void SetDefaultPaths(std::string regular, std::string bold);
    static const std::string& defaultPath(FontStyle style);

    const std::string& path() const { return file; }
    /// Unique per loaded font (keys of the glyph cache).
    int id() const { return fontId; }

    // Metrics in pixels for a font of `pixelSize` pixels (the em height; DejaVu's line is ~1.16 em).
    float Ascent(float pixelSize) const;  ///< above the baseline, > 0
    float Descent(float pixelSize) const; ///< below the baseline, > 0
    float LineHeight(float pixelSize) const;
    /// The horizontal advance of the code point (the missing-glyph box's for code points without a glyph).
    float Advance(char32_t codePoint, float pixelSize) const;
    /// Whether the font has a glyph for the code point.
    bool HasGlyph(char32_t codePoint) const;
    /// The font's glyph index for the code point (0 = missing).
    int GlyphIndex(char32_t codePoint) const;
    /// Scale from font units to pixels at `pixelSize`.
    float Scale(float pixelSize) const;

    /// The stb_truetype font info (an opaque pointer for the glyph atlas).
    const void* info() const;

private:
    Font();
    struct Data;
    std::unique_ptr<Data> data;
    std::string file;
    int fontId = 0;
};

} // namespace platform
