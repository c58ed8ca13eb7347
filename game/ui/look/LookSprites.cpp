// LookSprites: the looks of the frames and the cache of painted sprites per GL device.
#include "game/ui/look/LookSprites.h"

#include "game/core/Engine.h"
#include "game/track/MapRoads.h"
#include "game/track/SectionPreview.h"
#include "game/ui/look/FrameArt.h"
#include "game/ui/look/MedalArt.h"
#include "game/ui/look/Painter.h"
#include "game/ui/look/Palette.h"
#include "game/ui/look/Path.h"
#include "game/ui/look/SpriteAtlas.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <map>

namespace {

using platform::Rgba8;
using SpritePtr = LookSprites::SpritePtr;

// One cache for everything the functions below make. Both maps are keyed by name alone, so a name
// has to spell out whatever changes the picture, and `generation` records which device the
// contents belong to.
struct State {
    std::uint32_t generation = 0;
    SpriteAtlas atlas;
    std::map<std::string, SpritePtr> sprites;
    std::map<std::string, LookSprites::FrameLook> looks;
};

// Every lookup goes through here, so the device check runs before anything cached is handed out.
// Clearing `looks` ends the life of the FrameLook references given out earlier, so callers must
// not hold one across a device change.
State& S() {
    static State state;
    // Textures belong to one device: a new device (or none after one) starts the cache afresh.
    if (state.generation != platform::Renderer::DeviceGeneration()) {
        state.atlas.Clear();
        state.sprites.clear();
        state.looks.clear();
        state.generation = platform::Renderer::DeviceGeneration();
    }
    return state;
}

/// The cached sprite, or the painted one (a placeholder of the same size without a device).
SpritePtr Make(const std::string& name, int width, int height, platform::Vector4 border,
               const std::function<platform::Bitmap()>& paint) {
    // `paint` runs at once and only on a miss with a device present, which is why callers may
    // capture locals by reference. `width` and `height` only size the placeholder and have to
    // match what `paint` would return.
    State& s = S();
    // A hit ignores every other argument: the first picture stored under a name is the one
    // returned from then on.
    if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
    SpritePtr sprite = platform::Renderer::HasDevice()
                           ? SpritePtr(s.atlas.Add(name, paint(), border))
                           : SpritePtr(SpriteAtlas::Placeholder(name, width, height, border));
    // Placeholders are stored too, so one stays in use until the device generation changes or
    // Reset is called.
    s.sprites.emplace(name, sprite);
    return sprite;
}

// The picture is a square with the same border on all four sides, so the corners keep their shape
// when the 9-slice is stretched to a box of another size.
SpritePtr FrameSprite(const std::string& name, const FrameStyle& frame) {
    const float b = float(frame.Border());
    return Make(name, frame.Size(), frame.Size(), platform::Vector4(b, b, b, b),
                [&] { return FrameArt::Paint(frame); });
}

/// A look of a normal and (optionally) a highlighted frame made from one style.
const LookSprites::FrameLook& Look(const std::string& name, FrameStyle frame, bool highlight) {
    // The style comes by value because the ring is switched on in this copy after the normal
    // picture has been made from it. The name has to identify the style, since a known name
    // returns before the style is looked at.
    State& s = S();
    if (auto it = s.looks.find(name); it != s.looks.end()) return it->second;
    LookSprites::FrameLook look;
    // Rounded up to whole units, so the reported reach is never smaller than the style's own
    // margin.
    look.margin = std::ceil(frame.margin);
    look.hollow = frame.fill.empty();
    look.normal = FrameSprite(name, frame);
    // A cover needs both a lip and a face to repeat over it. It is made before the ring is set
    // below, so it matches the normal face.
    if (frame.lip > 0 && !frame.fill.empty()) {
        look.lip = frame.lip;
        const float b = float(frame.Border());
        look.lipCover = Make(name + ":lip", frame.Size(), frame.Size(), platform::Vector4(b, b, b, b),
                             [&] { return FrameArt::LipCover(frame); });
    }
    if (highlight) {
        // This must follow the pictures above, as they are painted from this same object the
        // moment they are asked for.
        frame.ring = true;
        look.highlighted = FrameSprite(name + ":hi", frame);
    }
    // A std::map doesn't move its entries when others are added, so the returned reference
    // survives later looks and ends only when the map is cleared.
    return s.looks.emplace(name, look).first->second;
}

// Two digits per channel, high half first: (255, 128, 0, 255) gives "FF8000FF". Alpha is part of
// it, so colours that differ only in opacity get separate sprites.
std::string Hex(Rgba8 c) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t v : {c.r, c.g, c.b, c.a}) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

std::string SizeName(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The result goes into cache names, so each style needs its own word; a value outside the three
// listed shares "land".
const char* LandName(LandStyle style) {
    switch (style) {
    case LandStyle::Pines:
        return "pines";
    case LandStyle::Canyon:
        return "canyon";
    case LandStyle::Night:
        return "night";
    }
    return "land";
}

// No fill is set here, which is what makes Look mark tile frames as hollow. The shadow's offset
// and blur add up to 32 and stay within the margin of 40; keep that in mind when changing either.
FrameStyle TileStyle(float chamfer) {
    FrameStyle frame;
    frame.chamfer = chamfer;
    frame.margin = 40;
    frame.shadowOffset = 12;
    frame.shadowBlur = 20;
    frame.shadowAlpha = 0.5f;
    return frame;
}

} // namespace

const LookSprites::FrameLook& LookSprites::Button(ButtonStyle style) {
    FrameStyle frame;
    frame.chamfer = 20;
    frame.margin = 40;
    frame.lip = 8;
    frame.shadowOffset = 8;
    frame.shadowBlur = 16;
    frame.shadowAlpha = 0.45f;
    // Primary and Secondary return from their case. Locked leaves the switch and takes its colours
    // from the code after it, as would any unlisted value.
    switch (style) {
    case ButtonStyle::Primary:
        frame.fill = {{0.0f, Palette::accentHi}, {0.55f, Palette::accent}, {1.0f, Palette::accentLow}};
        frame.lipColor = Palette::accentLip;
        frame.topLight = 0.35f;
        return Look("button-primary", frame, true);
    case ButtonStyle::Secondary:
        frame.fill = {
            {0.0f, Palette::secondaryTop}, {0.55f, Palette::secondaryMid}, {1.0f, Palette::secondaryBottom}};
        frame.lipColor = Palette::secondaryLip;
        frame.topLight = 0.16f;
        return Look("button-secondary", frame, true);
    case ButtonStyle::Locked:
        break;
    }
    frame.fill = {{0.0f, Palette::lockedTop}, {0.55f, Palette::lockedMid}, {1.0f, Palette::lockedBottom}};
    frame.lipColor = Palette::lockedLip;
    frame.topLight = 0.10f;
    frame.shadowAlpha = 0; // locked elements cast no shadow
    // Locked buttons still get a highlighted picture, so TileImages pairs them like the other two.
    return Look("button-locked", frame, true);
}

// The order of the tests matters: 768 x 128 is wide enough for a big tile but is caught first as a
// row and gets 20. 768 x 384 gets 32, and 512 x 256 passes both tests and gets 24.
float LookSprites::TileChamfer(int width, int height) {
    if (height <= 160) return 20;                 // section rows
    if (width >= 768 || height >= 384) return 32; // big tiles
    return 24;                                    // map tiles
}

// The size is enough as a name because the chamfer follows from it and the rest of the style is
// fixed.
const LookSprites::FrameLook& LookSprites::Tile(int width, int height) {
    return Look(SizeName(width, height), TileStyle(TileChamfer(width, height)), true);
}

// The ":off" suffix keeps this apart from the live tile of the same size. With no highlight
// requested, `highlighted` stays null and TileImages passes over it.
const LookSprites::FrameLook& LookSprites::DisabledTile(int width, int height) {
    FrameStyle frame = TileStyle(TileChamfer(width, height));
    frame.shadowAlpha = 0;
    return Look(SizeName(width, height) + ":off", frame, false);
}

const LookSprites::FrameLook& LookSprites::Panel() {
    FrameStyle frame;
    frame.chamfer = 32;
    frame.margin = 56;
    frame.fill = {{0.0f, Palette::panelTop}, {1.0f, Palette::panelBottom}};
    frame.hairline = 0.16f;
    frame.shadowOffset = 16;
    frame.shadowBlur = 32;
    frame.shadowAlpha = 0.5f;
    return Look("panel", frame, false);
}

const LookSprites::FrameLook& LookSprites::DarkBox() {
    FrameStyle frame;
    frame.chamfer = 16;
    frame.margin = 32;
    frame.fill = {{0.0f, Rgba8::Hex(0x0A1024, 245)}, {1.0f, Rgba8::Hex(0x070B18, 245)}};
    frame.hairline = 0.16f;
    frame.shadowOffset = 8;
    frame.shadowBlur = 16;
    frame.shadowAlpha = 0.4f;
    return Look("dark-box", frame, false);
}

// The two variants differ in fill only, so each needs its own name or the first one made would
// serve for both.
const LookSprites::FrameLook& LookSprites::Badge(bool accent) {
    FrameStyle frame;
    frame.chamfer = 12;
    frame.margin = 4;
    frame.hairline = 0.16f;
    if (accent) {
        frame.fill = {{0.0f, Palette::accentHi}, {1.0f, Palette::accent}};
        return Look("badge-accent", frame, false);
    }
    frame.fill = {{0.0f, Rgba8::Hex(0x0B1124)}, {1.0f, Palette::background0}};
    return Look("badge", frame, false);
}

// The chamfer enters the name as a whole number, here and in the three functions after it: 20 and
// 20.5 both ask for "face-20" and share one sprite, so pass whole values.
SpritePtr LookSprites::Face(float chamfer) {
    FrameStyle frame;
    frame.chamfer = chamfer;
    frame.margin = 0;
    frame.fill = {{0.0f, Palette::panelTop}, {1.0f, Palette::panelBottom}};
    return FrameSprite("face-" + std::to_string(int(chamfer)), frame);
}

SpritePtr LookSprites::Plate(float chamfer) {
    FrameStyle frame;
    frame.chamfer = chamfer;
    frame.margin = 0;
    frame.fill = {{0.0f, platform::Rgba8::Hex(0xFFFFFF)}, {1.0f, platform::Rgba8::Hex(0xFFFFFF)}};
    return FrameSprite("plate-" + std::to_string(int(chamfer)), frame);
}

SpritePtr LookSprites::Hairline(float chamfer) {
    FrameStyle frame;
    frame.chamfer = chamfer;
    frame.margin = 0;
    frame.hairline = 0.16f;
    return FrameSprite("hairline-" + std::to_string(int(chamfer)), frame);
}

SpritePtr LookSprites::SelectedFrame(float chamfer) {
    FrameStyle frame;
    frame.chamfer = chamfer;
    frame.margin = 0;
    frame.innerFrame = 6;
    frame.innerColor = Palette::accent;
    return FrameSprite("selected-" + std::to_string(int(chamfer)), frame);
}

// 58 is the disc's 56 plus 2, as 66 is 64 plus 2 in Disc; the placeholder takes this size.
SpritePtr LookSprites::CheckDisc() {
    return Make("check-disc", 58, 58, {}, [] { return FrameArt::Disc(56, Palette::accent, true); });
}

SpritePtr LookSprites::Disc(Rgba8 color) {
    return Make("disc-" + Hex(color), 66, 66, {}, [color] { return FrameArt::Disc(64, color, false); });
}

// The 33-texel borders leave 8 of the 74 columns to stretch between the round ends, so the pill
// grows in width without distorting them.
SpritePtr LookSprites::Pill() {
    return Make("pill", 74, 66, platform::Vector4(33, 1, 33, 1),
                [] { return FrameArt::Pill(32, Palette::hudBox, 0.10f); });
}

// The limit is inclusive: 72 gives the small variant, 73 the full one. The texel count is in the
// name, so each size is painted separately instead of being scaled from another.
SpritePtr LookSprites::Medal(MedalTier tier, int texels) {
    const bool small = texels <= 72;
    const std::string name = std::string("medal-") + MedalLetter(tier) + "-" + std::to_string(texels);
    return Make(name, texels, texels, {}, [=] { return MedalArt::Paint(tier, texels, small); });
}

SpritePtr LookSprites::MedalRays(MedalTier tier, int texels) {
    const std::string name = std::string("medal-rays-") + MedalLetter(tier) + "-" + std::to_string(texels);
    return Make(name, texels, texels, {}, [=] { return MedalArt::PaintRays(tier, texels); });
}

SpritePtr LookSprites::IconSprite(Icon icon, int texels) {
    return Make(std::string("icon-") + IconArt::Name(icon) + "-" + std::to_string(texels), texels, texels, {},
                [=] { return IconArt::Paint(icon, texels); });
}

// A map tile's picture is named like "land-pines-512x256-24"; the style, the size and the chamfer
// all change the pixels, so all are in the name.
SpritePtr LookSprites::Land(LandStyle style, int width, int height, float chamfer) {
    const std::string name = std::string("land-") + LandName(style) + "-" + SizeName(width, height) + "-" +
                             std::to_string(int(chamfer));
    return Make(name, width, height, {}, [=] { return LandArt::Paint(style, width, height, chamfer); });
}

SpritePtr LookSprites::SectionPreview(int map, int section, bool uphill) {
    const RoadLine* line = MapRoads::Get(map);
    assert(line && "the roads are generated when the content loads");
    // The name holds the map, the section and the direction, such as "preview-3-1u", but nothing
    // of the road itself. A road generated anew for the same map shows only after the cache is
    // cleared.
    return Make("preview-" + std::to_string(map) + "-" + std::to_string(section) + (uphill ? "u" : "d"),
                SectionPreview::width, SectionPreview::height, {}, [=] {
                    return SectionPreview::Paint(*line, map / Engine::Map::amountPerLand, section, uphill);
                });
}

// The prefix keeps the caller's names from meeting the ones used in this class. The size is not
// part of the key, so a picture needed in two sizes needs two names.
SpritePtr LookSprites::Painted(const std::string& name, int width, int height,
                                const std::function<platform::Bitmap()>& paint) {
    return Make("painted-" + name, width, height, {}, paint);
}

// Only the size is in the name, here and in Shade, which relies on the chamfer following from the
// size, as TileChamfer makes it.
SpritePtr LookSprites::Locked(int width, int height, float chamfer) {
    return Make("locked-" + SizeName(width, height), width, height, {},
                [=] { return LandArt::Locked(width, height, chamfer); });
}

SpritePtr LookSprites::Shade(int width, int height, float chamfer) {
    // Its cut stops a texel short of the picture's, so the picture's edge never peeks out from under it.
    const int h = int(std::lrint(float(height) * shadeShare));
    return Make("shade-" + SizeName(width, height), width, h, {},
                [=] { return FrameArt::Shade(width, h, std::max(0.0f, chamfer - 1), 0.88f); });
}

SpritePtr LookSprites::Backdrop(LandStyle style) {
    // A quarter of 1920 x 1080 in each direction, so stretching it over such a screen keeps the
    // proportions.
    constexpr int w = 480, h = 270;
    return Make(std::string("backdrop-") + LandName(style), w, h, {}, [=] {
        // Painted small and stretched over the screen, which softens it like a blur; then darkened under
        // the background colours, 72 % at the top to 87 % at the bottom.
        platform::Bitmap picture = LandArt::Paint(style, w, h, 0);
        for (int y = 0; y < h; ++y) {
            // Dividing by h - 1 makes the last row reach exactly t = 1. `k` is the share of the
            // covering colour, which itself runs from background1 at the top to background0 at the
            // bottom.
            const float t = float(y) / float(h - 1), k = 0.72f + 0.15f * t;
            const Rgba8 over = platform::Lerp(Palette::background1, Palette::background0, t);
            for (int x = 0; x < w; ++x) {
                const Rgba8 p = picture.At(x, y);
                // The two weights add up to 1, so the result stays within 0 to 255 without a
                // clamp: 200 under 20 at k = 0.72 gives 56 + 14.4, rounded to 70. Alpha is forced
                // to opaque.
                picture.Set(x, y,
                            {std::uint8_t(std::lrint(float(p.r) * (1 - k) + float(over.r) * k)),
                             std::uint8_t(std::lrint(float(p.g) * (1 - k) + float(over.g) * k)),
                             std::uint8_t(std::lrint(float(p.b) * (1 - k) + float(over.b) * k)), 255});
            }
        }
        return picture;
    });
}

SpritePtr LookSprites::Hero(LandStyle style) {
    constexpr int w = 960, h = 540;
    return Make(std::string("hero-") + LandName(style), w, h, {}, [=] {
        // Dark where the menu's buttons stand (the left 45 %), clearing towards the right.
        platform::Bitmap picture = LandArt::Paint(style, w, h, 0);
        const Rgba8 dark = Palette::background0;
        for (int x = 0; x < w; ++x) {
            // The ramp stands at 0 up to column 240 (a quarter of the width) and reaches 1 at
            // column 672 (70 %).
            const float t = std::clamp((float(x) / float(w) - 0.25f) / 0.45f, 0.0f, 1.0f);
            // A smoothstep, so the darkness has no visible edge where the ramp starts and ends:
            // 0.9 on the left, 0.525 at column 456, 0.15 on the right.
            const float k = 0.9f - 0.75f * t * t * (3 - 2 * t);
            for (int y = 0; y < h; ++y) {
                // The lowest 30 % of the rows add up to nearly 0.25 more. On the right that raises
                // 0.15 to about 0.4; on the left the cap holds it at 0.95, so a trace of the
                // picture remains.
                const float kv =
                    std::min(0.95f, k + 0.25f * std::max(0.0f, float(y) / float(h) - 0.7f) / 0.3f);
                const Rgba8 p = picture.At(x, y);
                picture.Set(x, y,
                            {std::uint8_t(std::lrint(float(p.r) * (1 - kv) + float(dark.r) * kv)),
                             std::uint8_t(std::lrint(float(p.g) * (1 - kv) + float(dark.g) * kv)),
                             std::uint8_t(std::lrint(float(p.b) * (1 - kv) + float(dark.b) * kv)), 255});
            }
        }
        return picture;
    });
}

SpritePtr LookSprites::LogoBars() {
    return Make("logo-bars", 96, 200, {}, [] {
        Painter painter(96, 200);
        Path a, b;
        // Both bars shift 40 texels to the left over the 200 rows, so they stay parallel with a
        // gap of 8: 64 to 72 at the top, 24 to 32 at the bottom.
        a.AddPolygon({{40, 0}, {64, 0}, {24, 200}, {0, 200}});
        b.AddPolygon({{72, 0}, {84, 0}, {44, 200}, {32, 200}});
        painter.Fill(a, Palette::accent);
        painter.Fill(b, Palette::accentHi, 0.8f);
        return painter.ToBitmap();
    });
}

std::vector<UIEffect::TileImage> LookSprites::TileImages() {
    // These calls are made for their side effect: each puts its look into the cache if it isn't
    // there yet, so the loop below finds the standard ones even before a screen has used them.
    Button(ButtonStyle::Primary);
    Button(ButtonStyle::Secondary);
    Button(ButtonStyle::Locked);
    Tile(512, 256);
    Tile(768, 128);
    Tile(768, 384);
    Tile(768, 600);
    std::vector<UIEffect::TileImage> out;
    // The loop runs over whatever has been made so far, so looks created after this call are not
    // in the result. Those without a highlighted picture, such as panels and badges, are skipped.
    for (const auto& [name, look] : S().looks)
        if (look.highlighted) out.push_back({look.highlighted, look.normal});
    return out;
}

int LookSprites::PageCount() {
    return S().atlas.pageCount();
}

// References to a FrameLook end here as well. The generation needs no update because S() has just
// brought it in line with the device.
void LookSprites::Reset() {
    State& s = S();
    s.atlas.Clear();
    s.sprites.clear();
    s.looks.clear();
}
