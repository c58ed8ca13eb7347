// The map set-up and the finish: which direction's start and finish stay, where the car and the start
// box go, the finish trigger that ends the race once, and the points every map scene is made with.
#include "game/catalogue/FinishPoint.h"
#include "game/catalogue/LandInfo.h"
#include "game/catalogue/MapInfo.h"
#include "game/catalogue/MapInitializer.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/Scene.h"
#include "game/race/Controller.h"
#include "game/scenes/MapScenes.h"
#include "game/track/LandLight.h"
#include "game/track/MapRoads.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "tests/game/car/CarScene.h"

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::Vector3;

// Info, Scene and Library keep their values in statics that outlive a test, so the fixture clears
// them before each one and Info and the car again afterwards. A test calls MakeSetup, then
// Configure, then runs steps, and reads the outcome through the gates and Find.
class MapSetup : public cartest::CarFixture<> {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        Info::Reset();
        Scene::Reset();
        Library::car = nullptr;
        Library::controller = nullptr;
    }
    void TearDown() override {
        Info::Reset();
        Library::car = nullptr;
        CarFixture::TearDown();
    }

    /// A map scene's set-up with both directions under their parents, asleep until Configure wakes it
    /// (as a map scene's objects wake when its builder has finished).
    MapInitializer& MakeSetup() {
        GameObject& root = GameObject::Create("Map");
        // This comes before the component is added. On an active root the initializer could wake
        // while its points and parents were still empty.
        root.SetActive(false);
        downhill = &GameObject::Create("Downhill", &root.transform()).transform();
        uphill = &GameObject::Create("Uphill", &root.transform()).transform();
        // The same two parents are held again as Refs because the set-up destroys one direction. A
        // Ref then tests false, while the plain pointer beside it must not be followed any more.
        downhillParent = downhill;
        uphillParent = uphill;
        // Each gate stands for whatever a map keeps under one direction, and its Ref tells
        // afterwards whether that direction's children survived.
        downhillGate = &GameObject::Create("DownhillGate", downhill);
        uphillGate = &GameObject::Create("UphillGate", uphill);
        auto& setup = root.AddComponent<MapInitializer>();
        return setup;
    }
    // Each direction is given as finish, start and parent, in that order, and each point as a
    // position and Euler angles in degrees. Downhill therefore starts at the origin and finishes
    // at (1, 0, 80), and uphill runs between the same two places the other way.
    static void Configure(MapInitializer& setup, platform::Transform* down, platform::Transform* up) {
        setup.downhill = {{{1, 0, 80}, {-90, 10, 0}}, {{0, 0, 0}, {-90, 0, 0}}, down};
        setup.uphill = {{{0, 0, 0}, {-90, 90, 0}}, {{1, 0, 80}, {-90, 30, 0}}, up};
        // Activation comes last because it wakes the set-up, which needs both directions filled in
        // by then.
        setup.gameObject().SetActive(true);
    }
    /// A box the set-up made under the active direction's parent (the other one may be gone).
    GameObject* Find(const char* name) const {
        for (platform::Transform* parent : {downhillParent.get(), uphillParent.get()})
            if (platform::Transform* found = parent ? parent->Find(name) : nullptr)
                return &found->gameObject();
        return nullptr;
    }

    platform::Ref<GameObject> downhillGate, uphillGate;
    platform::Ref<platform::Transform> downhillParent, uphillParent;
    platform::Transform* downhill = nullptr;
    platform::Transform* uphill = nullptr;
};

TEST_F(MapSetup, UnknownTypesAreUphillAndUnknownSectionsTheFullRoute) {
    MapInfo map;
    map.downhill.sectionA.times = {4, 3, 2, 1};
    map.uphill.fullRoute.times = {40, 30, 20, 10};
    // Addresses are compared, so the getter has to return the map's own member and not a copy with
    // equal times.
    EXPECT_EQ(&map.GetType(0), &map.downhill);
    for (int type : {1, 2, -1, 7}) {
        EXPECT_EQ(&map.GetType(type), &map.uphill) << type;
        EXPECT_EQ(MapInfo::GetMapTypeName(type), "Uphill");
        Info::mapType = type;
        EXPECT_FALSE(Info::IsDownhill());
    }
    // 3 is the full route's own number. The others lie outside the range 0 to 3 and must fall back
    // to it too.
    for (int section : {3, 4, -1, 99})
        EXPECT_EQ(&map.uphill.GetSectionById(section), &map.uphill.fullRoute) << section;
    EXPECT_EQ(MapInfo::Section{}.times, (std::array<int, 4>{0, 0, 0, 0})); // a new section has no times
}

TEST_F(MapSetup, DownhillKeepsTheCarAndItsOwnDirection) {
    cartest::CarScene scene("Kite", {0, 0.1f, 0});
    // Configure is handed no car, so the car is put in Library before the set-up wakes.
    Library::car = scene.car;
    Info::mapType = 0;
    // Raised by hand so that the check below shows the set-up lowering it.
    Scene::IsLoading = true;
    MapInitializer& setup = MakeSetup();
    Configure(setup, downhill, uphill);
    cartest::RunSteps(2);

    EXPECT_FALSE(Scene::IsLoading);
    EXPECT_NEAR(scene.car->transform().position().z, 0, 0.05f); // not moved
    EXPECT_TRUE(downhillGate);
    EXPECT_FALSE(uphillGate); // the other direction is gone
    GameObject* start = Find("Start");
    GameObject* finish = Find("Finish");
    ASSERT_TRUE(start && finish);
    EXPECT_EQ(&start->transform().parent()->gameObject(), &downhill->gameObject());
    // The start box lies 2.5 units along the start point's right axis: +X for a point facing +Z.
    EXPECT_LT((start->transform().position() - Vector3{2.5f, 0, 0}).magnitude(), 1e-4f);
    EXPECT_FALSE(start->GetComponent<platform::BoxCollider>()->isTrigger);
    const auto* box = finish->GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, (Vector3{0.1f, 4, 2}));
    // With size (0.1, 4, 2) this centre makes the box span 0 to 0.1 in x, -2 to 2 in y and 0 to 2
    // in z, all local. It begins at the finish point and, once the point's -90 pitch turns local z
    // upwards, stands on the road instead of being half sunk in it.
    EXPECT_EQ(box->center, (Vector3{0.05f, 0, 1}));
    EXPECT_NE(finish->GetComponent<FinishPoint>(), nullptr);
    EXPECT_EQ(finish->transform().position(), (Vector3{1, 0, 80}));
}

TEST_F(MapSetup, UphillPutsTheCarAtItsStartTurnedAndTheStartBoxToTheLeft) {
    cartest::CarScene scene("Kite", {0, 0.1f, 0});
    Library::car = scene.car;
    Info::mapType = 1;
    MapInitializer& setup = MakeSetup();
    Configure(setup, downhill, uphill);
    cartest::RunSteps(1);

    // The car's rotation is the start point's with 90 added to the pitch and 180 to the yaw: (-90,
    // 30, 0) becomes (0, 210, 0), level and facing back down the Z axis.
    const platform::Quaternion wanted = platform::Quaternion::Euler(-90 + 90, 30 + 180, 0);
    EXPECT_LT((scene.car->transform().position() - Vector3{1, 0, 80}).magnitude(), 0.1f);
    EXPECT_GT(platform::Quaternion::Dot(scene.car->transform().rotation(), wanted), 0.9999f);
    EXPECT_FALSE(downhillGate);
    EXPECT_TRUE(uphillGate);
    GameObject* start = Find("Start");
    ASSERT_NE(start, nullptr);
    // The box moves 2.5 units against the start point's right axis.
    const Vector3 right = platform::Quaternion::Euler(-90, 30, 0) * Vector3::right;
    EXPECT_LT((start->transform().position() - (Vector3{1, 0, 80} - right * 2.5f)).magnitude(), 1e-4f);
    EXPECT_EQ(Find("Finish")->transform().position(), Vector3::zero);
}

TEST_F(MapSetup, CrossingTheFinishTwiceEndsTheRaceOnce) {
    Info::mapType = 0;
    MapInitializer& setup = MakeSetup();
    Configure(setup, downhill, uphill);
    auto& controller = GameObject::Create("Controller").AddComponent<Controller>();
    controller.Begin();
    int finishes = 0;
    auto subscription = controller.finished.Subscribe([&] { ++finishes; });
    // A ball rolled through the finish, back and through again.
    GameObject& ball = GameObject::Create("Ball");
    // The finish box is yawed by only 10 degrees, so its 4-unit side runs nearly along Z, from
    // about 78 to 82. At z 76 the ball starts clear of it, and at height 1 it meets the middle of
    // the box's 2 units.
    ball.transform().SetPosition({1, 1, 76});
    auto& shape = ball.AddComponent<platform::BoxCollider>();
    shape.size = {0.5f, 0.5f, 0.5f};
    auto& body = ball.AddComponent<platform::Rigidbody>();
    // Without gravity the ball keeps its height, as there is no ground here to carry it.
    body.useGravity = false;
    cartest::RunSteps(1);
    EXPECT_EQ(finishes, 0);
    for (float v : {10.0f, -10.0f, 10.0f}) {
        body.SetVelocity({0, 0, v});
        // 60 steps of 0.014 s at 10 units a second carry the ball about 8.4 units, from 76 to
        // 84.4, back, and over again. Each roll leaves the trigger completely, so the next one is
        // a new entry.
        cartest::RunSteps(60);
    }
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(controller.racePhase, RacePhase::Finished);
}

TEST(MapScenePoints, EveryScenesStartsAndFinishesSpanTheRoad) {
    // The built roads are shared by the whole process, so they are built only if no earlier test
    // has done so.
    if (!MapRoads::Get(0)) {
        auto content = LoadCatalogue("content");
        ASSERT_TRUE(content);
        ASSERT_TRUE(MapRoads::Build(content->maps));
    }
    for (int map = 0; map < 9; ++map)
        for (int section = 0; section < 4; ++section) {
            SCOPED_TRACE(testing::Message() << "map " << map << " section " << section);
            const TrackSection track = MapRoads::Section(map, section);
            const MapScenes::Points p = MapScenes::PointsOf(track);
            // The downhill start is where the race scene's car stands: the origin, facing +Z.
            EXPECT_EQ(p.downhillStart.position, Vector3::zero);
            EXPECT_EQ(p.downhillStart.rotation, (Vector3{-90, 0, 0}));
            EXPECT_EQ(p.uphillStart.position, track.samples.back().position);
            EXPECT_EQ(p.uphillFinish.position, Vector3::zero);
            // A car set at the uphill start faces up the road.
            const platform::Quaternion car = platform::Quaternion::Euler(
                p.uphillStart.rotation.x + 90, p.uphillStart.rotation.y + 180, p.uphillStart.rotation.z);
            const Vector3 up = track.Reversed().front().Forward();
            EXPECT_GT(Vector3::Dot(car * Vector3::forward, up), 0.999f);
            EXPECT_NEAR((car * Vector3::up).y, 1, 1e-5f);
            // Each finish box's 4-unit side lies across the road, its 2-unit side stands up.
            for (const auto& [finish, heading] :
                 {std::pair{p.downhillFinish, track.samples.back().Forward()},
                  std::pair{p.uphillFinish, track.Reversed().back().Forward()}}) {
                const platform::Quaternion q = platform::Quaternion::Euler(finish.rotation);
                EXPECT_NEAR(Vector3::Dot(q * Vector3::up, heading), 0, 1e-5f);
                EXPECT_NEAR((q * Vector3::forward).y, 1, 1e-5f);
                // The sign matters as well as the line: the box's centre is offset along its
                // positive x, so right must point with the travel for the box to lie just past the
                // finish point.
                EXPECT_GT(Vector3::Dot(q * Vector3::right, heading),
                          0.9999f); // its thin side along the travel
            }
        }
}

TEST(LandLightTest, NightIsBlackAndShortDayFollowsTheLandAndQuality) {
    // RenderSettings is static and this test has no fixture, so it resets the settings itself,
    // here and at the end.
    platform::RenderSettings::Reset();
    GameObject& object = GameObject::Create("Camera");
    auto& camera = object.AddComponent<platform::Camera>();
    LandInfo night;
    night.night = true;
    // Starting from 300 makes the 40 below a value that Apply has set. By day the same quality 1
    // gives 100.
    camera.farClipPlane = 300;
    LandLight::Apply(night, camera, 1);
    EXPECT_EQ(camera.clearFlags, platform::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera.farClipPlane, 40);
    EXPECT_FLOAT_EQ(platform::RenderSettings::ambientIntensity, 1.84f);
    EXPECT_EQ(platform::RenderSettings::fogColor, platform::Color::black);
    EXPECT_EQ(platform::RenderSettings::fogStartDistance, 0);
    // The fog turns fully black at 40, exactly where the far plane cuts, so distant things fade
    // out before they are clipped.
    EXPECT_EQ(platform::RenderSettings::fogEndDistance, 40);

    LandInfo day;
    day.fog.color = {0.7f, 0.6f, 0.5f, 1};
    day.fog.distance = {55, 90};
    for (const auto& [quality, far] : {std::pair{0, 80.0f}, {1, 100.0f}, {2, 300.0f}, {5, 300.0f}}) {
        // Set again for each quality, or the 100 from quality 1 would carry over into the pass for
        // quality 2, which expects 300.
        camera.farClipPlane = 300;
        LandLight::Apply(day, camera, quality);
        EXPECT_EQ(camera.farClipPlane, far) << quality;
    }
    // The night values were still in the static settings, so these checks also show that a day
    // land replaces them.
    EXPECT_EQ(platform::RenderSettings::fogColor, day.fog.color);
    EXPECT_EQ(platform::RenderSettings::fogStartDistance, 55);
    EXPECT_EQ(platform::RenderSettings::fogEndDistance, 90);
    EXPECT_TRUE(platform::RenderSettings::fog);
    platform::RenderSettings::Reset();
    // No frames run in this test, so the camera is destroyed at once and not left for later tests.
    platform::Object::DestroyImmediate(&object);
}

} // namespace
