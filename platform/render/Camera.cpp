// Camera: registry, matrices and the conversions between world, viewport and screen points.
#include "platform/render/Camera.h"

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScenePass.h"

#include <algorithm>

namespace platform {
namespace {
// Tracks the enabled cameras and converts points between world, viewport and screen space.
// Enabling adds a camera to a shared list, from which the main camera is chosen. Screen
// conversions go through viewport space, which runs from 0 to 1 across the target, and both
// matrices are rebuilt from the current transform and settings on each call.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera::~Camera() {
    // Erasing an absent pointer does nothing, so this is harmless after OnDisable and otherwise
    // keeps a dangling pointer out of the list.
    std::erase(Registry(), this);
}

void Camera::OnEnable() {
    Registry().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Registry(), this);
}

const std::vector<Camera*>& Camera::allCameras() {
    return Registry();
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Registry()) {
        if (c->targetTexture) continue;
        // The lowest depth wins and equal depths go to the lower instance ID, so the order of
        // enabling does not matter. The result is null when every listed camera renders to a
        // texture.
        if (!best || c->depth < best->depth ||
            (c->depth == best->depth && c->GetInstanceID() < best->GetInstanceID()))
            best = c;
    }
    return best;
}

int Camera::pixelWidth() const {
    return targetTexture && targetTexture->valid() ? targetTexture->width() : Screen::width;
}

int Camera::pixelHeight() const {
    return targetTexture && targetTexture->valid() ? targetTexture->height() : Screen::height;
}

float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? float(pixelWidth()) / float(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The camera's scale (from scaled parents) does not change what it sees: position and rotation only.
    const Transform& t = transform();
    // Read right to left: move the camera to the origin, undo its rotation, then flip z. A point 5
    // units ahead ends at z = -5, since eye space looks down negative z.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) *
           Matrix4x4::Translate(-t.position());
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 eye = worldToCameraMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix() * eye;
    const float w = clip.w != 0 ? clip.w : 1e-20f;
    // The returned z is the distance ahead of the camera in world units, negative behind it, and
    // not a depth buffer value.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, d = viewport.z;
    // Half the visible height at distance d. A 60 degree field of view at d = 10 gives 10 *
    // tan(30°), about 5.77; an orthographic view has the same height at every distance.
    float halfHeight = orthographic ? orthographicSize : d * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector4 eye(nx * halfHeight * aspect(), ny * halfHeight, -d, 1);
    return worldToCameraMatrix().inverse() * eye;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / float(std::max(pixelWidth(), 1)), screen.y / float(std::max(pixelHeight(), 1)),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * float(pixelWidth()), viewport.y * float(pixelHeight()), viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are parallel, so they differ only in origin.
    if (orthographic) return Ray(onNear, transform().forward());
    // Any second depth gives the same perspective direction; one unit past the near plane avoids
    // depending on farClipPlane.
    const Vector3 onFar = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
    return Ray(onNear, onFar - onNear);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    detail::RenderCamera(*this);
}

} // namespace platform
