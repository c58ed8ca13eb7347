// MedalArt: silhouettes, faces and letters of the medals, on a 256-unit grid.
#include "game/ui/look/MedalArt.h"

#include "game/ui/look/Painter.h"
#include "game/ui/look/Palette.h"
#include "game/ui/look/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using platform::Rgba8;

// Outlines on the 256-unit grid; the letters are DejaVu Sans Bold glyph outlines.
constexpr const char* silverRim =
    "M116.91 14.08 Q128 7.68 139.09 14.08 L221.12 61.44 Q232.2 67.84 232.2 80.64 "
    "L232.2 175.36 Q232.2 188.16 221.12 194.56 L139.09 241.92 Q128 248.32 116.91 241.92 "
    "L34.88 194.56 Q23.8 188.16 23.8 175.36 L23.8 80.64 Q23.8 67.84 34.88 61.44Z";
// Nests inside silverRim with a band of about 21 units at the sides (23.8 against 44.86), which
// stays visible as the rim. The corners of both are Q control points, which the curve bends
// towards but does not reach.
constexpr const char* silverFace =
    "M119.13 37.12 Q128 32 136.87 37.12 L202.27 74.88 Q211.14 80 211.14 90.24 L211.14 165.76 "
    "Q211.14 176 202.27 181.12 L136.87 218.88 Q128 224 119.13 218.88 L53.73 181.12 "
    "Q44.86 176 44.86 165.76 L44.86 90.24 Q44.86 80 53.73 74.88Z";
// The rounded notches between the points stay more than 90 units from the centre (128, 128), so
// the gold face, a circle of radius 76.8, fits inside them.
constexpr const char* goldRim =
    "M170.48 15.82 Q175.51 13.29 177.29 18.64 L190.49 58.39 Q192.26 63.74 197.61 65.51 "
    "L237.36 78.71 Q242.71 80.49 240.18 85.52 L221.4 122.97 Q218.88 128 221.4 133.03 "
    "L240.18 170.48 Q242.71 175.51 237.36 177.29 L197.61 190.49 Q192.26 192.26 190.49 197.61 "
    "L177.29 237.36 Q175.51 242.71 170.48 240.18 L133.03 221.4 Q128 218.88 122.97 221.4 "
    "L85.52 240.18 Q80.49 242.71 78.71 237.36 L65.51 197.61 Q63.74 192.26 58.39 190.49 "
    "L18.64 177.29 Q13.29 175.51 15.82 170.48 L34.6 133.03 Q37.12 128 34.6 122.97 "
    "L15.82 85.52 Q13.29 80.49 18.64 78.71 L58.39 65.51 Q63.74 63.74 65.51 58.39 "
    "L78.71 18.64 Q80.49 13.29 85.52 15.82 L122.97 34.6 Q128 37.12 133.03 34.6Z";
// The control points (76, 30), (180, 30), (236, 92), (128, 232) and (20, 92) are the sharp corners
// of the gem. Paint repeats them in its facet polygons, so a change here has to be made there too.
constexpr const char* platinumRim = "M72.57 33.8 Q76 30 81.12 30 L174.88 30 Q180 30 183.43 33.8 L232.57 88.2 "
                                    "Q236 92 232.87 96.05 L131.13 227.95 Q128 232 124.87 227.95 L23.13 96.05 "
                                    "Q20 92 23.43 88.2Z";
// Its control points (92, 52), (164, 52), (204, 96) and (52, 96) are the inner corners of the same
// facet polygons.
constexpr const char* platinumFace =
    "M89.42 54.84 Q92 52 95.84 52 L160.16 52 Q164 52 166.58 54.84 L201.42 93.16 "
    "Q204 96 201.68 99.06 L130.32 192.94 Q128 196 125.68 192.94 L54.32 99.06 "
    "Q52 96 54.58 93.16Z";
// Four tips, each 23.04 units from (204.8, 51.2), with control points close to the middle that
// pull the sides inwards.
constexpr const char* platinumSparkle = "M204.8 28.16 Q209.87 46.13 227.84 51.2 Q209.87 56.27 204.8 74.24 "
                                        "Q199.73 56.27 181.76 51.2 Q199.73 46.13 204.8 28.16Z";
// The two counters run the opposite way round to the outer contour. The non-zero fill that Paint
// uses leaves them open for that reason; reversing a contour would fill its hole.
constexpr const char* letterB =
    "M127.04 118.18Q132.34 118.18 135.08 115.84Q137.82 113.51 137.82 108.97"
    "Q137.82 104.48 135.08 102.12Q132.34 99.75 127.04 99.75H114.62V118.18ZM127.8 156.25"
    "Q134.56 156.25 137.97 153.39Q141.38 150.53 141.38 144.76Q141.38 139.11 138 136.28"
    "Q134.62 133.45 127.8 133.45H114.62V156.25ZM148.67 124.94Q155.9 127.04 159.86 132.69"
    "Q163.82 138.35 163.82 146.57Q163.82 159.16 155.31 165.34Q146.8 171.52 129.43 171.52"
    "H92.18V84.48H125.87Q144 84.48 152.14 89.96Q160.27 95.44 160.27 107.51"
    "Q160.27 113.86 157.3 118.32Q154.32 122.78 148.67 124.94Z";
constexpr const char* letterS =
    "M155.59 88.64V106.39Q148.68 103.3 142.1 101.73Q135.53 100.16 129.69 100.16"
    "Q121.93 100.16 118.22 102.29Q114.51 104.43 114.51 108.92Q114.51 112.29 117.01 114.18"
    "Q119.52 116.06 126.09 117.41L135.3 119.26Q149.3 122.07 155.2 127.8"
    "Q161.1 133.53 161.1 144.1Q161.1 157.98 152.86 164.75Q144.63 171.52 127.72 171.52"
    "Q119.74 171.52 111.7 170Q103.67 168.49 95.63 165.51V147.25Q103.67 151.52 111.17 153.68"
    "Q118.67 155.84 125.64 155.84Q132.72 155.84 136.48 153.48Q140.25 151.12 140.25 146.74"
    "Q140.25 142.81 137.69 140.67Q135.14 138.54 127.49 136.85L119.12 135"
    "Q106.54 132.3 100.72 126.4Q94.9 120.5 94.9 110.5Q94.9 97.97 102.99 91.22"
    "Q111.09 84.48 126.26 84.48Q133.17 84.48 140.47 85.52Q147.78 86.56 155.59 88.64Z";
constexpr const char* letterG =
    "M161.04 157.36Q154.38 160.6 147.2 162.22Q140.03 163.84 132.4 163.84"
    "Q115.14 163.84 105.05 154.19Q94.96 144.54 94.96 128.02Q94.96 111.32 105.23 101.74"
    "Q115.51 92.16 133.37 92.16Q140.26 92.16 146.58 93.46Q152.9 94.75 158.5 97.3V111.6"
    "Q152.71 108.31 147 106.69Q141.28 105.07 135.54 105.07Q124.9 105.07 119.14 111.02"
    "Q113.38 116.96 113.38 128.02Q113.38 138.99 118.93 144.96Q124.48 150.93 134.71 150.93"
    "Q137.49 150.93 139.87 150.58Q142.25 150.24 144.15 149.49V136.07H133.28V124.14H161.04Z";
// Shorter and higher than the other letters, y 75.52 to 144.64 with its middle at 110.08 instead
// of 128, because the gem is widest near its top.
constexpr const char* letterP =
    "M99.55 75.52H129.13Q142.33 75.52 149.39 81.38Q156.45 87.23 156.45 98.07"
    "Q156.45 108.95 149.39 114.8Q142.33 120.66 129.13 120.66H117.38V144.64H99.55Z"
    "M117.38 88.44V107.74H127.24Q132.42 107.74 135.25 105.22Q138.07 102.7 138.07 98.07"
    "Q138.07 93.44 135.25 90.94Q132.42 88.44 127.24 88.44Z";

// Paint divides the texel size by this to get its scale: 512 texels give 2 texels per unit.
constexpr float grid = 256;

// Both paths hold points already scaled to texels, so they can be filled and measured without the
// scale.
struct Shapes {
    Path silhouette, face;
};

/// The path of the tier's silhouette and face in texels.
Shapes ShapesOf(MedalTier tier, float s) {
    Shapes out;
    // The scale has to be set before a shape is added, since points are mapped as they are stored.
    out.silhouette.SetTransform(s);
    out.face.SetTransform(s);
    switch (tier) {
    case MedalTier::Bronze:
        out.silhouette.AddCircle(128, 128, 111.36f);
        out.face.AddCircle(128, 128, 88.32f);
        break;
    case MedalTier::Silver:
        out.silhouette.AddSvg(silverRim);
        out.face.AddSvg(silverFace);
        break;
    case MedalTier::Gold:
        out.silhouette.AddSvg(goldRim);
        out.face.AddCircle(128, 128, 76.8f);
        break;
    case MedalTier::Platinum:
        out.silhouette.AddSvg(platinumRim);
        out.face.AddSvg(platinumFace);
        break;
    // Leaves both paths without contours; Paint handles this tier before it asks for shapes.
    case MedalTier::None:
        break;
    }
    return out;
}

// The outline is a string literal, so the pointer stays valid for the whole run. Paint parses it
// once to measure the letter and again for each copy it draws.
const char* LetterOf(MedalTier tier) {
    switch (tier) {
    case MedalTier::Bronze:
        return letterB;
    case MedalTier::Silver:
        return letterS;
    case MedalTier::Gold:
        return letterG;
    case MedalTier::Platinum:
        return letterP;
    case MedalTier::None:
        break;
    }
    return "";
}

/// The colour of the letter's soft emboss under it.
Rgba8 EmbossOf(MedalTier tier) {
    // The emboss contrasts with the letter's own colour: bronze has a pale letter and gets a dark
    // emboss, while the other metals have dark letters and get a light one.
    switch (tier) {
    case MedalTier::Bronze:
        return Rgba8::Hex(0x4A2108);
    case MedalTier::Gold:
        return Rgba8::Hex(0xFFF6C8);
    default:
        return Rgba8::Hex(0xFFFFFF);
    }
}

/// A gradient across a box given by fractions of it (SVG's object-bounding-box units).
Brush AcrossBox(const Path::Box& b, float fx0, float fy0, float fx1, float fy1,
                std::initializer_list<Brush::Stop> stops) {
    // A fraction of 0.2 on a box from x 10 to x 110 gives 30. The colour bands stay at right
    // angles to the resulting line even when the box is not square.
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    return Brush::Linear(b.x0 + w * fx0, b.y0 + h * fy0, b.x0 + w * fx1, b.y0 + h * fy1, stops);
}

/// The none medal: a faint disc in a dashed ring, with a dash across it.
void PaintNone(Painter& painter, float s) {
    // Alpha 179 is about 70 %. The ring and the bar are painted separately but do not touch, so
    // the translucent ink is not doubled anywhere.
    const Rgba8 ink = Rgba8::Hex(0x8C97BE, 179);
    Path disc;
    disc.SetTransform(s).AddCircle(128, 128, 102.4f);
    painter.Fill(disc, Rgba8::Hex(0xFFFFFF, 10));
    // Dashes of 19.2 units with gaps of 15.36 around the ring (round caps).
    const float r = 102.4f, circumference = 2 * 3.14159265f * r;
    // One period is a dash and a gap, 34.56 units along a circumference of about 643.4.
    const float dash = 19.2f, period = 19.2f + 15.36f;
    Path dashes;
    dashes.SetTransform(s);
    // A dash is started only if it fits whole: 19 do, the last from 622.08 to 641.28. The small
    // allowance absorbs rounding in the float sums.
    for (float at = 0; at + dash <= circumference + 0.01f; at += period) {
        // Turns a length along the ring into degrees; the -90 puts the first dash at the top. A
        // dash of 19.2 units spans about 10.7 degrees.
        const float a0 = at / circumference * 360 - 90, a1 = (at + dash) / circumference * 360 - 90;
        // Break leaves the dash open, so it gets round caps and the next arc starts a new contour.
        // Without it ArcTo would draw a line across the gap.
        dashes.ArcTo(128, 128, r, a0, a1).Break();
    }
    // The points are in texels by now, so the pen width has to be scaled here. All dashes go
    // through one mask.
    painter.Stroke(dashes, 7.68f * s, ink);
    Path bar;
    // A radius of half the height makes the bar a pill, centred on (128, 128).
    bar.SetTransform(s).AddRoundRect(97.28f, 121.6f, 61.44f, 12.8f, 6.4f);
    painter.Fill(bar, ink);
}

} // namespace

// Paint shades the rim from hi through mid to lo and PaintRays takes hi alone. The none tier gets
// one opaque grey in all four places, so callers need no special case.
MedalArt::Metal MedalArt::MetalOf(MedalTier tier) {
    switch (tier) {
    case MedalTier::Bronze:
        return {Rgba8::Hex(0xF6C093), Rgba8::Hex(0xC9773F), Rgba8::Hex(0x7A3C19), Rgba8::Hex(0xFFE6CF)};
    case MedalTier::Silver:
        return {Rgba8::Hex(0xFFFFFF), Rgba8::Hex(0xC6CFDD), Rgba8::Hex(0x76839A), Rgba8::Hex(0x323B4E)};
    case MedalTier::Gold:
        return {Rgba8::Hex(0xFFF3A8), Rgba8::Hex(0xF7BE2A), Rgba8::Hex(0xB06E06), Rgba8::Hex(0x5E3600)};
    case MedalTier::Platinum:
        return {Rgba8::Hex(0xFFFFFF), Rgba8::Hex(0xCDEEFF), Rgba8::Hex(0x6FA6C9), Rgba8::Hex(0x1E4466)};
    case MedalTier::None:
        break;
    }
    const Rgba8 ink = Rgba8::Hex(0x8C97BE);
    return {ink, ink, ink, ink};
}

// Layers go from the bottom up: outline, rim, gem facets, face and its edge, gloss, emboss,
// letter, sparkle. Each is blended over the ones before, so moving a step changes what hides what.
platform::Bitmap MedalArt::Paint(MedalTier tier, int texels, bool small) {
    Painter painter(texels, texels);
    const float s = float(texels) / grid;
    if (tier == MedalTier::None) {
        PaintNone(painter, s);
        return painter.ToBitmap();
    }
    const Metal metal = MetalOf(tier);
    const Shapes shapes = ShapesOf(tier, s);
    // Kept as a clip for the facets and the gloss. Intersect changes the temporary mask it is
    // called on, not this one.
    const Mask silhouette = Mask::Fill(shapes.silhouette, texels, texels);

    // The dark outline, 70 % of background 0, half outside the silhouette.
    painter.Stroke(shapes.silhouette, (small ? 35.84f : 23.04f) * s, Palette::background0, 0.7f);
    // Opaque, so it hides the inner half of the outline stroke. Of the 23.04 units of the large
    // medal's pen, 11.52 stay visible outside the shape.
    painter.Fill(shapes.silhouette, AcrossBox(shapes.silhouette.Bounds(), 0, 0, 1, 1,
                                              {{0.0f, metal.hi}, {0.45f, metal.mid}, {1.0f, metal.lo}}));
    if (tier == MedalTier::Platinum) {
        // Violet and teal side facets and a bright table.
        Path violet, teal, table;
        // These polygons have sharp corners where the silhouette is rounded, so each mask is cut
        // by the silhouette to keep colour from spilling past the rim.
        violet.SetTransform(s).AddPolygon({{20, 92}, {52, 96}, {128, 232}});
        teal.SetTransform(s).AddPolygon({{236, 92}, {204, 96}, {128, 232}});
        table.SetTransform(s).AddPolygon({{76, 30}, {92, 52}, {164, 52}, {180, 30}});
        painter.Apply(Mask::Fill(violet, texels, texels).Intersect(silhouette),
                      Brush::Solid(Rgba8::Hex(0xC9B8FF)), 0.55f);
        painter.Apply(Mask::Fill(teal, texels, texels).Intersect(silhouette),
                      Brush::Solid(Rgba8::Hex(0x9FEDE2)), 0.55f);
        painter.Apply(Mask::Fill(table, texels, texels).Intersect(silhouette),
                      Brush::Solid(Rgba8::Hex(0xFFFFFF)), 0.6f);
    }
    // Dark, light, dark along a slanted line makes the face look like curved metal. Bronze takes a
    // warmer tone of its own for the light middle instead of its hi colour.
    painter.Fill(shapes.face, AcrossBox(shapes.face.Bounds(), 0.2f, 0, 0.8f, 1,
                                        {{0.0f, metal.mid},
                                         {0.55f, tier == MedalTier::Bronze ? Rgba8::Hex(0xE19A62) : metal.hi},
                                         {1.0f, metal.mid}}));
    painter.Stroke(shapes.face, (small ? 0.77f * 4 : 3.07f) * s, metal.lo, 0.35f);
    if (!small) {
        Path gloss;
        // Tilted so that its right end is higher. It reaches beyond the rim on some shapes, hence
        // the clip, and it goes under the letter so that it does not veil it.
        gloss.SetTransform(s).AddEllipse(92.16f, 64, 81.92f, 33.28f, -30);
        painter.Apply(Mask::Fill(gloss, texels, texels).Intersect(silhouette),
                      Brush::Solid(Rgba8::Hex(0xFFFFFF)), 0.28f);
    }

    // The letter, larger on small medals (about its own centre), over a soft emboss 3 units lower.
    Path probe;
    // Measured without a transform, so the box and its centre are in grid units; the offsets below
    // are multiplied by the scale later.
    probe.AddSvg(LetterOf(tier));
    const Path::Box box = probe.Bounds();
    const float grow = small ? 1.2f : 1.0f;
    const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    const auto letter = [&](float down) {
        Path p;
        // The offset keeps the centre fixed while the letter grows. For B, cx is 128 and grow 1.2,
        // so the shift is -25.6: x 128 stays at 128 and the left edge moves from 92.18 to about
        // 85.
        p.SetTransform(grow * s, (cx - cx * grow) * s, (cy - cy * grow + down) * s);
        p.AddSvg(LetterOf(tier));
        return p;
    };
    // The letter then covers most of this copy, leaving a thin edge along its lower sides.
    painter.Fill(letter(3.07f), EmbossOf(tier), 0.55f);
    painter.Fill(letter(0), metal.letter);

    if (tier == MedalTier::Platinum && !small) {
        Path sparkle;
        // Filled without the silhouette clip, because the sparkle sits on the gem's upper right
        // edge and sticks out past it.
        sparkle.SetTransform(s).AddSvg(platinumSparkle);
        painter.Fill(sparkle, Rgba8::Hex(0xFFFFFF));
    }
    return painter.ToBitmap();
}

// Computes every texel from its angle and distance instead of filling paths. The colour is the
// same throughout; only the alpha varies.
platform::Bitmap MedalArt::PaintRays(MedalTier tier, int texels) {
    constexpr int rays = 16;
    constexpr double pi = 3.14159265358979323846;
    const platform::Rgba8 tone = tier == MedalTier::None ? Palette::text3 : MetalOf(tier).hi;
    platform::Bitmap bitmap(texels, texels);
    const double centre = texels / 2.0;
    for (int y = 0; y < texels; ++y)
        for (int x = 0; x < texels; ++x) {
            // Measured from the texel's middle, so the picture is symmetric for even and odd
            // sizes.
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double r = std::sqrt(dx * dx + dy * dy) / centre; // 0 in the middle, 1 at the edge
            // Skips the corners, and also keeps 1 - r above zero for the powers below.
            if (r >= 1) continue;
            // Each beam is brightest on its axis and soft at its sides; they fade with the distance.
            const double angle = std::atan2(dy, dx) * rays / (2 * pi);
            const double across = std::abs(angle - std::floor(angle) - 0.5) * 2; // 0 between, 1 on the axis
            // Nothing up to 0.45, then a rise to 1 on the axis: 0.725 gives 0.5 to the power 1.5,
            // about 0.35. The max matters because a negative base with a fractional exponent gives
            // NaN.
            const double beam = std::pow(std::max(0.0, (across - 0.45) / 0.55), 1.5);
            const double fade = std::pow(1 - r, 1.6);
            // A round glow that starts at 0.55 in the middle and ends at 62 % of the radius.
            const double glow = std::pow(std::max(0.0, 1 - r / 0.62), 2) * 0.55;
            // Near the middle a beam's axis adds up to about 1.34, so the sum is capped before it
            // becomes a byte. Between beams it is about 0.72 there.
            const double alpha = std::min(1.0, (beam * 0.62 + glow) * fade + glow * 0.3);
            bitmap.Set(x, y, {tone.r, tone.g, tone.b, std::uint8_t(std::lrint(alpha * 255))});
        }
    return bitmap;
}
