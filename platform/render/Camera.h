// Camera: a view of the 3D scene drawn by the 3D pass into the window or a RenderTexture (the race's mini
// map). Looks along its object's +Z with +Y up (left-handed); the projection flips z into GL's clip space.
// Screen points are pixels of the target with the origin at the bottom-left and z the distance in world
// units in front of the camera; viewport points run 0..1 across the target.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Ray.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class RenderTexture;

enum class CameraClearFlags {
    Skybox,     ///< the gradient sky of RenderSettings, and depth
    SolidColor, ///< backgroundColor, and depth
    Depth,      ///< depth only: draws over what earlier cameras drew
    Nothing,
};

class Camera : public Component {
public:
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    /// World units; 0 < near < far. Nothing beyond farClipPlane is drawn.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// Cameras draw in increasing depth (those with a target texture before those on the screen).
    float depth = 0;
    /// Draw here instead of the window; null = the window. Shared with whoever shows the picture.
    std::shared_ptr<RenderTexture> targetTexture;
    /// Set by an owner that knows what this camera shows (the garage's turntable stage): a value that
    /// changes whenever the view would, asked once a frame before the frame is drawn or skipped. A window's
    /// frame whose cameras all tell the values of the last drawn frame can be skipped like a still canvas.
    /// Unset, the view is taken to change every frame.
    std::function<std::uint64_t()> viewSignature;

    /// The first enabled camera drawing to the window, by depth then creation; null if none.
    static Camera* main();
    /// Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    /// Size of the target in pixels (the window's drawable size without a target texture).
    int pixelWidth() const;
    int pixelHeight() const;
    /// pixelWidth / pixelHeight.
    float aspect() const;

    /// World to GL eye space (camera looking down -Z): Scale(1, 1, -1) x worldToLocal.
    Matrix4x4 worldToCameraMatrix() const;
    /// GL projection of eye space to clip space.
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// z of the input is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// x, y scaled between pixels and 0..1; z kept.
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// The ray from the camera through a point of the screen (perspective: from the camera position;
    /// orthographic: from the near plane, along forward).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    /// Draws this camera's view into its target now (the 3D pass calls it for every camera).
    void Render();

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform
