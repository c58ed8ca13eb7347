// CarAudio: the engine sound of the race car: one looping sample whose pitch follows the motor's sound
// state once per physics step (an idle cycle, a pitch range per gear, a top-speed cycle, a run-down sweep
// that hands over to idling), with changes between accelerating and slowing in a gear debounced.
#pragma once

#include "game/car/MotorSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

#include <memory>
#include <vector>

struct CarInfo;

class CarAudio : public platform::Component {
public:
    /// Real seconds a physics step lasts (0.014 s of game time at the time scale 0.7): the timed sweeps
    /// advance by this much each step.
    static constexpr float stepSeconds = 0.02f;
    /// Length of one sweep of the idle and top-speed cycles, real seconds.
    static constexpr float frameSeconds = 1.536f;
    /// Length of the run-down sweep, real seconds.
    static constexpr float slowSeconds = 18;
    /// Consecutive steps a different gear action must be asked for before it is adopted.
    static constexpr int debounceSteps = 6;

    /// A pitch model.
    class IPitch {
    public:
        virtual ~IPitch() = default;
        /// The model is taken into use.
        virtual void OnBegin() = 0;
        /// The pitch of this step (timed models advance by one step).
        virtual float GetPitchValue() = 0;
    };

    /// A pitch model holder: the identity by which the car audio knows which model is current.
    class Clip {
    public:
        explicit Clip(std::unique_ptr<IPitch> model) : pitch(std::move(model)) {}
        void Begin() { pitch->OnBegin(); }
        float GetPitchValue() { return pitch->GetPitchValue(); }
        std::unique_ptr<IPitch> pitch;
    };

    /// The pitch within the current gear: from the gear's bottom (x) to its top (y) by the gear progress.
    class GearPitch : public IPitch {
    public:
        GearPitch(CarAudio& owner, std::vector<platform::Vector2> pitches);
        void OnBegin() override {}
        float GetPitchValue() override;
        std::vector<platform::Vector2> pitches; ///< one pair per motor gear (Motor::gears)
    private:
        CarAudio& owner;
    };

    /// A sweep from Pitch().x to Pitch().y over `duration` real seconds; past its end it starts over and
    /// OnEnd is called.
    class TimeBasedPitch : public IPitch {
    public:
        explicit TimeBasedPitch(float duration) : duration(duration) {}
        float GetPitchValue() override;
        void OnBegin() override {}
        virtual void OnEnd() {}
        virtual platform::Vector2 Pitch() const = 0;
        /// Wraps past the end (calling OnEnd), then moves on by one step.
        void UpdateTime();
        /// Puts the sweep at `progress` (0..1) of its length.
        void SetProgress(float progress) { passedTime = duration * progress; }

        float duration;       ///< real seconds, > 0
        float passedTime = 0; ///< real seconds into the sweep
    };

    /// What happens when a simple sweep ends: the car audio plays `nextClip`.
    struct ClipEndCondition {
        CarAudio* owner = nullptr;
        Clip* nextClip = nullptr;
        void End();
    };

    /// One sweep that starts from the present pitch of the engine sound and ends in its end condition.
    class SimplePitch : public TimeBasedPitch {
    public:
        SimplePitch(CarAudio& owner, platform::Vector2 pitch, float duration, ClipEndCondition endCondition);
        /// Starts where the sweep passes the audio source's present pitch (clamped to the sweep).
        void OnBegin() override;
        void OnEnd() override { endCondition.End(); }
        platform::Vector2 Pitch() const override { return pitch; }

        ClipEndCondition endCondition;
        platform::Vector2 pitch;

    private:
        CarAudio& owner;
    };

    /// A cycle of sweeps, one pair after the other; resumes where it was left when taken up again.
    class MultiFramePitch : public TimeBasedPitch {
    public:
        MultiFramePitch(std::vector<platform::Vector2> pitches, float duration);
        void OnEnd() override;
        platform::Vector2 Pitch() const override { return currentPitch; }

        std::vector<platform::Vector2> pitches; ///< at least one
        int length;                             ///< number of pairs
        platform::Vector2 currentPitch;         ///< the pair in use
        int id = 0;                             ///< its index
    };

    /// The gear action in force, switched only after the debounce.
    enum class Action { PlayGears, PlaySlowingDown };

    /// The car audio of the race, set by Begin; null before and after.
    static inline CarAudio* _this = nullptr;

    /// Plays the engine sample in a loop; set by whoever builds the car (not owned).
    platform::AudioSource* audioSource = nullptr;

    /// The race start: builds the pitch models from the car's sound data (each table at least one pair),
    /// puts the engine sample named by the sound data on the audio source and starts it looping, then
    /// plays the idle cycle. An unknown sample is logged and the pitch models run silently.
    void Begin(const CarInfo& info);
    /// Once per physics step after the motor: picks the pitch model for `state` and applies its pitch.
    /// `pedalPressed` is the gas or the brake being pressed.
    void Play(const MotorSound& state, bool pedalPressed);
    /// Makes `clip` the model in use (beginning it when it was not), with `lerp` pitch smoothing per step
    /// (clamped to 0..1 when applied) and the source's volume.
    void Play(Clip& clip, float lerp = 1, float volume = 1);
    void PlayGears() { Play(*gears, 1, 1); }
    /// The gear model, smoothed more and quieter.
    void PlaySlowingDown() { Play(*gears, 0.1f, 0.8f); }
    /// Runs `action` once it has been asked for on `debounceSteps` consecutive calls, the action in force
    /// until then.
    void PlayDelayed(Action action);
    void Stop();

    void OnDestroy() override;

    Clip* currentClip = nullptr;
    std::unique_ptr<Clip> idle, v_max, gears, slowingDown;
    MotorSound sound = MotorSound::Initial();
    float currentPitch = 1;
    Action lastAction = Action::PlayGears;
    MotorSound oldSound = MotorSound::Initial();
    int delay = 0;
    float lerp = 1;

private:
    void Run(Action action);
};
