/*
 * Draws the route once as a picture and then only moves or switches objects laid over it. Build
 * fits the route into the square through MiniMapProjection, paints the picture, lays the hidden
 * driven pieces and makes the arrow, then calls Reset. Begin gives it a car; from then on Update
 * finds the nearest route sample, derives the number of lit pieces from it and places the arrow.
 * Picture, pieces and arrow share one projection, which keeps them aligned. Without a route or a
 * car, Update does nothing.
 */
#include "game/race/MiniMap.h"

#include "game/car/Car.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/LookSprites.h"
#include "game/ui/look/Painter.h"
#include "game/ui/look/Palette.h"
#include "game/ui/look/Path.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::Vector2;
using platform::Vector3;

namespace {

// In map units. The casing shows 4.5 units on each side of the line, and a driven piece is as wide
// as the line it covers.
constexpr float casingWidth = 18, lineWidth = 9;
constexpr float pieceWidth = 9;
constexpr float arrowSize = 30;
/// Samples a painted stroke skips (the road's 0.5-unit samples are far finer than a texel).
constexpr std::size_t paintStride = 6;

platform::RectTransform& Rect(platform::GameObject& object) {
    // The cast is unchecked, so this is only for objects made with a RectTransform.
    return static_cast<platform::RectTransform&>(object.transform());
}

/// The route's picture: the casing, the white line, a start dot and the finish flag.
platform::Bitmap PaintRoute(const std::vector<RoadSample>& route, const MiniMapProjection& at, int texels) {
    Painter painter(texels, texels);
    // Texels per map unit: everything below is given in map units and multiplied by k, so the
    // picture keeps its proportions at any resolution.
    const float k = float(texels) / at.size;
    Path line;
    for (std::size_t i = 0; i < route.size(); i += paintStride) {
        const Vector2 p = at(route[i].position) * k;
        i == 0 ? line.MoveTo(p.x, p.y) : line.LineTo(p.x, p.y);
    }
    // The stride can miss the last sample: with 100 samples the loop ends at 96, so sample 99 is
    // added here for the line to reach the finish. The route must not be empty.
    const Vector2 end = at(route.back().position) * k;
    line.LineTo(end.x, end.y).Break();
    // The wide dark stroke goes first and the light one over it, which leaves the casing as a
    // border.
    painter.Stroke(line, casingWidth * k, Palette::background0, 0.9f);
    painter.Stroke(line, lineWidth * k, Palette::text);
    const Vector2 start = at(route.front().position) * k;
    Path dot;
    dot.AddCircle(start.x, start.y, 9 * k);
    painter.Fill(dot, Palette::background0);
    Path inner;
    inner.AddCircle(start.x, start.y, 6 * k);
    painter.Fill(inner, Palette::text);
    // The finish: a little chequered flag on a pole standing at the road's end.
    const float pole = 26 * k, cloth = 18 * k, h = 12 * k;
    Path staff;
    // Map y grows downwards, so subtracting the pole's length makes it stand up from the road's
    // end.
    staff.MoveTo(end.x, end.y).LineTo(end.x, end.y - pole).Break();
    painter.Stroke(staff, 4 * k, Palette::background0);
    painter.Stroke(staff, 2.2f * k, Palette::text);
    Path flag;
    flag.AddRect(end.x, end.y - pole, cloth, h);
    painter.Fill(flag, Palette::text);
    Path squares;
    // The light cloth is already filled, so only the dark squares are added: columns 0 and 2 in
    // the upper row, 1 and 3 in the lower.
    const float q = cloth / 4;
    for (int row = 0; row < 2; ++row)
        for (int col = row; col < 4; col += 2)
            squares.AddRect(end.x + q * float(col), end.y - pole + h / 2 * float(row), q, h / 2);
    painter.Fill(squares, Palette::background0);
    return painter.ToBitmap();
}

/// The player's arrow, pointing up.
platform::Bitmap PaintArrow(int texels) {
    Painter painter(texels, texels);
    // The arrow's points are given on a 32 x 32 grid and scaled to the texels asked for.
    const float s = float(texels) / 32;
    Path arrow;
    arrow.AddPolygon({{16 * s, 2 * s}, {29 * s, 29 * s}, {16 * s, 22 * s}, {3 * s, 29 * s}});
    // Outline first: the fill then covers its inner part and leaves a dark rim.
    painter.Stroke(arrow, 3 * s, Palette::background0);
    painter.Fill(arrow, Palette::accent);
    return painter.ToBitmap();
}

} // namespace

MiniMapProjection::MiniMapProjection(const std::vector<RoadSample>& route, float size, float margin)
    : size(size), margin(margin) {
    // The limits start reversed, so the first sample sets all four.
    float minX = std::numeric_limits<float>::max(), minZ = minX, maxX = -minX, maxZ = -minX;
    for (const RoadSample& s : route) {
        minX = std::min(minX, s.position.x), maxX = std::max(maxX, s.position.x);
        minZ = std::min(minZ, s.position.z), maxZ = std::max(maxZ, s.position.z);
    }
    // Without samples the reversed limits would remain; zeros give a valid projection around the
    // origin.
    if (route.empty()) minX = maxX = minZ = maxZ = 0;
    middle = {(minX + maxX) / 2, (minZ + maxZ) / 2};
    // The larger side sets one scale for both axes, so the route keeps its shape. At size 288 and
    // margin 30, a route of 400 by 200 units gets 228 / 400 = 0.57. The minimum of 1 prevents a
    // division by zero when all samples coincide.
    const float extent = std::max({maxX - minX, maxZ - minZ, 1.0f});
    scale = (size - 2 * margin) / extent;
}

Vector2 MiniMapProjection::operator()(const Vector3& world) const {
    // World z is subtracted because map y grows downwards; middle.y holds the route's middle z. At
    // scale 0.57, a point 100 units north of the middle lies at y = 144 - 57 = 87.
    return {size / 2 + (world.x - middle.x) * scale, size / 2 - (world.z - middle.y) * scale};
}

void MiniMap::Build(platform::Transform& box, std::vector<RoadSample> samples, const std::string& pictureName) {
    route = std::move(samples);
    if (route.empty()) return;
    projection = MiniMapProjection(route, size, 30);
    const int texels = int(size);
    auto& picture = Look::Stretched("Route", box).AddComponent<platform::Image>();
    picture.sprite = LookSprites::Painted("minimap-" + pictureName, texels, texels,
                                          [this, texels] { return PaintRoute(route, projection, texels); });
    picture.raycastTarget = false;

    // The driven part: one cyan piece per stretch of the route, lit as the car passes its end.
    driven.clear();
    pieceEnds.clear();
    // A piece needs two different samples, so a short route gets fewer pieces, and a single sample
    // gets none; the loop then never divides by zero.
    const int count = std::min<int>(pieces, int(route.size()) - 1);
    for (int i = 0; i < count; ++i) {
        // Shares the samples out evenly: with 1000 samples the first piece runs from 0 to 15 and
        // the second from 15 to 31. Neighbours share a sample, and the last piece ends at the
        // final one.
        const int from = int(std::size_t(i) * (route.size() - 1) / std::size_t(count));
        const int to = int(std::size_t(i + 1) * (route.size() - 1) / std::size_t(count));
        const Vector2 a = projection(route[std::size_t(from)].position);
        const Vector2 b = projection(route[std::size_t(to)].position);
        const Vector2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // The rect is laid flat around the middle of the stretch and turned afterwards. Half a
        // piece width is added at each end so that neighbours overlap at bends.
        platform::GameObject& piece = Look::Object("Driven", box, {(a.x + b.x) / 2 - (length + pieceWidth) / 2,
                                                                   (a.y + b.y) / 2 - pieceWidth / 2,
                                                                   length + pieceWidth, pieceWidth});
        auto& image = piece.AddComponent<platform::Image>();
        image.color = Palette::Float(Palette::focus);
        image.raycastTarget = false;
        // The angle is measured with y down while the rotation counts with y up, hence the minus:
        // a stretch towards the lower right is turned by -45 degrees.
        piece.transform().SetLocalEulerAngles({0, 0, -std::atan2(d.y, d.x) * platform::Mathf::Rad2Deg});
        piece.SetActive(false);
        driven.emplace_back(&piece);
        pieceEnds.push_back(to);
    }

    platform::GameObject& marker = Look::Object("Player", box, {0, 0, arrowSize, arrowSize});
    auto& image = marker.AddComponent<platform::Image>();
    image.sprite = LookSprites::Painted("minimap-arrow", 32, 32, [] { return PaintArrow(32); });
    image.raycastTarget = false;
    arrow = &marker.transform();
    Reset();
}

void MiniMap::Begin(Car& target) {
    // Reset drops the car, so after a restart Begin has to come after Reset.
    car = &target;
}

void MiniMap::Reset() {
    car.reset();
    progress = 0;
    // Darkens the pieces of the previous run; with no pieces built yet it only sets the count to
    // 0.
    Light(0);
    if (platform::Transform* a = arrow.get(); a && !route.empty()) {
        const Vector2 p = projection(route.front().position);
        Rect(a->gameObject()).SetAnchoredPosition({p.x, -p.y});
        // The heading is in radians; negated, a positive one turns the arrow clockwise from north,
        // matching Update.
        a->SetLocalEulerAngles({0, 0, -route.front().heading * platform::Mathf::Rad2Deg});
    }
}

void MiniMap::Light(int count) {
    // Clamped so that `lit` is always a real number of pieces. Below, only pieces whose state
    // differs are switched.
    count = std::clamp(count, 0, int(driven.size()));
    for (int i = 0; i < int(driven.size()); ++i)
        if (platform::GameObject* piece = driven[std::size_t(i)].get())
            if (piece->activeSelf() != (i < count)) piece->SetActive(i < count);
    lit = count;
}

void MiniMap::Update() {
    const Car* target = car.get();
    if (!target || route.empty()) return;
    const Vector3 at = target->transform().position();
    progress = NearestSample(route, at, progress);
    int count = 0;
    // The piece ends ascend, so the count stops at the first end not yet reached. It is recounted
    // from `progress` each time, so pieces go dark again if that falls.
    while (count < int(pieceEnds.size()) && pieceEnds[std::size_t(count)] <= progress)
        ++count;
    if (count != lit) Light(count);
    if (platform::Transform* a = arrow.get()) {
        const Vector2 p = projection(at);
        // Anchored positions count y upwards, the projection downwards.
        Rect(a->gameObject()).SetAnchoredPosition({p.x, -p.y});
        const Vector3 forward = target->transform().forward();
        // x before z gives the angle from north: a car facing +X yields 90 degrees and the arrow
        // turns to -90, pointing right.
        a->SetLocalEulerAngles({0, 0, -std::atan2(forward.x, forward.z) * platform::Mathf::Rad2Deg});
    }
}
