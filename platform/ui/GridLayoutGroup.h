// GridLayoutGroup: places the active child rects of its object in a grid of equal cells.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

/// Space kept free inside a rect's edges, canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

/// Children are placed in sibling order, starting at `startCorner`, filling a row first (startAxis
/// Horizontal) or a column first (Vertical). Each child gets anchors and pivot-independent placement at the
/// parent's top-left (anchors (0,1)) with sizeDelta = cellSize. The block of cells is aligned inside the
/// padded rect by childAlignment. Applied by Canvas::ForceUpdateCanvases (every frame before drawing and
/// pointer events) or SetLayout; inactive children are skipped and keep their placement.
class GridLayoutGroup : public Component {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    /// Columns (FixedColumnCount) or rows (FixedRowCount); at least 1.
    int constraintCount = 2;

    /// Places the children now.
    void SetLayout();
    /// Columns and rows the last SetLayout used.
    int columns() const { return lastColumns; }
    int rows() const { return lastRows; }

private:
    int lastColumns = 0, lastRows = 0;
};

} // namespace platform
