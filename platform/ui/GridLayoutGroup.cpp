// GridLayoutGroup: equal cells filled row-first or column-first from a start corner.
#include "platform/ui/GridLayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace platform {

// Collects the active child rects, settles how many columns and rows the grid has, then writes
// anchors, size and position into each child. The column and row counts go through two stages:
// what the constraint or the free space allows, then what the children really use, and only the
// second is aligned and reported by columns() and rows(). Cell indices are worked out as if
// filling from the upper left and mirrored afterwards for other corners.
void GridLayoutGroup::SetLayout() {
    auto* self = dynamic_cast<RectTransform*>(&transform());
    if (!self) return;
    std::vector<RectTransform*> children;
    for (int i = 0; i < self->childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&self->GetChild(i));
            child && child->gameObject().activeSelf() && !child->gameObject().destroyRequested())
            children.push_back(child);
    const int n = int(children.size());
    const Rect r = self->rect();

    int cellCountX = 1, cellCountY = 1;
    // Keeps the divisors below at 1 or more when constraintCount is zero or negative.
    const int fixed = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = fixed;
        // Rounds up so a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
        // rows.
        cellCountY = n > 0 ? (n + cellCountX - 1) / cellCountX : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = fixed;
        cellCountX = n > 0 ? (n + cellCountY - 1) / cellCountY : 1;
    } else {
        // As many cells as fit the padded rect (at least one).
        const auto fit = [](float space, float cell, float gap) {
            if (cell + gap <= 0) return INT_MAX;
            // n cells have only n - 1 gaps, so one gap is added to the space: cells of 100 with
            // gaps of 10 in 320 give 330 / 110 = 3. The 0.001 keeps rounding from losing a cell
            // that fits exactly.
            return std::max(1, int(std::floor((space + gap + 0.001f) / (cell + gap))));
        };
        cellCountX = fit(r.width - float(padding.horizontal()), cellSize.x, spacing.x);
        cellCountY = fit(r.height - float(padding.vertical()), cellSize.y, spacing.y);
    }

    // Relies on the declaration order of Corner: odd values are right corners, values from 2 up
    // are lower ones.
    const int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Shrinks the block to the cells in use: 5 children where 4 x 3 fit take 4 columns and (5
        // + 3) / 4 = 2 rows.
        actualX = std::clamp(cellCountX, 1, std::max(1, n));
        actualY = std::clamp(cellCountY, 1, std::max(1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, n));
        actualX = std::clamp(cellCountX, 1, std::max(1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis));
    }
    lastColumns = n > 0 ? actualX : 0;
    lastRows = n > 0 ? actualY : 0;

    // The block of cells aligned inside the padded rect.
    const float needX =
        float(actualX) * cellSize.x + float(actualX - 1) * spacing.x + float(padding.horizontal());
    const float needY =
        float(actualY) * cellSize.y + float(actualY - 1) * spacing.y + float(padding.vertical());
    // The padding is already in needX, so the alignment shares out only the spare width; this
    // turns negative when the block is too wide.
    const float startX = float(padding.left) + (r.width - needX) * AnchorX(childAlignment);
    const float startY = float(padding.top) + (r.height - needY) * AnchorDown(childAlignment);

    for (int i = 0; i < n; ++i) {
        int posX, posY;
        if (startAxis == Axis::Horizontal) {
            posX = i % cellsPerMainAxis, posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis, posY = i % cellsPerMainAxis;
        }
        // Mirrors within the used columns, so with 4 of them column 0 becomes 3.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        RectTransform& child = *children[std::size_t(i)];
        // Anchored at the parent's top-left; x grows right, y grows down from the top edge.
        const float left = startX + (cellSize.x + spacing.x) * float(posX);
        const float top = startY + (cellSize.y + spacing.y) * float(posY);
        const Vector2 pivot = child.pivot();
        // Positions run y up from the parent's top edge, hence the minus signs: top 10, height 100
        // and pivot 0.5 give y = -60.
        const Vector2 wantedPos(left + cellSize.x * pivot.x, -top - cellSize.y * (1 - pivot.y));
        if (child.anchorMin() != Vector2(0, 1) || child.anchorMax() != Vector2(0, 1))
            child.SetAnchors(Vector2(0, 1), Vector2(0, 1));
        if (child.sizeDelta().x != cellSize.x || child.sizeDelta().y != cellSize.y)
            child.SetSizeDelta(cellSize);
        if (child.anchoredPosition().x != wantedPos.x || child.anchoredPosition().y != wantedPos.y)
            child.SetAnchoredPosition(wantedPos);
    }
}

} // namespace platform
