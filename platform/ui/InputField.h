// InputField: a one-line text entry: typing (through the system's text input), a blinking caret, Backspace
// and Delete by whole code points, masking for passwords, read-only, a character limit and a placeholder.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

#include <string>

namespace platform {

class Graphic;
class Text;

/// Put it on the field's background object; `textComponent` is a child Text that shows the content and
/// `placeholder` a child graphic shown while the content is empty. A click (or ActivateInputField) focuses
/// the field: it becomes the selected object, system text input starts, and the text typed each frame
/// (Input::inputString) is inserted at the caret. Return / keypad Enter ends the edit; so does losing focus
/// (another object selected, DeactivateInputField, disabling): onEndEdit then gets the content. Escape ends
/// the edit too. Left/Right/Home/End move the caret; Backspace and Delete repeat while held.
class InputField : public Component,
                   public IPointerDownHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class ContentType {
        Standard,
        Password, ///< shown as one asteriskChar per code point
    };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    /// The mask character of Password fields ('*' or U+2022 '•').
    char32_t asteriskChar = U'*';
    /// Code points the content may hold; 0 = no limit. Typing beyond it is dropped.
    int characterLimit = 0;
    /// Focusable and selectable, but typing changes nothing.
    bool readOnly = false;
    bool interactable = true;
    /// Blinks per second (0 = always shown).
    float caretBlinkRate = 0.85f;
    float caretWidth = 2; ///< canvas units
    Color caretColor = Color(0.961f, 0.969f, 1.0f);

    /// After every change of the content by typing, deleting or SetText.
    UIEvent<const std::string&> onValueChanged;
    /// When an edit ends (Return, Escape, focus lost), with the content.
    UIEvent<const std::string&> onEndEdit;

    InputField();
    ~InputField() override;

    const std::string& text() const { return content; }
    /// Replaces the content (cut to characterLimit) and notifies onValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    /// What the text component shows (the mask for passwords).
    std::string displayText() const;

    bool isFocused() const { return focused; }
    /// Focuses the field (selects it in the event system, starts text input, caret at the end).
    void ActivateInputField();
    /// Ends the edit (onEndEdit) and stops text input.
    void DeactivateInputField();
    /// Caret position in code points (0..code point count).
    int caretPosition() const { return caret; }
    void SetCaretPosition(int position);
    /// Whether the caret is drawn this frame (blink phase).
    bool caretVisible() const;
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Insert(const std::string& utf8);
    void DeleteBackward();
    void DeleteForward();
    void Changed();
    void UpdateDisplay();
    bool HeldRepeat(int key, float& timer);

    std::string content;
    int caret = 0;
    bool focused = false;
    double blinkStart = 0;
    float backspaceTimer = 0, deleteTimer = 0;
    Ref<Graphic> caretGraphic;
};

} // namespace platform
