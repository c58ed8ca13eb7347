// CarAudio: the engine sound's pitch models, the per-step choice between them and the debounce.
#include "game/car/CarAudio.h"

#include "game/car/Motor.h"
#include "game/catalogue/CarInfo.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cassert>

using platform::Vector2;

CarAudio::GearPitch::GearPitch(CarAudio& owner, std::vector<Vector2> pitches)
    : pitches(std::move(pitches)), owner(owner) {
    // The catalogue holds every car to one pair per motor gear.
    assert(this->pitches.size() == std::size_t(Motor::gears));
}

float CarAudio::GearPitch::GetPitchValue() {
    // Every gear the motor reports (0 to Motor::gears - 1) has its own pair.
    const int gear = owner.sound.clipId;
    assert(gear >= 0 && gear < int(pitches.size()));
    const Vector2 range = pitches[std::size_t(gear)];
    return range.x + (range.y - range.x) * owner.sound.progress;
}

void CarAudio::TimeBasedPitch::UpdateTime() {
    if (passedTime > duration) {
        passedTime = 0;
        OnEnd();
    }
    passedTime += stepSeconds;
}

float CarAudio::TimeBasedPitch::GetPitchValue() {
    UpdateTime();
    const Vector2 range = Pitch();
    return range.x + (range.y - range.x) * std::clamp(passedTime / duration, 0.0f, 1.0f);
}

void CarAudio::ClipEndCondition::End() {
    if (owner && nextClip) owner->Play(*nextClip, 1, 1);
}

CarAudio::SimplePitch::SimplePitch(CarAudio& owner, Vector2 pitch, float duration,
                                   ClipEndCondition endCondition)
    : TimeBasedPitch(duration), endCondition(endCondition), pitch(pitch), owner(owner) {}

void CarAudio::SimplePitch::OnBegin() {
    // A sweep of equal ends has no place to start from but its start. A present pitch outside the sweep
    // starts it at the nearer end, so the hand-over always comes within one sweep's length.
    const float present = owner.audioSource ? owner.audioSource->pitch : owner.currentPitch;
    const float span = pitch.x - pitch.y;
    const float at = span == 0 ? 0 : duration * (pitch.x - present) / span;
    passedTime = std::clamp(at, 0.0f, duration);
}

CarAudio::MultiFramePitch::MultiFramePitch(std::vector<Vector2> pitches, float duration)
    : TimeBasedPitch(duration), pitches(std::move(pitches)), length(int(this->pitches.size())) {
    assert(length > 0);
    currentPitch = this->pitches[0];
}

void CarAudio::MultiFramePitch::OnEnd() {
    id = (id + 1) % length;
    currentPitch = pitches[std::size_t(id)];
}

void CarAudio::Begin(const CarInfo& info) {
    _this = this;
    const CarInfo::Sound& data = info.sound;
    idle = std::make_unique<Clip>(std::make_unique<MultiFramePitch>(data.idle, frameSeconds));
    v_max = std::make_unique<Clip>(std::make_unique<MultiFramePitch>(data.vmax, frameSeconds));
    gears = std::make_unique<Clip>(std::make_unique<GearPitch>(*this, data.gears));
    slowingDown = std::make_unique<Clip>(
        std::make_unique<SimplePitch>(*this, data.slow, slowSeconds, ClipEndCondition{this, idle.get()}));
    currentClip = nullptr;
    lastAction = Action::PlayGears;
    delay = 0;
    sound = oldSound = MotorSound::Initial();
    if (audioSource) {
        audioSource->clip = platform::SoundLibrary::Get(data.clip);
        if (!audioSource->clip) platform::Log::Warning("CarAudio: no engine sound \"" + data.clip + "\"");
        audioSource->loop = true;
        audioSource->Play();
    }
    Play(*idle, 1, 1);
}

void CarAudio::Play(Clip& clip, float smoothing, float volume) {
    lerp = smoothing;
    if (audioSource) audioSource->volume = volume;
    if (&clip != currentClip) {
        currentClip = &clip;
        clip.Begin();
    }
}

void CarAudio::Play(const MotorSound& state, bool pedalPressed) {
    assert(currentClip && "Begin comes first");
    sound = state;
    switch (state.type) {
    case MotorSound::Type::V_Max:
        Play(*v_max, 1, 1);
        break;
    case MotorSound::Type::Idle:
        Play(*idle, 1, 1);
        break;
    case MotorSound::Type::Gears:
        if (pedalPressed)
            PlayDelayed(state.IsSlowingDown(oldSound) ? Action::PlaySlowingDown : Action::PlayGears);
        else if (currentClip != idle.get())
            Play(*slowingDown, 1, 1);
        break;
    }
    Clip* asked = currentClip;
    float target = asked->GetPitchValue();
    // A sweep that ended on this step has handed over: the new model gives the pitch, not the sweep's
    // restart (which would jump back to its start for a step).
    if (currentClip != asked) target = currentClip->GetPitchValue();
    currentPitch += (target - currentPitch) * std::clamp(lerp, 0.0f, 1.0f);
    if (audioSource) audioSource->pitch = currentPitch;
    oldSound = state;
}

void CarAudio::PlayDelayed(Action action) {
    if (action != lastAction) {
        if (++delay >= debounceSteps) {
            lastAction = action;
            delay = 0;
        }
    } else {
        delay = 0;
    }
    Run(lastAction);
}

void CarAudio::Run(Action action) {
    if (action == Action::PlayGears)
        PlayGears();
    else
        PlaySlowingDown();
}

void CarAudio::Stop() {
    if (audioSource) audioSource->Stop();
}

void CarAudio::OnDestroy() {
    if (_this == this) _this = nullptr;
}
