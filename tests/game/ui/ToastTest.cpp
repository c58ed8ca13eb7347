// The toast: a 2 s hold in real time whatever the time scale, a 1 s fade, and a newer message that
// restarts the whole hold and fade. Driven by the main loop's virtual clock at 60 frames per second.
#include "game/ui/Toast.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/UiFixture.h"

namespace uitest {
namespace {

class ToastTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        platform::GameObject& object = Ui("Toast");
        group = &object.AddComponent<platform::CanvasGroup>();
        text = &Ui("Text", &object.transform()).AddComponent<platform::Text>();
        toast = &object.AddComponent<Toast>();
        toast->canvasGroup = group;
        toast->text = text;
        group->alpha = 0;
        Frames(1);
    }

    /// The opacity after each of n frames.
    std::vector<float> Alphas(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            out.push_back(group->alpha);
        }
        return out;
    }

    platform::CanvasGroup* group = nullptr;
    platform::Text* text = nullptr;
    Toast* toast = nullptr;
};

constexpr int second = UiFixture::frameRate;

TEST_F(ToastTest, HoldsTwoRealSecondsThenFadesOverOneWhateverTheTimeScale) {
    for (float timeScale : {1.0f, 0.7f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        platform::Time::timeScale = timeScale;
        Toast::Show("Connection error");
        EXPECT_EQ(text->text, "Connection error");
        const std::vector<float> a = Alphas(3 * second + 3);
        for (int f = 0; f < 2 * second - 1; ++f)
            ASSERT_EQ(a[f], 1.0f) << "frame " << f;
        for (int f = 2 * second + 2; f < 3 * second - 2; ++f) {
            ASSERT_GT(a[f], 0.0f) << "frame " << f;
            ASSERT_LT(a[f], 1.0f) << "frame " << f;
            ASSERT_LE(a[f], a[f - 1]) << "frame " << f;
        }
        EXPECT_NEAR(a[2 * second + second / 2], 0.5f, 0.05f) << "half-way through the fade";
        EXPECT_EQ(a.back(), 0.0f);
    }
}

TEST_F(ToastTest, SecondMessageOneSecondLaterRestartsTheHold) {
    Toast::Show("first");
    Alphas(second);
    Toast::Show("second");
    EXPECT_EQ(text->text, "second") << "the text is replaced at once";
    const std::vector<float> a = Alphas(3 * second + 3);
    for (int f = 0; f < 2 * second - 1; ++f)
        ASSERT_EQ(a[f], 1.0f) << "frame " << f << " after the second message";
    EXPECT_LT(a[2 * second + second / 2], 1.0f);
    EXPECT_GT(a[2 * second + second / 2], 0.0f);
    EXPECT_EQ(a.back(), 0.0f);
}

TEST_F(ToastTest, SceneWithoutAToastIgnoresMessages) {
    platform::Object::DestroyImmediate(&toast->gameObject());
    EXPECT_EQ(Toast::Main(), nullptr);
    Toast::Show("nobody reads this"); // no crash, nothing shown
}

} // namespace
} // namespace uitest
