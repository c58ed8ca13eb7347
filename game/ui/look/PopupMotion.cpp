// PopupMotion: the popup's scale and group alpha over its entrance.
#include "game/ui/look/PopupMotion.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

void PopupMotion::OnEnable() {
    Apply(0);
    entering = StartRoutine(Enter());
}

void PopupMotion::OnDisable() {
    Apply(1); // shown again later, it starts from its resting state
}

void PopupMotion::Apply(float t) {
    const float eased = 1 - (1 - t) * (1 - t);
    const float s = startScale + (1 - startScale) * eased;
    transform().SetLocalScale({s, s, 1});
    if (auto* group = GetComponent<platform::CanvasGroup>()) group->alpha = eased;
}

platform::Routine PopupMotion::Enter() {
    for (float t = 0; t < seconds; t += platform::Time::unscaledDeltaTime()) {
        Apply(t / seconds);
        co_await platform::WaitForNextFrame{};
    }
    Apply(1);
}
