// Button: a clickable control. Calls onClick when clicked while interactable, and tints its target graphic
// with the colour of its state (normal, highlighted, pressed, disabled).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Graphic;

/// The state colours (multiplied into the target graphic through its `tint`).
struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f);
    Color pressedColor = Color(0.784f, 0.784f, 0.784f);
    Color disabledColor = Color(0.784f, 0.784f, 0.784f, 0.5f);
    float colorMultiplier = 1;
    /// Seconds (real time) the tint takes to reach a new state's colour; 0 = at once.
    float fadeDuration = 0.1f;
};

/// Interactable means: `interactable` set and every CanvasGroup above lets interaction through. A button
/// that is not interactable ignores pointers and shows disabledColor.
class Button : public Component,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    UIEvent<> onClick;
    ColorBlock colors;
    /// The graphic to tint (default: the first Graphic on the same object, found at Awake).
    Ref<Graphic> targetGraphic;
    bool interactable = true;

    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    /// Runs onClick as a click would (if interactable).
    void Press();

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Color TargetColor() const;
    bool hovered = false, pressed = false;
    Color fadeFrom = Color::white;
    Color fadeTo = Color::white;
    float fadeTime = 0;
};

} // namespace platform
