// CarModels: low-poly boxes and cylinders per model key. The body's renderer carries the paint slots
// (primary, then secondary and tertiary when the model has them), then glass and the two rear lamps.
#include "game/catalogue/CarModels.h"

#include "game/catalogue/CarModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"

#include <map>
#include <memory>

using platform::Color;
using platform::GameObject;
using platform::Material;
using platform::Vector3;

namespace {

/// The authored shape of one model (metres; z points forward).
struct Shape {
    const char* key;
    float length, width, height; ///< lower body box
    float cabinLength, cabinHeight;
    float wheelRadius;
    bool secondary, tertiary;
    int popUpDegree; ///< 0: no pop-up head light
};

constexpr Shape shapes[] = {
    {"kite-hatch", 3.7f, 1.65f, 0.55f, 2.0f, 0.5f, 0.175f, true, false, 35},
    {"kite-rallye", 3.7f, 1.7f, 0.55f, 2.0f, 0.5f, 0.18f, true, true, 0},
    {"ember-coupe", 4.2f, 1.75f, 0.5f, 1.9f, 0.42f, 0.19f, true, true, 0},
    {"ember-wide", 4.3f, 1.9f, 0.5f, 1.9f, 0.42f, 0.2f, false, true, 0},
    {"vantor-gt", 4.4f, 1.85f, 0.48f, 1.8f, 0.4f, 0.2f, true, true, 0},
    {"vantor-drift", 4.4f, 1.9f, 0.48f, 1.8f, 0.4f, 0.2f, true, false, 0},
    {"sable-classic", 4.3f, 1.7f, 0.5f, 2.0f, 0.45f, 0.19f, false, false, 40},
    {"grizzly-hauler", 5.2f, 2.0f, 0.8f, 2.0f, 0.7f, 0.3f, true, true, 0},
    {"corvane-tarmac", 4.5f, 1.8f, 0.5f, 2.1f, 0.45f, 0.19f, true, true, 0},
    {"corvane-stage", 4.5f, 1.85f, 0.55f, 2.1f, 0.45f, 0.2f, true, false, 0},
    {"halcyon-road", 4.6f, 1.9f, 0.45f, 1.7f, 0.38f, 0.21f, true, true, 0},
    {"halcyon-track", 4.6f, 1.95f, 0.45f, 1.7f, 0.38f, 0.21f, false, true, 0},
};

std::shared_ptr<Material> NewMaterial(const std::string& name, const Color& color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

/// Appends an axis-aligned box to `submesh` of the mesh being gathered.
struct MeshBuilder {
    std::vector<Vector3> positions, normals;
    std::vector<std::vector<std::uint32_t>> submeshes;

    void Box(const Vector3& center, const Vector3& size, int submesh) {
        static const std::shared_ptr<platform::Mesh> cube = platform::MeshPrimitives::Cube(1);
        const auto base = std::uint32_t(positions.size());
        for (std::size_t i = 0; i < cube->vertices().size(); ++i) {
            positions.push_back(center + Vector3::Scale(cube->vertices()[i], size));
            normals.push_back(cube->normals()[i]);
        }
        if (int(submeshes.size()) <= submesh) submeshes.resize(std::size_t(submesh) + 1);
        for (std::uint32_t index : cube->GetTriangles(0))
            submeshes[std::size_t(submesh)].push_back(base + index);
    }
    std::shared_ptr<platform::Mesh> Build(const std::string& name) {
        auto mesh = std::make_shared<platform::Mesh>();
        mesh->name = name;
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        for (std::size_t i = 0; i < submeshes.size(); ++i)
            mesh->SetTriangles(std::move(submeshes[i]), int(i));
        return mesh;
    }
};

/// One model: its template and the shared materials all its instances use.
struct Entry {
    explicit Entry(const Shape& s) : shape(s), prefab(s.key, [this](GameObject& root) { Build(root); }) {
        paintwork.primary = NewMaterial(std::string(s.key) + "-paint", Color(0.8f, 0.1f, 0.1f));
        if (s.secondary) paintwork.secondary = NewMaterial(std::string(s.key) + "-roof", Color::white);
        if (s.tertiary) paintwork.tertiary = NewMaterial(std::string(s.key) + "-trim", Color::gray);
        glass = NewMaterial("car-glass", Color(0.1f, 0.12f, 0.15f));
        tyre = NewMaterial("car-tyre", Color(0.08f, 0.08f, 0.08f));
        reverse = NewMaterial(std::string(s.key) + "-reverse", Color(0.8f, 0.8f, 0.8f));
        reverse->SetColor("_EmissionColor", Color::white);
        brake = NewMaterial(std::string(s.key) + "-brake", Color(0.5f, 0.05f, 0.05f));
        brake->SetColor("_EmissionColor", Color::red);
    }

    void Build(GameObject& root) {
        const Shape& s = shape;
        CarModel& model = root.AddComponent<CarModel>();
        model.collider = &root.AddComponent<platform::BoxCollider>();
        model.collider->size = {s.width, s.height + s.cabinHeight, s.length};
        model.collider->center = {0, s.wheelRadius + 0.5f * (s.height + s.cabinHeight), 0};

        // Body slots in paint order, absent paint materials skipped, then glass and lamps.
        std::vector<std::shared_ptr<Material>> slots{paintwork.primary};
        const float floor = s.wheelRadius;
        MeshBuilder body;
        body.Box({0, floor + 0.5f * s.height, 0}, {s.width, s.height, s.length}, 0);
        const Vector3 cabinSize{s.width * 0.85f, s.cabinHeight, s.cabinLength};
        const Vector3 cabinCenter{0, floor + s.height + 0.5f * s.cabinHeight, -0.1f * s.length};
        if (paintwork.secondary) {
            slots.push_back(paintwork.secondary);
            body.Box(cabinCenter + Vector3{0, 0.45f * s.cabinHeight, 0},
                     {cabinSize.x, 0.1f * s.cabinHeight, cabinSize.z}, int(slots.size()) - 1);
        }
        if (paintwork.tertiary) {
            slots.push_back(paintwork.tertiary);
            body.Box({0, floor + 0.15f, 0.5f * s.length + 0.05f}, {s.width, 0.2f, 0.1f},
                     int(slots.size()) - 1);
            body.Box({0, floor + 0.15f, -0.5f * s.length - 0.05f}, {s.width, 0.2f, 0.1f},
                     int(slots.size()) - 1);
        }
        slots.push_back(glass);
        body.Box(cabinCenter, cabinSize, int(slots.size()) - 1);
        slots.push_back(reverse);
        const float lampY = floor + 0.75f * s.height, rear = -0.5f * s.length - 0.02f;
        body.Box({0.25f * s.width, lampY, rear}, {0.2f, 0.1f, 0.04f}, int(slots.size()) - 1);
        slots.push_back(brake);
        body.Box({0.4f * s.width, lampY, rear}, {0.15f, 0.1f, 0.04f}, int(slots.size()) - 1);
        body.Box({-0.4f * s.width, lampY, rear}, {0.15f, 0.1f, 0.04f}, int(slots.size()) - 1);

        GameObject& bodyObject = GameObject::Create("Body", &root.transform());
        bodyObject.AddComponent<platform::MeshFilter>(body.Build(std::string(s.key) + "-body"));
        auto& bodyRenderer = bodyObject.AddComponent<platform::MeshRenderer>();
        bodyRenderer.SetSharedMaterials(slots);
        model.body = &bodyObject.transform();
        model.renderers.push_back(&bodyRenderer);
        model.reverseLights = reverse;
        model.brakeLights = brake;

        static const std::shared_ptr<platform::Mesh> wheelMesh = platform::MeshPrimitives::Cylinder(1, 1, 12);
        const float axleX = 0.5f * s.width - 0.1f, axleZ = 0.5f * s.length - 0.75f;
        const Vector3 axles[4] = {{-axleX, s.wheelRadius, axleZ},
                                  {axleX, s.wheelRadius, axleZ},
                                  {-axleX, s.wheelRadius, -axleZ},
                                  {axleX, s.wheelRadius, -axleZ}};
        for (int k = 0; k < 4; ++k) {
            GameObject& wheel = GameObject::Create("Wheel" + std::to_string(k), &root.transform());
            wheel.transform().SetLocalPosition(axles[k]);
            // The tyre lies on its side, so the wheel's own frame stays upright for the collider pose.
            GameObject& tyreObject = GameObject::Create("Tyre", &wheel.transform());
            tyreObject.transform().SetLocalRotation(platform::Quaternion::Euler(0, 0, 90));
            tyreObject.transform().SetLocalScale({s.wheelRadius, 0.11f, s.wheelRadius});
            tyreObject.AddComponent<platform::MeshFilter>(wheelMesh);
            model.renderers.push_back(&tyreObject.AddComponent<platform::MeshRenderer>(tyre));
            model.wheels.push_back(&wheel.transform());
        }

        if (s.popUpDegree > 0) {
            // The lid's name carries its opening angle in its last two digits.
            GameObject& lid =
                GameObject::Create("PopUpLight" + std::to_string(s.popUpDegree), &root.transform());
            lid.transform().SetLocalPosition({0, floor + s.height, 0.5f * s.length - 0.3f});
            lid.transform().SetLocalRotation(platform::Quaternion::Euler(-90, 0, 0));
            GameObject& lidMesh = GameObject::Create("Lid", &lid.transform());
            lidMesh.transform().SetLocalScale({s.width * 0.8f, 0.25f, 0.04f});
            lidMesh.transform().SetLocalPosition({0, 0.125f, 0});
            lidMesh.AddComponent<platform::MeshFilter>(platform::MeshPrimitives::Cube(1));
            model.renderers.push_back(&lidMesh.AddComponent<platform::MeshRenderer>(paintwork.primary));
            model.light = CarModel::Light(lid.transform());
        }

        // The ghost's own copies, one per shared material name.
        for (const auto& m :
             {paintwork.primary, paintwork.secondary, paintwork.tertiary, glass, tyre, reverse, brake})
            if (m) model.temporaryMaterials.push_back(std::make_shared<Material>(*m));
    }

    Shape shape;
    platform::Prefab prefab;
    Paintwork paintwork;
    std::shared_ptr<Material> glass, tyre, reverse, brake;
};

std::map<std::string, std::unique_ptr<Entry>, std::less<>>& Entries() {
    static std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries = [] {
        std::map<std::string, std::unique_ptr<Entry>, std::less<>> built;
        for (const Shape& s : shapes)
            built.emplace(s.key, std::make_unique<Entry>(s));
        return built;
    }();
    return entries;
}

} // namespace

const platform::Prefab* CarModels::Find(std::string_view key) {
    auto& entries = Entries();
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second->prefab;
}

Paintwork CarModels::PaintworkOf(std::string_view key) {
    auto& entries = Entries();
    const auto found = entries.find(key);
    return found == entries.end() ? Paintwork{} : found->second->paintwork;
}

const std::vector<std::string>& CarModels::Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (const Shape& s : shapes)
            all.emplace_back(s.key);
        return all;
    }();
    return keys;
}
