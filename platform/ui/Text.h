// Text: a Graphic that draws a UTF-8 string in a font size, style, alignment and colour, wrapped to its
// rect, with optional letter spacing, leaning (shear), outline and drop shadow.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// Any byte string is drawn without failing: invalid UTF-8 bytes show as U+FFFD, code points the font has
/// no glyph for as a hollow box, combining marks overlay the previous glyph (zero advance). Glyphs come from
/// one shared atlas texture (cached per font, pixel size and outline), so many texts draw in few batches.
/// Sizes are canvas units; glyphs are rasterised at fontSize x the canvas scale so they stay crisp.
/// Layout is cached and redone only when something it depends on changes.
class Text : public Graphic {
public:
    std::string text;
    /// The em size in canvas units (the look's "44 B" is fontSize 44, Bold).
    int fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    /// A font other than the default faces (null: the default face of fontStyle).
    std::shared_ptr<Font> font;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Line pitch as a multiple of the font's line height.
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Truncate drops whole lines that do not fit the rect's height (the first line always shows).
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Extra advance after every glyph, canvas units (the look's labels use +2).
    float letterSpacing = 0;
    /// Leaning text: glyphs sheared about the baseline by this many degrees; -10 leans to the right.
    float shear = 0;
    /// An outline of `outlineWidth` units around every glyph (0 = none), drawn under the glyphs.
    float outlineWidth = 0;
    Color outlineColor = Color(0.027f, 0.043f, 0.094f);
    /// A copy of the text (with its outline) drawn at shadowOffset (x right, y DOWN) in shadowColor,
    /// under it; shadowColor alpha 0 = none.
    Vector2 shadowOffset{0, 3};
    Color shadowColor = Color(0, 0, 0, 0);

    /// The width the text takes without wrapping, and the height it takes wrapped to the current width
    /// (canvas units). A label fits its box when both are within the rect.
    float preferredWidth();
    float preferredHeight();
    /// Lines after wrapping at the current width.
    int lineCount();
    /// Where the caret stands before the code point number `index` (0 = start; the number of code points =
    /// end): its x and the top and bottom of its line, in the top-left, y-down frame of the rect.
    struct CaretSpot {
        float x = 0, top = 0, bottom = 0;
    };
    CaretSpot CaretAt(int index);

    const Texture* mainTexture() const override;
    Rect DrawBounds() const override;
    void Prepare(float pixelsPerUnit) override;
    void OnPopulate(UIDraw& draw) override;

    Text();
    ~Text() override;

    struct Layout; ///< the cached layout (TextLayout.h)

private:
    const Layout& EnsureLayout(float pixelsPerUnit);
    std::unique_ptr<Layout> layout;
    float lastPixelsPerUnit = 1;
};

} // namespace platform
