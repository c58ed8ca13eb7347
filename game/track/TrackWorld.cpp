/*
 * Turns a road section into a layout of plain data and then into scene objects. BuildTrackLayout
 * runs the placement steps in dependency order; BuildTrackWorld stores that layout in the result,
 * sorts its scenery and signs by chunk, and fills mesh builders which Show turns into rendered
 * objects. Solid makes the colliders, which span the whole stretch instead of single chunks. Both
 * helpers add to the triangle totals kept in the returned world. The section must have samples,
 * because the gates read the line at its first and last index.
 */
#include "game/track/TrackWorld.h"

#include "game/track/Barriers.h"
#include "game/track/FarGround.h"
#include "game/track/FlatMeshBuilder.h"
#include "game/track/Gates.h"
#include "game/track/LandPalette.h"
#include "game/track/RoadMesh.h"
#include "game/track/RoadSides.h"
#include "game/track/TerrainMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <string>

using platform::GameObject;
using platform::Material;
using platform::Transform;
using platform::Vector3;

namespace {

/// Signs of the downhill direction stand this far out; the uphill ones a little farther, back to back.
constexpr float signOffset[2] = {RoadLayout::barrier + 0.45f, RoadLayout::barrier + 0.58f};

// One set serves all chunks and both directions. Lamp heads and light pools are unlit, so scene
// lighting does not darken them, and the pools are additive, so they brighten what lies behind
// them.
struct Materials {
    std::shared_ptr<Material> road, ground, barriers, scenery, signs, gates, lampHeads, lightPools;
    Materials() {
        const auto lit = [](const char* name) {
            auto m = std::make_shared<Material>();
            m->name = name;
            return m;
        };
        road = lit("Road"), ground = lit("Ground"), barriers = lit("Barriers"), scenery = lit("Scenery");
        signs = lit("Signs"), gates = lit("Gates");
        lampHeads = std::make_shared<Material>(platform::BuiltinShader::Unlit);
        lampHeads->name = "LampHeads";
        lightPools = std::make_shared<Material>(platform::BuiltinShader::Unlit);
        lightPools->name = "LightPools";
        lightPools->SetRenderMode(platform::RenderMode::Additive);
    }
};

// Makes a child object that draws the builder's mesh and adds its triangles to the total. An empty
// builder yields null and no object, so a chunk without lamps, for example, leaves no empty
// renderer behind.
GameObject* Show(const std::string& name, Transform& parent, FlatMeshBuilder& builder,
                 const std::shared_ptr<Material>& material, int& triangles) {
    if (builder.empty()) return nullptr;
    triangles += builder.triangleCount();
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<platform::MeshFilter>(builder.Build(name));
    object.AddComponent<platform::MeshRenderer>(material);
    return &object;
}

void Solid(const std::string& name, Transform& parent, ColliderMesh mesh, float friction, int& triangles) {
    if (mesh.indices.empty()) return;
    // Has to be read before the moves below empty the mesh.
    triangles += mesh.triangleCount();
    GameObject& object = GameObject::Create(name, &parent);
    auto& collider = object.AddComponent<platform::MeshCollider>();
    collider.friction = friction;
    collider.SetMesh(std::move(mesh.vertices), std::move(mesh.indices));
}

/// Index into the road line of sample `k` of direction `direction`'s travel order.
int LineIndex(const TrackLayout& layout, int direction, int k) {
    // With a first index of 24 and a last of 224, sample 10 is line index 34 downhill and 214
    // uphill; adding first skips the apron, which the signs' indices do not count.
    return direction == 0 ? layout.line.first + k : layout.line.last - k;
}

} // namespace

TrackLayout BuildTrackLayout(const TrackSection& section) {
    TrackLayout layout;
    layout.land = section.land;
    layout.line = TrackLine::Extend(section);
    layout.terrain = TerrainField::Build(layout.line, section.land, section.seed);
    // Needs the terrain, and the scenery below needs both, so these steps cannot be swapped.
    layout.valleySide = RoadSides::ValleySide(layout.line, layout.terrain);
    layout.chunks = TrackChunks::Split(layout.line);
    layout.scenery = Scenery::Place(layout.line, layout.terrain, layout.valleySide, section.hairpins,
                                    section.land, section.seed);
    layout.signs[0] = Signs::Place(section.samples, signOffset[0]);
    // Placed from the reversed samples, so sign.sample counts from the uphill start and must go
    // through LineIndex before it can be compared with the chunks.
    layout.signs[1] = Signs::Place(section.Reversed(), signOffset[1]);
    return layout;
}

TrackWorld BuildTrackWorld(const TrackSection& section, Transform& root, Transform& downhillParent,
                           Transform& uphillParent) {
    TrackWorld world;
    world.layout = BuildTrackLayout(section);
    // Refers to the copy inside world, so the layout used for building is the one the caller
    // receives.
    const TrackLayout& layout = world.layout;
    const LandPalette& palette = LandPalette::Of(layout.land);
    const Materials materials;
    const std::size_t chunkCount = layout.chunks.size();

    // Ground cells of all chunks are produced in one pass, so their builders must exist before the
    // chunk loop; road and barriers are built chunk by chunk inside it.
    std::vector<FlatMeshBuilder> ground(chunkCount), scenery(chunkCount), heads(chunkCount),
        pools(chunkCount);
    TerrainMesh::Build(layout.terrain, layout.chunks, layout.land, palette, ground);
    std::vector<std::vector<SceneryItem>> itemsOf(chunkCount);
    // Sorting once by chunk lets the loop below read just its own items; order within a chunk
    // stays that of placement.
    for (const SceneryItem& item : layout.scenery)
        itemsOf[std::size_t(TrackChunks::ChunkOf(layout.chunks, item.sample))].push_back(item);
    std::array<std::vector<std::vector<SignPlacement>>, 2> signsOf;
    for (int direction = 0; direction < 2; ++direction) {
        signsOf[std::size_t(direction)].resize(chunkCount);
        for (const SignPlacement& sign : layout.signs[std::size_t(direction)]) {
            const int i = LineIndex(layout, direction, sign.sample);
            signsOf[std::size_t(direction)][std::size_t(TrackChunks::ChunkOf(layout.chunks, i))].push_back(
                sign);
        }
    }

    for (std::size_t c = 0; c < chunkCount; ++c) {
        const TrackChunk& chunk = layout.chunks[c];
        const std::string n = std::to_string(c);
        GameObject& holder = GameObject::Create("Chunk " + n, &root);
        // Pushed in chunk order, so chunkObjects[c] belongs to layout.chunks[c].
        world.chunkObjects.push_back(&holder);
        FlatMeshBuilder road, barriers;
        RoadMesh::Build(layout.line, layout.terrain, chunk, palette, road);
        Barriers::Build(layout.line, layout.valleySide, layout.terrain, layout.land, palette, chunk,
                        barriers);
        Scenery::Build(itemsOf[c], palette, scenery[c]);
        Scenery::BuildLampHeads(itemsOf[c], palette, heads[c]);
        Scenery::BuildLightPools(itemsOf[c], layout.line, palette, pools[c]);
        Show("Road " + n, holder.transform(), road, materials.road, world.drawnTriangles);
        Show("Ground " + n, holder.transform(), ground[c], materials.ground, world.drawnTriangles);
        Show("Barriers " + n, holder.transform(), barriers, materials.barriers, world.drawnTriangles);
        Show("Scenery " + n, holder.transform(), scenery[c], materials.scenery, world.drawnTriangles);
        Show("LampHeads " + n, holder.transform(), heads[c], materials.lampHeads, world.drawnTriangles);
        Show("LightPools " + n, holder.transform(), pools[c], materials.lightPools, world.drawnTriangles);
        for (int direction = 0; direction < 2; ++direction) {
            FlatMeshBuilder signs;
            Signs::Build(signsOf[std::size_t(direction)][c], signs);
            // Signs hang under their direction's parent, not the chunk's holder, so switching a
            // holder off would not hide them.
            Show("Signs " + n, direction == 0 ? downhillParent : uphillParent, signs, materials.signs,
                 world.drawnTriangles);
        }
    }

    // The distant slopes, in tiles of their own (day lands only).
    if (layout.land != 2) {
        // Takes every eighth sample, 4 units apart, plus the last, in cells of 16 units.
        const SampleGrid road(layout.line, 8, 16);
        std::vector<FlatMeshBuilder> far = FarGround::Build(layout.terrain, road, layout.land, palette);
        for (std::size_t t = 0; t < far.size(); ++t)
            Show("FarGround " + std::to_string(t), root, far[t], materials.ground, world.drawnTriangles);
    }

    // The physics: road, ground and barriers, each one collider over the whole stretch.
    Solid("RoadSurface", root, RoadMesh::Collider(layout.line), 1.0f, world.colliderTriangles);
    Solid("GroundSurface", root, TerrainMesh::Collider(layout.terrain), 0.8f, world.colliderTriangles);
    Solid("BarrierSolid", root, Barriers::Collider(layout.line), 0.0f, world.colliderTriangles);

    // Gates: downhill starts at the first sample and finishes at the last; uphill the other way round.
    const auto startMesh = Gates::Arch(false), finishMesh = Gates::Arch(true);
    // Each arch mesh is shared by two gates, hence the factor 2; three indices make a triangle.
    world.drawnTriangles +=
        2 * int(startMesh->GetTriangles(0).size() / 3 + finishMesh->GetTriangles(0).size() / 3);
    const auto gate = [&](const char* name, Transform& parent, int lineIndex, bool reversed,
                          const std::shared_ptr<platform::Mesh>& mesh) {
        const RoadSample& s = layout.line.samples[std::size_t(lineIndex)];
        GameObject& object = GameObject::Create(name, &parent);
        object.transform().SetPosition(s.position);
        // Headings are in radians and Euler angles in degrees; a heading of 0 becomes 180 for an
        // uphill gate, which faces the other way.
        const float heading = s.heading + (reversed ? platform::Mathf::PI : 0);
        object.transform().SetEulerAngles({0, heading * platform::Mathf::Rad2Deg, 0});
        object.AddComponent<platform::MeshFilter>(mesh);
        object.AddComponent<platform::MeshRenderer>(materials.gates);
        return &object;
    };
    // Here first and last bound the section itself, so the gates stand at its ends with the apron
    // beyond them.
    world.startGates[0] = gate("StartGate", downhillParent, layout.line.first, false, startMesh);
    world.finishGates[0] = gate("FinishGate", downhillParent, layout.line.last, false, finishMesh);
    world.startGates[1] = gate("StartGate", uphillParent, layout.line.last, true, startMesh);
    world.finishGates[1] = gate("FinishGate", uphillParent, layout.line.first, true, finishMesh);
    return world;
}
