// Mask: how much of each texel of a picture a shape covers (0..1), with anti-aliased edges, kept only
// inside the box the shape touches. The sprite painters fill, blur and combine masks.
#pragma once

#include <vector>

class Path;

enum class FillRule {
    NonZero, ///< inside where the contours wind around the point (unions of same-wound contours)
    EvenOdd, ///< inside where an odd number of contours surround the point (rings, holes)
};

class Mask {
public:
    /// An empty mask of a picture of `width` x `height` texels (nothing covered).
    Mask(int width = 0, int height = 0);
    /// The shape's coverage. Edges are exact across a row and sampled on 5 sub-rows down a texel.
    static Mask Fill(const Path& path, int width, int height, FillRule rule = FillRule::NonZero);
    /// Every texel fully covered.
    static Mask Full(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    /// The coverage at texel (x, y); 0 outside the box or the picture.
    float At(int x, int y) const;
    /// The covered box, [x0, x1) x [y0, y1) (empty when x0 == x1).
    int boxX0() const { return bx0; }
    int boxY0() const { return by0; }
    int boxX1() const { return bx1; }
    int boxY1() const { return by1; }
    /// The coverage of row `y` of the box, from boxX0() to boxX1() (boxY0() <= y < boxY1()).
    const float* Row(int y) const { return &cells[std::size_t((y - by0) * (bx1 - bx0))]; }
    /// The sum of the coverage over the picture, texels (tests and sanity checks).
    double Area() const;

    /// A gaussian-like blur of standard deviation `sigma` texels (three box passes); the box grows by
    /// about 3 sigma, never beyond the picture.
    Mask& Blur(float sigma);
    /// Every coverage times `k` (clamped to 0..1).
    Mask& Scale(float k);
    /// Coverage times the other mask's (a clip).
    Mask& Intersect(const Mask& other);
    /// Coverage times one minus the other mask's (a hole).
    Mask& Subtract(const Mask& other);
    /// The mask moved by whole texels (what leaves the picture is lost).
    Mask Offset(int dx, int dy) const;

private:
    float& Cell(int x, int y) { return cells[std::size_t((y - by0) * (bx1 - bx0) + (x - bx0))]; }
    float Cell(int x, int y) const { return cells[std::size_t((y - by0) * (bx1 - bx0) + (x - bx0))]; }
    void Reframe(int x0, int y0, int x1, int y1);

    int w = 0, h = 0;
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    std::vector<float> cells; ///< the box, row by row
};
