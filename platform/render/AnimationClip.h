// AnimationClip: curves over time bound to properties of an object or its children (position, rotation,
// scale, a UI element's alpha, or a property the game binds itself), with a wrap mode. Clips are built in
// code and shared (std::shared_ptr); Animation plays them.
#pragma once

#include "platform/render/AnimationCurve.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

enum class AnimationWrapMode {
    Once,         ///< plays to the end, leaves the last values and stops
    Loop,         ///< starts again from the beginning
    PingPong,     ///< runs forwards and backwards
    ClampForever, ///< holds the last values and keeps playing
};

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ, ///< local position
    EulerX,
    EulerY,
    EulerZ, ///< local Euler angles, degrees
    ScaleX,
    ScaleY,
    ScaleZ, ///< local scale
    Scale,  ///< all three scale axes from one curve
    Alpha,  ///< the first component implementing IAnimatedAlpha
    Custom, ///< the binding's own setter
};

/// Implemented by components whose opacity an animation may drive (UI graphics and groups).
class IAnimatedAlpha {
public:
    virtual ~IAnimatedAlpha() = default;
    /// 0 (invisible) .. 1 (opaque).
    virtual void SetAnimatedAlpha(float alpha) = 0;
};

class AnimationClip {
public:
    using Setter = std::function<void(GameObject& target, float value)>;
    struct Binding {
        /// '/'-separated child names below the animated object ("" = the object itself).
        std::string path;
        AnimatedProperty property = AnimatedProperty::Scale;
        AnimationCurve curve;
        Setter setter; ///< for Custom
    };

    std::string name;
    AnimationWrapMode wrapMode = AnimationWrapMode::Once;

    /// Adds (or replaces) the curve of `property` on the object at `path`. Not for Custom.
    void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    /// A curve whose value goes to `setter` on the object at `path`.
    void SetCustomCurve(std::string path, AnimationCurve curve, Setter setter);
    const std::vector<Binding>& bindings() const { return curves; }

    /// Seconds to the last key of any curve.
    float length() const;

    /// Applies every curve at `time` (seconds, no wrapping) to `root` and its children; bindings whose
    /// object is missing are skipped.
    void SampleAnimation(GameObject& root, float time) const;

    /// A looping pulse of the uniform scale: 1, easing up to `peakScale` at half the period and back.
    static std::shared_ptr<AnimationClip> Pulse(float peakScale = 1.1f, float period = 1.0f);

private:
    std::vector<Binding> curves;
};

} // namespace platform
