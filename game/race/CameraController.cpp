/*
 * Moves the race camera with the car, through a rig object that Begin creates from the camera
 * preference and FixedUpdate steps. The chase rig stays outside the car's hierarchy and works in
 * the camera point's local space, while the fixed rig makes the camera a child of the car and
 * smooths only its rotation. Reset has to undo that parenting before a chase rig is used again.
 */
#include "game/race/CameraController.h"

#include "game/car/Car.h"
#include "game/catalogue/CarInfo.h"
#include "game/core/Info.h"
#include "game/persistence/Preference.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

using platform::Quaternion;
using platform::Vector3;

namespace {

/// The body's box in the car's own axes (the mesh's box, scaled as the body is), so a car turned at an
/// uphill start measures the same as one facing +Z.
Vector3 BodySize(const Car& car) {
    const platform::MeshRenderer* body = car.Body();
    // A car without a body gets a fixed box, and one without a mesh falls back to the renderer's
    // bounds.
    if (!body) return {0.85f, 0.55f, 1.9f};
    const auto* filter = body->gameObject().GetComponent<platform::MeshFilter>();
    if (!filter || !filter->sharedMesh) return body->bounds().size();
    const Vector3 size = filter->sharedMesh->bounds().size();
    const Vector3 scale = body->transform().lossyScale();
    return {size.x * scale.x, size.y * scale.y, size.z * scale.z};
}

} // namespace

// The fallback box of 0.85 x 0.55 x 1.9 gives (0, 0.55, 0.95).
Vector3 CameraController::BumperPosition(const Vector3& bodySize) {
    return {0, bodySize.y, bodySize.z / 2};
}

CameraController::DelayedTailing::DelayedTailing(Car& car, platform::Transform& rig)
    : target(car.Body()), point(car.CameraPoint()), transform(rig) {
    SetDelay(car.drivingPhysic == DrivingPhysic::Undriftable ? 0.0f : 1.0f);
}

void CameraController::DelayedTailing::SetDelay(float value) {
    // More delay means a slower follow: 0 gives 12, 0.5 gives 10 and 1 gives 8.
    followSpeed = platform::Mathf::Lerp(12.0f, 8.0f, value);
}

void CameraController::DelayedTailing::Update() {
    platform::MeshRenderer* body = target.get();
    platform::Transform* anchor = point.get();
    if (!body || !anchor) return;
    const Vector3 look = body->bounds().center - transform.position();
    // A zero vector has no direction, so the old rotation is kept. The aim is taken before the
    // move below.
    if (look.sqrMagnitude() > 0) transform.SetRotation(Quaternion::LookRotation(look, Vector3::up));
    Vector3 local = anchor->InverseTransformPoint(transform.position());
    // The factor is the share of the offset left after a step: speed 8 leaves 0.888, and 35 along
    // the axis leaves 0.51. Capping at 1 stops a high speed from turning it negative and throwing
    // the camera past its point.
    const float across = 1 - std::min(followSpeed * 0.014f, 1.0f);
    const float along = 1 - std::min(static_cast<float>(followSpeedZ) * 0.014f, 1.0f);
    local.x *= across;
    local.y *= across;
    local.z *= along;
    transform.SetPosition(anchor->TransformPoint(local));
}

CameraController::Tailing::Tailing(Car& car, CameraController& camera, bool bonnet) : car(car), camera(camera) {
    platform::Transform& rig = camera.transform();
    rig.SetParent(&car.transform(), false);
    if (bonnet) {
        const Vector3 bonnetPosition =
            Info::carInfo ? Info::carInfo->CurrentSkin().bonnetPosition : Vector3{0.0f, 0.658f, 0.225f};
        rig.SetLocalPosition(bonnetPosition);
    } else {
        rig.SetLocalPosition(BumperPosition(BodySize(car)));
    }
}

void CameraController::Tailing::Update() {
    const Car* target = car.get();
    if (!target) return;
    // Each step closes 7% of the gap, so about half remains after ten steps. The result is set as
    // a world rotation, overriding the turn inherited from the car.
    quaternion = Quaternion::Lerp(quaternion, target->transform().rotation(), turnShare);
    camera.transform().SetRotation(quaternion);
}

platform::Camera* CameraController::Camera() const {
    return gameObject().GetComponent<platform::Camera>();
}

void CameraController::Begin(Car& car) {
    SetEnabled(true);
    if (platform::Camera* lens = Camera()) lens->SetEnabled(true);
    if (Preference::camera == Preference::Camera::Behind)
        camera = std::make_unique<DelayedTailing>(car, transform());
    else
        camera = std::make_unique<Tailing>(car, *this, Preference::camera == Preference::Camera::Bonnet);
}

// Ignored while there is no rig, and not remembered: a chase rig picks its own delay from the car
// when Begin creates it.
void CameraController::SetDelay(float value) {
    if (camera) camera->SetDelay(value);
}

void CameraController::Reset() {
    camera.reset();
    // Detaches the camera from the car but keeps its place in the world.
    transform().SetParent(nullptr, true);
    SetEnabled(false);
}

void CameraController::FixedUpdate() {
    if (camera) camera->Update();
}
