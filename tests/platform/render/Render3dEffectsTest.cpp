// Trails, particles, motion blur and animations: their behaviour over frames of the headless loop, and
// how trails, particles and the blur look on a real offscreen context.
#include "platform/render/Animation.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/platform/render/Scene3dFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using zarn::test::Coverage;
using zarn::test::Mean;

namespace {

// Drives effects through simulated time and checks their state, then draws some of them and checks
// the picture. The headless tests place objects, step the main loop or call Simulate directly, and
// compare counts, bounds and sampled values with results worked out from the frame rate or step
// size. The picture tests set up a camera and scene, take a bitmap from Frame, and measure regions
// of it on each GL API. The world is global, so it is reset between tests, and inside a test
// between table rows that need a clean start.
void RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        MainLoop::RunFrame();
}

class Render3dEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { MainLoop::Reset(); } // 60 virtual frames a second
    void TearDown() override { MainLoop::Reset(); }
};

TEST_F(Render3dEffectsTest, TrailGrowsWhileEmittingAndNotOtherwise) {
    auto& wheel = GameObject::Create("Wheel");
    auto& trail = wheel.AddComponent<TrailRenderer>();
    // One second is 60 frames, so neither the ten emitting frames nor the ten after them are
    // enough for a point to expire.
    trail.time = 1;
    trail.minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        wheel.transform().SetPosition({0.5f * float(i), 0, 0});
        MainLoop::RunFrame();
        // The first frame already places a point, and each 0.5 move is well over the minimum
        // distance of 0.1, so the count is i + 1.
        EXPECT_EQ(trail.positionCount(), i + 1);
    }
    trail.emitting = false;
    for (int i = 0; i < 10; ++i) {
        wheel.transform().SetPosition({5 + 0.5f * float(i), 0, 0});
        MainLoop::RunFrame();
    }
    EXPECT_EQ(trail.positionCount(), 10) << "no points while not emitting";
    RunFrames(60);
    EXPECT_EQ(trail.positionCount(), 0) << "every point is older than the trail's time";

    // Moves shorter than minVertexDistance add nothing: points at 0, 0.12, 0.24 and 0.36 only.
    trail.emitting = true;
    // Distance is measured from the last point added, not from the last frame. One step of 0.06 is
    // too short, but two make 0.12 and add a point, so seven frames give four.
    for (int i = 0; i < 7; ++i) {
        wheel.transform().SetPosition({20 + 0.06f * float(i), 0, 0});
        MainLoop::RunFrame();
    }
    EXPECT_EQ(trail.positionCount(), 4);
}

TEST_F(Render3dEffectsTest, ParticleCountFollowsTheRateAndEmissionEndsAtStop) {
    auto& smoke = GameObject::Create("Smoke").AddComponent<ParticleSystem>();
    ASSERT_TRUE(smoke.isPlaying()) << "plays on awake";
    smoke.emission.rateOverTime = 30;
    // Ten seconds is longer than the two seconds of emission, so no particle dies while the rate
    // is being counted.
    smoke.main.startLifetime = 10;
    RunFrames(60);
    EXPECT_NEAR(smoke.particleCount(), 30, 1);
    RunFrames(60);
    EXPECT_NEAR(smoke.particleCount(), 60, 1);

    smoke.Stop();
    EXPECT_FALSE(smoke.isPlaying());
    const int left = smoke.particleCount();
    RunFrames(120);
    EXPECT_EQ(smoke.particleCount(), left) << "the live ones live on, none are added";
    // Stop ends isPlaying at once, but isStopped waits until the last live particle is gone.
    EXPECT_FALSE(smoke.isStopped());
    // With the 120 frames above this makes 601 since Stop, one more than the ten-second lifetime,
    // so even the last particle emitted has expired.
    RunFrames(8 * 60 + 1);
    EXPECT_EQ(smoke.particleCount(), 0);
    EXPECT_TRUE(smoke.isStopped());

    // At 30 a second, 120 frames would emit 60 particles, so a count of 20 shows the cap at work.
    smoke.main.maxParticles = 20;
    smoke.Play();
    RunFrames(120);
    EXPECT_EQ(smoke.particleCount(), 20) << "capped at maxParticles";
    smoke.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(smoke.particleCount(), 0);
}

TEST_F(Render3dEffectsTest, ParticlesFallWithGravityInWorldSpace) {
    auto& object = GameObject::Create("Spark");
    auto& spark = object.AddComponent<ParticleSystem>();
    // The system plays on awake; stopping it leaves the particle from Emit, which works while
    // stopped, as the single one in the bounds.
    spark.Stop();
    spark.main.simulationSpace = ParticleSystemSimulationSpace::World;
    spark.main.startSpeed = 0;
    spark.main.startSize = 0.1f;
    spark.main.gravityModifier = 1;
    spark.Emit(1);
    // The move comes after Emit on purpose: a particle tied to its emitter would now be at x =
    // 100.
    object.transform().SetPosition({100, 0, 0}); // world-space particles stay behind
    // One whole step updates speed before position, so the fall is 9.81 and not the 4.905 of the
    // exact formula.
    spark.Simulate(1);
    const Bounds box = spark.bounds();
    EXPECT_NEAR(box.center.x, 0, 1e-4f);
    EXPECT_NEAR(box.center.y, -9.81f, 1e-3f) << "one step of a second: v = g, then y = v";
}

/// Hands its trail a world pose every frame while `posing`, as the car does for its tyre marks.
struct TrailPoser : Component {
    TrailRenderer* trail = nullptr;
    bool posing = true;
    void Update() override {
        if (posing) trail->SetWorldPose({10, 0, 0}, Vector3::right);
    }
};

TEST_F(Render3dEffectsTest, AHandedInWorldPoseHoldsForItsFrameOnly) {
    auto& object = GameObject::Create("Tyre");
    object.transform().SetPosition({1, 2, 3});
    auto& smoke = object.AddComponent<ParticleSystem>();
    smoke.Stop();
    smoke.main.simulationSpace = ParticleSystemSimulationSpace::World;
    smoke.main.startSpeed = 0;
    smoke.main.startLifetime = 100;
    smoke.shape.radius = 0.5f;
    // The quarter turn about y points the disc's axis along x, so the emitted x is exactly 10
    // while y and z vary within the radius of 0.5.
    smoke.SetWorldPose({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    smoke.Emit(1);
    Bounds box = smoke.bounds();
    EXPECT_NEAR(box.center.x, 10, 1e-5f) << "the disc of the shape turned about y lies across x";
    EXPECT_LE(box.center.y * box.center.y + box.center.z * box.center.z, 0.25f + 1e-5f) << "within the radius";
    MainLoop::RunFrame();
    // Clearing first leaves one particle, so the centre of the bounds is its position.
    smoke.Clear();
    smoke.Emit(1);
    box = smoke.bounds();
    EXPECT_LT(Vector3::Distance(box.center, {1, 2, 3}), 0.5f + 1e-5f) << "a later frame reads the transform";

    auto& trail = object.AddComponent<TrailRenderer>();
    trail.alignment = LineAlignment::TransformZ;
    auto& poser = object.AddComponent<TrailPoser>();
    poser.trail = &trail;
    MainLoop::RunFrame();
    ASSERT_EQ(trail.positionCount(), 1);
    // The trail takes its point after the poser's Update in the same frame; otherwise this first
    // point would be at the transform, (1, 2, 3).
    EXPECT_EQ(trail.GetPosition(0), Vector3(10, 0, 0));
    poser.posing = false;
    MainLoop::RunFrame();
    ASSERT_EQ(trail.positionCount(), 2);
    EXPECT_EQ(trail.GetPosition(1), Vector3(1, 2, 3));
}

TEST_F(Render3dEffectsTest, FallingOverManyStepsIsTheStepByStepFallInEitherSpace) {
    // Steps of 0.1 s from rest: v += g·dt, then y += v·dt each step, so after n steps
    // y = -9.81·0.01·(1 + ... + n). A second particle emitted five steps later falls for five steps only.
    // In local space gravity still pulls down in the world, however the emitter is turned.
    const struct {
        ParticleSystemSimulationSpace space;
        float roll; ///< degrees about z of the emitter
    } rows[] = {{ParticleSystemSimulationSpace::World, 0},
                {ParticleSystemSimulationSpace::Local, 180},
                {ParticleSystemSimulationSpace::Local, 90}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.roll);
        // Each row starts with an empty world, so the object of the row before does not run along.
        MainLoop::Reset();
        auto& object = GameObject::Create("Spark");
        // If gravity were applied in the emitter's own axes, a roll of 180 would make the
        // particles rise and one of 90 would push them sideways, which the x checks catch.
        object.transform().SetEulerAngles({0, 0, row.roll});
        auto& spark = object.AddComponent<ParticleSystem>();
        spark.Stop();
        spark.main.simulationSpace = row.space;
        spark.main.startSpeed = 0;
        // Size 0 shrinks the bounds to the particle positions, so min and max are the two
        // particles themselves.
        spark.main.startSize = 0;
        spark.main.startLifetime = 100;
        spark.main.gravityModifier = 1;
        spark.Emit(1);
        for (int i = 0; i < 5; ++i)
            spark.Simulate(0.1f);
        spark.Emit(1);
        for (int i = 0; i < 5; ++i)
            spark.Simulate(0.1f);
        const Bounds box = spark.bounds();
        // The older particle has fallen for 10 steps, 1 + ... + 10 = 55, and the younger for 5,
        // which gives 15: about -5.40 and -1.47.
        EXPECT_NEAR(box.min().y, -9.81f * 0.01f * 55, 1e-4f);
        EXPECT_NEAR(box.max().y, -9.81f * 0.01f * 15, 1e-4f);
        EXPECT_NEAR(box.min().x, 0, 1e-4f);
        EXPECT_NEAR(box.max().x, 0, 1e-4f);
    }
}

TEST_F(Render3dEffectsTest, AParticleThatDiesBeforeAnOlderOneIsGoneAtOnce) {
    auto& object = GameObject::Create("Smoke");
    auto& smoke = object.AddComponent<ParticleSystem>();
    smoke.Stop();
    smoke.main.simulationSpace = ParticleSystemSimulationSpace::World;
    smoke.main.startSpeed = 0;
    smoke.main.startSize = 0;
    smoke.main.startLifetime = 2;
    smoke.Emit(1); // at x = 0, for two seconds
    object.transform().SetPosition({10, 0, 0});
    // The lifetime is fixed when a particle is emitted, so the first one keeps its two seconds.
    // This makes the younger particle die first, and dropping just the oldest entries would not
    // remove it.
    smoke.main.startLifetime = 0.5f;
    smoke.Emit(1); // at x = 10, for half a second
    smoke.main.maxParticles = 2;
    // Six steps make 0.6 s: past the younger one's 0.5 s, well short of the older one's 2 s.
    for (int i = 0; i < 6; ++i)
        smoke.Simulate(0.1f);
    EXPECT_EQ(smoke.particleCount(), 1) << "the younger one's life is over";
    EXPECT_NEAR(smoke.bounds().max().x, 0, 1e-4f) << "only the older one is drawn";
    // One particle is alive and the cap is 2, so one of the two requested fits. If the dead one
    // still held a place, none would.
    smoke.Emit(2);
    EXPECT_EQ(smoke.particleCount(), 2) << "the dead one no longer counts against the cap";
    for (int i = 0; i < 20; ++i)
        smoke.Simulate(0.1f);
    EXPECT_EQ(smoke.particleCount(), 0);
    EXPECT_TRUE(smoke.isStopped());
}

TEST_F(Render3dEffectsTest, PulseScalesUpAndBackEachPeriod) {
    auto& badge = GameObject::Create("Badge");
    auto& animation = badge.AddComponent<Animation>(AnimationClip::Pulse(1.2f, 1.0f));
    // Cumulative frames (60 a second) and the uniform scale then: eased up to 1.2 at half a period.
    const struct {
        int frame;
        float scale;
    } rows[] = {{15, 1.1f}, {30, 1.2f}, {45, 1.1f}, {60, 1.0f}, {75, 1.1f}, {90, 1.2f}};
    int ran = 0;
    for (const auto& row : rows) {
        // Rows hold cumulative frame numbers, so just the difference is run.
        RunFrames(row.frame - ran);
        ran = row.frame;
        // Frame 15 is a quarter of the period and halfway up the eased rise, where the curve
        // passes its midpoint, 1.1. Frames 75 and 90 repeat 15 and 30, which shows the loop.
        EXPECT_NEAR(badge.transform().localScale().x, row.scale, 1e-4f) << "frame " << row.frame;
        EXPECT_EQ(badge.transform().localScale().z, badge.transform().localScale().x);
    }
    EXPECT_TRUE(animation.isPlaying()) << "a pulse loops";
    animation.Stop();
    RunFrames(10);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_NEAR(badge.transform().localScale().x, 1.2f, 1e-4f) << "stopping keeps the last values";
}

struct Fader : Component, IAnimatedAlpha {
    // -1 lies outside the clip's range of 0 to 1, so it would reveal that the clip has not set the
    // value.
    float alpha = -1;
    void SetAnimatedAlpha(float a) override { alpha = a; }
};

TEST_F(Render3dEffectsTest, OnceClipDrivesAChildAndStopsAtItsEnd) {
    auto& window = GameObject::Create("Window");
    auto& label = GameObject::Create("Label", &window.transform());
    auto& fader = label.AddComponent<Fader>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "FadeOut";
    // The path names the child relative to the object that holds the Animation. Both curves last
    // 0.5 s, which is 30 frames.
    clip->SetCurve("Label", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, 0.5f, 0));
    clip->SetCurve("Label", AnimatedProperty::PositionY, AnimationCurve::Linear(0, 0, 0.5f, 10));
    auto& animation = window.AddComponent<Animation>();
    animation.AddClip(clip);
    ASSERT_FALSE(animation.Play("Missing"));
    ASSERT_TRUE(animation.Play("FadeOut"));
    // Play applies the values at time 0 itself; no frame has run yet.
    EXPECT_EQ(fader.alpha, 1) << "sampled at once";
    RunFrames(15);
    EXPECT_NEAR(fader.alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(label.transform().localPosition().y, 5, 1e-3f);
    EXPECT_TRUE(animation.IsPlaying("FadeOut"));
    // 35 frames in total go past the end at 30. The last values are held exactly, so these checks
    // need no tolerance.
    RunFrames(20);
    EXPECT_EQ(fader.alpha, 0);
    EXPECT_EQ(label.transform().localPosition().y, 10);
    EXPECT_FALSE(animation.isPlaying());
}

class Render3dEffectsPictureTest : public zarn::test::Scene3dTest {};

constexpr Rgba8 white{255, 255, 255, 255}, black{0, 0, 0, 255};

TEST_P(Render3dEffectsPictureTest, TrailDrawsARibbonBrokenWhereEmittingPaused) {
    MakeCamera();
    auto& wheel = GameObject::Create("Wheel");
    auto& trail = wheel.AddComponent<TrailRenderer>();
    trail.startWidth = trail.endWidth = 0.3f;
    // Both ends are included, so a call with 10 steps runs 11 frames. The three calls emit from -2
    // to -1, pause up to 1, and emit again up to 2.
    auto move = [&](float from, int steps) {
        for (int i = 0; i <= steps; ++i) {
            wheel.transform().SetPosition({from + 0.1f * float(i), 0, 5});
            MainLoop::RunFrame();
        }
    };
    move(-2, 10);
    trail.emitting = false;
    move(-1, 20);
    trail.emitting = true;
    move(1, 10);

    const Bitmap picture = Frame();
    // The two separate pieces of ribbon still share one draw call.
    EXPECT_EQ(stats.drawCalls, 1);
    // 1.5 units either side of the middle at 5 units away: 128 -+ 1.5 / (5 tan 30) x 128 = 61 and 195.
    EXPECT_GT(Coverage(picture, {55, 126, 12, 4}, white), 0.95);
    EXPECT_GT(Coverage(picture, {189, 126, 12, 4}, white), 0.95);
    // The box spans about 0.4 units either side of the middle, inside the pause from -1 to 1.
    // Joining the points across the pause would draw through it.
    EXPECT_EQ(Coverage(picture, {110, 110, 36, 36}, black), 1.0) << "no line across the gap";
}

TEST_P(Render3dEffectsPictureTest, ParticlesAreOneBatchedDrawOfCameraFacingPuffs) {
    MakeCamera();
    auto& smoke = GameObject::Create("Smoke").AddComponent<ParticleSystem>();
    smoke.Stop();
    smoke.transform().SetPosition({0, 0, 5});
    smoke.main.startSpeed = 0;
    smoke.main.startSize = 0.5f;
    // At 5 units away a radius of 1 is about 44 px, and half a puff adds some 11, so the cloud
    // stays well clear of the 40 px corner checked below.
    smoke.shape.radius = 1;
    smoke.Emit(50);
    const Bitmap picture = Frame();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_GT(Mean(picture, {100, 100, 56, 56}).r, 60) << "white puffs around the centre";
    EXPECT_EQ(Coverage(picture, {0, 0, 40, 40}, black), 1.0);
}

TEST_P(Render3dEffectsPictureTest, MotionBlurBlendsTheNewFrameWithTheKeptOnes) {
    const struct {
        float blending;
        // With blending f each frame shows f * kept + (1 - f) * new, and the result is kept for
        // the next. At 0.5, red drops from 255 to 128 to 64 while green climbs from 128 to about
        // 191.
        Rgba8 second, third; ///< red, then green, then green again
    } cases[] = {
        {0, {0, 255, 0, 255}, {0, 255, 0, 255}},       // 0 shows the new frame as it is
        {0.5f, {128, 128, 0, 255}, {64, 191, 0, 255}}, // half red under the green, then a quarter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blending);
        // Frames kept from the case before would tint the first frame of this one, which has to be
        // pure red.
        ResetWorld();
        Camera& camera = MakeCamera({0, 0, 0}, {255, 0, 0, 255});
        auto& blur = camera.gameObject().AddComponent<MotionBlur>();
        EXPECT_FALSE(blur.enabled()) << "off until the race turns it on";
        blur.frameBlending = c.blending;
        blur.SetEnabled(true);
        // The first frame has nothing kept to blend with, so it shows unchanged at either setting.
        // The scene is empty, so the background colour fills the picture.
        EXPECT_EQ(Coverage(Frame(), {0, 0, size, size}, {255, 0, 0, 255}, 2), 1.0);
        camera.backgroundColor = Color::green;
        EXPECT_EQ(Coverage(Frame(), {0, 0, size, size}, c.second, 2), 1.0);
        EXPECT_EQ(Coverage(Frame(), {0, 0, size, size}, c.third, 2), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Apis, Render3dEffectsPictureTest, ::testing::Values(GlApi::DesktopCore, GlApi::Es),
                         ::testing::PrintToStringParamName());

} // namespace
