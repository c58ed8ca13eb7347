// The built-in car models: every catalogue skin's model key resolves to a model the assembly and the
// ghost can use.
#include "game/catalogue/CarModel.h"
#include "game/catalogue/CarModels.h"
#include "platform/core/Prefab.h"
#include "platform/render/Renderable.h"
#include "tests/platform/core/CoreFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

class CarModelsTest : public coretest::CoreTest {};

TEST_F(CarModelsTest, EveryCatalogueModelKeyIsBuilt) {
    std::ifstream file("content/cars.json");
    ASSERT_TRUE(file) << "tests run from the repository root";
    const auto json = nlohmann::json::parse(file);
    int skins = 0;
    for (const auto& car : json.at("cars"))
        for (const auto& skin : car.at("skins")) {
            const std::string key = skin.at("model");
            EXPECT_NE(CarModels::Find(key), nullptr) << key;
            ++skins;
        }
    EXPECT_GT(skins, 0);
    EXPECT_EQ(CarModels::Find("no-such-model"), nullptr);
    EXPECT_EQ(CarModels::PaintworkOf("no-such-model").primary, nullptr);
}

TEST_F(CarModelsTest, ModelsCarryPaintSlotsInOrderFourWheelsAndGhostMaterials) {
    int popUps = 0;
    for (const std::string& key : CarModels::Keys()) {
        SCOPED_TRACE(key);
        const Paintwork paint = CarModels::PaintworkOf(key);
        platform::GameObject& root = platform::Instantiate(*CarModels::Find(key));
        const CarModel* model = root.GetComponent<CarModel>();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->collider, nullptr);
        ASSERT_NE(model->body, nullptr);
        EXPECT_EQ(model->wheels.size(), 4u);
        ASSERT_NE(paint.primary, nullptr);

        const auto& slots = model->renderers.at(0)->sharedMaterials();
        std::size_t slot = 0;
        for (const auto& m : {paint.primary, paint.secondary, paint.tertiary})
            if (m) {
                ASSERT_LT(slot, slots.size());
                EXPECT_EQ(slots[slot++], m) << "paint slots are consecutive, absent ones skipped";
            }
        EXPECT_NE(model->brakeLights, nullptr);
        EXPECT_NE(model->reverseLights, nullptr);

        std::set<std::string> ghostNames;
        for (const auto& m : model->temporaryMaterials)
            ghostNames.insert(m->name);
        for (const auto* renderer : model->renderers)
            for (const auto& m : renderer->sharedMaterials())
                EXPECT_TRUE(ghostNames.count(m->name)) << m->name << " has no ghost copy";

        if (model->light.transform) {
            ++popUps;
            const std::string& name = model->light.transform->gameObject().name;
            EXPECT_EQ(std::stoi(name.substr(name.size() - 2)), model->light.degree);
        }
        platform::Object::Destroy(&root);
    }
    EXPECT_GT(popUps, 0) << "at least one model has a pop-up head light";
}

} // namespace
