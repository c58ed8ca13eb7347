// Screen-ratio rules: the reference-canvas position of screen points, the viewport margin of wide
// screens, the narrow-screen canvas match and the anchor presets.
#include "game/ui/Main.h"
#include "game/ui/ScreenScaler.h"
#include "game/util/RectTransformUtils.h"
#include "game/util/ScreenUtils.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "tests/game/ui/UiFixture.h"

#include <cmath>

namespace uitest {
namespace {

using MyUtils::ScreenUtils;
using platform::Screen;
using platform::Vector2;
using platform::Vector3;

// Adds nothing to UiFixture but a suite name. Each test here sets a screen size through SetScreen,
// then asks the ratio code or a freshly woken component for its result.
class ScreenTest : public UiFixture {};

// Writes static state, so the size holds until the next call; each case must set its own before
// reading a ratio.
void SetScreen(int width, int height) {
    Screen::width = width;
    Screen::height = height;
}

TEST_F(ScreenTest, ScreenPointsMapOntoTheReferenceCanvas) {
    struct Case {
        const char* screen;
        int width, height;
        Vector2 point;
        Vector3 expected;
    } cases[] = {
        {"4:3 centre", 1024, 768, {512, 384}, {0, 0, 0}},
        {"4:3 top edge", 1024, 768, {512, 768}, {0, 720, 0}},      // r = 0.75 stretches y
        {"4:3 right edge", 1024, 768, {1024, 384}, {960, 0, 0}},   // and leaves x at the reference
        {"2:1 right edge", 1440, 720, {1440, 360}, {1080, 0, 0}},  // r = 1.125 stretches x
        {"2:1 bottom-left", 1440, 720, {0, 0}, {-1080, -540, 0}},  //
        {"16:9 top-right", 1280, 720, {1280, 720}, {960, 540, 0}}, // the reference itself
    };
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        const Vector3 p = Main::ScreenToCanvasPosition(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 0.01f) << c.screen;
        EXPECT_NEAR(p.y, c.expected.y, 0.01f) << c.screen;
        EXPECT_EQ(p.z, 0.0f) << c.screen;
    }
}

// Here a = 1 - 1 / 1.125 = 1/9 is the share of the width beyond 16:9, split between both sides. A
// position v maps to a / 2 + v * (1 - a): 0 gives 1/18, 1 gives 1/18 + 16/18 = 17/18, and the
// middle stays at 0.5.
TEST_F(ScreenTest, ViewportMarginSqueezesOnlyWiderScreens) {
    SetScreen(1440, 720); // 2:1, a = 1/9
    EXPECT_NEAR(ScreenUtils::RatioAs16x9(), 1.125f, 1e-5f);
    EXPECT_NEAR(ScreenUtils::GetViewportRatioMargin(0), 1.0f / 18, 1e-5f);
    EXPECT_NEAR(ScreenUtils::GetViewportRatioMargin(1), 17.0f / 18, 1e-5f);
    EXPECT_NEAR(ScreenUtils::GetViewportRatioMargin(0.5f), 0.5f, 1e-6f);
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}}) {
        SetScreen(w, h);
        // Exact equality is meant: at 16:9 or narrower the value comes back unchanged, not merely
        // close.
        EXPECT_EQ(ScreenUtils::GetViewportRatioMargin(0.15f), 0.15f) << w << "x" << h;
    }
}

TEST_F(ScreenTest, TheRatioFollowsTheMainCameraAndAScreenWithoutAreaCountsAs16x9) {
    struct Case {
        const char* what;
        int width, height;
        bool camera;
        float ratio;
    } cases[] = {
        {"4:3 with a camera", 1024, 768, true, 0.75f},
        {"2:1 with a camera", 1440, 720, true, 1.125f},
        {"4:3 before the scene has a camera", 1024, 768, false, 0.75f},
        {"minimised, with a camera", 0, 0, true, 1},
        {"minimised, no camera", 0, 0, false, 1},
        {"no height", 1280, 0, false, 1},
        {"no width", 0, 720, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::GameObject* eye = nullptr;
        if (c.camera) eye = &platform::GameObject::Create("Main Camera");
        if (eye) eye->AddComponent<platform::Camera>();
        SetScreen(c.width, c.height);
        EXPECT_NEAR(ScreenUtils::RatioAs16x9(), c.ratio, 1e-5f);
        // Nothing that reads the ratio divides by zero.
        const Vector3 p = Main::ScreenToCanvasPosition({100, 100});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_TRUE(std::isfinite(ScreenUtils::GetViewportRatioMargin(0.2f)));
        // Destroyed at once, not at the end of a frame, because no frame runs between cases and a
        // later case needs a scene without a camera.
        if (eye) platform::Object::DestroyImmediate(eye);
    }
    SetScreen(1280, 720);
}

TEST_F(ScreenTest, NarrowScreensMatchTheCanvasWidth) {
    struct Case {
        int width, height;
        // 1366x768 is about 1.7786 against 1.7778 for 16:9, so it counts as just wider and keeps
        // its match of 1.
        float match;
    } cases[] = {{1024, 768, 0}, {1366, 768, 1}, {1440, 720, 1}}; // only narrower than 16:9 changes
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        platform::GameObject& canvas = Ui("Canvas");
        canvas.SetActive(false); // author first, then let the scaler rule act when it wakes
        auto& scaler = canvas.AddComponent<platform::CanvasScaler>();
        // Starts at 1 so that the 0 expected for the 4:3 screen can only come from ScreenScaler.
        scaler.matchWidthOrHeight = 1;
        canvas.AddComponent<ScreenScaler>();
        canvas.SetActive(true);
        EXPECT_EQ(scaler.matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    }
}

TEST_F(ScreenTest, AnchorPresetsSetBothAnchorsAndThePivot) {
    using MyUtils::RectTransform::AnchorPresents;
    // The cast holds because Ui creates its objects with a RectTransform.
    auto& rect = static_cast<platform::RectTransform&>(Ui("Panel").transform());
    // Anchor y grows upwards, so the top is 1: LeftTop is (0, 1) and CenterTop is (0.5, 1). The
    // same point is expected for both anchors and the pivot.
    for (auto [preset, point] : {std::pair{AnchorPresents::LeftTop, Vector2(0, 1)},
                                 std::pair{AnchorPresents::CenterTop, Vector2(0.5f, 1)}}) {
        MyUtils::RectTransformUtils::SetAnchorPresents(rect, preset);
        EXPECT_EQ(rect.anchorMin(), point);
        EXPECT_EQ(rect.anchorMax(), point);
        EXPECT_EQ(rect.pivot(), point);
    }
}

} // namespace
} // namespace uitest
