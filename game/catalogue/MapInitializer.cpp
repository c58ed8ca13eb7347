/*
 * Sets up one direction of a map scene from the global selection. Awake places the car for an
 * uphill race, builds the finish and start boxes under the selected direction's parent, then
 * destroys the other direction's parent and clears the loading flag. The car must be registered in
 * Library beforehand, or its uphill placement is skipped.
 */
#include "game/catalogue/MapInitializer.h"

#include "game/car/Car.h"
#include "game/catalogue/FinishPoint.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/Scene.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

using platform::GameObject;

void MapInitializer::Awake() {
    current = this;
    const bool isDownhill = Info::IsDownhill();
    const TypeData& active = isDownhill ? downhill : uphill;
    const TypeData& inactive = isDownhill ? uphill : downhill;
    // Downhill the car stays where the race scene's template stands: the scene's downhill start.
    if (!isDownhill && Library::car) Library::car->Set(active.start.position, active.start.rotation);
    if (active.parent) {
        CreateBox("Finish", active.finish, *active.parent, true, isDownhill);
        CreateBox("Start", active.start, *active.parent, false, isDownhill);
    }
    if (inactive.parent) platform::Object::Destroy(&inactive.parent->gameObject());
    // Cleared last, so code that waits for the flag finds the set-up done.
    Scene::IsLoading = false;
}

GameObject& MapInitializer::CreateBox(const char* name, const ColliderPoint& point,
                                      platform::Transform& parent, bool isFinish, bool downhill) {
    GameObject& box = GameObject::Create(name);
    // The position is set before the box has a parent, so it is a world position. The angles are
    // set afterwards, relative to the parent, and match world angles only under an unrotated
    // parent.
    box.transform().SetPosition(point.position);
    box.transform().SetParent(&parent, true);
    box.transform().SetLocalEulerAngles(point.rotation);
    auto& collider = box.AddComponent<platform::BoxCollider>();
    // With size (0.1, 4, 2) the centre becomes (0.05, 0, 1): the box spans 0 to 0.1 in x, -2 to 2
    // in y and 0 to 2 in z.
    collider.size = colliderSize;
    // Half the size along x and z: the box runs from the point along its own x and z.
    collider.center = {colliderSize.x / 2, 0, colliderSize.z / 2};
    if (isFinish) {
        collider.isTrigger = true;
        box.AddComponent<FinishPoint>();
    } else {
        // Must follow the rotation, because the shift of 2.5 or -2.5 runs along the box's own x
        // axis.
        box.transform().Translate(platform::Vector3::right * (downhill ? startShift : -startShift));
    }
    return box;
}
