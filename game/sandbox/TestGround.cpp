// TestGround: what stands where on the test ground, and the light over it.
#include "game/sandbox/TestGround.h"

#include "game/sandbox/GroundMeshes.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <cmath>
#include <memory>
#include <string>

using platform::Color;
using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::Vector3;

namespace {

/// The middle of the loop: the ground is centred here.
constexpr Vector3 groundCentre{33, 0, 38};
constexpr int grassCells = 100;
constexpr float grassCell = 4;
/// The physics ground is coarser than the drawn one: it is flat either way.
constexpr int colliderCells = 50;
constexpr float colliderCell = 8;
/// Road marks and kerbs float this far above the grass so they never flicker into it.
constexpr float roadLift = 0.02f;

std::shared_ptr<Material> Paint(Color color) {
    auto material = std::make_shared<Material>();
    material->color = color;
    return material;
}

GameObject& Show(const std::string& name, platform::Transform& parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, const Vector3& position = Vector3::zero,
                 const Vector3& scale = Vector3::one, float yaw = 0) {
    GameObject& object = GameObject::Create(name, &parent);
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    object.transform().SetEulerAngles({0, yaw, 0});
    object.AddComponent<platform::MeshFilter>(std::move(mesh));
    object.AddComponent<platform::MeshRenderer>(std::move(material));
    return object;
}

/// A stable pseudo-random number in 0..1 for `i` and `salt`.
float Hash01(int i, int salt) {
    std::uint32_t h = std::uint32_t(i) * 2654435761u + std::uint32_t(salt) * 40503u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return float(h & 0xffffff) / float(0xffffff);
}

void Sky() {
    using platform::RenderSettings;
    RenderSettings::ambientLight = {0.46f, 0.49f, 0.56f, 1};
    RenderSettings::ambientIntensity = 1;
    RenderSettings::skyZenithColor = {0.27f, 0.50f, 0.86f, 1};
    RenderSettings::skyHorizonColor = {0.76f, 0.84f, 0.92f, 1};
    RenderSettings::skyGroundColor = {0.34f, 0.46f, 0.28f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogColor = RenderSettings::skyHorizonColor;
    RenderSettings::fogStartDistance = 70;
    RenderSettings::fogEndDistance = 260;
}

void Sun(platform::Transform& parent) {
    GameObject& object = GameObject::Create("Sun", &parent);
    // High in the south-west: the car's flank and the cones catch it from the start.
    object.transform().SetEulerAngles({52, 35, 0});
    auto& sun = object.AddComponent<platform::Light>();
    sun.color = {1, 0.96f, 0.88f};
    sun.intensity = 0.95f;
}

platform::Rigidbody& PlaceCone(platform::Transform& parent, const std::shared_ptr<Mesh>& mesh,
                               const std::shared_ptr<Material>& material, const Vector3& position,
                               int number) {
    GameObject& cone = Show("Cone" + std::to_string(number), parent, mesh, material, position);
    auto& box = cone.AddComponent<platform::BoxCollider>();
    box.size = {0.3f, 0.45f, 0.3f};
    box.center = {0, 0.225f, 0};
    auto& body = cone.AddComponent<platform::Rigidbody>();
    body.mass = TestGround::coneMass;
    body.drag = 0.2f;
    body.angularDrag = 0.5f;
    return body;
}

/// Cones through the slalom on the last straight and on the inside of every bend's apex.
void Cones(TestGround& ground) {
    auto mesh = GroundMeshes::Cone(0.45f, 0.15f);
    auto material = Paint(Color::white);
    platform::Transform& parent = GameObject::Create("Cones", ground.root).transform();
    const RoadLoop& road = ground.road;
    int number = 0;
    for (std::size_t i = 0; i < road.Pieces().size(); ++i) {
        const LoopPiece& piece = road.Pieces()[i];
        const float from = road.Starts()[i];
        if (piece.radius > 0) {
            // Two cones just inside the kerb at the apex, a little apart.
            const float inside = (piece.right ? 1.0f : -1.0f) * (RoadLoop::halfWidth + 1.1f);
            for (float along : {-1.2f, 1.2f}) {
                const RoadPose pose = road.At(from + piece.length / 2 + along);
                ground.cones.push_back(
                    &PlaceCone(parent, mesh, material, pose.position + pose.Right() * inside, number++));
            }
        } else if (i + 2 == road.Pieces().size()) {
            // The slalom on the last straight: cones on the centre line every 7 units.
            for (float along = 7; along < piece.length - 5; along += 7) {
                const RoadPose pose = road.At(from + along);
                ground.cones.push_back(&PlaceCone(parent, mesh, material, pose.position, number++));
            }
        }
    }
}

/// The wall beyond the first bend's exit, with tyre stacks at its ends.
void Wall(TestGround& ground) {
    const Vector3 centre{16, 0.7f, 96}, size{56, 1.4f, 1};
    GameObject& wall = Show("Wall", *ground.root, platform::MeshPrimitives::Cube(),
                            Paint({0.66f, 0.66f, 0.63f, 1}), centre, size);
    ground.wall = &wall.AddComponent<platform::BoxCollider>();
    // A darker cap reads the wall's top edge against the grass behind.
    Show("WallCap", *ground.root, platform::MeshPrimitives::Cube(), Paint({0.42f, 0.42f, 0.42f, 1}),
         centre + Vector3{0, 0.74f, 0}, {56.2f, 0.08f, 1.1f});
    auto tyre = platform::MeshPrimitives::Cylinder(0.42f, 0.3f, 16);
    auto rubber = Paint({0.1f, 0.1f, 0.11f, 1});
    for (float x : {centre.x - size.x / 2 - 0.6f, centre.x + size.x / 2 + 0.6f})
        for (int level = 0; level < 4; ++level)
            Show("Tyres", *ground.root, tyre, rubber, {x, 0.15f + 0.3f * float(level), centre.z});
}

/// The start gantry over the start line.
void Gantry(TestGround& ground, float distance) {
    const RoadPose pose = ground.road.At(distance);
    auto cube = platform::MeshPrimitives::Cube();
    auto steel = Paint({0.78f, 0.79f, 0.82f, 1});
    const float side = RoadLoop::halfWidth + 1.4f;
    for (float s : {-side, side})
        Show("GantryPost", *ground.root, cube, steel, pose.position + pose.Right() * s + Vector3{0, 2.4f, 0},
             {0.3f, 4.8f, 0.3f}, pose.heading);
    Show("GantryBanner", *ground.root, cube, Paint({1, 0.36f, 0.12f, 1}), pose.position + Vector3{0, 4.4f, 0},
         {2 * side + 0.3f, 0.8f, 0.2f}, pose.heading);
}

/// Trees scattered on the grass away from the road, and a few sheds far out.
void Scenery(TestGround& ground) {
    platform::Transform& parent = GameObject::Create("Scenery", ground.root).transform();
    auto trunk = platform::MeshPrimitives::Cylinder(0.22f, 1, 8);
    auto crown = platform::MeshPrimitives::Sphere(1, 12, 8);
    auto bark = Paint({0.36f, 0.25f, 0.16f, 1});
    const std::shared_ptr<Material> leaves[] = {
        Paint({0.20f, 0.42f, 0.18f, 1}), Paint({0.26f, 0.48f, 0.20f, 1}), Paint({0.17f, 0.36f, 0.20f, 1})};
    int placed = 0;
    for (int i = 0; placed < 70 && i < 400; ++i) {
        const Vector3 at{groundCentre.x + (Hash01(i, 1) - 0.5f) * 220, 0,
                         groundCentre.z + (Hash01(i, 2) - 0.5f) * 220};
        if (ground.road.DistanceTo(at) < RoadLoop::halfWidth + 9) continue;
        if (std::fabs(at.z - 96) < 6 && at.x > -20 && at.x < 52) continue; // clear of the wall
        const float height = 2.2f + 1.6f * Hash01(i, 3);
        Show("Trunk", parent, trunk, bark, at + Vector3{0, height * 0.35f, 0}, {1, height * 0.7f, 1});
        const float r = 1.1f + 0.9f * Hash01(i, 4);
        Show("Crown", parent, crown, leaves[i % 3], at + Vector3{0, height * 0.7f + r * 0.8f, 0},
             {r, r * 1.25f, r});
        ++placed;
    }
    auto cube = platform::MeshPrimitives::Cube();
    const struct {
        Vector3 at, size;
        Color color;
    } sheds[] = {{{-30, 3, 20}, {10, 6, 18}, {0.82f, 0.78f, 0.70f, 1}},
                 {{96, 2.5f, 60}, {14, 5, 9}, {0.70f, 0.30f, 0.24f, 1}},
                 {{40, 4, 135}, {24, 8, 10}, {0.62f, 0.66f, 0.72f, 1}}};
    for (const auto& shed : sheds) {
        Show("Shed", parent, cube, Paint(shed.color), shed.at, shed.size);
        Show("Roof", parent, cube, Paint({0.30f, 0.32f, 0.36f, 1}),
             shed.at + Vector3{0, shed.size.y / 2 + 0.15f, 0},
             {shed.size.x + 0.6f, 0.3f, shed.size.z + 0.6f});
    }
}

} // namespace

TestGround TestGround::Build() {
    TestGround ground;
    ground.root = &GameObject::Create("TestGround").transform();
    Sky();
    Sun(*ground.root);

    auto white = Paint(Color::white);
    GameObject& grass =
        Show("Ground", *ground.root, GroundMeshes::Grass(groundCentre, grassCells, grassCell), white);
    GroundMeshes::Grid grid = GroundMeshes::GroundGrid(groundCentre, colliderCells, colliderCell);
    grass.AddComponent<platform::MeshCollider>().SetMesh(std::move(grid.vertices), std::move(grid.indices));

    Show("Road", *ground.root, GroundMeshes::Road(ground.road, roadLift), white);
    constexpr float startLine = 24; // well ahead of the car, clear of the view
    Show("StartLine", *ground.root, GroundMeshes::StartLine(ground.road, startLine, roadLift + 0.005f),
         white);
    Gantry(ground, startLine + 0.7f);
    Cones(ground);
    Wall(ground);
    Scenery(ground);
    return ground;
}
