// TransformUtils: one coordinate of an object's world position, and clearing an object's children.
#pragma once

namespace platform {
class Transform;
}

namespace MyUtils {

namespace Transform {
/// A coordinate of a position.
enum class Axis : int { X = 0, Y = 1, Z = 2 };
} // namespace Transform

struct TransformUtils {
    /// Sets one coordinate of the object's world position, keeping the other two.
    static void SetAxis(platform::Transform& transform, Transform::Axis axis, float value);
    /// Destroys every child, last first, detaching each from `transform` at once (so childCount is 0 on
    /// return, though the children go away at the end of the frame).
    static void DestroyAllChildren(platform::Transform& transform);
};

} // namespace MyUtils
