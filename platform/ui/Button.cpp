// Button: onClick on a click while interactable, and state colours faded over real time.
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

#include <algorithm>

namespace platform {

// Pointer events only record hover and press flags or fire onClick; the colour is worked out
// afterwards by polling. Each Update derives the state from those flags and the current
// interactability, and starts a new fade when the resulting colour differs from the one being
// faded to. Changes to a canvas group or to `colors` therefore show without any notification.
bool Button::IsInteractable() const {
    return interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

Button::SelectionState Button::currentSelectionState() const {
    // The order is the priority: disabled hides a press, and a press hides hovering. Leaving the
    // button does not clear `pressed`, so a held button keeps its pressed colour outside its
    // bounds.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed) return SelectionState::Pressed;
    if (hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Button::TargetColor() const {
    Color c;
    switch (currentSelectionState()) {
    case SelectionState::Normal:
        c = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    return c * colors.colorMultiplier;
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered = true;
}
void Button::OnPointerExit(PointerEventData&) {
    hovered = false;
}
void Button::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left && IsInteractable()) pressed = true;
}
void Button::OnPointerUp(PointerEventData& eventData) {
    // Unlike the press, the release does not test interactability, so a button disabled while held
    // does not stay pressed.
    if (eventData.button == PointerEventData::InputButton::Left) pressed = false;
}
void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) Press();
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() {
    fadeTo = fadeFrom = TargetColor();
    // Marks the fade as already finished, so the button appears in its state's colour at once.
    fadeTime = colors.fadeDuration;
    if (Graphic* g = targetGraphic.get()) g->tint = fadeTo;
}

void Button::OnDisable() {
    hovered = pressed = false;
    if (Graphic* g = targetGraphic.get()) g->tint = Color::white;
}

void Button::Update() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    const Color target = TargetColor();
    if (!(target == fadeTo)) {
        // Starts from the tint now on screen, so a fade interrupted halfway turns towards the new
        // colour without a jump.
        fadeFrom = g->tint;
        fadeTo = target;
        fadeTime = 0;
    }
    fadeTime += Time::unscaledDeltaTime();
    // With a duration of 0.1 and 0.025 seconds elapsed, t is 0.25. The cap at 1 is needed because
    // fadeTime keeps growing and the lerp does not clamp; a duration of 0 skips the division.
    const float t = colors.fadeDuration > 0 ? std::min(1.0f, fadeTime / colors.fadeDuration) : 1.0f;
    g->tint = Color::LerpUnclamped(fadeFrom, fadeTo, t);
}

} // namespace platform
