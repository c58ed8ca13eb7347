// AnimationCurve: a float over time given by keyframes with tangents (cubic Hermite between keys), and
// ColorGradient: a colour and an alpha over 0..1. Animations, trail widths and particle fades read them.
#pragma once

#include "platform/math/Color.h"

#include <vector>

namespace platform {

/// One key of a curve. Tangents are slopes (value per second); an infinite tangent on either side of a
/// segment holds the segment's first value until the next key (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1), starting and ending at rest (a smooth step).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The same value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    /// The value at `time`: the first key's value before it, the last key's after it; 0 without keys.
    float Evaluate(float time) const;

    /// Adds a key (kept in time order); returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    const std::vector<Keyframe>& keys() const { return keyframes; }
    int length() const { return int(keyframes.size()); }
    /// Time of the last key (0 without keys).
    float endTime() const { return keyframes.empty() ? 0 : keyframes.back().time; }

private:
    std::vector<Keyframe> keyframes; ///< sorted by time
};

struct GradientColorKey {
    Color color;
    float time = 0; ///< 0..1
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0; ///< 0..1
};

/// Colour keys and alpha keys, each blended linearly; outside the keys the nearest key holds. Without
/// keys it is opaque white.
class ColorGradient {
public:
    ColorGradient() = default;
    ColorGradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    /// From `start` at 0 to `end` at 1, colour and alpha.
    static ColorGradient Blend(const Color& start, const Color& end);

    Color Evaluate(float t) const;

    const std::vector<GradientColorKey>& colorKeys() const { return colors; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas; }

private:
    std::vector<GradientColorKey> colors; ///< sorted by time
    std::vector<GradientAlphaKey> alphas; ///< sorted by time
};

} // namespace platform
