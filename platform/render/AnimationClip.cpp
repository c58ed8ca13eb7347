// AnimationClip: curve bindings and sampling them onto objects.
#include "platform/render/AnimationClip.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <cassert>

namespace platform {

// Holds bindings of a child path, a property and a curve, and writes the curves' values at a given
// time onto an object and its children. Bindings are applied in the order they are stored, so
// where two write the same value, such as ScaleX and then Scale, the later one wins. Replacing a
// curve keeps its place in that order. Paths are looked up again at every sample, so children may
// come and go between samples.
void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    assert(property != AnimatedProperty::Custom && "custom curves come with their setter");
    for (Binding& b : curves)
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    curves.push_back({std::move(path), property, std::move(curve), {}});
}

void AnimationClip::SetCustomCurve(std::string path, AnimationCurve curve, Setter setter) {
    // Unlike SetCurve, this never replaces: two custom curves on the same path both stay, and both
    // setters run.
    curves.push_back({std::move(path), AnimatedProperty::Custom, std::move(curve), std::move(setter)});
}

float AnimationClip::length() const {
    // Starting from 0 gives a clip without curves a length of 0, which Animation checks for before
    // it wraps the time.
    float end = 0;
    for (const Binding& b : curves)
        end = Mathf::Max(end, b.curve.endTime());
    return end;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    for (const Binding& b : curves) {
        Transform* target = b.path.empty() ? &root.transform() : root.transform().Find(b.path);
        if (!target) continue;
        const float v = b.curve.Evaluate(time);
        Transform& t = *target;
        switch (b.property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ: {
            Vector3 p = t.localPosition();
            // The other two axes are read back and kept, so X, Y and Z can have separate curves.
            // The index relies on the three enum values being consecutive and in axis order:
            // PositionY minus PositionX is 1, the Y component.
            p[int(b.property) - int(AnimatedProperty::PositionX)] = v;
            t.SetLocalPosition(p);
            break;
        }
        case AnimatedProperty::EulerX:
        case AnimatedProperty::EulerY:
        case AnimatedProperty::EulerZ: {
            Vector3 e = t.localEulerAngles();
            e[int(b.property) - int(AnimatedProperty::EulerX)] = v;
            t.SetLocalEulerAngles(e);
            break;
        }
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ: {
            Vector3 s = t.localScale();
            s[int(b.property) - int(AnimatedProperty::ScaleX)] = v;
            t.SetLocalScale(s);
            break;
        }
        case AnimatedProperty::Scale:
            t.SetLocalScale({v, v, v});
            break;
        case AnimatedProperty::Alpha:
            if (IAnimatedAlpha* alpha = t.gameObject().GetComponent<IAnimatedAlpha>())
                alpha->SetAnimatedAlpha(v);
            break;
        case AnimatedProperty::Custom:
            if (b.setter) b.setter(t.gameObject(), v);
            break;
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::Pulse(float peakScale, float period) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pulse";
    clip->wrapMode = AnimationWrapMode::Loop;
    // All the tangents are 0 and both ends have the value 1, so the loop repeats without a jump or
    // a kink. With the defaults, the scale at 0.25 s is 1.05. The scale is set outright, not
    // multiplied, so an object resting at another scale loses it.
    clip->SetCurve("", AnimatedProperty::Scale,
                   AnimationCurve({{0, 1, 0, 0}, {period * 0.5f, peakScale, 0, 0}, {period, 1, 0, 0}}));
    return clip;
}

} // namespace platform
