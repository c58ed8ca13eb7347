// Animation: clip playback with the clip's wrap mode.
#include "platform/render/Animation.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace platform {

// Plays one clip at a time. Starting a clip makes it `current` and samples it at time 0; each
// Update then adds the frame's time to `elapsed`, wraps or ends it by the clip's wrap mode and
// samples again. `current` does not own its clip, so the component's shared pointers must keep it
// alive.
Animation::Animation(std::shared_ptr<AnimationClip> c) : clip(std::move(c)) {
    if (clip) AddClip(clip);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> added) {
    if (!added) return;
    for (auto& c : clips)
        if (c->name == added->name) {
            // Must come before the assignment below, which empties `added` and may free the old
            // clip. `elapsed` is kept, so playback carries on at the same second of the new clip.
            if (current == c.get()) current = added.get();
            c = std::move(added);
            return;
        }
    clips.push_back(std::move(added));
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c->name == name) return c.get();
    return nullptr;
}

bool Animation::Play() {
    if (!clip) return false;
    if (!GetClip(clip->name)) AddClip(clip);
    return PlayClip(clip.get());
}

bool Animation::Play(std::string_view name) {
    return PlayClip(GetClip(name));
}

bool Animation::PlayClip(AnimationClip* c) {
    if (!c) return false;
    current = c;
    elapsed = 0;
    current->SampleAnimation(gameObject(), 0);
    return true;
}

void Animation::Stop() {
    current = nullptr;
    elapsed = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    return current && current->name == name;
}

void Animation::Start() {
    // A clip already started by the time Start runs is left alone, not restarted.
    if (playAutomatically && !current) Play();
}

void Animation::Update() {
    if (current) Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animation::Advance(float seconds) {
    elapsed += seconds;
    const float length = current->length();
    switch (current->wrapMode) {
    case AnimationWrapMode::Once:
        if (elapsed >= length) {
            // Samples at exactly `length`, so a frame that overshoots (1.02 s in a 1 s clip) still
            // leaves the final values. Stop() then clears `current`, which must not be used after
            // it.
            current->SampleAnimation(gameObject(), length);
            Stop();
            return;
        }
        current->SampleAnimation(gameObject(), elapsed);
        return;
    case AnimationWrapMode::Loop:
        // Kept within one cycle so a long-running loop keeps its float precision.
        elapsed = length > 0 ? Mathf::Repeat(elapsed, length) : 0;
        current->SampleAnimation(gameObject(), elapsed);
        return;
    case AnimationWrapMode::PingPong:
        // A full cycle is there and back. With a length of 2, an elapsed 7 wraps to 3, which
        // PingPong turns into 1 on the way back.
        elapsed = length > 0 ? Mathf::Repeat(elapsed, 2 * length) : 0;
        current->SampleAnimation(gameObject(), Mathf::PingPong(elapsed, length));
        return;
    case AnimationWrapMode::ClampForever:
        current->SampleAnimation(gameObject(), Mathf::Min(elapsed, length));
        return;
    }
}

} // namespace platform
