// Animation: plays AnimationClips on its object (and the children the clips name): Play, Stop, isPlaying,
// wrap mode once or loop. Runs every frame on game time (or real time, for menus that animate during a
// pause).
#pragma once

#include "platform/core/Component.h"
#include "platform/render/AnimationClip.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class Animation : public Component {
public:
    Animation() = default;
    /// With `clip` as the default clip.
    explicit Animation(std::shared_ptr<AnimationClip> clip);

    /// The clip Play() plays; also added to the clips.
    std::shared_ptr<AnimationClip> clip;
    /// Plays the default clip when the component starts.
    bool playAutomatically = true;
    /// Advance by real time instead of game time.
    bool useUnscaledTime = false;

    /// Adds a clip under its name (replacing one of the same name).
    void AddClip(std::shared_ptr<AnimationClip> added);
    AnimationClip* GetClip(std::string_view name) const;
    int clipCount() const { return int(clips.size()); }

    /// Plays the default clip (or the clip named `name`) from its start, sampling it at once; false when
    /// there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    /// Stops and rewinds; the object keeps the values last applied.
    void Stop();
    bool isPlaying() const { return current != nullptr; }
    bool IsPlaying(std::string_view name) const;
    /// Seconds into the current clip (within one cycle for looping clips; 0 when stopped).
    float time() const { return elapsed; }

    void Start() override;
    void Update() override;

private:
    bool PlayClip(AnimationClip* clip);
    void Advance(float seconds);

    std::vector<std::shared_ptr<AnimationClip>> clips;
    AnimationClip* current = nullptr;
    float elapsed = 0;
};

} // namespace platform
