// The 3D pass on a real offscreen context, checked by pixel statistics: lighting, fog, emission, shared
// and own materials, transparency with and without depth writes, culling at the far plane, render
// textures, spot lights, sorting for few state changes, and the camera's point conversions.
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "tests/platform/render/Scene3dFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using zarn::test::Coverage;
using zarn::test::Mean;
using zarn::test::Region;

namespace {

class Render3dSceneTest : public zarn::test::Scene3dTest {};

constexpr Rgba8 black{0, 0, 0, 255};

TEST_P(Render3dSceneTest, LitCubeCoversTheCentreBrighterOnItsLitSide) {
    MakeCamera();
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    auto& sun = GameObject::Create("Sun").AddComponent<Light>();
    sun.transform().SetEulerAngles({0, -90, 0}); // shines towards -X: from the right of the picture
    auto& cube = MakeShape(MeshPrimitives::Cube(), {0, 0, 3}, std::make_shared<Material>());
    cube.transform().SetEulerAngles({0, 45, 0}); // one face turned left, one right

    const Bitmap picture = Frame();
    EXPECT_EQ(Coverage(picture, {118, 118, 20, 20}, black), 0.0) << "the cube covers the centre";
    EXPECT_EQ(Coverage(picture, {0, 0, 40, 40}, black), 1.0) << "and not the corner";
    const double left = Brightness(Mean(picture, {90, 118, 30, 20}));
    const double right = Brightness(Mean(picture, {136, 118, 30, 20}));
    EXPECT_NEAR(left, 0.2 * 255, 6) << "the face turned away gets the ambient light only";
    EXPECT_NEAR(right, (0.2 + 0.7071) * 255, 8) << "the face towards the light: ambient + Lambert";
}

TEST_P(Render3dSceneTest, FogPushesFarObjectsTowardsTheFogColour) {
    MakeCamera();
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::blue;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 50;
    auto white = Unlit(Color::white);
    MakeShape(MeshPrimitives::Cube(), {-1.2f, 0, 5}, white);   // before the fog starts
    MakeShape(MeshPrimitives::Cube(12), {6.5f, 0, 46}, white); // front face 40 units away

    const Bitmap picture = Frame();
    const auto nearMean = Mean(picture, {60, 122, 12, 12});
    EXPECT_NEAR(nearMean.r, 255, 3);
    EXPECT_NEAR(nearMean.b, 255, 3);
    // 40 units in: (50 - 40) / (50 - 10) = a quarter of the colour is left, three quarters are fog.
    const auto farMean = Mean(picture, {160, 122, 12, 12});
    EXPECT_NEAR(farMean.r, 0.25 * 255, 10);
    EXPECT_NEAR(farMean.b, 255, 3);
}

TEST_P(Render3dSceneTest, SharedMaterialRecoloursEveryUserAndAnOwnCopyOnlyItsRenderer) {
    MakeCamera();
    auto paint = Unlit(Color::white);
    MeshRenderer& a = MakeShape(MeshPrimitives::Cube(), {-1, 0, 4}, paint);
    MeshRenderer& b = MakeShape(MeshPrimitives::Cube(), {1, 0, 4}, paint);
    const Region left{70, 120, 16, 16}, right{170, 120, 16, 16};

    paint->color = Color::red;
    Bitmap picture = Frame();
    EXPECT_EQ(Coverage(picture, left, {255, 0, 0, 255}), 1.0);
    EXPECT_EQ(Coverage(picture, right, {255, 0, 0, 255}), 1.0);

    b.material()->color = Color::green; // b's own copy from now on
    picture = Frame();
    EXPECT_EQ(Coverage(picture, left, {255, 0, 0, 255}), 1.0);
    EXPECT_EQ(Coverage(picture, right, {0, 255, 0, 255}), 1.0);
    EXPECT_EQ(a.sharedMaterial(), paint);
    EXPECT_NE(b.sharedMaterial(), paint);
}

TEST_P(Render3dSceneTest, EmissionKeywordAddsTheEmissionColour) {
    MakeCamera();
    RenderSettings::ambientLight = {0.1f, 0.1f, 0.1f, 1};
    auto lamp = std::make_shared<Material>();
    lamp->SetColor("_EmissionColor", {0.6f, 0.2f, 0.0f, 1});
    MakeShape(MeshPrimitives::Cube(), {0, 0, 3}, lamp);
    const Region centre{120, 120, 16, 16};

    const auto unlit = Mean(Frame(), centre);
    EXPECT_NEAR(unlit.r, 0.1 * 255, 3) << "an emission colour alone does not glow";
    lamp->EnableKeyword("_EMISSION");
    EXPECT_TRUE(lamp->IsKeywordEnabled("_EMISSION"));
    const auto lit = Mean(Frame(), centre);
    EXPECT_NEAR(lit.r, 0.7 * 255, 3);
    EXPECT_NEAR(lit.g, 0.3 * 255, 3);
    lamp->DisableKeyword("_EMISSION");
    EXPECT_NEAR(Mean(Frame(), centre).r, unlit.r, 1);
}

struct TransparencyCase {
    const char* what;
    int farQueue;     ///< queue of the far green pane (the near white one is at 3000)
    float nearZWrite; ///< "_ZWrite" of the near pane
    Rgba8 overlap;    ///< where both panes cover the red background
};

TEST_P(Render3dSceneTest, TransparentPanesBlendInQueueAndDistanceOrderAndHonourZWrite) {
    const TransparencyCase cases[] = {
        // Same queue: back to front whatever the creation order (far green first, near white over it).
        {"same queue", 3000, 0, {191, 191, 128, 255}},
        // The near pane drawn first and writing depth hides the later pane behind it.
        {"near first, depth written", 3001, 1, {255, 128, 128, 255}},
        // Without depth writes the later pane still blends over the near one.
        {"near first, no depth write", 3001, 0, {128, 191, 64, 255}},
    };
    for (const TransparencyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        MakeCamera({0, 0, 0}, {255, 0, 0, 255});
        auto nearPane = Unlit({1, 1, 1, 0.5f});
        nearPane->SetRenderMode(RenderMode::Transparent);
        nearPane->SetFloat("_ZWrite", c.nearZWrite);
        auto farPane = Unlit({0, 1, 0, 0.5f});
        farPane->SetRenderMode(RenderMode::Transparent);
        farPane->SetRenderQueue(c.farQueue);
        MakeShape(MeshPrimitives::Quad(2, 2), {-0.5f, 0, 5}, nearPane); // created first, nearer
        MakeShape(MeshPrimitives::Quad(2, 2), {0.7f, 0, 7}, farPane);

        const Bitmap picture = Frame();
        EXPECT_EQ(Coverage(picture, {80, 120, 10, 10}, {255, 128, 128, 255}, 3), 1.0)
            << "the near pane alone blends half over the red behind it";
        EXPECT_EQ(Coverage(picture, {124, 120, 10, 10}, c.overlap, 3), 1.0);
    }
}

TEST_P(Render3dSceneTest, FarClipPlaneCullsWhatLiesBeyondIt) {
    Camera& camera = MakeCamera();
    MakeShape(MeshPrimitives::Cube(), {0, 0, 20}, Unlit(Color::white));
    camera.farClipPlane = 10;
    Bitmap picture = Frame();
    EXPECT_EQ(stats.drawCalls, 0) << "culled on the CPU, not just clipped";
    EXPECT_EQ(Coverage(picture, {120, 120, 16, 16}, black), 1.0);
    camera.farClipPlane = 30;
    picture = Frame();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(Coverage(picture, {126, 126, 4, 4}, {255, 255, 255, 255}), 1.0);
}

TEST_P(Render3dSceneTest, MirroredObjectsShowTheirOutsideFaces) {
    MakeCamera();
    RenderSettings::ambientLight = Color::black;
    GameObject::Create("Sun").AddComponent<Light>(); // shines along +Z: lights faces turned to the camera
    auto paint = std::make_shared<Material>();
    for (float x : {-1.0f, 1.0f}) {
        MeshRenderer& wheel = MakeShape(MeshPrimitives::Cylinder(0.4f, 0.3f), {x, 0, 4}, paint);
        wheel.transform().SetLocalScale({x, 1, 1}); // the right one mirrored, as car models do
        wheel.transform().SetEulerAngles({90, 0, 0});
    }
    const Bitmap picture = Frame();
    EXPECT_EQ(Coverage(picture, {62, 122, 10, 10}, {255, 255, 255, 255}), 1.0);
    EXPECT_EQ(Coverage(picture, {184, 122, 10, 10}, {255, 255, 255, 255}), 1.0) << "not culled inside out";
}

TEST_P(Render3dSceneTest, CameraDrawsIntoItsRenderTextureWithTheTargetsAspect) {
    auto target = RenderTexture::Create(128, 64);
    ASSERT_TRUE(target) << target.error();
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 255, 255});
    camera.targetTexture = std::make_shared<RenderTexture>(std::move(*target));
    MakeShape(MeshPrimitives::Quad(1, 1), {0, 0, 2}, Unlit(Color::red));
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);

    Renderer::Device().BindDefaultFramebuffer();
    Renderer::Device().Clear(0, 0, 0, 1);
    const Bitmap window = Frame();
    EXPECT_EQ(Coverage(window, {0, 0, size, size}, black), 1.0) << "the window is left alone";
    const Bitmap picture = camera.targetTexture->ReadPixels();
    ASSERT_EQ(picture.width(), 128);
    // A square stays square: half a unit at 2 units away is 0.5 / (2 tan 30) of the half-height, 13.9 of
    // its 32 rows, and as many columns.
    int columns = 0, rows = 0;
    for (int x = 0; x < 128; ++x)
        columns += picture.At(x, 32) == Rgba8{255, 0, 0, 255};
    for (int y = 0; y < 64; ++y)
        rows += picture.At(64, y) == Rgba8{255, 0, 0, 255};
    EXPECT_NEAR(columns, 28, 2);
    EXPECT_NEAR(rows, 28, 2);
    EXPECT_EQ(picture.At(2, 2), (Rgba8{0, 0, 255, 255}));
}

TEST_P(Render3dSceneTest, SpotLightLightsInsideItsConeOnly) {
    Camera& camera = MakeCamera({0, 6, 0});
    camera.transform().SetEulerAngles({90, 0, 0}); // looking straight down
    RenderSettings::ambientLight = Color::black;
    MakeShape(MeshPrimitives::Plane(20, 20), {0, 0, 0}, std::make_shared<Material>());
    auto& lamp = GameObject::Create("Head light").AddComponent<Light>();
    lamp.type = LightType::Spot;
    lamp.spotAngle = 40;
    lamp.innerSpotAngle = 30;
    lamp.range = 10;
    lamp.intensity = 2;
    lamp.transform().SetPosition({0, 3, 0});
    lamp.transform().SetEulerAngles({90, 0, 0});

    const Bitmap picture = Frame();
    // Under the lamp: 2 x (1 - (3/10)^2)^2 = 1.66, clamped to white.
    EXPECT_GT(Brightness(Mean(picture, {120, 120, 16, 16})), 250);
    // Outside the 20 degree half-angle (tan 20 x 3 = 1.1 units from the axis) the plane is dark.
    EXPECT_LT(Brightness(Mean(picture, {0, 0, 32, 32})), 2);
}

TEST_P(Render3dSceneTest, SharedMeshesAndMaterialsCostTheSameStateChangesForAnyCount) {
    MakeCamera();
    std::shared_ptr<Mesh> meshes[2] = {MeshPrimitives::Cube(0.2f), MeshPrimitives::Sphere(0.1f)};
    std::shared_ptr<Material> materials[2];
    for (int k = 0; k < 2; ++k) {
        const std::uint8_t texel[4] = {std::uint8_t(k * 255), 0, 255, 255};
        auto texture = Texture::Create(1, 1, TextureFormat::Rgba8, texel);
        ASSERT_TRUE(texture) << texture.error();
        materials[k] = std::make_shared<Material>();
        materials[k]->mainTexture = std::make_shared<Texture>(std::move(*texture));
    }
    auto place = [&](int from, int to) {
        for (int i = from; i < to; ++i) // materials and meshes interleaved in creation order and in depth
            MakeShape(meshes[(i / 2) % 2],
                      {float(i % 8) * 0.3f - 1.0f, float(i / 8) * 0.3f - 1.0f, 5.0f + float(i % 3)},
                      materials[i % 2]);
    };
    place(0, 8);
    Frame(); // the second of two equal frames starts from the state the first left
    Frame();
    const RenderStats few = stats;
    place(8, 48);
    Frame();
    Frame();
    EXPECT_EQ(stats.drawCalls, 48);
    EXPECT_EQ(stats.stateChanges, few.stateChanges)
        << "sorted by material and mesh: a few switches however many";
}

TEST_P(Render3dSceneTest, TexturesStandUprightAndEachSubmeshTakesItsSlotsMaterial) {
    MakeCamera();
    // A 1x2 texture: red on the top row, green below (texture rows are stored top first).
    const std::uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    auto texture = Texture::Create(1, 2, TextureFormat::Rgba8, texels, {FilterMode::Point, WrapMode::Clamp});
    ASSERT_TRUE(texture) << texture.error();
    auto picture = Unlit(Color::white);
    picture->mainTexture = std::make_shared<Texture>(std::move(*texture));
    MakeShape(MeshPrimitives::Quad(1, 1), {-0.6f, 0, 2}, picture);

    // Two submeshes: the left and right halves of a quad, with a blue and a yellow material.
    auto halves = std::make_shared<Mesh>("halves");
    halves->SetVertices({{-0.5f, -0.5f, 0},
                         {-0.5f, 0.5f, 0},
                         {0, 0.5f, 0},
                         {0, -0.5f, 0},
                         {0.5f, 0.5f, 0},
                         {0.5f, -0.5f, 0}});
    ASSERT_TRUE(halves->SetTriangles({0, 1, 2, 0, 2, 3}, 0));
    ASSERT_TRUE(halves->SetTriangles({3, 2, 4, 3, 4, 5}, 1));
    MeshRenderer& two = MakeShape(halves, {0.6f, 0, 2}, Unlit(Color::blue));
    two.SetSharedMaterials({Unlit(Color::blue), Unlit(Color::yellow)});

    const Bitmap shown = Frame();
    // The textured quad spans x 37..91 and y 101..155 (0.5 / (2 tan 30) x 128 = 55 pixels across).
    EXPECT_EQ(Coverage(shown, {50, 108, 28, 16}, {255, 0, 0, 255}), 1.0) << "the image's top row on top";
    EXPECT_EQ(Coverage(shown, {50, 132, 28, 16}, {0, 255, 0, 255}), 1.0);
    EXPECT_EQ(Coverage(shown, {168, 115, 18, 24}, {0, 0, 255, 255}), 1.0);
    EXPECT_EQ(Coverage(shown, {198, 115, 18, 24}, Rgba8::Hex(0xFFEB04)), 1.0);
}

TEST_P(Render3dSceneTest, CustomShaderGetsTheMaterialsPropertiesByName) {
    const char* vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";
    const char* fragment = R"(#version 330 core
uniform float _Glow;
uniform vec4 _Tint;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(_Glow, _Tint.g, 0.0, 1.0); }
)";
    auto shader = Shader::Compile("glow", vertex, fragment);
    ASSERT_TRUE(shader) << shader.error();
    auto glow = std::make_shared<Material>(std::make_shared<Shader>(std::move(*shader)));
    glow->SetFloat("_Glow", 0.8f);
    glow->SetColor("_Tint", {0, 0.4f, 0, 1});
    MakeCamera();
    MakeShape(MeshPrimitives::Cube(), {0, 0, 3}, glow);
    EXPECT_EQ(Coverage(Frame(), {120, 120, 16, 16}, {204, 102, 0, 255}, 2), 1.0);
}

TEST_P(Render3dSceneTest, SkyIsAGradientThatMeetsTheFogAtTheHorizon) {
    Camera& camera = MakeCamera();
    camera.clearFlags = CameraClearFlags::Skybox;
    RenderSettings::skyZenithColor = Color::blue;
    RenderSettings::skyHorizonColor = Color::white;
    RenderSettings::skyGroundColor = Color::black;
    const Region horizon{0, 126, size, 4};
    Bitmap picture = Frame();
    EXPECT_NEAR(Mean(picture, horizon).r, 255, 12) << "white at eye level";
    EXPECT_GT(Mean(picture, {0, 0, size, 8}).b - Mean(picture, {0, 0, size, 8}).r, 100) << "blue overhead";
    EXPECT_LT(Brightness(Mean(picture, {0, 248, size, 8})), 130) << "darker towards the ground";

    RenderSettings::fog = true;
    RenderSettings::fogColor = {1, 0.5f, 0, 1};
    picture = Frame();
    EXPECT_NEAR(Mean(picture, horizon).g, 128, 12) << "the fog colour at the horizon";
}

TEST_P(Render3dSceneTest, CamerasDrawInDepthOrderAndAClearDepthCameraDrawsOver) {
    Camera& back = MakeCamera({0, 0, 0}, {255, 0, 0, 255});
    Camera& front = MakeCamera({0, 0, 0}, {0, 0, 255, 255});
    front.depth = 1;
    front.clearFlags = CameraClearFlags::Depth;
    back.depth = 2; // drawn last: its red clear covers everything
    MakeShape(MeshPrimitives::Cube(), {0, 0, 3}, Unlit(Color::green));
    EXPECT_EQ(Camera::main(), &front);
    EXPECT_EQ(Coverage(Frame(), {0, 0, 20, 20}, {255, 0, 0, 255}), 1.0);

    back.depth = 0; // now the red camera first, the depth-only one draws the cube over it
    const Bitmap picture = Frame();
    EXPECT_EQ(Coverage(picture, {0, 0, 20, 20}, {255, 0, 0, 255}), 1.0);
    EXPECT_EQ(Coverage(picture, {120, 120, 16, 16}, {0, 255, 0, 255}), 1.0);
    EXPECT_EQ(stats.drawCalls, 2) << "both cameras drew the cube";
    EXPECT_EQ(Camera::main(), &back);
}

struct PointCase {
    const char* what;
    Vector3 cameraEuler;
    bool orthographic;
    Vector3 world;
};

TEST_P(Render3dSceneTest, CameraPointConversionsRoundTrip) {
    const PointCase cases[] = {
        {"ahead", {0, 0, 0}, false, {0, 0, 10}},
        {"up and right", {0, 0, 0}, false, {2, 1, 5}},
        {"turned camera", {10, 30, 0}, false, {3, 2, 8}},
        {"orthographic", {0, 0, 0}, true, {-2, 1, 7}},
    };
    Camera& camera = MakeCamera({1, 2, -3});
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.what);
        camera.transform().SetEulerAngles(c.cameraEuler);
        camera.orthographic = c.orthographic;
        const Vector3 screen = camera.WorldToScreenPoint(c.world);
        const Vector3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
        EXPECT_NEAR(back.z, c.world.z, 1e-3f);
        const Ray ray = camera.ScreenPointToRay(screen);
        const float along = Vector3::Dot(c.world - ray.origin, ray.direction);
        EXPECT_LT(Vector3::Distance(ray.GetPoint(along), c.world), 1e-3f) << "the ray passes through it";
        const Vector3 viewport = camera.ScreenToViewportPoint(screen);
        EXPECT_EQ(camera.ViewportToScreenPoint(viewport), screen);
    }
    // Left-handed: +X of an unturned camera is the right of the screen, +Y its top; z is the distance.
    camera.transform().SetEulerAngles({0, 0, 0});
    camera.orthographic = false;
    const Vector3 centre = camera.WorldToScreenPoint({1, 2, 7});
    EXPECT_NEAR(centre.x, size / 2.0f, 1e-3f);
    EXPECT_NEAR(centre.y, size / 2.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(camera.WorldToScreenPoint({2, 3, 7}).x, centre.x);
    EXPECT_GT(camera.WorldToScreenPoint({2, 3, 7}).y, centre.y);
}

INSTANTIATE_TEST_SUITE_P(Apis, Render3dSceneTest, ::testing::Values(GlApi::DesktopCore, GlApi::Es),
                         ::testing::PrintToStringParamName());

} // namespace
