// RectTransform: anchors, pivot and size resolved into the Transform's local position, eagerly.
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace platform {

// Turns anchors, pivot, anchored position and size delta into a cached size and a local position,
// passing changes down the tree at once. The setters store new layout values and end in
// ApplyLayout, which reads the parent's rect, refreshes the size, writes the local position and
// lays the children out again when their anchor rectangles may have changed. appliedLocal
// remembers the position the layout last agreed with, so Sync can spot a move made directly on the
// Transform and fold it into anchoredPos.
RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

Rect RectTransform::parentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    return {-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y};
}

// The reference lies at the pivot's fraction between the two anchors. With a parent rect from -100
// to 100, anchors 0 and 1 and a pivot of 0.25, it is -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference(const Rect& p) const {
    const Vector2 a = minAnchor + (maxAnchor - minAnchor) * pivotPoint;
    return p.position() + p.size() * a;
}

// Runs from const getters, hence the mutable fields. Adding the difference needs no parent rect: a
// move from 10 to 25 raises anchoredPos by 15.
void RectTransform::Sync() const {
    const Vector3 lp = localPosition();
    if (lp.x == appliedLocal.x && lp.y == appliedLocal.y) return;
    anchoredPos += Vector2(lp.x, lp.y) - appliedLocal;
    appliedLocal = Vector2(lp.x, lp.y);
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPos;
}

void RectTransform::ApplyLayout(bool children) {
    Sync();
    const Rect p = parentRect();
    const Vector2 oldSize = size;
    size = p.size() * (maxAnchor - minAnchor) + delta;
    const Vector2 local = AnchorReference(p) + anchoredPos;
    appliedLocal = local;
    const Vector3 current = localPosition();
    if (current.x != local.x || current.y != local.y) SetLocalPosition(Vector3(local.x, local.y, current.z));
    // Child positions are relative to this pivot, so a plain move needs no relayout; a new size
    // does.
    if (children || oldSize.x != size.x || oldSize.y != size.y) RelayoutChildren();
}

void RectTransform::RelayoutChildren() {
    for (int i = 0; i < childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&GetChild(i))) child->ApplyLayout(false);
}

void RectTransform::OnParentChanged() {
    const Vector3 lp = localPosition();
    if (lp.x == appliedLocal.x && lp.y == appliedLocal.y) {
        ApplyLayout(false); // the layout values stay; the local position follows the new parent
        return;
    }
    // The move kept the world position: keep it, and read anchoredPosition from it.
    const Rect p = parentRect();
    const Vector2 oldSize = size;
    size = p.size() * (maxAnchor - minAnchor) + delta;
    // Solves ApplyLayout's equation for the anchored position: local 30 with a reference at -50
    // gives 80.
    anchoredPos = Vector2(lp.x, lp.y) - AnchorReference(p);
    appliedLocal = Vector2(lp.x, lp.y);
    if (oldSize.x != size.x || oldSize.y != size.y) RelayoutChildren();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    SetAnchors(value, maxAnchor);
}
void RectTransform::SetAnchorMax(Vector2 value) {
    SetAnchors(minAnchor, value);
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    minAnchor = min;
    maxAnchor = max;
    ApplyLayout(false);
}
void RectTransform::SetPivot(Vector2 value) {
    const bool moved = value.x != pivotPoint.x || value.y != pivotPoint.y;
    pivotPoint = value;
    ApplyLayout(moved); // the children's anchor rectangles are relative to this pivot
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
    // Without this, the Sync inside ApplyLayout would add a pending outside move on top of the new
    // value.
    Sync();
    anchoredPos = value;
    ApplyLayout(false);
}
void RectTransform::SetSizeDelta(Vector2 value) {
    delta = value;
    ApplyLayout(false);
}

Vector2 RectTransform::offsetMin() const {
    Sync();
    return anchoredPos - delta * pivotPoint;
}
Vector2 RectTransform::offsetMax() const {
    Sync();
    return anchoredPos + delta * (Vector2::one - pivotPoint);
}
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    // Shrinking by the offset and moving the pivot by its share holds the upper-right corner
    // still: with pivot 0.5, an offset of 10 takes 10 off the size and adds 5 to the position.
    delta -= offset;
    anchoredPos += offset * (Vector2::one - pivotPoint);
    ApplyLayout(false);
}
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    delta += offset;
    anchoredPos += offset * pivotPoint;
    ApplyLayout(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float length) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Rect p = parentRect();
    const float parentSize = i == 0 ? p.width : p.height;
    Vector2 d = delta;
    // Size is anchor span plus delta, so the span comes off: length 150 in a parent of 400 with
    // anchors 0.25 and 0.75 gives 150 - 200 = -50.
    d[i] = length - parentSize * (maxAnchor[i] - minAnchor[i]);
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float length) {
    Sync();
    const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    minAnchor[axis] = anchor;
    maxAnchor[axis] = anchor;
    delta[axis] = length;
    // The pivot's distance from the edge, negative from the far end: inset 10, length 100 and
    // pivot 0.5 give -60 at the top and 60 at the bottom.
    anchoredPos[axis] =
        fromEnd ? -inset - length * (1 - pivotPoint[axis]) : inset + length * pivotPoint[axis];
    ApplyLayout(false);
}

void RectTransform::Stretch() {
    minAnchor = Vector2::zero;
    maxAnchor = Vector2::one;
    delta = Vector2::zero;
    anchoredPos = Vector2::zero;
    ApplyLayout(false);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        corners[i] = m.MultiplyPoint3x4(corners[i]);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    // An overlay canvas's world space is the screen: cast a ray along +Z through the point onto the
    // rect's plane (it may be turned about x or y), in local space.
    const Matrix4x4 inverse = worldToLocalMatrix();
    const Vector3 origin = inverse.MultiplyPoint3x4(Vector3(screenPoint.x, screenPoint.y, -1000));
    const Vector3 direction = inverse.MultiplyVector(Vector3(0, 0, 1));
    if (std::fabs(direction.z) < 1e-6f) return false;
    // The rect's plane is local z = 0. Origin and direction went through the same inverse, so the
    // direction needs no normalising.
    const float t = -origin.z / direction.z;
    localPoint = Vector2(origin.x + direction.x * t, origin.y + direction.y * t);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

} // namespace platform
