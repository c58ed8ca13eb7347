// AnimationCurve and ColorGradient evaluation.
#include "platform/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Evaluates values keyed over time: curves follow cubic pieces between keys, gradients blend
// linearly with colour and alpha on separate key lists. Both depend on keys sorted by time. The
// constructors sort them, keeping the given order for equal times, and AddKey inserts in place.
// Outside the keyed range the nearest end value holds.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keyframes(std::move(keys)) {
    std::stable_sort(keyframes.begin(), keyframes.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Tangents equal to the overall slope make the cubic a straight line: (0, 1) to (2, 5) gives
    // 2. Equal times would divide by zero, so they get 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A key goes after existing ones of the same time. The returned index shifts if another key is
    // later inserted before it.
    auto at = std::upper_bound(keyframes.begin(), keyframes.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return int(keyframes.insert(at, key) - keyframes.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keyframes.empty()) return 0;
    if (time <= keyframes.front().time) return keyframes.front().value;
    // Past these returns, a time that is a number lies strictly between the first and last keys,
    // so both `next` and `next - 1` below are valid keys. A single key is also dealt with here.
    if (time >= keyframes.back().time) return keyframes.back().value;
    auto next = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    // An infinite tangent on either side marks a step: the earlier value holds until the next key.
    // In the formula below it would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    // Cubic Hermite on s in [0, 1]; tangents are per second, so they scale with the span.
    float s = (time - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    // h00 and h01 add up to 1 and weigh the two values; h10 and h11 weigh the tangents. With flat
    // tangents from 0 to 10, s = 0.25 gives h01 = 0.15625, so 1.5625.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {
template <class K, class V, class Get> V Sample(const std::vector<K>& keys, float t, V fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key not earlier than `t`. With two keys at 0.5, sampling at 0.5 gives
        // the first one's value, and just after it the blend starts from the second.
        if (t > keys[i].time) continue;
        const K& a = keys[i - 1];
        const K& b = keys[i];
        float span = b.time - a.time;
        float f = span > 0 ? (t - a.time) / span : 1;
        return get(a) + (get(b) - get(a)) * f;
    }
    return get(keys.back());
}
} // namespace

ColorGradient::ColorGradient(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a)
    : colors(std::move(c)), alphas(std::move(a)) {
    std::stable_sort(colors.begin(), colors.end(), [](auto& x, auto& y) { return x.time < y.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](auto& x, auto& y) { return x.time < y.time; });
}

ColorGradient ColorGradient::Blend(const Color& start, const Color& end) {
    // Evaluate drops the alpha inside the colour keys, so the two alphas need keys of their own.
    return ColorGradient({{start, 0}, {end, 1}}, {{start.a, 0}, {end.a, 1}});
}

Color ColorGradient::Evaluate(float t) const {
    Color rgb = Sample(colors, t, Color::white, [](const GradientColorKey& k) { return k.color; });
    float alpha = Sample(alphas, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

} // namespace platform
