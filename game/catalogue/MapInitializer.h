// MapInitializer: the set-up of a map scene, run once when the scene is added to the race: it keeps the
// selected direction's start and finish (placing the car at an uphill start), makes the start and finish
// boxes, and removes everything that belongs only to the other direction.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
class Transform;
} // namespace platform

class MapInitializer : public platform::Component {
public:
    /// A start or finish point: world position and Euler angles in degrees. Points are authored with
    /// x = -90, so the box's 2-unit side stands up and a car placed with Car::Set stands upright.
    struct ColliderPoint {
        platform::Vector3 position;
        platform::Vector3 rotation;
    };
    struct TypeData {
        ColliderPoint finish;
        ColliderPoint start;
        /// Everything that belongs only to this direction lives under this object (not owned).
        platform::Transform* parent = nullptr;
    };

    TypeData downhill;
    TypeData uphill;

    /// The set-up of the map scene open now (the race's restart places the car by it again).
    static inline platform::Ref<MapInitializer> current;

    /// Size of the start and finish boxes.
    static constexpr platform::Vector3 colliderSize{0.1f, 4, 2};
    /// How far the start box is moved along its own right axis (to the right downhill, to the left uphill).
    static constexpr float startShift = 2.5f;

    /// The set-up (Library::car must be set for an uphill race).
    void Awake() override;

    /// A start ("Start", solid) or finish ("Finish", a trigger with a FinishPoint) box at `point` under
    /// `parent`, as the set-up makes it.
    static platform::GameObject& CreateBox(const char* name, const ColliderPoint& point,
                                           platform::Transform& parent, bool isFinish, bool downhill);
};
