// ScenePass: culling, sorting and drawing the renderers for each camera, the sky, and the camera's
// motion blur.
#include "platform/render/ScenePass.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/PassResources.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderable.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <tuple>
#include <vector>

namespace platform::detail {
namespace {

/// The six planes of a view, inside where n . p + d >= 0 (not normalised: only signs matter).
struct Frustum {
    Vector4 planes[6];

    // A point is inside the view when -w <= x, y, z <= w in clip space. Since x is row 0 times the
    // point and w is row 3, the left limit x + w >= 0 is the plane r3 + r0, and the other five
    // follow the same way.
    explicit Frustum(const Matrix4x4& viewProj) {
        const Vector4 r0 = viewProj.GetRow(0), r1 = viewProj.GetRow(1), r2 = viewProj.GetRow(2),
                      r3 = viewProj.GetRow(3);
        planes[0] = r3 + r0, planes[1] = r3 - r0; // left, right
        planes[2] = r3 + r1, planes[3] = r3 - r1; // bottom, top
        planes[4] = r3 + r2, planes[5] = r3 - r2; // near, far
    }
    bool Sees(const Bounds& b) const {
        for (const Vector4& p : planes) {
            // This is how far the box extends along the plane's normal, so the test below looks at
            // the corner deepest inside. With the plane x + 5 >= 0 and a box centred at x = -7, an
            // extent of 1 gives -7 + 5 + 1 = -1 and the box is rejected, while an extent of 3
            // gives 1 and it stays.
            float reach =
                Mathf::Abs(p.x) * b.extents.x + Mathf::Abs(p.y) * b.extents.y + Mathf::Abs(p.z) * b.extents.z;
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0) return false;
        }
        // A box near a frustum corner can pass although it is outside, because no single plane
        // excludes it. That costs a needless draw but does not lose a visible one.
        return true;
    }
};

/// The uniforms every program of one camera pass shares.
struct CameraState {
    // Identifies one camera pass. Draw compares it with the stamp kept in the program's slots, so
    // the camera uniforms are sent once per program and pass.
    std::uint64_t stamp = 0;
    Matrix4x4 view, viewProj;
    Vector3 position;
    // With no directional light the colour stays black and the direction stays a valid unit
    // vector.
    float ambient[3] = {}, lightDir[3] = {0, 1, 0}, lightColor[3] = {}, fogColor[3] = {}, fogParams[3] = {};
    int spotCount = 0;
    // Each light takes four floats, so these arrays hold four lights; Light::maxSpotLights must
    // not exceed that unless they grow too.
    float spotPos[16] = {}, spotDir[16] = {}, spotColor[16] = {};
};

// Incremented before use, so the first pass gets stamp 1 and 0 is left to mean no pass.
std::uint64_t lastStamp = 0;

void Put3(float* out, float x, float y, float z) {
    out[0] = x, out[1] = y, out[2] = z;
}

// Takes a snapshot of the camera, lights and fog for one pass. The first directional light in the
// list becomes the sun and later ones are ignored; point and spot lights share the remaining slots
// in list order, not by distance or brightness.
CameraState MakeState(const Camera& camera) {
    CameraState s;
    s.stamp = ++lastStamp;
    s.view = camera.worldToCameraMatrix();
    s.viewProj = camera.projectionMatrix() * s.view;
    s.position = camera.transform().position();
    const Color ambient = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
    Put3(s.ambient, ambient.r, ambient.g, ambient.b);
    bool haveSun = false;
    for (const Light* light : Light::allLights()) {
        const Color c = light->color * light->intensity;
        if (light->type == LightType::Directional) {
            if (haveSun) continue;
            haveSun = true;
            // The uniform holds the direction towards the light, the opposite of the way the light
            // shines.
            const Vector3 towards = -light->transform().forward();
            Put3(s.lightDir, towards.x, towards.y, towards.z);
            Put3(s.lightColor, c.r, c.g, c.b);
            continue;
        }
        // This continues instead of ending the loop because the directional light may still come
        // later in the list.
        if (s.spotCount == Light::maxSpotLights || light->range <= 0) continue;
        const Vector3 p = light->transform().position(), d = light->transform().forward();
        float cosOuter = -2, cosInner = -1.5f; // a point light: every direction inside the cone
        if (light->type == LightType::Spot) {
            // The angles span the whole cone, so they are halved for the cosine: 60 degrees gives
            // cos 30 = 0.866. The inner cone is clamped so that it cannot be wider than the outer
            // one.
            const float outer = Mathf::Clamp(light->spotAngle, 0.1f, 179.9f);
            const float inner = Mathf::Clamp(light->innerSpotAngle, 0.0f, outer);
            cosOuter = std::cos(outer * 0.5f * Mathf::Deg2Rad);
            // A narrower cone has a larger cosine. Keeping the inner one at least 0.0001 above the
            // outer leaves a non-empty range between them even when both angles are equal.
            cosInner = std::max(std::cos(inner * 0.5f * Mathf::Deg2Rad), cosOuter + 1e-4f);
        }
        // Each light is packed into three vec4 values, whose fourth components carry the range,
        // the outer cosine and the inner cosine.
        float* pos = s.spotPos + 4 * s.spotCount;
        float* dir = s.spotDir + 4 * s.spotCount;
        float* col = s.spotColor + 4 * s.spotCount;
        pos[0] = p.x, pos[1] = p.y, pos[2] = p.z, pos[3] = light->range;
        dir[0] = d.x, dir[1] = d.y, dir[2] = d.z, dir[3] = cosOuter;
        col[0] = c.r, col[1] = c.g, col[2] = c.b, col[3] = cosInner;
        ++s.spotCount;
    }
    const Color fog = RenderSettings::fogColor;
    Put3(s.fogColor, fog.r, fog.g, fog.b);
    Put3(s.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
         RenderSettings::fog ? 1.0f : 0.0f);
    return s;
}

// The program must already be current, because glUniform calls write to whichever program is in
// use. Draw ensures this before calling.
void SetCameraUniforms(const ProgramSlots& u, const CameraState& c) {
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, c.viewProj.m);
    glUniformMatrix4fv(u.view, 1, GL_FALSE, c.view.m);
    glUniform3f(u.cameraPos, c.position.x, c.position.y, c.position.z);
    glUniform3fv(u.ambient, 1, c.ambient);
    glUniform3fv(u.lightDir, 1, c.lightDir);
    glUniform3fv(u.lightColor, 1, c.lightColor);
    glUniform1i(u.spotCount, c.spotCount);
    if (c.spotCount > 0) {
        glUniform4fv(u.spotPos, c.spotCount, c.spotPos);
        glUniform4fv(u.spotDir, c.spotCount, c.spotDir);
        glUniform4fv(u.spotColor, c.spotCount, c.spotColor);
    }
    glUniform3fv(u.fogColor, 1, c.fogColor);
    glUniform3fv(u.fogParams, 1, c.fogParams);
}

// Needs the program to be current, as SetCameraUniforms does. Fixed slots are filled for every
// program, and named properties only for custom shaders.
void SetMaterialUniforms(const PassProgram& program, const Material& m) {
    const ProgramSlots& u = *program.slots;
    glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    // Black is sent instead of skipping the call, since uniforms persist in the program and would
    // keep the previous material's emission.
    const Color e = m.emissionOn() ? m.emissionColor() : Color::black;
    glUniform3f(u.emission, e.r, e.g, e.b);
    glUniform4f(u.mainTexST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    if (!program.custom) return;
    for (const auto& [name, value] : m.floatProperties())
        glUniform1f(program.shader->Location(name), value);
    for (const auto& [name, c] : m.colorProperties())
        glUniform4f(program.shader->Location(name), c.r, c.g, c.b, c.a);
}

BlendMode BlendOf(RenderMode mode) {
    switch (mode) {
    case RenderMode::Opaque:
        return BlendMode::Opaque;
    case RenderMode::Transparent:
        return BlendMode::Alpha;
    case RenderMode::Additive:
        return BlendMode::Additive;
    }
    return BlendMode::Opaque;
}

/// Our front faces run clockwise on screen; GL's default front is counter-clockwise, so culling our back
/// faces is culling GL's front ones.
CullMode CullOf(FaceCulling culling) {
    switch (culling) {
    case FaceCulling::Off:
        return CullMode::None;
    case FaceCulling::Front:
        return CullMode::Back;
    case FaceCulling::Back:
        return CullMode::Front;
    }
    return CullMode::Front;
}

/// A negative scale (an odd number of mirrored axes) turns clockwise faces anticlockwise on screen.
bool Mirrors(const Matrix4x4& m) {
    // The determinant of the upper 3x3 part; translation plays no role. A scale of (-1, 1, 1)
    // gives -1 and counts as mirrored, while (-1, -1, 1) gives 1, as two mirrorings cancel out.
    const float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                      m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                      m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    return det < 0;
}

// Uniforms are sent by how often they change: camera values once per program and pass, material
// values when the material differs from the program's last one, and the model matrix for each
// draw. The sort order in RenderCamera is what makes these checks pay off.
void Draw(GlDevice& device, PassResources& res, const DrawItem& item, const PassProgram& program,
          const CameraState& camera) {
    const Material& m = *item.material;
    // An item without a program or an uploaded mesh is dropped before any device state is touched.
    if (!program.shader || !item.mesh->Upload()) return;
    const Mesh::IndexRange range = item.mesh->subMeshRange(item.submesh);
    if (range.count == 0) return;
    ProgramSlots& u = *program.slots;
    device.UseProgram(program.shader->glName());
    // The first use of this program in the pass. Forgetting the last material forces its values to
    // be sent again, so changes made to it since the previous pass take effect even though the
    // pointer is the same.
    if (u.cameraStamp != camera.stamp) {
        if (program.custom) u.Find(*program.shader);
        SetCameraUniforms(u, camera);
        u.cameraStamp = camera.stamp;
        u.lastMaterial = nullptr;
    }
    // Only the pointer is compared, so a material must not change while a pass is drawing.
    if (u.lastMaterial != &m) {
        SetMaterialUniforms(program, m);
        u.lastMaterial = &m;
    }
    // The white texture stands in when there is no valid one; otherwise unit 0 would still hold
    // the previous draw's texture.
    device.BindTexture(0, m.mainTexture && m.mainTexture->valid() ? m.mainTexture->glName()
                                                                  : res.whiteTexture());
    device.SetBlend(BlendOf(m.renderMode()));
    device.SetDepth(true, m.zWrite(), DepthFunc::LessEqual);
    // Only surfaces are culled; other kinds of draw show both sides.
    CullMode cull = item.kind == DrawKind::Surface ? CullOf(m.culling()) : CullMode::None;
    // Mirroring reverses the winding on screen, so the culled side has to be swapped to keep
    // removing the same faces of the mesh.
    if (cull != CullMode::None && Mirrors(item.model))
        cull = cull == CullMode::Front ? CullMode::Back : CullMode::Front;
    device.SetCull(cull);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, item.model.m);
    // The inverse transpose keeps normals perpendicular under uneven scale: a model scale of (2,
    // 1, 1) multiplies their x by 0.5. Programs without this uniform have location -1 and are
    // spared the inversion.
    if (u.normalMatrix >= 0) {
        const Matrix4x4 normalMatrix = item.model.inverse().transpose();
        glUniformMatrix4fv(u.normalMatrix, 1, GL_FALSE, normalMatrix.m);
    }
    device.BindVertexArray(item.mesh->glVertexArray());
    if (item.mesh->uses32BitIndices())
        device.DrawElements32(Primitive::Triangles, range.count, range.firstIndex);
    else
        device.DrawElements16(Primitive::Triangles, range.count, range.firstIndex);
}

// Draws a single triangle without vertex attributes. The depth test lets opaque surfaces drawn
// earlier hide it, and with depth writes off it leaves the depth buffer as it was for the
// transparent draws.
void DrawSky(GlDevice& device, PassResources& res, const CameraState& camera) {
    const Shader* sky = res.sky();
    if (!sky) return;
    device.UseProgram(sky->glName());
    const Matrix4x4 inverse = camera.viewProj.inverse();
    glUniformMatrix4fv(sky->Location("uInvViewProj"), 1, GL_FALSE, inverse.m);
    const Color zenith = RenderSettings::skyZenithColor, ground = RenderSettings::skyGroundColor;
    // With fog on, the horizon takes the fog colour so that distant fogged objects merge into the
    // sky.
    const Color horizon = RenderSettings::fog ? RenderSettings::fogColor : RenderSettings::skyHorizonColor;
    glUniform3f(sky->Location("uZenith"), zenith.r, zenith.g, zenith.b);
    glUniform3f(sky->Location("uHorizon"), horizon.r, horizon.g, horizon.b);
    glUniform3f(sky->Location("uGround"), ground.r, ground.g, ground.b);
    device.SetBlend(BlendMode::Opaque);
    device.SetDepth(true, false, DepthFunc::LessEqual);
    device.SetCull(CullMode::None);
    // The GL core profile requires a bound vertex array even when a draw reads no attributes.
    device.BindVertexArray(res.emptyVertexArray());
    device.DrawArrays(Primitive::Triangles, 0, 3);
}

/// What a draw is sorted by, gathered once per item.
struct SortEntry {
    int queue;
    unsigned program;
    const Material* material;
    const Mesh* mesh;
    // Squared distance from the camera to the centre of the bounds; it orders items the same way
    // as the true distance without a square root.
    float distance;
    int order;
    int submesh;
    PassProgram pass;
    // Points into the vector returned by Items, so nothing may be added to that vector once
    // entries exist: a reallocation would leave this dangling.
    const DrawItem* item;
};

// One buffer is reused by every camera to keep its capacity. RenderCamera clears it, so a camera
// must not be rendered from inside another camera's pass.
std::vector<DrawItem>& Items() {
    static std::vector<DrawItem> items;
    return items;
}

} // namespace

void RenderCamera(Camera& camera) {
    if (!Renderer::HasDevice() || !camera.isActiveAndEnabled()) return;
    GlDevice& device = Renderer::Device();
    PassResources& res = PassResources::Get();

    int width, height;
    if (camera.targetTexture) {
        // A camera whose texture is unusable is skipped, so its view does not land in the window
        // instead.
        if (!camera.targetTexture->valid()) return;
        camera.targetTexture->Bind();
        width = camera.targetTexture->width(), height = camera.targetTexture->height();
    } else {
        device.BindDefaultFramebuffer();
        width = device.defaultFramebufferWidth(), height = device.defaultFramebufferHeight();
    }
    // GL clears only inside the scissor rectangle, so one left over from earlier drawing would
    // limit the clear.
    device.SetScissor(false);
    const Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        // Only depth is cleared, because DrawSky paints the colour after the opaque draws.
        device.Clear(0, 0, 0, 1, false, true);
        break;
    case CameraClearFlags::SolidColor:
        device.Clear(bg.r, bg.g, bg.b, bg.a, true, true);
        break;
    case CameraClearFlags::Depth:
        device.Clear(0, 0, 0, 1, false, true);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    const CameraState state = MakeState(camera);
    const Frustum frustum(state.viewProj);

    std::vector<DrawItem>& items = Items();
    items.clear();
    const auto& renderables = Renderable::allRenderables();
    for (std::size_t i = 0; i < renderables.size(); ++i) {
        Renderable* r = renderables[i];
        const Bounds box = r->bounds();
        // Testing the bounds before CollectDraws means a hidden renderable adds no items and needs
        // no sorting.
        if (!frustum.Sees(box)) continue;
        const std::size_t first = items.size();
        r->CollectDraws(items, int(i));
        // One renderable may add several items, and all of them get this same distance, so order
        // and submesh decide between them when sorting.
        const float distance = (box.center - state.position).sqrMagnitude();
        for (std::size_t k = first; k < items.size(); ++k)
            items[k].sortDistance = distance;
    }

    static std::vector<SortEntry> opaque, transparent;
    opaque.clear();
    transparent.clear();
    for (const DrawItem& item : items) {
        // The choice of program also depends on whether this pass has any point or spot lights, so
        // it is made per camera.
        const PassProgram pass = res.ProgramFor(item.kind, *item.material, state.spotCount > 0);
        // An item without a shader gets program 0 and stays in the list; Draw skips it.
        SortEntry e{item.material->renderQueue(),
                    pass.shader ? pass.shader->glName() : 0u,
                    item.material,
                    item.mesh,
                    item.sortDistance,
                    item.order,
                    item.submesh,
                    pass,
                    &item};
        (item.material->isTransparentPass() ? transparent : opaque).push_back(e);
    }
    // Opaque: by queue, then program, material and mesh (fewest state changes), then front to back (early
    // depth rejection saves fill on software GL). Transparent: by queue, then back to front.
    std::sort(opaque.begin(), opaque.end(), [](const SortEntry& a, const SortEntry& b) {
        // Material and mesh are compared by address, which groups equal ones but gives the groups
        // no meaningful order. Distance matters only within the same queue, program, material and
        // mesh.
        return std::tie(a.queue, a.program, a.material, a.mesh, a.distance, a.order, a.submesh) <
               std::tie(b.queue, b.program, b.material, b.mesh, b.distance, b.order, b.submesh);
    });
    std::sort(transparent.begin(), transparent.end(), [](const SortEntry& a, const SortEntry& b) {
        // The queue outranks distance, so a near item in a lower queue is drawn before a far one
        // in a higher queue. Order and submesh settle ties because std::sort is not stable, and
        // equal distances could otherwise swap and flicker.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance > b.distance;
        return std::tie(a.order, a.submesh) < std::tie(b.order, b.submesh);
    });

    for (const SortEntry& e : opaque)
        Draw(device, res, *e.item, e.pass, state);
    // The sky comes after the opaque draws so that covered pixels can be rejected, and before the
    // transparent ones because they blend over it.
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(device, res, state);
    for (const SortEntry& e : transparent)
        Draw(device, res, *e.item, e.pass, state);

    // The blur works on whichever framebuffer is bound, so it serves texture and window cameras
    // alike.
    if (MotionBlur* blur = camera.GetComponent<MotionBlur>(); blur && blur->isActiveAndEnabled())
        blur->Apply(device.boundFramebuffer(), width, height);
}

void RenderAllCameras() {
    if (!Renderer::HasDevice()) return;
    static std::vector<Camera*> cameras;
    // Sorting happens in a separate vector, so Camera's own list keeps its order.
    cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool aScreen = !a->targetTexture, bScreen = !b->targetTexture;
        // False sorts before true, so a texture camera with depth 5 still runs before a window
        // camera with depth -1. Window cameras can then show textures rendered in the same frame.
        return std::tuple(aScreen, a->depth, a->GetInstanceID()) <
               std::tuple(bScreen, b->depth, b->GetInstanceID());
    });
    for (Camera* camera : cameras)
        RenderCamera(*camera);
    GlDevice& device = Renderer::Device();
    // The last camera may have drawn into a texture, so the window's framebuffer is bound again
    // explicitly.
    device.BindDefaultFramebuffer();
    device.SetDepth(false, true);
    device.SetCull(CullMode::None);
}

} // namespace platform::detail

namespace platform {
void Renderer::RenderCameras() {
    detail::RenderAllCameras();
}
} // namespace platform
