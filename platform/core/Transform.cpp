// Transform: local and world placement with cached world values, and the hierarchy.
#include "platform/core/Transform.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

namespace platform {
namespace {

// The index counts positions after the item is taken out, so it is the item's final place: in [A,
// B, C], moving A to 1 gives [B, A, C], and moving it to 3 is clamped to 2, the end.
template <class T> void MoveWithin(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    assert(it != list.end());
    list.erase(it);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, item);
}

// An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN that would
// spread through the local values.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}

/// The parent's world matrix times this node's TRS. World matrices are affine (last row 0 0 0 1), so
/// only the top three rows are summed, in the order a full product sums them; a node that neither turns
/// nor scales (most nodes of an assembled object) only shifts the parent's translation.
Matrix4x4 Place(const Matrix4x4& parent, const Vector3& t, const Quaternion& q, const Vector3& s,
                bool plain) {
    // Starting from a copy leaves the last row at 0 0 0 1 and, for a plain node, the parent's
    // rotation and scale columns as they are. Storage is by column: entries 12 to 14 are the
    // translation.
    Matrix4x4 r = parent;
    const float* a = parent.m;
    float* m = r.m;
    if (!plain) {
        // The rotation and scale columns of Matrix4x4::TRS(t, q, s), the same sums written out.
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        // Three columns of four entries, each multiplied by its axis scale. The padding zero lets
        // c step by 4 through b and m alike.
        const float b[12] = {
            (1 - 2 * (yy + zz)) * s.x, 2 * (xy + wz) * s.x,       2 * (xz - wy) * s.x,       0,
            2 * (xy - wz) * s.y,       (1 - 2 * (xx + zz)) * s.y, 2 * (yz + wx) * s.y,       0,
            2 * (xz + wy) * s.z,       2 * (yz - wx) * s.z,       (1 - 2 * (xx + yy)) * s.z, 0};
        for (int c = 0; c < 12; c += 4) {
            m[c] = a[0] * b[c] + a[4] * b[c + 1] + a[8] * b[c + 2];
            m[c + 1] = a[1] * b[c] + a[5] * b[c + 1] + a[9] * b[c + 2];
            m[c + 2] = a[2] * b[c] + a[6] * b[c + 1] + a[10] * b[c + 2];
        }
    }
    // The parent's matrix applied to the local position. This runs for plain nodes too, as their
    // translation still differs from the parent's.
    m[12] = a[0] * t.x + a[4] * t.y + a[8] * t.z + a[12];
    m[13] = a[1] * t.x + a[5] * t.y + a[9] * t.z + a[13];
    m[14] = a[2] * t.x + a[6] * t.y + a[10] * t.z + a[14];
    return r;
}

} // namespace

Transform::Transform() = default;
Transform::~Transform() = default;

// ---- cached world values -----------------------------------------------------------------------

void Transform::MarkDirty() {
    // A dirty node's descendants are all dirty already, so the walk stops there.
    if (dirty) return;
    // The flag is set before the hook and the walk down, so a setter called from the hook stops at
    // the check above. Until something reads the world values again, further changes return early:
    // two SetLocalPosition calls in a row call OnTransformChanged once if nothing was read in
    // between.
    dirty = true;
    OnTransformChanged();
    for (Transform* c : children)
        c->MarkDirty();
}

// Brings the cache up to date on demand. A dirty parent is updated first, so a clean node has only
// clean ancestors, which is what lets MarkDirty stop at the first dirty node. It is const because
// it writes only the mutable cache.
void Transform::UpdateWorld() const {
    if (!dirty) return;
    if (parentTransform) {
        if (parentTransform->dirty) parentTransform->UpdateWorld();
        worldMatrix = Place(parentTransform->worldMatrix, localPos, localRot, localScl, !turns && !scales);
        // A link that does not turn keeps the parent's rotation as it is (already of unit length).
        worldRot = turns ? (parentTransform->worldRot * localRot).normalized() : parentTransform->worldRot;
        // Scales multiply axis by axis without regard to rotation, hence the skew that lossyScale
        // leaves out.
        worldScl = Vector3::Scale(parentTransform->worldScl, localScl);
    } else {
        worldMatrix = Matrix4x4::TRS(localPos, localRot, localScl);
        worldRot = localRot;
        worldScl = localScl;
    }
    dirty = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return worldMatrix;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPos = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // The matrix formulas in Place hold only for a unit quaternion; any other length would leak
    // into the matrix as false scale.
    localRot = q.normalized();
    NoteLocalShape();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScl = s;
    NoteLocalShape();
    MarkDirty();
}

void Transform::NoteLocalShape() {
    // The comparison is exact on purpose: even a tiny turn must count, or the shortcuts would drop
    // it. The opposite quaternion (w = -1) is the same rotation but counts as turning, which costs
    // time and not correctness.
    turns = localRot.x != 0 || localRot.y != 0 || localRot.z != 0 || localRot.w != 1;
    scales = localScl.x != 1 || localScl.y != 1 || localScl.z != 1;
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPos = p;
    localRot = q.normalized();
    NoteLocalShape();
    MarkDirty();
}

void Transform::SetLocalPositionAndUnitRotation(const Vector3& p, const Quaternion& unit) {
    localPos = p;
    // The caller vouches for the length here, since nothing later corrects the local rotation.
    localRot = unit;
    NoteLocalShape();
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldMatrix.GetPosition();
}

void Transform::SetPosition(const Vector3& p) {
    // A root's local values are its world values; a child's target is first brought into the
    // parent's frame.
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRot;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so local is the inverse of the parent's rotation times the
    // wanted world rotation.
    SetLocalRotation(parentTransform ? Quaternion::Inverse(parentTransform->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Both values are converted before either is written, and the subtree is marked once instead
    // of twice.
    if (parentTransform)
        SetLocalPositionAndRotation(parentTransform->InverseTransformPoint(p),
                                    Quaternion::Inverse(parentTransform->rotation()) * q);
    else
        SetLocalPositionAndRotation(p, q);
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScl;
}

void Transform::SetForward(const Vector3& direction) {
    SetRotation(Quaternion::LookRotation(direction));
}

// Works from local values all the way up, so it neither reads nor refreshes the cached matrix of
// this node or its ancestors.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undo the parts one by one instead of inverting the matrix: exact for the usual rotate-and-scale
    // chains and cheaper. Ancestors first.
    Vector3 local = parentTransform ? parentTransform->InverseTransformPoint(p) : p;
    // The forward order is scale, turn, move, so this undoes the move, then the turn, then the
    // scale. With localPos (1, 0, 0), no turn and scale 2, the parent-frame point (5, 0, 0)
    // becomes (5 - 1) / 2 = 2 on x.
    return SafeDivide(Quaternion::Inverse(localRot) * (local - localPos), localScl);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 local = parentTransform ? parentTransform->InverseTransformVector(v) : v;
    // A vector has no place, so localPos is not subtracted, unlike in InverseTransformPoint.
    return SafeDivide(Quaternion::Inverse(localRot) * local, localScl);
}

// A link of the chain that neither turns nor scales (most links of an assembled object) only moves:
// skipping the rest there changes no bit.

Vector3 Transform::TransformPointUpTo(const Transform& ancestor, const Vector3& p) const {
    Vector3 out = p;
    // Climbs link by link and stops before applying the ancestor's own local values, so the result
    // is in the ancestor's frame. With this object itself as the ancestor the point comes back
    // unchanged.
    for (const Transform* t = this; t != &ancestor; t = t->parentTransform) {
        assert(t && "TransformPointUpTo needs an ancestor");
        if (t->scales) out = Vector3::Scale(t->localScl, out);
        if (t->turns) out = t->localRot * out;
        out = t->localPos + out;
    }
    return out;
}

Vector3 Transform::InverseTransformPointUpTo(const Transform& ancestor, const Vector3& p) const {
    if (this == &ancestor) return p;
    assert(parentTransform && "InverseTransformPointUpTo needs an ancestor");
    // The recursion reaches the ancestor first and then undoes each link on the way back down, the
    // reverse of the climb in TransformPointUpTo.
    Vector3 local = parentTransform->InverseTransformPointUpTo(ancestor, p) - localPos;
    if (turns) local = Quaternion::Inverse(localRot) * local;
    return scales ? SafeDivide(local, localScl) : local;
}

Quaternion Transform::RotationUpTo(const Transform& ancestor) const {
    Quaternion out = Quaternion::identity;
    for (const Transform* t = this; t != &ancestor; t = t->parentTransform) {
        assert(t && "RotationUpTo needs an ancestor");
        // Each higher link multiplies from the left because its turn applies after those below it.
        // A chain without turns returns the exact identity.
        if (t->turns) out = t->localRot * out;
    }
    return out;
}

bool Transform::ScalesUpTo(const Transform& ancestor) const {
    for (const Transform* t = this; t != &ancestor; t = t->parentTransform) {
        assert(t && "ScalesUpTo needs an ancestor");
        // The flag compares exactly with one, so a scale of 2 followed by 0.5 further up still
        // counts as scaling although the product is one.
        if (t->scales) return true;
    }
    return false;
}

// ---- motion ------------------------------------------------------------------------------------

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // The move is made in world units even for Self: TransformDirection ignores scale, so (1, 0,
    // 0) moves an object scaled by 2 one unit along its right axis, not two.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulers);
    // A turn on the right of localRot is about the object's own axes; on the left of the world
    // rotation it is about the world axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRot * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Same rule as the Euler overload: right side for own axes, left side for world axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRot * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // The offset from the pivot is turned and added back. Half a turn about up through the origin
    // takes (2, 0, 0) to (-2, 0, 0), and the object itself turns by the same amount.
    SetPositionAndRotation(point + turn * (position() - point), turn * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 direction = worldTarget - position();
    // Within a millionth of a unit (1e-6 squared is 1e-12) there is no usable direction, so the
    // rotation is kept.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

// ---- hierarchy ---------------------------------------------------------------------------------

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this node, so a transform counts as its own child. SetParent relies on
    // that to reject an object as its own parent.
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (t->parentTransform)
        t = t->parentTransform;
    return const_cast<Transform&>(*t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // The check exists only in builds with assertions. A cycle would make the upward walks, such
    // as root, run forever.
    assert((!newParent || !newParent->IsChildOf(*this)) && "SetParent would make a cycle");
    if (newParent == parentTransform) return;
    GameObject& object = gameObject();
    Vector3 worldPos;
    Quaternion worldRotation;
    Vector3 worldScale;
    // Read before any link changes, because these getters go through the current parent.
    if (worldPositionStays) {
        worldPos = position();
        worldRotation = rotation();
        worldScale = lossyScale();
    }

    Transform* oldParent = parentTransform;
    // An object is listed in exactly one place, its parent's children or its scene's roots. The
    // old entry must go first, while owningScene still names the old scene.
    if (oldParent)
        std::erase(oldParent->children, this);
    else
        std::erase(object.owningScene->roots, &object);

    parentTransform = newParent;
    if (newParent) {
        newParent->children.push_back(this);
        // The new parent's scene wins, so an object and its parent share a scene.
        if (newParent->gameObject().owningScene != object.owningScene)
            detail::World::MoveToScene(object, *newParent->gameObject().owningScene);
    } else {
        object.owningScene->roots.push_back(&object);
    }

    if (worldPositionStays) {
        // Local values are solved against the new parent so that the world values come out as
        // saved. A parent at x = 10 without turn or scale gives an object at world x = 12 a local
        // x of 2. Scale is divided axis by axis, so skew is not reproduced, and a parent axis of
        // zero gives local scale 0.
        if (newParent) {
            localPos = newParent->InverseTransformPoint(worldPos);
            localRot = (Quaternion::Inverse(newParent->rotation()) * worldRotation).normalized();
            localScl = SafeDivide(worldScale, newParent->lossyScale());
        } else {
            localPos = worldPos;
            localRot = worldRotation;
            localScl = worldScale;
        }
        NoteLocalShape();
    }
    // Needed even when the local values were kept, since they now mean another place in the world.
    MarkDirty();

    // An active object moved under an inactive parent goes to sleep, and one moved out from under
    // it wakes. This comes after the links and placement are final, so the wake and sleep
    // callbacks see the new hierarchy. Dying objects are left out, as destruction handles their
    // callbacks.
    bool inHierarchy = object.activeSelfFlag && (!newParent || newParent->gameObject().activeInHierarchyFlag);
    if (inHierarchy != object.activeInHierarchyFlag && !object.dying)
        detail::World::Get().SetHierarchyActive(object, inHierarchy);

    OnParentChanged();
    if (oldParent) oldParent->OnChildrenChanged();
    if (newParent) newParent->OnChildrenChanged();
}

int Transform::GetSiblingIndex() const {
    if (parentTransform) {
        auto& list = parentTransform->children;
        // A linear search, so the cost grows with the number of siblings.
        return int(std::find(list.begin(), list.end(), this) - list.begin());
    }
    auto& roots = gameObject().owningScene->roots;
    return int(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Only a parent is told of a reorder; roots have no transform above them to notify.
    if (parentTransform) {
        MoveWithin(parentTransform->children, this, index);
        parentTransform->OnChildrenChanged();
    } else {
        MoveWithin(gameObject().owningScene->roots, &gameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    // The count is one past the last valid index; MoveWithin removes the item first and clamps to
    // the end.
    SetSiblingIndex(parentTransform ? parentTransform->childCount() : gameObject().scene().rootCount());
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    // An empty path returns this transform itself. A step without a match sets node to null, which
    // ends the loop and returns null.
    while (node && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty steps are skipped, so "/A//B" finds the same as "A/B".
        if (step.empty()) continue;
        const Transform* next = nullptr;
        // There is no going back: if two children are named A and only the second holds B, "A/B"
        // finds nothing. Inactive children are matched too.
        for (Transform* c : node->children)
            if (c->gameObject().name == step) {
                next = c;
                break;
            }
        node = next;
    }
    return const_cast<Transform*>(node);
}

} // namespace platform
