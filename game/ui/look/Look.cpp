// Look: the pieces' structure (which objects, in which order, with which components) and their layout.
#include "game/ui/look/Look.h"

#include "game/ui/Tile.h"
#include "game/ui/UIEffect.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/HitArea.h"
#include "game/ui/look/Palette.h"
#include "game/ui/look/TileMotion.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::Color;
using platform::GameObject;

// The cast is unchecked, so it holds only for objects created with a RectTransform, as Object and
// Stretched do. A plain GameObject passed here would be undefined behaviour.
platform::RectTransform& RectOf(platform::GameObject& object) {
    return static_cast<platform::RectTransform&>(object.transform());
}

// Sliced keeps the sprite's borders unscaled while the middle stretches; Simple scales the whole
// picture. These images are decoration laid over buttons and tiles, so they are not raycast
// targets and a press goes through them to the face below.
platform::Image& AddImage(platform::GameObject& object, LookSprites::SpritePtr sprite, bool sliced) {
    auto& image = object.AddComponent<platform::Image>();
    image.sprite = std::move(sprite);
    image.type = sliced ? platform::Image::Type::Sliced : platform::Image::Type::Simple;
    image.raycastTarget = false;
    return image;
}

// Unlike AddImage this leaves raycastTarget alone: a button or tile uses the frame as its target
// graphic, while Panel and DarkBox switch it off themselves. A hollow look draws its border only.
FramedImage& AddFrame(platform::GameObject& object, const LookSprites::FrameLook& look) {
    auto& frame = object.AddComponent<FramedImage>();
    frame.sprite = look.normal;
    frame.type = platform::Image::Type::Sliced;
    frame.fillCenter = !look.hollow;
    frame.margin = look.margin;
    return frame;
}

/// The state colours of the look's buttons: only a press darkens the face a little (the highlight is the
/// ring, not a tint).
platform::ColorBlock LookColors() {
    // The colours multiply the face's sprite, so white leaves it as painted and the disabled
    // colour halves its opacity.
    platform::ColorBlock colors;
    colors.normalColor = Color::white;
    colors.highlightedColor = Color::white;
    colors.pressedColor = Color(0.86f, 0.86f, 0.86f);
    colors.disabledColor = Color(1, 1, 1, 0.5f);
    colors.fadeDuration = 0.08f;
    return colors;
}

} // namespace

// The presets fill TextStyle by position: size, bold, colour, alignment, upper, tracking,
// overPicture. Reordering the struct's fields changes the meaning of each of these lists.
TextStyle TextStyle::Label() {
    return {26, true, Palette::Float(Palette::text2), platform::TextAnchor::MiddleLeft, true, 2, false};
}
TextStyle TextStyle::PictureLabel() {
    TextStyle style = Label();
    style.color = Palette::Float(platform::Rgba8::Hex(0xDDE3F5));
    style.overPicture = true;
    return style;
}
TextStyle TextStyle::Title() {
    return {64, true, Palette::Float(Palette::text), platform::TextAnchor::MiddleLeft, false, 0, false};
}
TextStyle TextStyle::Heading() {
    return {48, true, Palette::Float(Palette::text), platform::TextAnchor::MiddleLeft, false, 0, false};
}
// UpperLeft does more than align: it is the one alignment for which Look::Text leaves the
// horizontal overflow mode alone, so a long body can wrap.
TextStyle TextStyle::Body() {
    return {32, false, Palette::Float(Palette::text2), platform::TextAnchor::UpperLeft, false, 0, false};
}
TextStyle TextStyle::ButtonLabel(int size) {
    return {size, true, Palette::Float(Palette::text), platform::TextAnchor::MiddleCenter, false, 0, false};
}
// The last value turns on the drop shadow, as tile titles lie over pictures.
TextStyle TextStyle::TileTitle() {
    return {40, true, Palette::Float(Palette::text), platform::TextAnchor::MiddleLeft, false, 0, true};
}
TextStyle TextStyle::Counter(int size) {
    return {size, true, Palette::Float(Palette::text), platform::TextAnchor::MiddleLeft, false, 0, false};
}

// Works byte by byte without the locale. The bytes of a multi-byte UTF-8 character all have the
// top bit set and so fall outside 'a' to 'z' whether char is signed or not: "é1a" becomes "é1A".
std::string Look::Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

platform::RectTransform& Look::Place(platform::RectTransform& rect, LookRect at) {
    // Both anchors sit on one point, so the size delta set below is the rect's real size and does
    // not follow the parent's.
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({at.w, at.h});
    // The anchored position is that of the pivot, here the centre, and y grows upwards in the
    // canvas but downwards in LookRect. A rect {48, 36, 104, 104} gets the position (100, -88).
    rect.SetAnchoredPosition({at.x + at.w / 2, -(at.y + at.h / 2)});
    return rect;
}

platform::GameObject& Look::Object(const std::string& name, platform::Transform& parent, LookRect at) {
    platform::GameObject& object = platform::GameObject::Create<platform::RectTransform>(name, &parent);
    Place(RectOf(object), at);
    return object;
}

// Follows the parent's size when that changes later, unlike Object, which fixes the size once.
platform::GameObject& Look::Stretched(const std::string& name, platform::Transform& parent) {
    platform::GameObject& object = platform::GameObject::Create<platform::RectTransform>(name, &parent);
    RectOf(object).Stretch();
    return object;
}

// Goes through world corners, so scales and anchors between the two rects are already counted. It
// reads sides as plain x and y differences, which suits rects that are not rotated.
LookRect Look::RectOnSheet(const platform::RectTransform& rect, const platform::RectTransform& sheet) {
    platform::Vector3 r[4], s[4]; // bottom-left, top-left, top-right, bottom-right (screen pixels, y up)
    rect.GetWorldCorners(r);
    sheet.GetWorldCorners(s);
    const float width = sheet.rect().width;
    // Screen pixels per sheet unit, taken from the width and used for both axes. A 1920-unit sheet
    // shown 960 pixels wide gives 0.5, so a corner 100 pixels from the sheet's left edge is at x =
    // 200. A sheet without width falls back to 1 instead of dividing by zero.
    const float k = width > 0 ? (s[2].x - s[1].x) / width : 1;
    return {(r[1].x - s[1].x) / k, (s[1].y - r[1].y) / k, (r[2].x - r[1].x) / k, (r[1].y - r[0].y) / k};
}

FramedImage& Look::Panel(platform::Transform& parent, LookRect at) {
    FramedImage& panel = AddFrame(Object("Panel", parent, at), LookSprites::Panel());
    panel.raycastTarget = false;
    return panel;
}

FramedImage& Look::DarkBox(platform::Transform& parent, LookRect at) {
    FramedImage& box = AddFrame(Object("Box", parent, at), LookSprites::DarkBox());
    box.raycastTarget = false;
    return box;
}

// The overflow mode is chosen from the style passed in. Button later moves a label from
// MiddleCenter to MiddleLeft, and it still does not wrap, because both alignments get Overflow
// here.
platform::Text& Look::Text(platform::Transform& parent, LookRect at, std::string_view text,
                           const TextStyle& style) {
    auto& label = Object("Text", parent, at).AddComponent<platform::Text>();
    label.text = style.upper ? Upper(text) : std::string(text);
    label.fontSize = style.size;
    label.fontStyle = style.bold ? platform::FontStyle::Bold : platform::FontStyle::Normal;
    label.color = style.color;
    label.alignment = style.alignment;
    label.letterSpacing = style.tracking;
    label.raycastTarget = false;
    // One-line texts never wrap away their last words: a label too long for its box shows as such (and the
    // look's tests measure every label against its box).
    if (style.alignment != platform::TextAnchor::UpperLeft)
        label.horizontalOverflow = platform::HorizontalWrapMode::Overflow;
    if (style.overPicture) label.shadowColor = Color(0, 0, 0, 0.45f);
    return label;
}

platform::Image& Look::IconImage(platform::Transform& parent, LookRect at, Icon icon, Color color) {
    // Painted near the size it is shown at (pictures are not mipmapped).
    const float side = std::max(at.w, at.h);
    // Steps by the longer side, bounds included: a 52-unit icon uses 48 texels, a 60-unit one 64,
    // and anything above 72 uses 96.
    const int texels = side <= 36 ? 32 : side <= 52 ? 48 : side <= 72 ? 64 : 96;
    platform::Image& image =
        AddImage(Object(IconArt::Name(icon), parent, at), LookSprites::IconSprite(icon, texels), false);
    image.color = color;
    // A box that is not square shows the icon whole inside it instead of stretching it.
    image.preserveAspect = true;
    return image;
}

platform::Image& Look::MedalImage(platform::Transform& parent, LookRect at, MedalTier tier) {
    const float side = std::max(at.w, at.h);
    // The bounds are inclusive: the counters' 36-unit medals take 48 texels, the header's 44-unit
    // ones 64, and a 73-unit medal already takes 128.
    const int texels = side <= 40 ? 48 : side <= 72 ? 64 : side <= 160 ? 128 : 256;
    platform::Image& image = AddImage(Object(std::string("Medal") + MedalLetter(tier), parent, at),
                                      LookSprites::Medal(tier, texels), false);
    image.preserveAspect = true;
    return image;
}

// The picture is stretched over `at` without keeping its aspect, so the box must be square for a
// round disc.
platform::Image& Look::Disc(platform::Transform& parent, LookRect at, platform::Rgba8 color) {
    return AddImage(Object("Disc", parent, at), LookSprites::Disc(color), false);
}

// Works in two passes because the pill hangs from its right edge: the first adds up the width to
// find the left edge, the second places medals and numbers with the same steps. A change to a gap
// or to the digit width must be made in both loops, or the content drifts from the pill.
platform::GameObject& Look::MedalCounter(platform::Transform& parent, float right, float top,
                                         const std::array<int, 4>& counts, bool header) {
    const float height = header ? 64 : 52, medal = header ? 44 : 36, pad = header ? 14 : 10;
    const int size = header ? 34 : 28;
    const float gap = 6, spacing = header ? 20 : 14;
    // The numbers' widths: DejaVu's digits all advance alike, so a count's width follows its digits.
    std::array<std::string, 4> numbers;
    float width = pad;
    for (std::size_t i = 0; i < 4; ++i) {
        numbers[i] = std::to_string(counts[i]);
        // A digit is reckoned as 0.7 of the type size. For header counts 1, 2, 3, 4 each entry
        // takes 44 + 6 + 23.8 = 73.8, and the pill is 14 + 4 * 73.8 + 3 * 20 + 18 = 387.2 wide.
        // The last entry's extra 4 makes room for the slack in its text box.
        width += medal + gap + float(numbers[i].size()) * 0.7f * float(size) + (i < 3 ? spacing : pad + 4);
    }
    platform::GameObject& pill = Object("Counter", parent, {right - width, top, width, height});
    platform::Image& back = AddImage(pill, LookSprites::Pill(), true);
    back.pixelsPerUnitMultiplier = 66.0f / height; // the pill's ends stay round at this height
    float x = pad;
    for (std::size_t i = 0; i < 4; ++i) {
        // The medal comes from counterOrder and the number from counts at the same index, so
        // callers must pass the counts in that order.
        MedalImage(pill.transform(), {x, (height - medal) / 2, medal, medal}, counterOrder[i]);
        x += medal + gap;
        const float w = float(numbers[i].size()) * 0.7f * float(size);
        TextStyle style = TextStyle::Counter(size);
        if (counts[i] == 0) style.color = Palette::Float(Palette::text3);
        // The box is 4 units wider than the estimate, while x advances without them; the slack
        // reaches into the spacing before the next medal.
        Text(pill.transform(), {x, 0, w + 4, height}, numbers[i], style);
        x += w + spacing;
    }
    return pill;
}

Look::ButtonParts Look::Button(platform::Transform& parent, LookRect at, std::string_view label,
                               ButtonStyle style, std::function<void()> onClick,
                               const ButtonOptions& options) {
    ButtonParts parts;
    const LookSprites::FrameLook& look = LookSprites::Button(style);
    platform::GameObject& object = Object(std::string("Button ") + std::string(label), parent, at);
    parts.object = &object;
    // The face serves three components: the Tile's image, the Button's target graphic and the
    // motion's frame. It is therefore added before them.
    parts.face = &AddFrame(object, look);
    parts.face->lip = look.lip;
    parts.face->lipCover = look.lipCover;
    parts.tile = &object.AddComponent<::Tile>();
    parts.tile->image = parts.face;
    parts.button = &object.AddComponent<platform::Button>();
    parts.button->targetGraphic = parts.face;
    parts.button->colors = LookColors();
    parts.motion = &object.AddComponent<TileMotion>();
    parts.motion->frame = parts.face;
    parts.motion->highlighted = look.highlighted;
    // A pointer-only button: the face stops being a raycast target and a HitArea is added in its
    // place, which keeps the button out of the keyboard navigator.
    if (!options.navigable) {
        parts.face->raycastTarget = false;
        object.AddComponent<HitArea>();
    }

    // The face's lip takes the bottom 8 units: the content is centred on the rest.
    const float faceHeight = at.h - look.lip;
    TextStyle text = TextStyle::ButtonLabel(options.fontSize);
    // The icon beside a label, or alone, is tinted with this colour too, so it dims along with the
    // text. An icon above its label is not tinted.
    if (style == ButtonStyle::Locked) text.color = Palette::Float(Palette::lockedLabel);
    if (options.icon && options.iconAbove) {
        // With a face 150 high the icon is 60 and spans 24 to 84, and the label spans 87 to 138.
        // On taller faces the icon stays at 60 while the label's place keeps scaling.
        const float icon = std::min(60.0f, faceHeight * 0.4f);
        parts.icon = &IconImage(object.transform(), {(at.w - icon) / 2, faceHeight * 0.16f, icon, icon},
                                *options.icon);
        parts.label =
            &Text(object.transform(), {8, faceHeight * 0.58f, at.w - 16, faceHeight * 0.34f}, label, text);
    } else if (options.icon) {
        // Icon and label as one group: centred, or from the left on wide (hero) buttons.
        const float icon = std::min(64.0f, faceHeight * 0.5f), space = 24;
        // Laid over the whole face first, because the group's position depends on the text's
        // measured width; the branch with a label places it again. For an empty label this empty
        // text stays, so parts.label is set in either case.
        parts.label = &Text(object.transform(), {0, 0, at.w, faceHeight}, label, text);
        const float textWidth = parts.label->preferredWidth();
        const bool hero = at.w >= 600;
        if (label.empty()) {
            // An icon alone (arrows, back) sits in the middle of the face.
            parts.icon = &IconImage(object.transform(), {(at.w - icon) / 2, (faceHeight - icon) / 2, icon, icon},
                                    *options.icon, text.color);
        } else {
            // On a 380-wide button with a 52-unit icon and a 120-unit text, the group is 52 + 24 +
            // 120 = 196 wide and starts at 92, and the label starts at 168. A text too long to
            // centre pins the group 16 units from the left and runs over to the right.
            const float groupX = hero ? 40 : std::max(16.0f, (at.w - (icon + space + textWidth)) / 2);
            parts.icon = &IconImage(object.transform(), {groupX, (faceHeight - icon) / 2, icon, icon},
                                    *options.icon, text.color);
            parts.label->alignment = platform::TextAnchor::MiddleLeft;
            Place(static_cast<platform::RectTransform&>(parts.label->transform()),
                  {groupX + icon + space, 0, at.w - (groupX + icon + space) - 16, faceHeight});
        }
    } else {
        parts.label = &Text(object.transform(), {12, 0, at.w - 24, faceHeight}, label, text);
    }

    TileMotion* motion = parts.motion;
    ::Tile* tile = parts.tile;
    const bool locked = style == ButtonStyle::Locked;
    // The listener outlives this call, so it captures the components and the moved action, not
    // `parts`, which is a local.
    parts.button->onClick.AddListener(object, [motion, tile, locked, action = std::move(onClick)] {
        tile->PlayClick();
        // A locked button still plays the click but returns before the action, so `onClick` is
        // never run for it.
        if (locked) {
            motion->Shake();
            return;
        }
        // The press shows after the action: a popup the action opens hides and shows the screen under it
        // again, which would cut a dip begun before; a screen left behind stays hidden and dips nothing.
        platform::Ref<TileMotion> pressed = motion;
        // Calling an empty std::function throws, and callers may pass none.
        if (action) action();
        // The action may destroy this button. The Ref, taken before the call, then yields null and
        // the press is skipped, where the raw `motion` would dangle.
        if (TileMotion* m = pressed.get()) m->Press();
    });
    return parts;
}

// Stands in for a default argument: ButtonOptions has member initializers, which cannot be used in
// a default argument inside the class that encloses it.
Look::ButtonParts Look::Button(platform::Transform& parent, LookRect at, std::string_view label,
                               ButtonStyle style, std::function<void()> onClick) {
    return Button(parent, at, label, style, std::move(onClick), ButtonOptions{});
}

Look::TileParts Look::Tile(platform::Transform& parent, LookRect at, LookSprites::SpritePtr picture,
                           std::function<void()> onClick, bool locked) {
    TileParts parts;
    // The tile sprites are looked up by whole texels, so 511.6 units use the 512 art, while the
    // object itself keeps its exact size.
    const int w = int(std::lrint(at.w)), h = int(std::lrint(at.h));
    const float chamfer = LookSprites::TileChamfer(w, h);
    const LookSprites::FrameLook& look = locked ? LookSprites::DisabledTile(w, h) : LookSprites::Tile(w, h);
    platform::GameObject& object = Object("Tile " + std::to_string(w) + "x" + std::to_string(h), parent, at);
    parts.object = &object;
    parts.frame = &AddFrame(object, look);
    parts.tile = &object.AddComponent<::Tile>();
    parts.tile->image = parts.frame;
    parts.button = &object.AddComponent<platform::Button>();
    parts.button->targetGraphic = parts.frame;
    parts.button->colors = LookColors();
    parts.motion = &object.AddComponent<TileMotion>();
    parts.motion->frame = parts.frame;
    parts.motion->highlighted = look.highlighted;

    // Children draw in the order they are created: picture, shade, hairline, content, selected
    // look. Moving a block here changes what covers what. Without a picture there is no shade
    // either, and both parts stay null.
    if (picture) {
        parts.picture = &AddImage(Stretched("Picture", object.transform()), std::move(picture), false);
        if (!locked) {
            GameObject& shade = Stretched("Shade", object.transform());
            // Lowers only the top edge of the stretched rect, so the shade covers the bottom
            // shadeShare of the tile at any height.
            static_cast<platform::RectTransform&>(shade.transform())
                .SetAnchorMax({1, LookSprites::shadeShare});
            parts.shade = &AddImage(shade, LookSprites::Shade(w, h, chamfer), false);
            parts.motion->shade = parts.shade;
        }
    }
    // The hairline goes over the picture but under the content: texts never reach the edge, and drawn
    // before them it shares their pictures' batch.
    AddImage(Stretched("Hairline", object.transform()), LookSprites::Hairline(chamfer), true).fillCenter =
        false;
    // Made after the hairline, so whatever callers put in it draws above that line and below the
    // selected look.
    parts.content = &Stretched("Content", object.transform()).transform();
    platform::GameObject& selected = Stretched("Selected", object.transform());
    // The hollow centre leaves the picture and the content visible inside the frame.
    AddImage(selected, LookSprites::SelectedFrame(chamfer), true).fillCenter = false;
    // The disc keeps 36 units from the right edge and 20 from the bottom: on a 512 x 256 tile its
    // corner is at (420, 180).
    AddImage(Object("Check", selected.transform(), {at.w - 36 - 56, at.h - 20 - 56, 56, 56}),
             LookSprites::CheckDisc(), false);
    selected.SetActive(false);
    parts.selected = &selected;

    // The click listener below is attached to locked tiles as well and does not test `locked`,
    // unlike Button's, so this call is what sets a locked tile apart.
    if (locked) parts.tile->Disable();
    ::Tile* tile = parts.tile;
    // The action comes last and no component is touched after it, so this listener keeps no Ref.
    parts.button->onClick.AddListener(object, [tile, action = std::move(onClick)] {
        tile->PlayClick();
        if (action) action();
    });
    return parts;
}

// The object's active flag is the whole selected state, so repeated calls with one value change
// nothing. Parts without a selected look are ignored.
void Look::SetSelected(const TileParts& tile, bool selected) {
    if (tile.selected) tile.selected->SetActive(selected);
}

UIEffect& Look::Effect(platform::Transform& parent) {
    platform::GameObject& holder = platform::GameObject::Create("UIEffect", &parent);
    holder.SetActive(false); // the looks must be in place before the effect wakes and indexes them
    UIEffect& effect = holder.AddComponent<UIEffect>();
    effect.tileImagesArray = LookSprites::TileImages();
    // The selection colour: the highlight cyan under dark text (the player's row of a score table).
    effect.selectionColor = {Palette::Float(Palette::focus), Palette::Float(Palette::background0)};
    holder.SetActive(true);
    return effect;
}
