// Keyframe animations drive the UI: a fade through a canvas group or a graphic's colour.
#include "platform/render/Animation.h"

#include "UIFixture.h"
#include "platform/render/AnimationClip.h"

#include <memory>

namespace uitest {
namespace {

class UIAnimationTest : public UITest {};

TEST_F(UIAnimationTest, AnAlphaCurveFadesTheGroupOrTheGraphicItFindsFirst) {
    Canvas& canvas = MakeCanvas();
    RectTransform& window = Place(canvas.transform(), "Window", 0, 0, 400, 200);
    CanvasGroup& group = window.gameObject().AddComponent<CanvasGroup>();
    Image& badge = PlaceGraphic(window, "Badge", 10, 10, 64, 64);

    auto clip = std::make_shared<AnimationClip>();
    clip->name = "FadeOut";
    clip->SetCurve("", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, 0.5f, 0));
    // The badge has no CanvasGroup of its own, so the same property drives its colour's alpha
    // instead.
    clip->SetCurve("Badge", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 0.5f, 1));
    auto& animation = window.gameObject().AddComponent<Animation>();
    animation.AddClip(clip);
    ASSERT_TRUE(animation.Play("FadeOut"));
    // 15 frames at 60 per second are 0.25 s, half of the 0.5 s curves, where the falling and the
    // rising one both stand at 0.5.
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(badge.color.a, 0.5f, 1e-3f);
    // Only the group's alpha counts here; with the badge's own 0.5 multiplied in, it would be
    // 0.25.
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(badge.gameObject()), 0.5f, 1e-3f);
}

} // namespace
} // namespace uitest
