// The race car's assembly from a small code-built model into a prepared template.
#include "game/car/Car.h"
#include "game/car/CarLight.h"
#include "game/car/Wheel.h"
#include "game/catalogue/CarCreator.h"
#include "game/catalogue/CarInfo.h"
#include "game/catalogue/CarModel.h"
#include "game/catalogue/CarModels.h"
#include "game/catalogue/CarTemplate.h"
#include "game/persistence/Preference.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/game/persistence/ProfileFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using platform::GameObject;
using platform::Prefab;
using platform::Transform;
using platform::Vector3;

namespace {

// Assembles a race car from a model built in code into a template and checks where each part ends
// up and which physics values it gets. The fixture holds the car info, the prefabs and two
// switches, wheelCount and popUp, which the model prefab reads when it is built, so a test sets
// them before creating the car. MakeTemplate comes first, then constructing a CarCreator does the
// assembly, and the results are read back from the template. Vectors are compared per component
// with a tolerance of 1e-5.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Builds on the profile fixture because the car's colour is read from the stored preferences.
class Assembly : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        platform::MainLoop::Reset();
        platform::Time::targetFrameRate = 50;
        // A fixed step this long never falls due in these tests: the longest run is 60 frames at
        // 50 per second, or 1.2 s.
        platform::Time::fixedDeltaTime = 1000;
        // Created after the reset above, since the reset clears the loop that later runs the
        // routine on this object.
        hud = &GameObject::Create("hud");
        paint->name = "paint";
        // The same key is passed to Preference::SetCarColor in the tests; with a different one the
        // stored colour would not be found.
        info.key = "Comet";
        info.wheel.size = 0.3f;
        info.wheel.center = {0, 0.2f, 0};
        Skin skin;
        skin.paintwork.primary = paint;
        // The red channel tells the variants apart: 0.1 means colour 0 was used, 0.2 means colour
        // 1.
        skin.colorVariants = {ColorPack{"a", platform::Color(0.1f, 0, 0, 1)},
                              ColorPack{"b", platform::Color(0.2f, 0, 0, 1)}};
        info.skins = {skin};
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the loop is reset while the profile is still
        // there.
        platform::MainLoop::Reset();
        ProfileFixture::TearDown();
    }

    /// The race scene's template: root with body, collider, four wheel colliders and wheels.
    CarTemplate& MakeTemplate() {
        GameObject& root = GameObject::Create("car");
        CarTemplate& t = root.AddComponent<CarTemplate>();
        // Set before the children are made, because they are all parented through t.root.
        t.root = &root.transform();
        t.rigidbody = &root.AddComponent<platform::Rigidbody>();
        t.car = &root.AddComponent<Car>();
        root.AddComponent<CarLight>();
        t.models = &GameObject::Create("models", t.root).transform();
        // Stands for a part the scene already has under models. The tests count it, and expect the
        // car's body to be placed ahead of it.
        GameObject::Create("other", t.models);
        t.bodyCollider = &GameObject::Create("colliders", t.root).AddComponent<platform::BoxCollider>();
        t.wheelModels = &GameObject::Create("wheelModels", t.root).transform();
        for (int k = 0; k < 4; ++k) {
            t.wheelsColliders[k] =
                &GameObject::Create("wc" + std::to_string(k), t.root).AddComponent<platform::WheelCollider>();
            Wheel& wheel = GameObject::Create("w" + std::to_string(k), t.root).AddComponent<Wheel>();
            // Wheel k and collider k belong together; the assembly test relies on this pairing
            // when it compares positions by index.
            wheel.collider = t.wheelsColliders[k];
            wheel.effectsContainer = &GameObject::Create("fx", &wheel.transform()).transform();
            t.wheels[k] = &wheel;
        }
        t.cameraPoint = &GameObject::Create("camera", t.root).transform();
        // The base position that the camera expectations scale: a factor of 2 gives {0, 4, -12}.
        t.cameraPoint->SetLocalPosition({0, 2, -6});
        // The template only points at the fixture's prefabs, so it must not be used after the
        // fixture is gone.
        t.spotLight = &spot;
        t.tireTrail = &trail;
        t.smoke = &smoke;
        return t;
    }

    std::shared_ptr<platform::Material> paint = std::make_shared<platform::Material>();
    std::shared_ptr<platform::Material> brake = std::make_shared<platform::Material>();
    CarInfo info;
    // One more than the four driven wheels, so the default model also covers a wheel that is only
    // a visual.
    int wheelCount = 5;
    bool popUp = false;
    GameObject* hud = nullptr; ///< runs the pop-up light routine, as the race HUD does
    // The builder captures the fixture and reads paint, brake, wheelCount and popUp when the
    // prefab is instantiated, not when it is declared. That is why a test can still change them up
    // to the CarCreator call.
    Prefab model{"model", [this](GameObject& root) {
                     CarModel& m = root.AddComponent<CarModel>();
                     m.collider = &root.AddComponent<platform::BoxCollider>();
                     m.collider->size = {1.8f, 1.2f, 4};
                     m.collider->center = {0, 0.5f, 0.2f};
                     GameObject& body = GameObject::Create("mesh", &root.transform());
                     body.transform().SetLocalPosition({0, 0.3f, 0});
                     m.renderers = {&body.AddComponent<platform::MeshRenderer>(paint)};
                     m.body = &body.transform();
                     for (int k = 0; k < wheelCount; ++k) {
                         Transform& w = GameObject::Create("wheel", &root.transform()).transform();
                         // Even wheels are on the left and odd ones on the right, each 1 further
                         // back than the last: z is 1.2, 0.2, -0.8, -1.8, and -2.8 for the fifth.
                         w.SetLocalPosition({k % 2 ? 0.8f : -0.8f, 0.3f, 1.2f - float(k)});
                         m.wheels.push_back(&w);
                     }
                     if (popUp) {
                         // The last two digits of the name give the opening angle, here 35
                         // degrees.
                         Transform& lid = GameObject::Create("Lid35", &root.transform()).transform();
                         lid.SetLocalRotation(platform::Quaternion::Euler(-90, 0, 0));
                         m.light = CarModel::Light(lid);
                     }
                     m.brakeLights = brake;
                 }};
    // Only x should survive the assembly. The 9s are there to show that y and z are replaced.
    Prefab spot{"spot", [](GameObject& root) { root.transform().SetLocalPosition({0.25f, 9, 9}); }};
    Prefab trail{"trail", [](GameObject& root) { root.AddComponent<platform::TrailRenderer>(); }};
    Prefab smoke{"smoke", [](GameObject& root) { root.AddComponent<platform::ParticleSystem>(); }};
};

TEST_F(Assembly, TheModelsPartsMoveIntoTheCarAndOnlyTheFirstFourWheelsAreDriven) {
    Preference::SetCarColor("Comet", 1);
    info.physic = DrivingPhysic::Porszak;
    CarTemplate& t = MakeTemplate();
    // The creator is a temporary that is gone after this statement, so whatever the car needs must
    // already be in the template.
    CarCreator(info, t, model, *hud->GetComponent<Transform>(), false);
    platform::MainLoop::RunFrame();

    EXPECT_FLOAT_EQ(paint->color.r, 0.2f) << "painted with the stored colour";
    EXPECT_FLOAT_EQ(t.rigidbody->mass, 500);
    ExpectNear(t.rigidbody->centerOfMass(), Vector3::zero);
    EXPECT_EQ(t.car->rigidbody, t.rigidbody);
    EXPECT_EQ(t.car->wheels, t.wheels);
    // The moved body and the "other" part that was there before.
    ASSERT_EQ(t.models->childCount(), 2);
    EXPECT_EQ(t.models->GetChild(0).gameObject().name, "Body");
    // The body keeps the local offset it had in the model.
    ExpectNear(t.models->GetChild(0).localPosition(), {0, 0.3f, 0});
    ExpectNear(t.bodyCollider->size, {1.8f, 1.2f, 4});
    ExpectNear(t.bodyCollider->center, {0, 0.5f, 0.2f});
    EXPECT_EQ(t.root->GetComponentInChildren<CarLight>()->brakeLights, brake);

    ASSERT_EQ(t.wheelModels->childCount(), 5) << "the extra visual is moved too";
    // Index 4 is the fifth visual; no driven wheel may take it as its own.
    Transform& extra = t.wheelModels->GetChild(4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        Wheel& wheel = *t.wheels[k];
        EXPECT_EQ(wheel.visual, &t.wheelModels->GetChild(k));
        EXPECT_NE(wheel.visual, &extra);
        // The collider is moved to the place of the visual, so the physics and the picture of the
        // wheel agree.
        ExpectNear(t.wheelsColliders[k]->transform().localPosition(), wheel.visual->localPosition());
        EXPECT_FLOAT_EQ(t.wheelsColliders[k]->radius, 0.3f);
        ExpectNear(t.wheelsColliders[k]->center, {0, 0.2f, 0});
        // The value for the Porszak class; the friction test below covers the 0.9 and 0.6 of the
        // other classes.
        EXPECT_FLOAT_EQ(t.wheelsColliders[k]->sidewaysFriction.extremumSlip, 1.1f);
        // Wheels 0 and 1 are the front pair. Only the back pair gets effects, one trail and one
        // smoke each, hence two children or none.
        const bool back = k >= 2;
        EXPECT_EQ(wheel.Trail() != nullptr, back);
        EXPECT_EQ(wheel.Smoke() != nullptr, back);
        EXPECT_EQ(wheel.effectsContainer->childCount(), back ? 2 : 0);
        // The trail lies one wheel radius below the wheel's origin, raised by 0.01: 0.01 - 0.3 =
        // -0.29.
        if (back) ExpectNear(wheel.Trail()->transform().localPosition(), {0, 0.01f - 0.3f, 0});
    }
    for (int i = 0; i < t.root->childCount(); ++i)
        EXPECT_NE(t.root->GetChild(i).gameObject().name, "spot") << "no head light by day";
}

TEST_F(Assembly, FrictionFollowsTheDrivingClassAndTheCameraAnchorScalesWithTheCarSize) {
    struct Case {
        DrivingPhysic physic;
        float factor;
        float extremumSlip, extremumValue, asymptoteValue;
        Vector3 camera;
    };
    // The camera rows fit a scale of 2 * factor - 1: 1 leaves the anchor alone, 1.5 doubles it and
    // 0.5 brings it to the origin. The asymptote slip of 1024 and the stiffness of 2 are the same
    // in each row, so they are checked as constants below.
    const Case cases[] = {
        {DrivingPhysic::Standard, 1, 0.9f, 1.08f, 9, {0, 2, -6}},
        {DrivingPhysic::Truck, 1.5f, 0.9f, 1.08f, 9, {0, 4, -12}},
        {DrivingPhysic::Undriftable, 0.5f, 0.6f, 1.6f, 10, {0, 0, 0}},
    };
    wheelCount = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.physic));
        info.physic = c.physic;
        info.cameraDistanceMultiplier = c.factor;
        // Each case needs its own template, because the creator changes the camera anchor in place
        // and a second run would scale an already scaled position.
        CarTemplate& t = MakeTemplate();
        CarCreator(info, t, model, *hud->GetComponent<Transform>(), false);
        ExpectNear(t.cameraPoint->localPosition(), c.camera);
        for (auto* collider : t.wheelsColliders) {
            const auto& f = collider->sidewaysFriction;
            EXPECT_FLOAT_EQ(f.extremumSlip, c.extremumSlip);
            EXPECT_FLOAT_EQ(f.extremumValue, c.extremumValue);
            EXPECT_FLOAT_EQ(f.asymptoteSlip, 1024);
            EXPECT_FLOAT_EQ(f.asymptoteValue, c.asymptoteValue);
            EXPECT_FLOAT_EQ(f.stiffness, 2);
        }
    }
}

TEST_F(Assembly, AtNightAHeadLightSitsAboveTheBonnetAndAPopUpLightStartsOpening) {
    popUp = true;
    CarTemplate& t = MakeTemplate();
    // The last argument selects night, which adds the head light.
    CarCreator(info, t, model, *hud->GetComponent<Transform>(), true);
    Transform* light = nullptr;
    for (int i = 0; i < t.root->childCount(); ++i)
        if (t.root->GetChild(i).gameObject().name == "spot") light = &t.root->GetChild(i);
    ASSERT_NE(light, nullptr);
    // x comes from the prefab and y is set to 1.5. z is half the collider's length less its centre
    // offset and 1.375: 2 - 0.2 - 1.375 = 0.425.
    ExpectNear(light->localPosition(), {0.25f, 1.5f, 0.5f * 4 - 0.2f - 1.375f});

    ASSERT_EQ(t.models->childCount(), 3) << "body, the scene's own part and the pop-up part";
    Transform& lid = t.models->GetChild(2);
    EXPECT_EQ(lid.gameObject().name, "Lid35");
    // 60 frames are 1.2 s, well past the 0.5 s the light rests before it starts to open.
    for (int i = 0; i < 60; ++i)
        platform::MainLoop::RunFrame();
    EXPECT_GT(platform::Quaternion::Angle(lid.localRotation(), platform::Quaternion::Euler(-90, 0, 0)), 1)
        << "the part is turning on the host";
}

TEST_F(Assembly, ABuiltInModelFillsTheTemplateWithItsOwnPaintAndLamps) {
    Preference::SetCarColor("Comet", 0);
    info.skins[0].model = "kite-hatch";
    // Skin and model must share the same material objects; painting the skin then shows on the
    // model, which the sharedMaterial check below confirms.
    info.skins[0].paintwork = CarModels::PaintworkOf("kite-hatch");
    CarTemplate& t = MakeTemplate();
    // This overload takes no prefab: the model is found from the skin's model key, so the
    // fixture's own five-wheel model plays no part.
    CarCreator(info, t, *hud->GetComponent<Transform>(), false);
    EXPECT_FLOAT_EQ(info.skins[0].paintwork.primary->color.r, 0.1f);
    EXPECT_EQ(t.models->GetChild(0).gameObject().GetComponent<platform::MeshRenderer>()->sharedMaterial(),
              info.skins[0].paintwork.primary);
    EXPECT_EQ(t.wheelModels->childCount(), 4);
    EXPECT_NE(t.root->GetComponentInChildren<CarLight>()->brakeLights, nullptr);
}

} // namespace
