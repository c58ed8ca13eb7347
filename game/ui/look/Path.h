// Path: outlines for the sprite painters: contours of straight segments (curves are flattened as they are
// added), in texel coordinates of the picture being painted (x right, y down).
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

class Path {
public:
    struct Point {
        float x = 0, y = 0;
    };
    struct Contour {
        std::vector<Point> points;
        bool closed = false; ///< filled contours close anyway; this matters to strokes
    };
    /// The smallest box holding every point.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty = true;
    };

    /// Maps every point added from now on: p' = p * scale + (dx, dy). Art written in its own units (an
    /// icon's 48-unit grid, a medal's 256) is placed on the picture with it. Radii scale too.
    Path& SetTransform(float scale, float dx = 0, float dy = 0);

    Path& MoveTo(float x, float y);
    Path& LineTo(float x, float y);
    Path& QuadTo(float cx, float cy, float x, float y);
    Path& CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    /// An arc of the circle (cx, cy, r) from `fromDegrees` to `toDegrees` (0 = +x, growing clockwise on
    /// the picture; either direction). It continues the open contour with a line to its start, or starts
    /// a new contour.
    Path& ArcTo(float cx, float cy, float r, float fromDegrees, float toDegrees);
    /// Closes the open contour.
    Path& Close();
    /// Ends the open contour without closing it (a stroke leaves its ends apart).
    Path& Break();

    // Whole closed contours.
    Path& AddCircle(float cx, float cy, float r);
    /// An ellipse turned by `degrees` (clockwise) about its centre.
    Path& AddEllipse(float cx, float cy, float rx, float ry, float degrees = 0);
    Path& AddRect(float x, float y, float w, float h);
    Path& AddRoundRect(float x, float y, float w, float h, float radius);
    /// The game's chamfer: the top-left and bottom-right corners cut at 45 degrees by `cut` along each
    /// side (clamped to half the shorter side).
    Path& AddChamfer(float x, float y, float w, float h, float cut);
    Path& AddPolygon(std::initializer_list<Point> points);
    /// SVG path data: M L H V Q C Z, absolute and relative, with implicit repeats. Other commands are a
    /// programmer error (asserted) and end the parse.
    Path& AddSvg(std::string_view data);

    /// The area a round pen of `width` covers along every contour (round joins and caps), as contours
    /// that are all wound the same way, so that filling them with the non-zero rule gives their union.
    Path Stroked(float width) const;

    const std::vector<Contour>& contours() const { return shapes; }
    bool empty() const { return shapes.empty(); }
    Box Bounds() const;

private:
    Point Map(float x, float y) const { return {x * scale + dx, y * scale + dy}; }
    /// The open contour (a new one when the last was closed or none exists).
    Contour& Open();
    void Add(Point p);

    std::vector<Contour> shapes;
    Point current;     ///< the pen, untransformed (SVG relative commands build on it)
    Point start;       ///< the open contour's first point, untransformed
    bool open = false; ///< a contour is being built
    float scale = 1, dx = 0, dy = 0;
};
