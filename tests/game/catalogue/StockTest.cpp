// The catalogue component: registration as Library::stock and the skin the garage chose.
#include "game/catalogue/Stock.h"

#include "game/core/Library.h"
#include "game/persistence/Preference.h"
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

namespace {

CatalogueData OneCar(const std::string& key, int skins) {
    CatalogueData data;
    CarInfo& car = data.cars.emplace_back();
    car.key = key;
    for (int i = 0; i < skins; ++i)
        car.skins.emplace_back().assetName = key + std::to_string(i);
    return data;
}

class StockTest : public testing::Test {
protected:
    void SetUp() override { platform::MainLoop::Reset(); }
    void TearDown() override { platform::MainLoop::Reset(); }
};

TEST_F(StockTest, LatestStockIsRegisteredUntilItIsDestroyed) {
    Stock& first = platform::GameObject::Create("First").AddComponent<Stock>(OneCar("StockFirst", 1));
    EXPECT_EQ(Library::stock, &first);
    Stock& second = platform::GameObject::Create("Second").AddComponent<Stock>(OneCar("StockSecond", 1));
    EXPECT_EQ(Library::stock, &second);
    EXPECT_EQ(second.cars.at(0).key, "StockSecond");

    platform::Object::DestroyImmediate(&first.gameObject()); // an old one leaves the registration alone
    EXPECT_EQ(Library::stock, &second);
    platform::Object::DestroyImmediate(&second.gameObject());
    EXPECT_EQ(Library::stock, nullptr);
}

TEST_F(StockTest, CurrentSkinFollowsThePreferencesAndFallsBackToTheFirst) {
    const Stock& stock = platform::GameObject::Create("Stock").AddComponent<Stock>(OneCar("StockSkinCar", 2));
    const CarInfo& car = stock.cars[0];
    EXPECT_EQ(car.CurrentSkinId(), 0); // a car never customised
    Preference::SetCarSkin(car.CarName(), 1);
    EXPECT_EQ(car.CurrentSkinId(), 1);
    EXPECT_EQ(&car.CurrentSkin(), &car.skins[1]);
    // A stored skin the car does not have (an edited or stale profile) races with the first one.
    Preference::SetCarSkin(car.CarName(), 5);
    EXPECT_EQ(car.CurrentSkinId(), 0);
    EXPECT_EQ(&car.CurrentSkin(), &car.skins[0]);
}

} // namespace
