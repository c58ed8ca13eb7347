// RaceCarTemplate: the object tree of the race car before the assembly, and its effect templates.
#include "game/car/RaceCarTemplate.h"

#include "game/car/Car.h"
#include "game/car/CarAudio.h"
#include "game/car/CarLight.h"
#include "game/car/Wheel.h"
#include "game/catalogue/CarTemplate.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

#include <string>

using platform::Color;
using platform::GameObject;
using platform::Prefab;
using platform::Vector3;

namespace {

/// Tyre smoke: pale puffs, about a wheel across, that rise a little, grow and fade, left behind in the
/// world. The car sets the
/// rate while it drifts (emission x 90 per second).
const Prefab& SmokeTemplate() {
    static const Prefab prefab{"TireSmoke", [](GameObject& root) {
                                   root.transform().SetLocalRotation(platform::Quaternion::Euler(-90, 0, 0));
                                   auto& smoke = root.AddComponent<platform::ParticleSystem>();
                                   smoke.main.startLifetime = {0.9f, 1.4f};
                                   smoke.main.startSpeed = {0.2f, 0.5f};
                                   smoke.main.startSize = {0.18f, 0.32f};
                                   smoke.main.startColor = Color(0.92f, 0.92f, 0.94f, 0.55f);
                                   smoke.main.gravityModifier = -0.03f;
                                   smoke.main.maxParticles = 160;
                                   smoke.main.simulationSpace =
                                       platform::ParticleSystemSimulationSpace::World;
                                   smoke.main.playOnAwake = false;
                                   smoke.emission.rateOverTime = 0;
                                   smoke.shape.angle = 35;
                                   smoke.shape.radius = 0.06f;
                                   smoke.colorOverLifetime.enabled = true;
                                   smoke.colorOverLifetime.color =
                                       platform::ColorGradient::Blend(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
                                   smoke.sizeOverLifetime.enabled = true;
                                   smoke.sizeOverLifetime.size =
                                       platform::AnimationCurve::Linear(0, 1, 1, 2.8f);
                               }};
    return prefab;
}

/// Tyre marks: a dark ribbon laid flat on the road behind a back wheel while it drifts.
const Prefab& TrailTemplate() {
    static const Prefab prefab{"TireTrail", [](GameObject& root) {
                                   // Face up, so the ribbon lies on the ground.
                                   root.transform().SetLocalRotation(platform::Quaternion::Euler(90, 0, 0));
                                   auto& trail = root.AddComponent<platform::TrailRenderer>();
                                   trail.time = 3.5f;
                                   trail.startWidth = trail.endWidth = 0.1f;
                                   trail.minVertexDistance = 0.15f;
                                   trail.alignment = platform::LineAlignment::TransformZ;
                                   trail.colorGradient = platform::ColorGradient::Blend(
                                       Color(0.05f, 0.05f, 0.05f, 0.6f), Color(0.05f, 0.05f, 0.05f, 0));
                                   trail.emitting = false;
                               }};
    return prefab;
}

/// The night head light: a spot ahead of the car looking down the road.
const Prefab& SpotLightTemplate() {
    static const Prefab prefab{"HeadLight", [](GameObject& root) {
                                   root.transform().SetLocalRotation(platform::Quaternion::Euler(12, 0, 0));
                                   auto& light = root.AddComponent<platform::Light>();
                                   light.type = platform::LightType::Spot;
                                   light.color = Color(1, 0.95f, 0.82f);
                                   light.intensity = 2.2f;
                                   light.range = 45;
                                   light.spotAngle = 70;
                                   light.innerSpotAngle = 40;
                               }};
    return prefab;
}

} // namespace

namespace RaceCarTemplate {

CarTemplate& Create(const Vector3& position, platform::Transform* parent) {
    GameObject& root = GameObject::Create("Car", parent);
    root.transform().SetPosition(position);
    CarTemplate& t = root.AddComponent<CarTemplate>();
    t.root = &root.transform();

    auto& body = root.AddComponent<platform::Rigidbody>();
    body.mass = 500;
    body.drag = drag;
    body.angularDrag = angularDrag;
    body.neverSleeps = true;
    // No continuous collision: its swept sphere sits at the centre of mass, at road level here, and
    // caught the road at speed, throwing the car up. A step at top speed moves the car under half a
    // unit, far less than its body is long, so it cannot pass through a wall between two steps.
    body.ccdRadius = 0;
    body.constraints = platform::RigidbodyConstraints::FreezeAll; // the countdown holds the car
    t.rigidbody = &body;

    t.car = &root.AddComponent<Car>();
    root.AddComponent<CarLight>();

    t.models = &GameObject::Create("Models", t.root).transform();
    t.colliders = &GameObject::Create("Colliders", t.root).transform();
    // The body's box sits on the root: a collider joins a rigid body only on the body's own object.
    t.bodyCollider = &root.AddComponent<platform::BoxCollider>();
    t.wheelModels = &GameObject::Create("WheelModels", t.root).transform();

    static const char* const names[4] = {"FrontLeft", "FrontRight", "BackLeft", "BackRight"};
    for (std::size_t k = 0; k < 4; ++k) {
        GameObject& object = GameObject::Create(std::string("Wheel") + names[k], t.colliders);
        auto& collider = object.AddComponent<platform::WheelCollider>();
        collider.mass = wheelMass;
        collider.suspensionDistance = suspensionDistance;
        collider.suspensionSpring = suspension;
        collider.forceAppPointDistance = forceAppPointDistance;
        collider.forwardFriction = forwardFriction;
        collider.combinedGrip = combinedGrip;
        t.wheelsColliders[k] = &collider;
        Wheel& wheel = object.AddComponent<Wheel>();
        wheel.collider = &collider;
        wheel.effectsContainer = &GameObject::Create("Effects", &object.transform()).transform();
        t.wheels[k] = &wheel;
    }

    t.cameraPoint = &GameObject::Create("CameraPoint", t.root).transform();
    t.cameraPoint->SetLocalPosition(cameraPoint);

    GameObject& engine = GameObject::Create("Engine", t.root);
    auto& source = engine.AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    source.loop = true;
    engine.AddComponent<CarAudio>().audioSource = &source;

    t.spotLight = &SpotLightTemplate();
    t.tireTrail = &TrailTemplate();
    t.smoke = &SmokeTemplate();
    return t;
}

CarAudio* AudioOf(CarTemplate& target) {
    return target.root ? target.root->gameObject().GetComponentInChildren<CarAudio>() : nullptr;
}

} // namespace RaceCarTemplate
