// The pop-up head light's routine and the ghost's own materials of a car model.
#include "game/catalogue/CarModel.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/core/CoreFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using platform::Color;
using platform::GameObject;
using platform::Material;
using platform::Quaternion;

namespace {

// Checks two behaviours of a car model: a pop-up head light that opens and folds back over time,
// and a ghost that is painted without touching the materials it shares with the real car. The
// light's Create hands the part to a new parent and starts a routine on a host object, so those
// tests advance frames and watch the part's rotation. The ghost must first switch to its temporary
// materials, which are matched by name, and is then painted on those.
std::shared_ptr<Material> Named(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
}

class PopUpLight : public coretest::CoreTest {};

TEST_F(PopUpLight, APartEndingIn35RestsOpensTo125FoldsBackAndStops) {
    auto& hud = coretest::Spawn("hud");
    hud.quiet = true;
    auto& models = GameObject::Create("models").transform();
    auto& part = GameObject::Create("PopUp35").transform();
    part.SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    // The constructor takes the opening angle from the last two characters of the part's name.
    const CarModel::Light light(part);
    EXPECT_EQ(light.degree, 35);

    light.Create(models, hud);
    EXPECT_EQ(part.parent(), &models);

    const Quaternion rest = Quaternion::Euler(-90, 0, 0);
    const Quaternion open = Quaternion::Euler(-125, 0, 0);
    // Phases by frame (0.02 s each): at rest, opening, open, folding, at rest again.
    std::vector<int> phaseFrames(5, 0);
    int phase = 0;
    // One cycle takes about 25 + 35 + 25 + 35 = 120 frames. The remaining 130 show that the light
    // does not open again.
    for (int frame = 0; frame < 250; ++frame) {
        Frames(1);
        const float fromRest = Quaternion::Angle(part.localRotation(), rest);
        const float fromOpen = Quaternion::Angle(part.localRotation(), open);
        // Phases only move forward and in order, so being at rest counts as phase 4 only after the
        // light has been open.
        if (phase == 0 && fromRest > 0.01f) phase = 1;
        if (phase == 1 && fromOpen < 0.01f) phase = 2;
        if (phase == 2 && fromOpen > 0.01f) phase = 3;
        if (phase == 3 && fromRest < 0.01f) phase = 4;
        // Counted after the transitions, so the frame on which a move arrives belongs to the next
        // phase. That is why a move of 35 frames is expected as 34.
        ++phaseFrames[std::size_t(phase)];
        EXPECT_LE(fromRest, 35.01f) << "never opens past its degree, frame " << frame;
    }
    ASSERT_EQ(phase, 4) << "the light must open and fold back";
    // 0.5 s of scaled time at rest and open; each move lasts 1 / 1.4285715 s of scaled time (35 frames).
    EXPECT_NEAR(phaseFrames[0], 25, 2);
    EXPECT_NEAR(phaseFrames[1], 34, 2);
    EXPECT_NEAR(phaseFrames[2], 25, 2);
    EXPECT_NEAR(phaseFrames[3], 34, 2);
}

TEST_F(PopUpLight, WithoutAPartNothingMovesAndNothingIsStarted) {
    auto& hud = coretest::Spawn("hud");
    auto& models = GameObject::Create("models").transform();
    const CarModel::Light light;
    // A default Light has no part, so Create must return without parenting anything or starting a
    // routine.
    light.Create(models, hud);
    EXPECT_EQ(models.childCount(), 0);
}

TEST_F(PopUpLight, ThePartGoingAwayMidMoveEndsTheRoutineQuietly) {
    auto& hud = coretest::Spawn("hud");
    hud.quiet = true;
    auto& models = GameObject::Create("models").transform();
    auto& part = GameObject::Create("Lid40").transform();
    CarModel::Light(part).Create(models, hud);
    // The rest takes 25 frames, so the part is about 15 frames into its 35-frame move when it is
    // destroyed.
    Frames(40); // opening
    platform::Object::Destroy(&part.gameObject());
    Frames(200);
    // Reaching this line is the whole check: the routine ran on for 200 frames after losing its
    // part without bringing the test down.
    SUCCEED();
}

class GhostMaterials : public coretest::CoreTest {};

TEST_F(GhostMaterials, TheGhostIsPaintedOnItsOwnMaterialsOnly) {
    // With no secondary, the tertiary material has to follow the primary directly, both in the
    // slots and in the temporaries.
    Paintwork work{Named("paint"), nullptr, Named("trim")};
    auto glass = Named("glass");
    auto& root = GameObject::Create("ghost");
    auto& model = root.AddComponent<CarModel>();
    auto& first = GameObject::Create("body", &root.transform()).AddComponent<platform::MeshRenderer>();
    auto& second = GameObject::Create("wheel", &root.transform()).AddComponent<platform::MeshRenderer>();
    first.SetSharedMaterials({glass, work.primary, work.tertiary});
    second.SetSharedMaterials({work.primary, Named("tyre")}); // no temporary "tyre": kept as it is
    model.renderers = {&first, &second};
    // The order matters for painting: "paint" is at index 0, and the tertiary "trim" comes next at
    // index 1.
    model.temporaryMaterials = {Named("paint"), Named("trim"), Named("glass")};

    model.SwitchToTemporaryMaterials();
    for (auto* renderer : model.renderers)
        for (const auto& slot : renderer->sharedMaterials()) {
            EXPECT_NE(slot, work.primary);
            EXPECT_NE(slot, work.tertiary);
            EXPECT_NE(slot, glass);
        }
    // Both renderers get the same temporary object for "paint", so painting it once colours both.
    EXPECT_EQ(second.sharedMaterials()[0], model.temporaryMaterials[0]) << "same name, same temporary";
    EXPECT_EQ(second.sharedMaterials()[1]->name, "tyre");

    const ColorPack pack{"p", Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    model.PaintTemporaryMaterials(work, pack);
    EXPECT_FLOAT_EQ(model.temporaryMaterials[0]->color.r, 1);
    EXPECT_FLOAT_EQ(model.temporaryMaterials[1]->color.b, 1) << "tertiary right after primary";
    EXPECT_FLOAT_EQ(model.temporaryMaterials[2]->color.g, 1) << "glass is not paint";
    // A new material is white. The pack's primary is pure red, so green and blue would have
    // dropped to 0 if the shared paint had been touched.
    EXPECT_FLOAT_EQ(work.primary->color.g, 1) << "the shared paint stays white";
    EXPECT_FLOAT_EQ(work.primary->color.b, 1);
}

} // namespace
