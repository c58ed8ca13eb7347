// RectTransform: the Transform of UI objects. A rectangle placed relative to its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta, in canvas units (y up, like the screen's pixels).
#pragma once

#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

/// Layout: the parent's rect (a RectTransform parent; otherwise an empty rect at the parent's origin) gives
/// the anchor rectangle, from anchorMin to anchorMax in the parent's normalised coordinates (0,0 = its
/// bottom-left, 1,1 = its top-right). This rect's size = anchor rectangle size + sizeDelta; its pivot (0..1
/// inside this rect) sits at anchoredPosition from the anchor rectangle's point at `pivot`. The layout is
/// resolved eagerly, from the canvas down: every setter updates the local position of this object (and of
/// the children whose anchor rectangles moved), so Transform's position() and TransformPoint are always
/// current. Setting the local or world position directly moves anchoredPosition to match. Reparenting keeps
/// anchors, pivot, sizeDelta and anchoredPosition, unless the move changed the local position (SetParent
/// keeping the world position did), which then stays and anchoredPosition follows it.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return minAnchor; }
    Vector2 anchorMax() const { return maxAnchor; }
    Vector2 pivot() const { return pivotPoint; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return delta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    /// Both anchors at once (one relayout).
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);

    /// This rectangle in its own local space: (-pivot * size, size).
    Rect rect() const;
    /// The lower-left corner relative to the lower-left anchor, and the upper-right corner relative to the
    /// upper-right anchor (canvas units). Setting one keeps the other corner where it is.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    /// Makes the rect `size` long along `axis`, keeping the anchors (changes sizeDelta only).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one parent edge and places the rect `inset` away from it with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Fills the parent: anchors 0..1, no size delta, no offset.
    void Stretch();

    /// The four corners in this object's local space / in world space (screen pixels for an overlay
    /// canvas): bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    /// The screen point (pixels, y up) in this rect's local space. False when the plane cannot be hit
    /// (the rect is turned edge-on).
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    /// The screen point lies inside the rect (minimum edges inside, maximum edges outside).
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    /// The parent's rect (zero size at the parent's origin when the parent is not a RectTransform).
    Rect parentRect() const;

protected:
    void OnParentChanged() override;

private:
    /// Takes over a local position set from outside into anchoredPosition.
    void Sync() const;
    /// Recomputes the local position from the layout; with `children` also relayouts the child rects
    /// (their anchor rectangles depend on this rect's size and pivot; they follow size changes anyway).
    void ApplyLayout(bool children);
    void RelayoutChildren();
    Vector2 AnchorReference(const Rect& parent) const;

    Vector2 minAnchor{0.5f, 0.5f};
    Vector2 maxAnchor{0.5f, 0.5f};
    Vector2 pivotPoint{0.5f, 0.5f};
    mutable Vector2 anchoredPos;
    Vector2 delta{100, 100};
    Vector2 size{100, 100};       ///< cached rect size, kept current by ApplyLayout
    mutable Vector2 appliedLocal; ///< the local x, y the layout last wrote (or Sync took over)
};

} // namespace platform
