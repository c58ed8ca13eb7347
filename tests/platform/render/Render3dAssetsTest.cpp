// Meshes, curves and materials on their own (no GL): the winding and normals of the generated shapes,
// refused triangle data, curve and gradient values, material modes and the shared/own material slots.
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/Material.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

namespace {

// Checks render assets by their values alone, without drawing. Generated meshes are walked
// triangle by triangle to compare winding, normals and bounds, and a hand-built mesh shows which
// triangle data is refused. Curves and gradients are evaluated inside, at and beyond their keys,
// and a material is switched between modes to see its queue and depth writes follow. The final
// test is the one that needs a scene object, so it resets the main loop around itself.
TEST(Render3dAssetsTest, PrimitivesFaceOutwardWithTheirNormalsAndBounds) {
    const struct {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;
        bool closed; ///< normals point away from the centre (the plane's all point up)
    } shapes[] = {
        {"cube", MeshPrimitives::Cube(2), {2, 2, 2}, true},
        {"plane", MeshPrimitives::Plane(4, 6, 3), {4, 0, 6}, false},
        {"quad", MeshPrimitives::Quad(2, 1), {2, 1, 0}, false},
        {"sphere", MeshPrimitives::Sphere(0.5f, 12, 8), {1, 1, 1}, true},
        {"cylinder", MeshPrimitives::Cylinder(0.5f, 2, 12), {1, 2, 1}, true},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.what);
        const Mesh& m = *s.mesh;
        EXPECT_EQ(m.bounds().size(), s.size);
        EXPECT_EQ(m.bounds().center, Vector3::zero);
        ASSERT_EQ(m.normals().size(), m.vertices().size());
        // These shapes keep their triangles in sub-mesh 0, as a flat list with three vertex
        // indices per triangle.
        const auto& tris = m.GetTriangles(0);
        ASSERT_FALSE(tris.empty());
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const Vector3 a = m.vertices()[tris[i]], b = m.vertices()[tris[i + 1]],
                          c = m.vertices()[tris[i + 2]];
            // The sum is not normalised because just the sign of the dot products matters.
            const Vector3 n = m.normals()[tris[i]] + m.normals()[tris[i + 1]] + m.normals()[tris[i + 2]];
            // Clockwise from the front: the cross product points out of the front face.
            ASSERT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), n), 0) << "triangle " << i / 3;
            // The bounds were found centred on the origin, so a triangle's centroid doubles as its
            // outward direction. For a flat shape through the origin that dot product is 0 and
            // would prove nothing.
            if (s.closed) {
                ASSERT_GE(Vector3::Dot(n, (a + b + c) / 3), 0) << "triangle " << i / 3;
            }
        }
    }
}

TEST(Render3dAssetsTest, TrianglesOutsideTheVerticesAreRefused) {
    Mesh mesh("strip");
    mesh.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 0, 2, 3}));
    // Four vertices allow indices 0 to 3, so 4 is the first one out of range.
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 4})) << "index past the vertices";
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 2, 3})) << "not whole triangles";
    EXPECT_EQ(mesh.GetTriangles(0).size(), 6u) << "the old triangles stay";
    // Writing sub-mesh 2 while only 0 is filled extends the list, giving three sub-meshes. The
    // triangle is the first one reversed.
    ASSERT_TRUE(mesh.SetTriangles({2, 1, 0}, 2));
    EXPECT_EQ(mesh.subMeshCount(), 3);

    mesh.RecalculateNormals();
    // Vertex 3 belongs to a single triangle, (0, 2, 3). The other vertices are also used by the
    // reversed triangle in sub-mesh 2, whose opposite normal would disturb the result.
    EXPECT_EQ(mesh.normals()[3], Vector3::back) << "clockwise as seen from -Z faces -Z";
}

TEST(Render3dAssetsTest, CurvesAndGradientsEvaluate) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The infinite outgoing tangent of the first key turns the segment into a step: it holds 1 up
    // to time 1, where the next key's 3 takes over.
    const AnimationCurve step({{0, 1, 0, inf}, {1, 3, 0, 0}});
    const struct {
        const char* what;
        // The rows refer to the curves without copying. The unnamed empty curve in the last row
        // stays alive because brace initialisation of an aggregate extends the temporary's life to
        // that of the array.
        const AnimationCurve& curve;
        float time, value;
    } rows[] = {
        {"linear inside", linear, 1, 2},
        {"before the first key", linear, -1, 0},
        {"after the last key", linear, 5, 4},
        {"ease in at a quarter: 3t^2 - 2t^3", ease, 0.25f, 0.15625f},
        {"ease at the middle", ease, 0.5f, 0.5f},
        {"a step holds its value", step, 0.99f, 1},
        {"until the next key", step, 1, 3},
        {"no keys", AnimationCurve(), 1, 0},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(r.curve.Evaluate(r.time), r.value, 1e-5f) << r.what;

    const ColorGradient fade = ColorGradient::Blend({1, 1, 1, 1}, {0, 0, 0, 0});
    EXPECT_EQ(fade.Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Times beyond the end hold the last colour, and a gradient without keys gives white.
    EXPECT_EQ(fade.Evaluate(2), Color(0, 0, 0, 0));
    EXPECT_EQ(ColorGradient().Evaluate(0.3f), Color::white);
}

TEST(Render3dAssetsTest, RenderModeSetsQueueAndDepthWrites) {
    Material m;
    EXPECT_EQ(m.renderQueue(), 2000);
    EXPECT_TRUE(m.zWrite());
    m.SetRenderMode(RenderMode::Transparent);
    EXPECT_EQ(m.renderQueue(), 3000);
    EXPECT_EQ(m.GetFloat("_ZWrite"), 0);
    // A value set by hand after the mode overrides what the mode chose, so the order matters:
    // SetRenderMode writes _ZWrite itself.
    m.SetFloat("_ZWrite", 1); // a fading ghost still hides its own far side
    EXPECT_TRUE(m.zWrite());
    // The pass follows the queue and not the mode, which is still Transparent here.
    m.SetRenderQueue(2450);
    EXPECT_FALSE(m.isTransparentPass()) << "queues up to 2500 draw with the opaque ones";
    // -1 removes the override, and the queue of the mode, 3000, counts again.
    m.SetRenderQueue(-1);
    EXPECT_TRUE(m.isTransparentPass());

    // Materials have value semantics: changes to the source after the copy do not reach it,
    // neither keywords nor colour.
    const Material copy = m;
    m.EnableKeyword("_EMISSION");
    m.color = Color::red;
    EXPECT_FALSE(copy.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(copy.color, Color::white);
}

TEST(Render3dAssetsTest, OwnMaterialsAreCopiedOnceAndGivenOnesKept) {
    // The loop's world outlives a test. The size assertion below can leave the test early and skip
    // the reset at the end, so the start needs one too.
    MainLoop::Reset();
    auto body = std::make_shared<Material>(), glass = std::make_shared<Material>();
    body->name = "Body";
    auto& renderer = GameObject::Create("Car").AddComponent<MeshRenderer>();
    renderer.SetSharedMaterials({body, glass});

    // Asking for the renderer's own materials is what makes the copies; they also replace the
    // shared ones in its slots.
    const auto own = renderer.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], body);
    EXPECT_EQ(own[0]->name, "Body") << "a copy keeps the name the paint code looks up";
    // Vectors of shared pointers compare by address, so equality means the very same objects and
    // not equal copies.
    EXPECT_EQ(renderer.materials(), own) << "copied once";
    EXPECT_EQ(renderer.sharedMaterials(), own) << "the copies are what it draws with";

    auto ghost = std::make_shared<Material>();
    renderer.SetMaterials({ghost});
    EXPECT_EQ(renderer.material(), ghost) << "materials given as its own are not copied again";
    // A shared material makes the slot shared again, so the next read of material() has to copy
    // `body`.
    renderer.SetSharedMaterial(body);
    EXPECT_NE(renderer.material(), body);
    MainLoop::Reset();
}

} // namespace
