#include "game/track/SectionPreview.h"

#include "game/track/TrackRandom.h"
#include "game/ui/look/Mask.h"
#include "game/ui/look/Painter.h"
#include "game/ui/look/Path.h"

#include <algorithm>
#include <cmath>

using platform::Rgba8;

namespace SectionPreview {
namespace {

struct Colors {
    Rgba8 groundTop, groundBottom, patch, shadow, road, roadEdge, faint, centre;
};

Colors LandColors(int land) {
    switch (land) {
    case 0: // pine forest on green slopes
        return {Rgba8::Hex(0x3E6B3A), Rgba8::Hex(0x24462A), Rgba8::Hex(0x1B3A22), Rgba8::Hex(0x10261A),
                Rgba8::Hex(0x4A4D55), Rgba8::Hex(0xF2F2EA), Rgba8::Hex(0x8FA58A), Rgba8::Hex(0xF2D46A)};
    case 1: // red rock and dust
        return {Rgba8::Hex(0xC9824E), Rgba8::Hex(0x8E4A2C), Rgba8::Hex(0xA8633C), Rgba8::Hex(0x5E2E1C),
                Rgba8::Hex(0x4B4644), Rgba8::Hex(0xF6EEE0), Rgba8::Hex(0xE0B48E), Rgba8::Hex(0xF2D46A)};
    default: // moonlit ridges
        return {Rgba8::Hex(0x1F2C4E), Rgba8::Hex(0x0C1226), Rgba8::Hex(0x17213F), Rgba8::Hex(0x060914),
                Rgba8::Hex(0x3A3F52), Rgba8::Hex(0xE6ECFF), Rgba8::Hex(0x4E5C86), Rgba8::Hex(0xFFD27A)};
    }
}

/// Maps the road's ground plane (x right, z forward) into the picture with +z up.
struct Frame {
    float scale = 1, cx = 0, cz = 0, w = 0, h = 0;
    float turn = 1; ///< -1 turns the picture half round (uphill)
    Path::Point operator()(const platform::Vector3& p) const {
        return {w / 2 + turn * (p.x - cx) * scale, h / 2 - turn * (p.z - cz) * scale};
    }
};

/// The stretch [a, b] as one open contour.
Path Line(const RoadLine& line, int a, int b, const Frame& frame) {
    Path path;
    for (int i = a; i <= b; i += 2) {
        const Path::Point p = frame(line.samples[std::size_t(i)].position);
        if (i == a)
            path.MoveTo(p.x, p.y);
        else
            path.LineTo(p.x, p.y);
    }
    const Path::Point end = frame(line.samples[std::size_t(b)].position);
    path.LineTo(end.x, end.y);
    path.Break();
    return path;
}

void Dot(Painter& painter, Path::Point at, float r, Rgba8 fill) {
    Path ring;
    ring.AddCircle(at.x, at.y, r + 3);
    painter.Fill(ring, Rgba8::Hex(0xFFFFFF));
    Path disc;
    disc.AddCircle(at.x, at.y, r);
    painter.Fill(disc, fill);
}

} // namespace

platform::Bitmap Paint(const RoadLine& line, int land, int section, bool uphill, int w, int h,
                       float chamfer) {
    const Colors c = LandColors(land);
    Painter painter(w, h);
    const auto [a, b] = line.Span(section);

    // Fit the stretch with a margin, keeping its shape.
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (int i = a; i <= b; ++i) {
        const platform::Vector3& p = line.samples[std::size_t(i)].position;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    const float margin = 0.12f * float(std::min(w, h));
    Frame frame;
    frame.w = float(w), frame.h = float(h);
    frame.scale = std::min((float(w) - 2 * margin) / std::max(x1 - x0, 1.0f),
                           (float(h) - 2 * margin) / std::max(z1 - z0, 1.0f));
    frame.cx = (x0 + x1) / 2, frame.cz = (z0 + z1) / 2;
    frame.turn = uphill ? -1.0f : 1.0f;

    // The ground: the land's gradient with soft patches of forest, rock or shadow from the map's seed.
    Path all;
    all.AddRect(0, 0, float(w), float(h));
    painter.Fill(all, Brush::Vertical(0, float(h), {{0, c.groundTop}, {1, c.groundBottom}}));
    TrackRandom random(line.samples.size(), 0x9e11ull + std::uint64_t(section));
    for (int i = 0; i < 26; ++i) {
        const float px = float(random.Unit()) * float(w), py = float(random.Unit()) * float(h);
        const float r = (0.06f + 0.14f * float(random.Unit())) * float(w);
        Rgba8 tone = i % 3 ? c.patch : c.shadow, clear = tone;
        tone.a = 96, clear.a = 0;
        Path patch;
        patch.AddCircle(px, py, r);
        painter.Fill(patch, Brush::Radial(px, py, r, {{0, tone}, {1, clear}}));
    }

    // The rest of the road, faint, so the stretch reads as part of the mountain.
    const float roadWidth = std::clamp(frame.scale * 4.0f, 5.0f, 12.0f);
    painter.Stroke(Line(line, 0, int(line.samples.size()) - 1, frame), roadWidth * 0.6f, c.faint, 0.5f);
    // The stretch: a soft shadow, the white edges, the asphalt and a dashed centre line.
    const Path stretch = Line(line, a, b, frame);
    painter.Apply(Mask::Fill(stretch.Stroked(roadWidth + 8), w, h).Blur(4), Brush::Solid(c.shadow), 0.6f);
    painter.Stroke(stretch, roadWidth + 4, c.roadEdge);
    painter.Stroke(stretch, roadWidth, c.road);
    Path dashes;
    for (int i = a; i + 6 <= b; i += 16) {
        const Path::Point p = frame(line.samples[std::size_t(i)].position);
        const Path::Point q = frame(line.samples[std::size_t(i + 6)].position);
        dashes.MoveTo(p.x, p.y).LineTo(q.x, q.y).Break();
    }
    painter.Stroke(dashes, std::max(1.5f, roadWidth * 0.16f), c.centre, 0.9f);

    // Hairpins: a ring on the outside of each apex; start and finish.
    for (int apex : line.hairpins)
        if (apex > a && apex < b) {
            Path ring;
            const Path::Point p = frame(line.samples[std::size_t(apex)].position);
            ring.AddCircle(p.x, p.y, roadWidth * 1.6f);
            painter.Stroke(ring, 2.5f, c.centre, 0.9f);
        }
    const float dot = std::max(7.0f, roadWidth * 0.9f);
    const int start = uphill ? b : a, finish = uphill ? a : b;
    Dot(painter, frame(line.samples[std::size_t(start)].position), dot, Rgba8::Hex(0x2FC45A));
    Dot(painter, frame(line.samples[std::size_t(finish)].position), dot, Rgba8::Hex(0xE5342B));

    if (chamfer > 0) {
        Path shape;
        shape.AddChamfer(0, 0, float(w), float(h), chamfer);
        painter.Clip(Mask::Fill(shape, w, h));
    }
    return painter.ToBitmap();
}

} // namespace SectionPreview
