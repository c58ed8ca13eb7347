// Transform: position, rotation and scale of a GameObject relative to its parent, and the hierarchy
// (parent, ordered children). World values and matrices are cached and recomputed only after a change
// above or at this node. Frame: X right, Y up, Z forward (left-handed), angles in degrees.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string_view>
#include <vector>

namespace platform {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // Local values (relative to the parent).
    const Vector3& localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScl; }
    void SetLocalScale(const Vector3& s);
    /// Each in [0, 360).
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// The same for a rotation already of unit length (built from sines and cosines, say): kept as given,
    /// not normalized again.
    void SetLocalPositionAndUnitRotation(const Vector3& p, const Quaternion& unit);

    // World values.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// Each in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// The world scale, ignoring any skew from rotated, non-uniformly scaled parents.
    Vector3 lossyScale() const;
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    Vector3 forward() const { return rotation() * Vector3::forward; }
    /// Turns the object so that +Z points along `direction` (keeping +Y up as far as possible).
    void SetForward(const Vector3& direction);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Rotates a direction (scale ignored).
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    /// Rotates and scales a vector (no translation).
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Relative to an ancestor (this object or one above it), from the local values between the two: no
    // world matrix is built or read, so what moves above the ancestor costs nothing here.
    /// A point of this object's frame in `ancestor`'s frame.
    Vector3 TransformPointUpTo(const Transform& ancestor, const Vector3& p) const;
    /// A point of `ancestor`'s frame in this object's frame.
    Vector3 InverseTransformPointUpTo(const Transform& ancestor, const Vector3& p) const;
    /// This object's rotation in `ancestor`'s frame.
    Quaternion RotationUpTo(const Transform& ancestor) const;
    /// True if a link from this object up to `ancestor` (not the ancestor's own) scales.
    bool ScalesUpTo(const Transform& ancestor) const;

    /// Moves by `translation`, given in this object's axes (Self) or world axes.
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    /// Turns by Euler angles (z, then x, then y) about this object's axes (Self) or the world axes.
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(float x, float y, float z, Space relativeTo = Space::Self) {
        Rotate(Vector3(x, y, z), relativeTo);
    }
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    /// Turns by `degrees` about a world axis through a world point (moves and turns).
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    /// Turns so that +Z points at the target and +Y towards worldUp as far as possible.
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) {
        LookAt(target.position(), worldUp);
    }

    // Hierarchy.
    Transform* parent() const { return parentTransform; }
    /// Moves under `newParent` (null: the root of this object's scene), last among its children. With
    /// worldPositionStays the world position, rotation and scale are kept; otherwise the local ones.
    /// A parent in another scene moves the object to that scene. Making a cycle is a programmer error.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root() const;
    int childCount() const { return int(children.size()); }
    Transform& GetChild(int index) const { return *children[std::size_t(index)]; }
    /// Position among the siblings (roots: among the scene's roots).
    int GetSiblingIndex() const;
    /// Moves among the siblings; the index is clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The descendant at a '/'-separated path of child names ("Body/Wheel FL"), or null. Each step takes
    /// the first child with that name.
    Transform* Find(std::string_view path) const;
    /// True if this is `ancestor` or lies below it.
    bool IsChildOf(const Transform& ancestor) const;

protected:
    /// Called after this transform's parent changed (subclasses relayout).
    virtual void OnParentChanged() {}
    /// Called after a child was added, removed or reordered.
    virtual void OnChildrenChanged() {}
    /// Called after the local position, rotation or scale changed, or an ancestor moved.
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend struct detail::World;

    void MarkDirty();
    void UpdateWorld() const;

    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl = Vector3::one;
    bool turns = false;  ///< localRot is not exactly the identity
    bool scales = false; ///< localScl is not exactly one
    /// Keeps `turns` and `scales` in step with the local values (after every write of them).
    void NoteLocalShape();
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;

    mutable bool dirty = true;
    mutable Matrix4x4 worldMatrix;
    mutable Quaternion worldRot;
    mutable Vector3 worldScl = Vector3::one;
};

} // namespace platform

#include "platform/core/GameObject.h" // Component's templates need both classes
