// Painting shared materials and a renderer's own slots, and the brake / reverse lamp switching.
#include "game/car/CarLight.h"
#include "game/catalogue/Paintwork.h"
#include "game/catalogue/Skin.h"
#include "game/persistence/Preference.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/persistence/ProfileFixture.h"
#include "tests/platform/core/CoreFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using platform::Color;
using platform::Material;

namespace {

// Checks how colours reach materials and how the car's lamps are switched. A Paintwork either
// paints its shared materials directly or paints a renderer's own copies, starting at the slot
// that holds the primary material; a Skin picks the colour from the stored preference first. The
// lamp test drives CarLight through its types and reads the emission keyword of both materials.
// New materials are white, so an unpainted one is easy to tell from a painted one.
std::shared_ptr<Material> Named(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
}

// Each colour fills a different channel, so a mix-up between primary, secondary and tertiary shows
// at once.
const ColorPack pack{"p", Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};

// Exact comparison is enough here: the expected colours are copied, not calculated.
bool Same(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class Painting : public coretest::CoreTest {};

TEST_F(Painting, SetPaintsTheSharedMaterialsAndSkipsAbsentOnes) {
    Paintwork work{Named("paint"), nullptr, Named("trim")};
    // The missing secondary must be passed over without being dereferenced, and the tertiary after
    // it must still be painted.
    work.Set(pack);
    EXPECT_TRUE(Same(work.primary->color, pack.primary));
    EXPECT_TRUE(Same(work.tertiary->color, pack.tertiary));
}

TEST_F(Painting, SetTemporaryPaintsConsecutiveOwnSlotsAndLeavesTheSharedOnesAlone) {
    struct Case {
        const char* what;
        bool secondary;
        bool tertiary;
        std::vector<Color> expected; // slots: glass, paint, next, after, tyre
    };
    const Color white = Color::white;
    // The primary sits in slot 1. With all three paints, slots 1 to 3 are coloured; without a
    // secondary, the tertiary moves up to slot 2 and slot 3 stays white.
    const std::vector<Case> cases = {
        {"all three", true, true, {white, pack.primary, pack.secondary, pack.tertiary, white}},
        {"no secondary: tertiary right after primary",
         false,
         true,
         {white, pack.primary, pack.tertiary, white, white}},
        {"primary only", false, false, {white, pack.primary, white, white, white}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paintwork work{Named("paint"), c.secondary ? Named("second") : nullptr,
                       c.tertiary ? Named("third") : nullptr};
        auto& renderer = platform::GameObject::Create("model").AddComponent<platform::MeshRenderer>();
        // The slots after the primary have names unrelated to the paintwork, so they can be found
        // only by their position behind it.
        renderer.SetSharedMaterials({Named("glass"), work.primary, Named("x"), Named("y"), Named("tyre")});
        work.SetTemporary(renderer, pack);
        // materials() gives the renderer's own copies, where the temporary colours go.
        const auto& own = renderer.materials();
        ASSERT_EQ(own.size(), c.expected.size());
        for (std::size_t i = 0; i < own.size(); ++i)
            EXPECT_TRUE(Same(own[i]->color, c.expected[i])) << "slot " << i;
        EXPECT_TRUE(Same(work.primary->color, white)) << "the shared primary must keep its colour";
    }
}

TEST_F(Painting, SetTemporaryStopsAtTheLastSlot) {
    Paintwork work{Named("paint"), Named("second"), Named("third")};
    auto& renderer = platform::GameObject::Create("model").AddComponent<platform::MeshRenderer>();
    // There is room for the primary and the secondary only. The tertiary would need a third slot,
    // so it must be dropped and not written past the end.
    renderer.SetSharedMaterials({work.primary, Named("x")});
    work.SetTemporary(renderer, pack);
    EXPECT_TRUE(Same(renderer.materials()[1]->color, pack.secondary));
}

// Needs the profile fixture because the chosen colour is kept in the preferences.
class SkinPaint : public ProfileFixture {};

TEST_F(SkinPaint, PaintsTheStoredColourAndFallsBackToColourZeroForAMissingOne) {
    Skin skin;
    skin.assetName = "Comet";
    skin.paintwork.primary = Named("paint");
    skin.colorVariants = {ColorPack{"a", Color(0.1f, 0, 0, 1)}, ColorPack{"b", Color(0.2f, 0, 0, 1)}};

    // The preference is stored under the same key that is passed to Paint below; id 1 picks the
    // second variant, with red 0.2.
    Preference::SetCarColor("Comet", 1);
    skin.Paint(std::string("Comet"));
    EXPECT_FLOAT_EQ(skin.paintwork.primary->color.r, 0.2f);

    Preference::SetCarColor("Comet", 7); // a stale id the list does not have
    skin.Paint(std::string("Comet"));
    // The list has two entries, so id 7 falls back to entry 0 and its red of 0.1.
    EXPECT_FLOAT_EQ(skin.paintwork.primary->color.r, 0.1f);
}

class Lamps : public coretest::CoreTest {};

TEST_F(Lamps, OnlyTheCurrentLampGlowsAndRepeatingATypeChangesNothing) {
    auto& lights = platform::GameObject::Create("car").AddComponent<CarLight>();
    lights.reverseLights = Named("reverse");
    lights.brakeLights = Named("brake");
    // Reads both lamps as a pair, reverse first and brake second.
    auto glowing = [&] {
        return std::pair(lights.reverseLights->IsKeywordEnabled("_EMISSION"),
                         lights.brakeLights->IsKeywordEnabled("_EMISSION"));
    };
    EXPECT_EQ(glowing(), std::pair(false, false));
    lights.UpdateLights(CarLight::Type::Brake);
    EXPECT_EQ(glowing(), std::pair(false, true));

    // A repeated Brake must touch neither material: a lamp switched off elsewhere stays off.
    CarLight::TurnOffLights(lights.brakeLights.get());
    // The material was just switched off directly, so CarLight still holds Brake as its current
    // type. If it applied the type again, the lamp would come back on.
    lights.UpdateLights(CarLight::Type::Brake);
    EXPECT_EQ(glowing(), std::pair(false, false));
    // Switched on again so that the next step can show Reverse turning the brake lamp off.
    CarLight::TurnOnLights(lights.brakeLights.get());

    lights.UpdateLights(CarLight::Type::Reverse);
    EXPECT_EQ(glowing(), std::pair(true, false));
    // None has no lamp of its own, so it only has to put out the one that was glowing.
    lights.UpdateLights(CarLight::Type::None);
    EXPECT_EQ(glowing(), std::pair(false, false));
    EXPECT_EQ(lights.type(), CarLight::Type::None);
}

} // namespace
