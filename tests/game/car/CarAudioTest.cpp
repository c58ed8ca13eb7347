// The engine sound: the motor's sound state, the pitch per gear, the debounce, the run-down sweep and the
// idle cycle.
#include "game/car/CarAudio.h"

#include "CarAudioFixture.h"
#include "game/car/AudioController.h"
#include "game/catalogue/CarInfo.h"
#include "platform/audio/SoundLibrary.h"

using namespace caraudiotest;
using platform::Vector2;
using Type = MotorSound::Type;

TEST(MotorSoundTest, StateFollowsSpeedOverGears) {
    // Top speed 100 over 4 gears: each gear spans 25.
    struct Case {
        float speed;
        bool gas;
        MotorSound current;
        Type type;
        int gear;
        float progress;
    };
    const MotorSound vmax{Type::V_Max, 3, 0.9f};
    const MotorSound gear2{Type::Gears, 2, 0.5f};
    for (const Case& c : {
             Case{0.5f, true, gear2, Type::Idle, 2, 0.5f}, // under 1 % of top speed
             Case{-30, true, gear2, Type::Idle, 2, 0.5f},  // reversing
             Case{37.5f, true, gear2, Type::Gears, 1, 0.5f}, Case{10, false, gear2, Type::Gears, 0, 0.4f},
             Case{100, false, gear2, Type::V_Max, 2, 0.5f}, // the end of the last gear
             Case{120, true, gear2, Type::V_Max, 2, 0.5f},
             Case{24, true, vmax, Type::V_Max, 3, 0.9f},   // held at top speed with gas above g 0.95
             Case{24, false, vmax, Type::Gears, 0, 0.96f}, // not without gas
             Case{23, true, vmax, Type::Gears, 0, 0.92f},  // nor below g 0.95
         }) {
        SCOPED_TRACE(c.speed);
        const MotorSound s = MotorSound::Compute(c.speed, 100, 4, c.gas, c.current);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.clipId, c.gear);
        EXPECT_NEAR(s.progress, c.progress, 1e-5f);
    }
}

TEST(MotorSoundTest, SlowingDownNeedsNoHigherGearAndLessProgress) {
    EXPECT_FALSE((MotorSound{Type::Gears, 0, 0.0f}.IsSlowingDown(MotorSound::Initial())));
    EXPECT_TRUE((MotorSound{Type::Gears, 1, 0.2f}.IsSlowingDown({Type::Gears, 1, 0.3f})));
    EXPECT_TRUE((MotorSound{Type::Gears, 1, 0.2f}.IsSlowingDown({Type::Gears, 2, 0.3f})));
    EXPECT_FALSE((MotorSound{Type::Gears, 1, 0.4f}.IsSlowingDown({Type::Gears, 1, 0.3f})));
    EXPECT_FALSE((MotorSound{Type::Gears, 2, 0.2f}.IsSlowingDown({Type::Gears, 1, 0.3f})));
    EXPECT_EQ((MotorSound{Type::Gears, 2, 0.5f}.ToString()), "Type: Gears\t\tGear: 2\t\tProgress: 0.5");
}

class EngineSoundTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        info.sound.clip = platform::SoundLibrary::Keys().front(); // an engine sample
        info.sound.idle = {{0.6f, 0.8f}, {0.8f, 0.7f}};
        info.sound.vmax = {{2.0f, 2.1f}};
        // One pair per motor gear, as the catalogue requires.
        info.sound.gears = {{0.8f, 1.2f}, {1.0f, 1.5f}, {1.2f, 1.8f},
                            {1.3f, 1.9f}, {1.4f, 2.0f}, {1.6f, 2.2f}};
        info.sound.slow = {1.6f, 0.6f};
        auto& car = platform::GameObject::Create("car");
        source = &car.AddComponent<platform::AudioSource>();
        source->playOnAwake = false;
        audio = &car.AddComponent<CarAudio>();
        audio->audioSource = source;
        audio->Begin(info);
    }
    /// Steps in a gear with a pedal pressed until the gear pitch has settled.
    void Drive(int gear, float progress, int steps = 1) {
        for (int i = 0; i < steps; ++i)
            audio->Play({Type::Gears, gear, progress}, true);
    }
    /// Steps with the pedals up until the run-down has handed over to idling (at most 2000), calling
    /// `eachSweepStep` after each step still in the sweep; the number of steps.
    template <class F> int StepsUntilIdle(F eachSweepStep) {
        int steps = 0;
        while (steps < 2000) {
            audio->Play({Type::Gears, 2, 0.4f}, false);
            ++steps;
            if (audio->currentClip == audio->idle.get()) break;
            eachSweepStep();
        }
        return steps;
    }
    CarInfo info;
    platform::AudioSource* source = nullptr;
    CarAudio* audio = nullptr;
};

TEST_F(EngineSoundTest, BeginLoopsTheSampleAndIdles) {
    EXPECT_EQ(CarAudio::_this, audio);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), info.sound.clip);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio->currentClip, audio->idle.get());
    audio->Play({Type::Idle, -1, -1}, false);
    EXPECT_NEAR(source->pitch, 0.6f + 0.2f * CarAudio::stepSeconds / CarAudio::frameSeconds, 1e-5f);
    platform::Audio::Update();
    EXPECT_GT(Level(0.1f), 0.01); // heard
    audio->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(EngineSoundTest, PitchFollowsTheGearTable) {
    struct Case {
        int gear;
        float progress;
        float pitch;
    };
    for (Case c :
         {Case{0, 0, 0.8f}, Case{0, 0.5f, 1.0f}, Case{1, 0.2f, 1.1f}, Case{2, 1, 1.8f}, Case{4, 0.5f, 1.7f},
          Case{5, 0.5f, 1.9f}}) { // the top gear sweeps its own pair, not gear 4's again
        SCOPED_TRACE(c.gear);
        Drive(c.gear, c.progress);
        EXPECT_EQ(audio->currentClip, audio->gears.get());
        EXPECT_NEAR(source->pitch, c.pitch, 1e-5f);
        EXPECT_FLOAT_EQ(source->volume, 1);
    }
}

TEST_F(EngineSoundTest, SlowingInAGearIsAdoptedOnTheSixthStepInARow) {
    Drive(1, 0.9f);
    float progress = 0.9f;
    auto slowStep = [&] { Drive(1, progress -= 0.01f); };
    for (int i = 0; i < 5; ++i)
        slowStep();
    EXPECT_EQ(audio->lastAction, CarAudio::Action::PlayGears);
    EXPECT_FLOAT_EQ(audio->lerp, 1);
    // A step asking for the action in force starts the count again.
    Drive(1, progress += 0.05f);
    for (int i = 0; i < 5; ++i)
        slowStep();
    EXPECT_EQ(audio->lastAction, CarAudio::Action::PlayGears);
    const float before = source->pitch;
    slowStep();
    EXPECT_EQ(audio->lastAction, CarAudio::Action::PlaySlowingDown);
    EXPECT_FLOAT_EQ(audio->lerp, 0.1f);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
    const float target = 1.0f + 0.5f * progress;
    EXPECT_NEAR(source->pitch, before + (target - before) * 0.1f, 1e-5f); // smoothed
    // And back to accelerating after six more.
    for (int i = 0; i < 5; ++i)
        Drive(1, progress += 0.01f);
    EXPECT_EQ(audio->lastAction, CarAudio::Action::PlaySlowingDown);
    Drive(1, progress += 0.01f);
    EXPECT_EQ(audio->lastAction, CarAudio::Action::PlayGears);
    EXPECT_FLOAT_EQ(source->volume, 1);
}

TEST_F(EngineSoundTest, LettingGoInThirdGearSweepsDownFromThePresentPitchIntoIdle) {
    Drive(2, 0.5f); // pitch 1.5
    ASSERT_NEAR(source->pitch, 1.5f, 1e-5f);
    audio->Play({Type::Gears, 2, 0.49f}, false);
    EXPECT_EQ(audio->currentClip, audio->slowingDown.get());
    // The sweep 1.6 -> 0.6 passes 1.5 a tenth of the way in.
    EXPECT_NEAR(source->pitch, 1.5f - CarAudio::stepSeconds / CarAudio::slowSeconds, 1e-4f);
    float last = source->pitch;
    const int steps = 1 + StepsUntilIdle([&] {
                          EXPECT_LE(source->pitch, last + 1e-6f);
                          last = source->pitch;
                      });
    EXPECT_LE(float(steps) * CarAudio::stepSeconds, 0.91f * CarAudio::slowSeconds);
    EXPECT_GE(float(steps) * CarAudio::stepSeconds, 0.89f * CarAudio::slowSeconds);
    // The hand-over step already takes the idle pitch, without a step back up to the sweep's start.
    EXPECT_NEAR(source->pitch, 0.6f, 0.01f);
    // Idle now, and it stays so while the pedals stay up.
    for (int i = 0; i < 10; ++i)
        audio->Play({Type::Gears, 2, 0.4f}, false);
    EXPECT_EQ(audio->currentClip, audio->idle.get());
}

TEST_F(EngineSoundTest, SweepFromAPitchAboveItStartsAtItsStart) {
    audio->Play({Type::V_Max, -1, -1}, false); // pitch about 2, above the run-down's start
    audio->Play({Type::Gears, 2, 0.9f}, false);
    EXPECT_NEAR(source->pitch, 1.6f, 0.01f);
    EXPECT_LE(float(1 + StepsUntilIdle([] {})) * CarAudio::stepSeconds, CarAudio::slowSeconds + 0.05f);
}

TEST_F(EngineSoundTest, IdleAndTopSpeedCycleThroughTheirSweepsAndResume) {
    const int frameSteps = int(CarAudio::frameSeconds / CarAudio::stepSeconds); // 76 steps and a bit
    std::vector<float> pitches;
    for (int i = 0; i < 2 * frameSteps + 4; ++i) {
        audio->Play({Type::Idle, -1, -1}, false);
        pitches.push_back(source->pitch);
    }
    EXPECT_NEAR(pitches[std::size_t(frameSteps) - 1], 0.8f, 0.005f); // the first sweep's top
    EXPECT_NEAR(pitches[std::size_t(frameSteps) + 2], 0.8f, 0.005f); // the second one starts at 0.8
    EXPECT_NEAR(pitches[std::size_t(2 * frameSteps)], 0.7f, 0.005f); // and falls to 0.7
    // Top speed for a while, then idle again: the idle cycle goes on where it was.
    for (int i = 0; i < 10; ++i)
        audio->Play({Type::V_Max, -1, -1}, false);
    EXPECT_NEAR(source->pitch, 2.0f + 0.1f * 10 * CarAudio::stepSeconds / CarAudio::frameSeconds, 1e-4f);
    audio->Play({Type::Idle, -1, -1}, false);
    const auto& idle = static_cast<CarAudio::MultiFramePitch&>(*audio->idle->pitch);
    EXPECT_EQ(idle.id, 0); // back at the first pair after the cycle of two
    EXPECT_NEAR(idle.passedTime, 3 * CarAudio::stepSeconds, 1e-4f); // three steps into its first sweep again
}

TEST_F(EngineSoundTest, PauseHoldsTheEngineSound) {
    auto& controller = platform::GameObject::Create("audio").AddComponent<AudioController>();
    controller.carAudio = audio;
    controller.Pause();
    platform::Audio::Update();
    Level(0.02f);
    EXPECT_LT(Level(0.1f), 1e-4);
    controller.UnPause();
    platform::Audio::Update();
    EXPECT_GT(Level(0.1f), 0.01);
}
