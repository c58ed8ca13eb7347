// TransformUtils: one coordinate of an object's world position, and clearing an object's children.
#include "game/util/TransformUtils.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace MyUtils {

void TransformUtils::SetAxis(platform::Transform& transform, Transform::Axis axis, float value) {
    platform::Vector3 position = transform.position();
    position[static_cast<int>(axis)] = value;
    transform.SetPosition(position);
}

void TransformUtils::DestroyAllChildren(platform::Transform& transform) {
    for (int i = transform.childCount() - 1; i >= 0; --i) {
        platform::Transform& child = transform.GetChild(i);
        child.SetParent(nullptr);
        platform::Object::Destroy(&child.gameObject());
    }
}

} // namespace MyUtils
