// Motion of the main window that the player sees: a pressed button dips 4 units onto its lip (which then
// shows 4 of its 8 units) and comes back, and the daily-reward count pulses a few beats while rewards are
// left, then rests.
#include "game/persistence/Progress.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/TileMotion.h"
#include "tests/game/scenes/SandboxFixture.h"

#include <algorithm>

namespace sandboxtest {
namespace {

class MenuMotionTest : public SandboxFixture {
protected:
    static platform::RectTransform& Rect(const std::string& name) {
        platform::GameObject* object = Find(*PageObject(), name);
        EXPECT_NE(object, nullptr) << name;
        return static_cast<platform::RectTransform&>(object->transform());
    }
    /// The largest scale of the reward count's disc over `frames` frames, and its scale at the end.
    std::pair<float, float> DiscScale(int frames) {
        platform::Transform* disc = nullptr;
        for (platform::Image* image : Find(*PageObject(), "Button Daily rewards")->GetComponentsInChildren<platform::Image>())
            if (image->gameObject().name == "Disc") disc = &image->transform();
        EXPECT_NE(disc, nullptr);
        if (!disc) return {0, 0};
        float largest = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            largest = std::max(largest, disc->localScale().x);
        }
        return {largest, disc->localScale().x};
    }
};

TEST_F(MenuMotionTest, APressedButtonDipsFourUnitsAndComesBack) {
    Open("ui/garage"); // the car arrows stay on screen when pressed
    Frames(30);
    platform::RectTransform& button = Rect("Button Next");
    const platform::Vector2 home = button.anchoredPosition();
    const platform::Vector2 p = Screen(1200 + 56, 452 + 88);
    script.push_back([p] { platform::Input::InjectMouseMove(p); });
    script.push_back([] { platform::Input::InjectMouseButton(0, true); });
    script.push_back([] { platform::Input::InjectMouseButton(0, false); });
    const FramedImage* face = button.gameObject().GetComponent<FramedImage>();
    ASSERT_NE(face, nullptr);
    float deepest = 0, deepestSink = 0;
    for (int i = 0; i < 30; ++i) { // half a second
        Frames(1);
        const float dip = home.y - button.anchoredPosition().y;
        deepest = std::min(deepest, -dip);
        deepestSink = std::max(deepestSink, face->Sink());
        EXPECT_EQ(button.anchoredPosition().x, home.x) << "straight down";
        EXPECT_NEAR(face->Sink(), dip, 1e-4f) << "the face sinks onto the lip as far as the button dips";
    }
    EXPECT_NEAR(deepest, -TileMotion::pressUnits, 0.6f) << "4 units down (y up)";
    EXPECT_NEAR(face->lip - deepestSink, 4, 0.6f) << "the 8-unit lip shows 4 at the bottom of the press";
    EXPECT_EQ(button.anchoredPosition().y, home.y) << "and back where it was";
    EXPECT_EQ(face->Sink(), 0) << "its lip whole again";
}

TEST_F(MenuMotionTest, AButtonThatOpensAPopupDipsToo) {
    Open("ui"); // Options opens its popup over the main window, which stays in sight
    platform::RectTransform& button = Rect("Button Options");
    const platform::Vector2 home = button.anchoredPosition();
    const platform::Vector2 p = Screen(344 + 112, 740 + 88);
    script.push_back([p] { platform::Input::InjectMouseMove(p); });
    script.push_back([] { platform::Input::InjectMouseButton(0, true); });
    script.push_back([] { platform::Input::InjectMouseButton(0, false); });
    float deepest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        deepest = std::min(deepest, button.anchoredPosition().y - home.y);
    }
    EXPECT_EQ(Page(), "Options");
    EXPECT_NEAR(deepest, -TileMotion::pressUnits, 0.6f);
    EXPECT_EQ(button.anchoredPosition().y, home.y);
}

TEST_F(MenuMotionTest, TheRewardCountPulsesAFewBeatsWhileRewardsAreLeftThenRests) {
    Open("ui");
    ASSERT_GT(Progress::leftDailyRewards, 0);
    auto [largest, last] = DiscScale(int(3 * 1.2f * UiFixture::frameRate) + 10);
    EXPECT_NEAR(largest, 1.08f, 0.01f);
    EXPECT_EQ(last, 1.0f) << "at rest after its beats: an idle main window draws nothing new";
}

TEST_F(MenuMotionTest, WithoutRewardsLeftTheCountDoesNotPulse) {
    Open("ui");
    Progress::leftDailyRewards = 0;
    Key(KeyCode::Return); // away to the campaign and back: the main window shows again
    Key(KeyCode::Escape);
    ASSERT_EQ(Page(), "Main");
    EXPECT_EQ(DiscScale(60).first, 1.0f);
}

} // namespace
} // namespace sandboxtest
