// CarCreator: the assembly steps, in order.
#include "game/catalogue/CarCreator.h"

#include "game/car/Car.h"
#include "game/car/CarLight.h"
#include "game/car/Wheel.h"
#include "game/catalogue/CarInfo.h"
#include "game/catalogue/CarModel.h"
#include "game/catalogue/CarModels.h"
#include "game/catalogue/CarTemplate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

#include <cassert>
#include <cstddef>

namespace {

/// Sideways grip by driving class; the driving model rewrites the stiffness every step.
platform::WheelFrictionCurve SidewaysFriction(DrivingPhysic physic) {
    // Standard and Truck leave the switch for the last return, which also serves a value that
    // matches no case.
    switch (physic) {
    case DrivingPhysic::Undriftable:
        return {0.6f, 1.6f, 1024, 10, 2};
    case DrivingPhysic::Porszak:
        return {1.1f, 1.6f, 1024, 10, 2};
    case DrivingPhysic::Standard:
    case DrivingPhysic::Truck:
        break;
    }
    return {0.9f, 1.08f, 1024, 9, 2};
}

// Instantiates the prefab under the parent and drops it to the foot of the wheel: a wheel size of
// 0.175 gives a local y of 0.01 - 0.175 = -0.165, so the effect sits 0.01 short of a full radius
// below the parent's origin.
platform::GameObject& EffectUnder(const platform::Prefab& prefab, platform::Transform& parent,
                                  float wheelSize) {
    platform::GameObject& effect = platform::Instantiate(prefab, &parent);
    effect.transform().SetLocalPosition({0, 0.01f - wheelSize, 0});
    return effect;
}

/// The current skin's built-in model; an unknown key is an authoring fault.
const platform::Prefab& ModelOf(const CarInfo& info) {
    const platform::Prefab* model = CarModels::Find(info.CurrentSkin().model);
    assert(model && "every skin names a built-in model");
    return *model;
}

} // namespace

// Looks the built-in model up and delegates, so both constructors share one assembly path.
CarCreator::CarCreator(const CarInfo& info, CarTemplate& target, platform::Component& lightHost, bool night)
    : CarCreator(info, target, ModelOf(info), lightHost, night) {}

CarCreator::CarCreator(const CarInfo& info, CarTemplate& target, const platform::Prefab& modelPrefab,
                       platform::Component& lightHost, bool night) {
    const Skin& skin = info.CurrentSkin();
    skin.Paint(info.CarName());

    // This instance is only a carrier: the body, the wheel visuals and the pop-up light are moved
    // out of it below, and what remains is destroyed near the end.
    platform::GameObject& modelRoot = platform::Instantiate(modelPrefab);
    CarModel* model = modelRoot.GetComponent<CarModel>();
    assert(model && model->collider && model->body && model->wheels.size() >= 4);

    Car& car = *target.car;
    car.rigidbody = target.rigidbody;
    target.rigidbody->mass = 500;

    // The body has to change parent before modelRoot is destroyed, or it would go with it.
    model->body->SetParent(target.models, false);
    model->body->SetAsFirstSibling();
    model->body->gameObject().name = "Body";

    target.bodyCollider->size = model->collider->size;
    target.bodyCollider->center = model->collider->center;

    car.wheels = target.wheels;

    const platform::WheelFrictionCurve sideways = SidewaysFriction(info.physic);
    // The index pairs each visual with the collider and Wheel of the same number, so the model's
    // order (0 and 1 front, 2 and 3 back) must match the template's.
    for (std::size_t k = 0; k < model->wheels.size(); ++k) {
        platform::Transform& visual = *model->wheels[k];
        visual.SetParent(target.wheelModels, false);
        if (k >= 4) continue; // extra visuals are decoration: no collider, effects or wheel
        platform::WheelCollider& collider = *target.wheelsColliders[k];
        // The model decides where the axles are: the collider copies the visual's local position,
        // read after the visual has its new parent.
        collider.transform().SetLocalPosition(visual.localPosition());
        Wheel& wheel = *target.wheels[k];
        wheel.visual = &visual;
        collider.radius = info.wheel.size;
        collider.center = info.wheel.center;
        // Only back wheels get a trail and smoke, and only when the container and both prefabs
        // exist; otherwise SetEffects isn't called here.
        if (k >= 2 && wheel.effectsContainer && target.tireTrail && target.smoke) {
            auto& trail = EffectUnder(*target.tireTrail, *wheel.effectsContainer, info.wheel.size);
            auto& smoke = EffectUnder(*target.smoke, *wheel.effectsContainer, info.wheel.size);
            wheel.SetEffects(trail.GetComponentInChildren<platform::TrailRenderer>(),
                             smoke.GetComponentInChildren<platform::ParticleSystem>());
        }
        collider.sidewaysFriction = sideways;
    }

    // Like the body, the light part must be moved out before modelRoot is destroyed.
    model->light.Create(*target.models, lightHost);
    if (CarLight* lamps = target.root->gameObject().GetComponentInChildren<CarLight>(true)) {
        lamps->reverseLights = model->reverseLights;
        lamps->brakeLights = model->brakeLights;
    }
    // Copied by value because the collider goes with modelRoot, while the night light below still
    // needs its figures.
    const platform::Vector3 colliderSize = model->collider->size;
    const platform::Vector3 colliderCenter = model->collider->center;
    platform::Object::Destroy(&modelRoot);

    target.rigidbody->SetCenterOfMass({0, 0, 0});

    // A multiplier of 1 keeps the anchor where it is, 1.2 gives 2 x 1.2 - 1 = 1.4 times the
    // distance, and 0.5 gives 0, which puts the anchor on its parent's origin. Smaller values
    // would mirror it to the other side.
    const float factor = 2 * info.cameraDistanceMultiplier - 1;
    target.cameraPoint->SetLocalPosition(target.cameraPoint->localPosition() * factor);

    if (night && target.spotLight) {
        platform::GameObject& spot = platform::Instantiate(*target.spotLight, target.root);
        // A body 2 units long and centred at 0 gives 1 - 0 - 1.375 = -0.375. Height and z are set
        // here, and just the prefab's own x is kept.
        const float z = 0.5f * colliderSize.z - colliderCenter.z - 1.375f;
        spot.transform().SetLocalPosition({spot.transform().localPosition().x, 1.5f, z});
    }
}
