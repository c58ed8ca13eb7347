// ScenePass: the 3D pass (internal to platform/render; the engine calls Renderer::RenderCameras).
#pragma once

namespace platform {

class Camera;

namespace detail {

/// Draws one camera's view into its target: clear, opaque draws sorted for few state changes (front to
/// back within a material and mesh), the sky, transparent draws back to front, then the camera's motion blur.
/// Renderers whose bounds lie outside the view (beyond the far plane too) are not drawn.
void RenderCamera(Camera& camera);

/// Every enabled camera: those with a target texture first, then by depth, then by creation. Leaves
/// the window's framebuffer bound with depth testing and culling off (ready for the 2D pass).
void RenderAllCameras();

} // namespace detail
} // namespace platform
