// Mask: scanline coverage with exact horizontal spans, separable box blurs and combinations.
#include "game/ui/look/Mask.h"

#include "game/ui/look/Path.h"

#include <algorithm>
#include <cmath>

namespace {

// Each texel row is sampled on five lines, at 0.1, 0.3, 0.5, 0.7 and 0.9 of its height. Coverage
// is therefore exact across a row but moves in steps of a fifth down it.
constexpr int subRows = 5;

// Ordering the ends by y makes the scanline tests simple; `dir` keeps the direction that the swap
// would lose, which the NonZero rule needs.
struct Edge {
    float x0, y0, x1, y1; ///< y0 < y1
    int dir;              ///< +1 going down, -1 going up
};

struct Crossing {
    float x;
    int dir;
};

/// Adds `amount` over [xa, xb) of a row whose first texel is `origin`: partial texels at the ends into
/// `direct`, whole texels between them as a step in `delta` (summed afterwards).
void AddSpan(std::vector<float>& direct, std::vector<float>& delta, int origin, int count, float xa, float xb,
             float amount) {
    // Moves the span into the row's own coordinates and cuts it to the frame, so the indices below
    // stay in range for shapes that reach outside.
    xa = std::clamp(xa - float(origin), 0.0f, float(count));
    xb = std::clamp(xb - float(origin), 0.0f, float(count));
    if (xb <= xa) return;
    const int ia = int(xa), ib = int(xb);
    // Both ends lie in one texel, so its share is just the span's width and there is no run of
    // whole texels.
    if (ia == ib) {
        direct[std::size_t(ia)] += (xb - xa) * amount;
        return;
    }
    // For 1.25 to 3.5 with amount 0.2, texel 1 gets 0.15 and texel 3 gets 0.1 directly, while the
    // step from 2 to 3 gives texel 2 the full 0.2 once summed.
    direct[std::size_t(ia)] += (float(ia + 1) - xa) * amount;
    // A span that ends exactly at the frame's right edge has no last partial texel.
    if (ib < count) direct[std::size_t(ib)] += (xb - float(ib)) * amount;
    delta[std::size_t(ia + 1)] += amount;
    delta[std::size_t(ib)] -= amount;
}

/// Box widths of three passes that together approximate a gaussian of `sigma`.
void BoxesForGauss(float sigma, int radii[3]) {
    // The ideal width is rarely an odd integer, so the three passes mix the odd widths on either
    // side of it. For sigma 4 it is about 8.06, giving 7 and 9; m is 1.5, rounded to 2, so the
    // radii are 3, 3 and 4.
    const float ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    // An odd box has a texel at its centre, so the blur doesn't shift the picture by half a texel.
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const float m = (12 * sigma * sigma - 3.0f * float(lower * lower) - 12.0f * float(lower) - 9.0f) /
                    (-4.0f * float(lower) - 4.0f);
    const int lowerCount = int(std::lrint(m));
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < lowerCount ? lower : upper) - 1) / 2;
}

/// One box pass over `n` values spaced `stride` apart, zero outside.
void BoxPass(float* data, int n, int stride, int r, std::vector<float>& scratch) {
    if (r <= 0) return;
    scratch.assign(std::size_t(n), 0.0f);
    const float k = 1.0f / float(2 * r + 1);
    float sum = 0;
    // The window around the first value: only its right half exists, and less of it when the row
    // is shorter than the radius.
    for (int i = 0; i <= std::min(r, n - 1); ++i)
        sum += data[i * stride];
    for (int i = 0; i < n; ++i) {
        // Results wait in `scratch` because the running sum must still drop the original values.
        // The divisor stays 2r + 1 at the ends, which is how the outside counts as zero.
        scratch[std::size_t(i)] = sum * k;
        const int add = i + r + 1, drop = i - r;
        if (add < n) sum += data[add * stride];
        if (drop >= 0) sum -= data[drop * stride];
    }
    for (int i = 0; i < n; ++i)
        data[i * stride] = scratch[std::size_t(i)];
}

} // namespace

Mask::Mask(int width, int height) : w(width), h(height) {}

Mask Mask::Full(int width, int height) {
    Mask m(width, height);
    m.Reframe(0, 0, width, height);
    std::fill(m.cells.begin(), m.cells.end(), 1.0f);
    return m;
}

// Replaces the stored rectangle, keeping the overlap and zeroing the rest. The right and bottom
// bounds are clamped to at least the left and top ones, so a rectangle off the canvas becomes
// empty, never negative in size.
void Mask::Reframe(int x0, int y0, int x1, int y1) {
    x0 = std::clamp(x0, 0, w), x1 = std::clamp(x1, x0, w);
    y0 = std::clamp(y0, 0, h), y1 = std::clamp(y1, y0, h);
    std::vector<float> next(std::size_t((x1 - x0) * (y1 - y0)), 0.0f);
    for (int y = std::max(y0, by0); y < std::min(y1, by1); ++y)
        for (int x = std::max(x0, bx0); x < std::min(x1, bx1); ++x)
            next[std::size_t((y - y0) * (x1 - x0) + (x - x0))] = Cell(x, y);
    // Bounds and cells change together, and only after the copy, which still reads through the old
    // ones.
    bx0 = x0, by0 = y0, bx1 = x1, by1 = y1;
    cells = std::move(next);
}

// Zero outside the stored rectangle lets masks with different rectangles be combined without
// aligning them first.
float Mask::At(int x, int y) const {
    if (x < bx0 || x >= bx1 || y < by0 || y >= by1) return 0;
    return Cell(x, y);
}

double Mask::Area() const {
    double sum = 0;
    for (float c : cells)
        sum += c;
    return sum;
}

Mask Mask::Fill(const Path& path, int width, int height, FillRule rule) {
    Mask m(width, height);
    const Path::Box box = path.Bounds();
    if (box.empty) return m;
    // The spare column on each side is clamped to the canvas along with the rest.
    m.Reframe(int(std::floor(box.x0)) - 1, int(std::floor(box.y0)), int(std::ceil(box.x1)) + 1,
              int(std::ceil(box.y1)) + 1);
    if (m.bx0 == m.bx1 || m.by0 == m.by1) return m;

    std::vector<Edge> edges;
    for (const Path::Contour& c : path.contours()) {
        const auto& p = c.points;
        for (std::size_t i = 0; i < p.size(); ++i) {
            // The index wraps round, so the last point joins the first and every contour is
            // treated as closed.
            const Path::Point a = p[i], b = p[(i + 1) % p.size()];
            // A level edge adds no crossing, and its zero height would be a division by zero in
            // the interpolation below.
            if (a.y == b.y) continue;
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
        }
    }
    // Sorted by top end, the edges can be taken up with one index that only moves forward.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

    const int count = m.bx1 - m.bx0;
    std::vector<float> direct(std::size_t(count) + 1), delta(std::size_t(count) + 2);
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    const float amount = 1.0f / subRows;
    for (int row = m.by0; row < m.by1; ++row) {
        std::fill(direct.begin(), direct.end(), 0.0f);
        std::fill(delta.begin(), delta.end(), 0.0f);
        for (int s = 0; s < subRows; ++s) {
            const float y = float(row) + (float(s) + 0.5f) / subRows;
            // An edge counts from its top end up to but not including its bottom end, so a sample
            // line through a vertex joining two descending edges meets just one of them.
            while (next < edges.size() && edges[next].y0 <= y)
                active.push_back(&edges[next++]);
            std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
            crossings.clear();
            for (const Edge* e : active)
                if (e->y0 <= y)
                    crossings.push_back({e->x0 + (y - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->dir});
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += rule == FillRule::NonZero ? crossings[i].dir : 1;
                // Where two contours of the same direction overlap, the winding goes 1, 2, 1:
                // NonZero fills all of it, EvenOdd leaves the middle open.
                const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
                if (inside) AddSpan(direct, delta, m.bx0, count, crossings[i].x, crossings[i + 1].x, amount);
            }
        }
        float run = 0;
        for (int x = 0; x < count; ++x) {
            run += delta[std::size_t(x)];
            // Five fifths may sum to slightly more than 1 in floats, hence the clamp.
            m.Cell(m.bx0 + x, row) = std::clamp(run + direct[std::size_t(x)], 0.0f, 1.0f);
        }
    }
    return m;
}

Mask& Mask::Blur(float sigma) {
    if (sigma <= 0 || cells.empty()) return *this;
    int radii[3];
    BoxesForGauss(sigma, radii);
    const int grow = radii[0] + radii[1] + radii[2];
    // The passes write only inside the rectangle, so it first grows by their total reach, 10
    // texels for sigma 4. What would spread past the canvas is lost.
    Reframe(bx0 - grow, by0 - grow, bx1 + grow, by1 + grow);
    const int bw = bx1 - bx0, bh = by1 - by0;
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        // Rows use a stride of 1, columns a stride of one row's width; doing them in turn gives
        // the square box at far less cost.
        for (int y = 0; y < bh; ++y)
            BoxPass(&cells[std::size_t(y * bw)], bw, 1, radii[pass], scratch);
        for (int x = 0; x < bw; ++x)
            BoxPass(&cells[std::size_t(x)], bh, bw, radii[pass], scratch);
    }
    return *this;
}

Mask& Mask::Scale(float k) {
    for (float& c : cells)
        c = std::clamp(c * k, 0.0f, 1.0f);
    return *this;
}

// Coverages are multiplied, so two half-covered texels give a quarter. The rectangle needn't grow,
// as the product is zero outside it.
Mask& Mask::Intersect(const Mask& other) {
    for (int y = by0; y < by1; ++y)
        for (int x = bx0; x < bx1; ++x)
            Cell(x, y) *= other.At(x, y);
    return *this;
}

Mask& Mask::Subtract(const Mask& other) {
    for (int y = by0; y < by1; ++y)
        for (int x = bx0; x < bx1; ++x)
            Cell(x, y) *= 1.0f - other.At(x, y);
    return *this;
}

// Returns a new mask and leaves this one as it was. Positive values move right and down, and
// whatever lands outside the canvas is cut off, so shifting back doesn't restore it.
Mask Mask::Offset(int dx, int dy) const {
    Mask m(w, h);
    m.Reframe(bx0 + dx, by0 + dy, bx1 + dx, by1 + dy);
    for (int y = m.by0; y < m.by1; ++y)
        for (int x = m.bx0; x < m.bx1; ++x)
            m.Cell(x, y) = At(x - dx, y - dy);
    return m;
}
