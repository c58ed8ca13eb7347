// Path: building contours, flattening curves, SVG path data and round-pen strokes.
#include "game/ui/look/Path.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace {

constexpr float pi = std::numbers::pi_v<float>;
/// How far a flattened curve may stray from the true one, texels.
constexpr float tolerance = 0.1f;

// A chord over an angle strays from its circle by r * (1 - cos(angle / 2)); solving that for the
// tolerance gives the step. Radius 10 gives about 0.283 radians, so a full circle takes 23
// segments. The radius must be in texels, and the sign of the sweep does not matter.
int ArcSegments(float radius, float sweepRadians) {
    // The whole circle is within the tolerance here, and a radius of 0 must not reach the
    // division.
    if (radius <= tolerance) return 4;
    const float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - tolerance / radius));
    const int n = int(std::ceil(std::fabs(sweepRadians) / std::max(step, 0.01f)));
    return std::clamp(n, 2, 256);
}

// Half the sum of the cross products of neighbouring points. With y pointing down, a positive
// result means clockwise on screen.
float SignedArea(const std::vector<Path::Point>& p) {
    float area = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += p[j].x * p[i].y - p[i].x * p[j].y;
    return area * 0.5f;
}

/// Appends a closed contour wound with a positive signed area.
void AddWound(std::vector<Path::Contour>& out, std::vector<Path::Point> points) {
    if (points.size() < 3) return;
    // Overlapping pieces with the same winding add up under the non-zero rule; pieces with
    // opposite windings would cancel and leave holes in a stroke.
    if (SignedArea(points) < 0) std::reverse(points.begin(), points.end());
    out.push_back({std::move(points), true});
}

void AddDisc(std::vector<Path::Contour>& out, Path::Point c, float r) {
    // At least 8 sides, so the dots and caps of thin pens still look round.
    const int n = std::max(8, ArcSegments(r, 2 * pi));
    std::vector<Path::Point> points;
    points.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const float a = 2 * pi * float(i) / float(n);
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    AddWound(out, std::move(points));
}

} // namespace

// Affects only what is added afterwards; stored points keep the mapping they were added with.
// Change it between shapes, not in the middle of a contour, because the current position is kept
// unmapped.
Path& Path::SetTransform(float s, float x, float y) {
    scale = s;
    dx = x;
    dy = y;
    return *this;
}

// While open is set, the last contour is the one being built. A new one is created only when a
// point needs it; the reference is valid until the next contour is added.
Path::Contour& Path::Open() {
    if (!open) {
        shapes.emplace_back();
        open = true;
    }
    return shapes.back();
}

void Path::Add(Point p) {
    Contour& c = Open();
    if (!c.points.empty()) {
        const Point& last = c.points.back();
        // Drops a point that repeats the last one, so curves and arcs that meet exactly leave no
        // zero-length segments for Stroked.
        if (std::fabs(last.x - p.x) < 1e-4f && std::fabs(last.y - p.y) < 1e-4f) return;
    }
    c.points.push_back(p);
}

Path& Path::MoveTo(float x, float y) {
    // A move with nothing drawn after it leaves no contour behind; Stroked would otherwise turn
    // the single point into a dot.
    if (open && shapes.back().points.size() < 2) shapes.pop_back();
    open = false;
    // Both positions are kept in the caller's units; only the stored points are mapped.
    current = start = {x, y};
    Add(Map(x, y));
    return *this;
}

Path& Path::LineTo(float x, float y) {
    // After Close or Break, drawing goes on from the current position in a new contour.
    if (!open) MoveTo(current.x, current.y);
    current = {x, y};
    Add(Map(x, y));
    return *this;
}

Path& Path::QuadTo(float cx, float cy, float x, float y) {
    if (!open) MoveTo(current.x, current.y);
    // Mapped before the pieces are counted, so the same outline gets more of them on a larger
    // picture.
    const Point p0 = Map(current.x, current.y), p1 = Map(cx, cy), p2 = Map(x, y);
    const float ddx = p0.x - 2 * p1.x + p2.x, ddy = p0.y - 2 * p1.y + p2.y;
    // The further the control point is from the middle of the chord, the more pieces, growing with
    // the square root: a second difference of 10 texels gives 4. A straight curve gives 0, which
    // the clamp raises to 1 so that the end point is still added.
    const int n = std::clamp(int(std::ceil(std::sqrt(std::hypot(ddx, ddy) / (8 * tolerance)))), 1, 64);
    for (int i = 1; i <= n; ++i) {
        const float t = float(i) / float(n), u = 1 - t;
        Add({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    current = {x, y};
    return *this;
}

Path& Path::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (!open) MoveTo(current.x, current.y);
    const Point p0 = Map(current.x, current.y), p1 = Map(c1x, c1y), p2 = Map(c2x, c2y), p3 = Map(x, y);
    const float d1 = std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
    const float d2 = std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y);
    // With n pieces the error is at most 0.75 / n² times the larger second difference, so this n
    // keeps it within the tolerance. A difference of 1 texel gives 3 pieces.
    const int n = std::clamp(int(std::ceil(std::sqrt(0.75f * std::max(d1, d2) / tolerance))), 1, 96);
    for (int i = 1; i <= n; ++i) {
        const float t = float(i) / float(n), u = 1 - t;
        const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        Add({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    current = {x, y};
    return *this;
}

// Angles start at the right and grow clockwise on screen; a smaller end angle runs the other way.
// An open contour is joined to the arc's start by a straight line, which AddRoundRect uses for its
// sides.
Path& Path::ArcTo(float cx, float cy, float r, float fromDegrees, float toDegrees) {
    const float a0 = fromDegrees * pi / 180, a1 = toDegrees * pi / 180;
    // The tolerance is in texels, so the radius is scaled for the count although the points are
    // computed in the caller's units.
    const int n = ArcSegments(r * scale, a1 - a0);
    const float sx = cx + r * std::cos(a0), sy = cy + r * std::sin(a0);
    if (open)
        LineTo(sx, sy);
    else
        MoveTo(sx, sy);
    for (int i = 1; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * float(i) / float(n);
        current = {cx + r * std::cos(a), cy + r * std::sin(a)};
        Add(Map(current.x, current.y));
    }
    return *this;
}

Path& Path::Close() {
    if (open) {
        std::vector<Point>& points = shapes.back().points;
        // A contour that came back to its start (a whole circle) ends one point early: the seam is a join.
        if (points.size() > 2 && std::fabs(points.front().x - points.back().x) < 1e-4f &&
            std::fabs(points.front().y - points.back().y) < 1e-4f)
            points.pop_back();
        // A single point cannot be closed and is dropped.
        if (points.size() < 2)
            shapes.pop_back();
        else
            shapes.back().closed = true;
    }
    open = false;
    // As in SVG, the position returns to the start of the contour, so a relative command after Z
    // counts from there.
    current = start;
    return *this;
}

// Ends the contour without joining its ends, so Stroked gives it two caps. Unlike Close, it leaves
// the current position at the last point.
Path& Path::Break() {
    if (open && shapes.back().points.size() < 2) shapes.pop_back();
    open = false;
    return *this;
}

Path& Path::AddCircle(float cx, float cy, float r) {
    // Closes a contour still in progress; otherwise the arc would be joined to it by a line.
    Close();
    ArcTo(cx, cy, r, 0, 360);
    return Close();
}

Path& Path::AddEllipse(float cx, float cy, float rx, float ry, float degrees) {
    Close();
    const float turn = degrees * pi / 180, c = std::cos(turn), s = std::sin(turn);
    // The longer radius sets the count, so the flatter sides get more points than they need.
    const int n = std::max(12, ArcSegments(std::max(rx, ry) * scale, 2 * pi));
    // Stops one step short of the full turn, because Close supplies the last side.
    for (int i = 0; i < n; ++i) {
        const float a = 2 * pi * float(i) / float(n);
        const float x = rx * std::cos(a), y = ry * std::sin(a);
        const float px = cx + x * c - y * s, py = cy + x * s + y * c;
        if (i == 0)
            MoveTo(px, py);
        else
            LineTo(px, py);
    }
    return Close();
}

Path& Path::AddRect(float x, float y, float w, float h) {
    return AddPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::AddRoundRect(float x, float y, float w, float h, float radius) {
    // Limited to half the shorter side, where the arcs meet and the shape becomes a pill.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    if (r <= 0) return AddRect(x, y, w, h);
    Close();
    // Four quarter turns clockwise from the top right corner; the straight sides come from ArcTo
    // joining each arc to the last.
    ArcTo(x + w - r, y + r, r, -90, 0);
    ArcTo(x + w - r, y + h - r, r, 0, 90);
    ArcTo(x + r, y + h - r, r, 90, 180);
    ArcTo(x + r, y + r, r, 180, 270);
    return Close();
}

// Cuts only the top left and bottom right corners; the other two stay square.
Path& Path::AddChamfer(float x, float y, float w, float h, float cut) {
    const float c = std::clamp(cut, 0.0f, std::min(w, h) / 2);
    return AddPolygon(
        {{x + c, y}, {x + w, y}, {x + w, y + h - c}, {x + w - c, y + h}, {x, y + h}, {x, y + c}});
}

Path& Path::AddPolygon(std::initializer_list<Point> points) {
    Close();
    bool first = true;
    for (const Point& p : points) {
        if (first)
            MoveTo(p.x, p.y);
        else
            LineTo(p.x, p.y);
        first = false;
    }
    return Close();
}

// Reads M, L, H, V, Q, C and Z in both cases. If a number is missing it returns with what has been
// added so far, and the last contour may still be open.
Path& Path::AddSvg(std::string_view d) {
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ','))
            ++i;
    };
    const auto number = [&](float& out) {
        skip();
        if (i >= d.size()) return false;
        // strtof needs a terminated string, which a view does not promise, so a short piece is
        // copied. It stops at the first character that is not part of the number, so
        // "99.75H114.62" needs no separator.
        const std::string rest(d.substr(i, 32));
        char* end = nullptr;
        out = std::strtof(rest.c_str(), &end);
        if (end == rest.c_str()) return false;
        i += std::size_t(end - rest.c_str());
        return true;
    };
    char command = 0;
    while (true) {
        skip();
        if (i >= d.size()) break;
        // Without a new letter the previous command repeats with the next numbers.
        if (std::isalpha(static_cast<unsigned char>(d[i]))) command = d[i++];
        const bool relative = std::islower(static_cast<unsigned char>(command));
        // Taken once per command, so all the pairs of a relative curve count from the same
        // starting point.
        const float ox = relative ? current.x : 0, oy = relative ? current.y : 0;
        float v[6];
        switch (std::toupper(static_cast<unsigned char>(command))) {
        case 'M':
            if (!number(v[0]) || !number(v[1])) return *this;
            MoveTo(ox + v[0], oy + v[1]);
            command = relative ? 'l' : 'L'; // later pairs are lines
            break;
        case 'L':
            if (!number(v[0]) || !number(v[1])) return *this;
            LineTo(ox + v[0], oy + v[1]);
            break;
        case 'H':
            if (!number(v[0])) return *this;
            LineTo(ox + v[0], current.y);
            break;
        case 'V':
            if (!number(v[0])) return *this;
            LineTo(current.x, oy + v[0]);
            break;
        case 'Q':
            for (int k = 0; k < 4; ++k)
                if (!number(v[k])) return *this;
            QuadTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
            break;
        case 'C':
            for (int k = 0; k < 6; ++k)
                if (!number(v[k])) return *this;
            CubicTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3], ox + v[4], oy + v[5]);
            break;
        case 'Z':
            Close();
            // Numbers right after Z belong to no command and end in the default case.
            command = 0;
            break;
        default:
            assert(false && "Path::AddSvg: unsupported path command");
            return *this;
        }
    }
    return *this;
}

// Builds the outline as a pile of overlapping pieces, one quad per segment plus joins and caps,
// all wound alike. It has to be filled with the non-zero rule, since even-odd would cut out the
// overlaps. The width is in texels, as the stored points are.
Path Path::Stroked(float width) const {
    Path out;
    const float h = width * 0.5f;
    for (const Contour& c : shapes) {
        const std::vector<Point>& p = c.points;
        if (p.empty()) continue;
        if (p.size() == 1) {
            AddDisc(out.shapes, p[0], h);
            continue;
        }
        // A closed contour has one more segment, from the last point back to the first.
        const std::size_t segments = c.closed ? p.size() : p.size() - 1;
        for (std::size_t s = 0; s < segments; ++s) {
            const Point a = p[s], b = p[(s + 1) % p.size()];
            const float len = std::hypot(b.x - a.x, b.y - a.y);
            if (len < 1e-6f) continue;
            // The segment's normal, as long as half the pen, so the quad reaches equally far to
            // both sides.
            const float nx = -(b.y - a.y) / len * h, ny = (b.x - a.x) / len * h;
            AddWound(
                out.shapes,
                {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
        }
        // Joins: a disc where the pen turns sharply, else the two thin wedges between the segment ends.
        for (std::size_t v = 0; v < p.size(); ++v) {
            const bool end = !c.closed && (v == 0 || v + 1 == p.size());
            if (end) {
                AddDisc(out.shapes, p[v], h);
                continue;
            }
            const Point prev = p[(v + p.size() - 1) % p.size()], at = p[v], next = p[(v + 1) % p.size()];
            const float ax = at.x - prev.x, ay = at.y - prev.y, bx = next.x - at.x, by = next.y - at.y;
            const float la = std::hypot(ax, ay), lb = std::hypot(bx, by);
            if (la < 1e-6f || lb < 1e-6f) continue;
            const float cosTurn = (ax * bx + ay * by) / (la * lb);
            // 0.9 is the cosine of about 26 degrees. A right angle gives 0 and gets a disc; the
            // small turns of a flattened curve get the cheaper wedges.
            if (cosTurn < 0.9f) {
                AddDisc(out.shapes, at, h);
                continue;
            }
            const float n1x = -ay / la * h, n1y = ax / la * h, n2x = -by / lb * h, n2y = bx / lb * h;
            // One wedge fills the gap on the outer side of the turn and the other falls inside the
            // quads. Adding both saves working out which way the path turns.
            AddWound(out.shapes, {at, {at.x + n1x, at.y + n1y}, {at.x + n2x, at.y + n2y}});
            AddWound(out.shapes, {at, {at.x - n1x, at.y - n1y}, {at.x - n2x, at.y - n2y}});
        }
    }
    return out;
}

// The box of the stored points, in texels if a transform was set. Curve control points do not
// count, nor does any pen width. A path without points keeps the box marked empty.
Path::Box Path::Bounds() const {
    Box b;
    for (const Contour& c : shapes)
        for (const Point& p : c.points) {
            // The first point sets all four sides, so the initial values do not stretch the box.
            if (b.empty) {
                b = {p.x, p.y, p.x, p.y, false};
                continue;
            }
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
    return b;
}
