// TouchOverlayArt: painted once per device, by name.
#include "game/input/TouchOverlayArt.h"

#include "game/ui/look/Painter.h"
#include "game/ui/look/Palette.h"
#include "game/ui/look/Path.h"
#include "game/ui/look/SpriteAtlas.h"
#include "platform/render/Renderer.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

namespace {

using platform::Rgba8;
using SpritePtr = TouchOverlayArt::SpritePtr;

// Paints the touch pictures in memory and hands them out as shared sprites, one per name for each
// device generation. The public methods build a name from the picture's kind, variant and size and
// give Cached a closure that paints it. The closure runs only when the name is not stored yet and
// a device exists. Each closure makes a Painter of the final size, draws from back to front and
// returns the bitmap, which goes to the atlas. All pictures share the one cache held inside
// Cached.
struct OverlayArtCache {
    std::uint32_t generation = 0;
    SpriteAtlas atlas;
    std::map<std::string, SpritePtr> sprites;
};

// The name is the whole key: a stored sprite is returned without looking at w, h or paint.
// Anything that changes the picture therefore has to be part of the name.
SpritePtr Cached(const std::string& name, int w, int h, const std::function<platform::Bitmap()>& paint) {
    static OverlayArtCache cache;
    // The atlas and the map are emptied together and before the lookup, or find could return a
    // sprite of the previous device. A SpritePtr that a caller still holds is not replaced, so the
    // caller has to ask again after a device change.
    if (cache.generation != platform::Renderer::DeviceGeneration()) {
        cache.atlas.Clear();
        cache.sprites.clear();
        cache.generation = platform::Renderer::DeviceGeneration();
    }
    if (auto it = cache.sprites.find(name); it != cache.sprites.end()) return it->second;
    // Without a device paint is not called, and the placeholder takes its size from w and h, which
    // are used nowhere else here.
    SpritePtr sprite = platform::Renderer::HasDevice() ? SpritePtr(cache.atlas.Add(name, paint()))
                                                       : SpritePtr(SpriteAtlas::Placeholder(name, w, h));
    cache.sprites.emplace(name, sprite);
    return sprite;
}

// The "x" keeps sizes apart that would otherwise run together, such as 12x3 and 1x23. Arrow(false,
// 208, 208) is stored as "touch-arrow-left-208x208".
std::string Size(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

/// The HUD box: background 0 at 72 %, chamfer 20, the 2-texel hairline inside its edge.
void HudBox(Painter& p, float chamfer = 20) {
    const float w = float(p.width()), h = float(p.height());
    p.Fill(Path().AddChamfer(0, 0, w, h, chamfer), Palette::hudBox);
    Path edge;
    // A pen of 2 on a path inset by 1 covers texels 0 to 2, so the border cuts nothing off. Moving
    // a 45-degree cut inwards by 1 shortens its legs by 2 - sqrt(2), about 0.6, which keeps the
    // hairline equally wide along the corners.
    edge.AddChamfer(1, 1, w - 2, h - 2, chamfer - 0.6f);
    p.Stroke(edge, 2, Palette::hairline);
}

/// A round-capped chevron centred at (cx, cy) pointing at `degrees` (0 right, 90 down), arms `arm` long.
void Chevron(Painter& p, float cx, float cy, float arm, float degrees, float pen, Rgba8 color) {
    const float a = degrees * std::numbers::pi_v<float> / 180;
    const float spread = 0.8f; // radians either side of the backwards direction
    // The arms reach back cos(0.8), about 0.7 of their length, so a tip 0.35 ahead of the centre
    // leaves the chevron balanced around (cx, cy). With arm 10 at 0 degrees the tip is at cx + 3.5
    // and both ends are near cx - 3.5.
    const float tipX = cx + std::cos(a) * arm * 0.35f, tipY = cy + std::sin(a) * arm * 0.35f;
    Path path;
    path.MoveTo(tipX - std::cos(a - spread) * arm, tipY - std::sin(a - spread) * arm);
    path.LineTo(tipX, tipY);
    path.LineTo(tipX - std::cos(a + spread) * arm, tipY - std::sin(a + spread) * arm);
    path.Break();
    p.Stroke(path, pen, color);
}

} // namespace

SpritePtr TouchOverlayArt::Arrow(bool right, int w, int h) {
    return Cached(std::string("touch-arrow-") + (right ? "right-" : "left-") + Size(w, h), w, h, [=] {
        Painter p(w, h);
        HudBox(p);
        // The shorter side sets the scale, so the chevron also fits a box that is not square.
        const float s = float(std::min(w, h));
        Chevron(p, float(w) / 2, float(h) / 2, s * 0.3f, right ? 0.0f : 180.0f, s * 0.09f, Palette::text);
        return p.ToBitmap();
    });
}

SpritePtr TouchOverlayArt::Pedal(bool gas, int w, int h) {
    return Cached(std::string("touch-pedal-") + (gas ? "gas-" : "brake-") + Size(w, h), w, h, [=] {
        Painter p(w, h);
        HudBox(p);
        // The pedal plate in the upper part of the box (the label goes under it), with its grip ribs.
        const float pw = float(w) * 0.56f, ph = float(h) * 0.58f;
        // The plate ends at 0.1 + 0.58 = 0.68 of the height, above the label that PedalBox starts
        // at 0.72.
        const float px = (float(w) - pw) / 2, py = float(h) * 0.1f;
        const Rgba8 face = gas ? Palette::accent : Palette::secondaryTop;
        const Rgba8 rim = gas ? Palette::accentHi : Palette::text2;
        p.Fill(Path().AddRoundRect(px, py, pw, ph, 18), face);
        Path outline;
        outline.AddRoundRect(px + 2, py + 2, pw - 4, ph - 4, 16);
        p.Stroke(outline, 4, rim, 0.9f);
        const int ribs = gas ? 4 : 3;
        for (int i = 0; i < ribs; ++i) {
            // Dividing by ribs + 1 leaves equal gaps at both ends: four ribs lie at 1/5 to 4/5 of
            // the plate.
            const float y = py + ph * (float(i) + 1) / float(ribs + 1);
            Path rib;
            rib.MoveTo(px + pw * 0.22f, y).LineTo(px + pw * 0.78f, y).Break();
            p.Stroke(rib, 8, gas ? Palette::accentLip : Palette::secondaryLip);
        }
        return p.ToBitmap();
    });
}

SpritePtr TouchOverlayArt::SteeringWheel(int size) {
    return Cached("touch-wheel-" + std::to_string(size), size, size, [=] {
        Painter p(size, size);
        // For size 336, c is 168 and r is 154; the disc's radius of 164 stays 4 texels inside the
        // bitmap.
        const float c = float(size) / 2, r = c - 14;
        // A dark disc behind, so the wheel reads on a bright road.
        p.Fill(Path().AddCircle(c, c, r + 10), Palette::hudBox);
        const float rim = float(size) * 0.075f;
        Path ring;
        ring.AddCircle(c, c, r - rim / 2);
        p.Stroke(ring, rim, Palette::text);
        // Three spokes: left, right and down, meeting at the hub.
        for (float degrees : {180.0f, 0.0f, 90.0f}) {
            const float a = degrees * std::numbers::pi_v<float> / 180;
            Path spoke;
            spoke.MoveTo(c, c).LineTo(c + std::cos(a) * (r - rim), c + std::sin(a) * (r - rim)).Break();
            p.Stroke(spoke, rim * 0.8f, Palette::text2);
        }
        // The hub is painted after the spokes to cover the place where they meet.
        p.Fill(Path().AddCircle(c, c, r * 0.22f), Palette::secondaryTop);
        Path hub;
        hub.AddCircle(c, c, r * 0.22f);
        p.Stroke(hub, 4, Palette::text2);
        // The top mark shows how far the wheel is turned.
        Path mark;
        // For size 336 the mark runs from y = 16 to about 54, while the rim covers 14 to about 39,
        // so it sticks out inwards.
        mark.MoveTo(c, c - r + 2).LineTo(c, c - r + rim * 1.6f).Break();
        p.Stroke(mark, rim * 0.9f, Palette::accent);
        return p.ToBitmap();
    });
}

SpritePtr TouchOverlayArt::PadRing(int size) {
    return Cached("touch-pad-" + std::to_string(size), size, size, [=] {
        Painter p(size, size);
        const float c = float(size) / 2, r = c - 6;
        p.Fill(Path().AddCircle(c, c, r), Palette::hudBox);
        Path ring;
        ring.AddCircle(c, c, r - 4);
        p.Stroke(ring, 8, Palette::accent);
        Chevron(p, c, c, float(size) * 0.2f, -90, float(size) * 0.06f, Palette::accentHi);
        return p.ToBitmap();
    });
}

SpritePtr TouchOverlayArt::PadBrake(int w, int h) {
    return Cached("touch-pad-brake-" + Size(w, h), w, h, [=] {
        Painter p(w, h);
        HudBox(p, 16);
        Chevron(p, float(w) / 2, float(h) / 2, float(h) * 0.36f, 90, float(h) * 0.12f, Palette::text);
        return p.ToBitmap();
    });
}
