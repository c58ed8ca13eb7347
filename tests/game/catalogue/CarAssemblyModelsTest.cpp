// The built-in car models: every catalogue skin's model key resolves to a model the assembly and the
// ghost can use, its wheels match the car's wheel size, and its meshes keep their shape rules.
#include "game/catalogue/CarModel.h"
#include "game/catalogue/CarModels.h"
#include "platform/core/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderable.h"
#include "tests/platform/core/CoreFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using platform::Vector3;

namespace {

// Checks the built-in car models against the shipped catalogue and against the shape rules that
// the assembly and the ghost depend on. One test walks the catalogue's skins and looks up each
// model by key; the other two walk the built-in keys directly. Each model is instantiated,
// inspected through its CarModel component and its meshes, and destroyed before the next one.
// Failures are traced with the car or model key.
class CarModelsTest : public coretest::CoreTest {};

// A missing file is reported here, but the function still returns an empty car list, because a
// fatal assertion cannot be used in a function that returns a value. The caller's check for an
// empty list then ends the test.
nlohmann::json ShippedCars() {
    std::ifstream file("content/cars.json");
    EXPECT_TRUE(file) << "tests run from the repository root";
    return file ? nlohmann::json::parse(file) : nlohmann::json::object({{"cars", nlohmann::json::array()}});
}

// Finds the mesh on the part itself or on one of its children. If there is none, the failure is
// recorded and a static empty mesh is returned, so the reference stays valid and the caller can
// carry on.
const platform::Mesh& MeshOf(const platform::Transform& part) {
    const auto* filter = part.gameObject().GetComponentInChildren<platform::MeshFilter>();
    EXPECT_TRUE(filter && filter->sharedMesh) << part.gameObject().name << " shows no mesh";
    static const platform::Mesh none;
    return filter && filter->sharedMesh ? *filter->sharedMesh : none;
}

TEST_F(CarModelsTest, EveryCatalogueSkinHasABuiltModelWithTheCarsWheelSize) {
    const auto json = ShippedCars();
    ASSERT_FALSE(json.at("cars").empty());
    for (const auto& car : json.at("cars")) {
        SCOPED_TRACE(car.at("key").get<std::string>());
        EXPECT_GE(car.at("skins").size(), 2u) << "every car has a second skin";
        // The catalogue's size is a radius, as the comparisons with the half-extents below show.
        const float wheelSize = car.at("wheel").at("size");
        for (const auto& skin : car.at("skins")) {
            const std::string key = skin.at("model");
            SCOPED_TRACE(key);
            EXPECT_GE(skin.at("colorVariants").size(), 3u);
            EXPECT_LE(skin.at("colorVariants").size(), 10u);
            const platform::Prefab* prefab = CarModels::Find(key);
            // Fatal, because the prefab is dereferenced right after this.
            ASSERT_NE(prefab, nullptr);
            // The physics rolls the car on the catalogue's wheel size, the picture on the model's wheels.
            platform::GameObject& root = platform::Instantiate(*prefab);
            for (const platform::Transform* wheel : root.GetComponent<CarModel>()->wheels) {
                // A hub as high as the wheel's radius puts its lowest point at height 0: a wheel
                // of size 0.3 needs its centre at 0.3, give or take 0.005.
                EXPECT_NEAR(wheel->localPosition().y, wheelSize, 0.005f) << "the wheel rests on the ground";
                // Height and length are both checked, so the wheel has to be round as well as the
                // right size. The width along x is left free.
                EXPECT_NEAR(MeshOf(*wheel).bounds().extents.y, wheelSize, 0.005f);
                EXPECT_NEAR(MeshOf(*wheel).bounds().extents.z, wheelSize, 0.005f);
            }
            platform::Object::Destroy(&root);
        }
    }
    // An unknown key gives a null prefab and a paintwork without a primary material, not an
    // exception.
    EXPECT_EQ(CarModels::Find("no-such-model"), nullptr);
    EXPECT_EQ(CarModels::PaintworkOf("no-such-model").primary, nullptr);
}

TEST_F(CarModelsTest, ModelsCarryPaintSlotsInOrderFourWheelsAndGhostMaterials) {
    int popUps = 0;
    for (const std::string& key : CarModels::Keys()) {
        SCOPED_TRACE(key);
        // Taken apart from the instance; the slot check below passes only if the model uses these
        // very material objects.
        const Paintwork paint = CarModels::PaintworkOf(key);
        platform::GameObject& root = platform::Instantiate(*CarModels::Find(key));
        const CarModel* model = root.GetComponent<CarModel>();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->collider, nullptr);
        ASSERT_NE(model->body, nullptr);
        EXPECT_EQ(model->wheels.size(), 4u);
        ASSERT_NE(paint.primary, nullptr);

        const auto& slots = model->renderers.at(0)->sharedMaterials();
        // Advances only for paints that exist. With no secondary, the primary is expected in slot
        // 0 and the tertiary in slot 1.
        std::size_t slot = 0;
        for (const auto& m : {paint.primary, paint.secondary, paint.tertiary})
            if (m) {
                ASSERT_LT(slot, slots.size());
                EXPECT_EQ(slots[slot++], m) << "paint slots are consecutive, absent ones skipped";
            }
        EXPECT_NE(model->brakeLights, nullptr);
        EXPECT_NE(model->reverseLights, nullptr);

        // The ghost swaps materials by name, so a material without a namesake here would stay
        // shared with the real car.
        std::set<std::string> ghostNames;
        for (const auto& m : model->temporaryMaterials)
            ghostNames.insert(m->name);
        for (const auto* renderer : model->renderers)
            for (const auto& m : renderer->sharedMaterials())
                EXPECT_TRUE(ghostNames.count(m->name)) << m->name << " has no ghost copy";

        if (model->light.transform) {
            ++popUps;
            const std::string& name = model->light.transform->gameObject().name;
            // The angle must match the last two digits of the part's name: a part called "Lid35"
            // opens by 35 degrees.
            EXPECT_EQ(std::stoi(name.substr(name.size() - 2)), model->light.degree);
        }
        platform::Object::Destroy(&root);
    }
    // The check on the name runs only for models that have such a light, so without this count it
    // could pass without ever having run.
    EXPECT_GT(popUps, 0) << "at least one model has a pop-up head light";
}

TEST_F(CarModelsTest, MeshesAreFlatShadedWithinBudgetAndTheColliderBoxesTheBody) {
    for (const std::string& key : CarModels::Keys()) {
        SCOPED_TRACE(key);
        platform::GameObject& root = platform::Instantiate(*CarModels::Find(key));
        const CarModel& model = *root.GetComponent<CarModel>();
        const platform::Mesh& body = MeshOf(*model.body);
        // Summed over all submeshes, since the body is split by material; three indices make one
        // triangle.
        int triangles = 0;
        for (int i = 0; i < body.subMeshCount(); ++i)
            triangles += int(body.GetTriangles(i).size() / 3);
        EXPECT_LE(triangles, 1500);
        EXPECT_GT(triangles, 200) << "more than a few boxes";

        const Vector3 size = model.collider->size, center = model.collider->center;
        const auto& box = body.bounds();
        for (int axis = 0; axis < 3; ++axis) {
            // The collider is compared directly with the bounds of the body's mesh, in size and in
            // centre, with 0.03 allowed on each axis.
            EXPECT_NEAR(box.size()[axis], size[axis], 0.03f) << "axis " << axis;
            EXPECT_NEAR(box.center[axis], center[axis], 0.03f) << "axis " << axis;
        }
        EXPECT_NEAR(center.x, 0, 1e-4f) << "the body is symmetric";

        // Wheels: 0 and 1 in front, even ones on the left; each is thinner along its axle (x) than tall.
        ASSERT_EQ(model.wheels.size(), 4u);
        // The expected order is front left, front right, back left, back right. The assembly
        // depends on it: it treats wheels 2 and 3 as the back pair and puts the trails and smoke
        // there.
        for (std::size_t k = 0; k < 4; ++k) {
            const Vector3 at = model.wheels[k]->localPosition();
            EXPECT_EQ(at.z > 0, k < 2) << "wheel " << k;
            EXPECT_EQ(at.x < 0, k % 2 == 0) << "wheel " << k;
            const auto& wheel = MeshOf(*model.wheels[k]).bounds();
            EXPECT_LT(wheel.extents.x, wheel.extents.y);
            EXPECT_NEAR(wheel.center.y, 0, 1e-3f) << "the wheel's origin is its centre";
        }

        // Flat shading: every triangle has its own corners, all with the face normal its winding gives,
        // so no face is culled from outside while lit from inside.
        const std::vector<platform::Transform*> parts{model.body, model.wheels[0]};
        // The body and one wheel are enough to cover both kinds of mesh.
        for (const platform::Transform* part : parts) {
            const platform::Mesh& mesh = MeshOf(*part);
            const auto& v = mesh.vertices();
            const auto& n = mesh.normals();
            ASSERT_EQ(n.size(), v.size());
            // Kept for the whole mesh and not per submesh, so a corner shared between two
            // materials is found too.
            std::set<std::uint32_t> used;
            for (int i = 0; i < mesh.subMeshCount(); ++i) {
                const auto& t = mesh.GetTriangles(i);
                for (std::size_t j = 0; j + 2 < t.size(); j += 3) {
                    // Divided by hand: a small face's cross product is below what normalized() keeps.
                    const Vector3 cross = Vector3::Cross(v[t[j + 1]] - v[t[j]], v[t[j + 2]] - v[t[j]]);
                    // Fatal, because the next line divides by this length and a face without area
                    // has no normal to compare.
                    ASSERT_GT(cross.magnitude(), 0) << "a degenerate face";
                    const Vector3 face = cross / cross.magnitude();
                    for (std::size_t c = 0; c < 3; ++c) {
                        // insert reports false when the index was seen before, which means that
                        // two faces, or two corners of one face, use the same vertex.
                        EXPECT_TRUE(used.insert(t[j + c]).second) << "corner shared between faces";
                        // A dot product of 0.999 allows about 2.5 degrees between the stored
                        // normal and the face. A reversed winding would give about -1.
                        EXPECT_GT(Vector3::Dot(n[t[j + c]], face), 0.999f) << "normal against the winding";
                    }
                }
            }
        }
        platform::Object::Destroy(&root);
    }
}

} // namespace
