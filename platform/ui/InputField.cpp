// InputField: typing, caret, deleting by code points, masking, focus and end-of-edit.
#include "platform/ui/InputField.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Turns each frame's keyboard state into edits of one UTF-8 string, and mirrors that string into a
// Text, a placeholder and a caret graphic. The caret counts code points and is turned into a byte
// offset only where the string is cut. Typing and deleting change the string and caret first and
// then go through Changed, which refreshes the display before it notifies. Focus and EventSystem
// selection drive each other, so the two focus methods set their flag before touching the
// selection and return early when there is nothing to change.
constexpr float repeatDelay = 0.5f;     ///< seconds a key is held before it repeats
constexpr float repeatInterval = 0.05f; ///< seconds between repeats

/// The caret: a thin bar over the text component's rect at the field's caret position.
class InputCaret : public Graphic {
public:
    Ref<InputField> field;
    void OnPopulate(UIDraw& draw) override {
        InputField* f = field.get();
        if (!f || !f->isFocused() || !f->caretVisible() || !f->textComponent) return;
        Text& text = *f->textComponent;
        const Text::CaretSpot spot = text.CaretAt(f->caretPosition());
        // The bar is centred on the spot: width 2 at x 10 covers 9 to 11. Its colour comes from
        // the field, not from the graphic's own color.
        draw.batch.FillRect(spot.x - f->caretWidth * 0.5f, spot.top, f->caretWidth, spot.bottom - spot.top,
                            draw.ToRgba(f->caretColor * tint));
    }
};
} // namespace

InputField::InputField() = default;
InputField::~InputField() = default;

void InputField::Awake() {
    UpdateDisplay();
}

bool InputField::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

// Gives one mask character per code point, not per byte, so a caret position means the same in the
// mask as in the content.
std::string InputField::displayText() const {
    if (contentType != ContentType::Password) return content;
    std::string mask;
    const int n = utf8::Count(content);
    for (int i = 0; i < n; ++i)
        utf8::Append(mask, asteriskChar);
    return mask;
}

void InputField::UpdateDisplay() {
    if (Text* t = textComponent.get()) {
        std::string shown = displayText();
        if (t->text != shown) t->text = std::move(shown);
        // The caret lives over the text; made once the text component is known.
        if (!caretGraphic || caretGraphic->transform().parent() != &t->transform()) {
            // Reached with an old caret when textComponent has been switched; that caret still
            // hangs under the former text.
            if (caretGraphic) Object::Destroy(&caretGraphic->gameObject());
            GameObject& object = GameObject::Create<RectTransform>("Caret", &t->transform());
            static_cast<RectTransform&>(object.transform()).Stretch();
            auto& caretComponent = object.AddComponent<InputCaret>();
            // The caret's rect lies over the text, so it must not take the clicks meant for the
            // field.
            caretComponent.raycastTarget = false;
            caretComponent.field = this;
            caretGraphic = &caretComponent;
        }
    }
    if (Graphic* p = placeholder.get()) {
        const bool show = content.empty();
        if (p->enabled() != show) p->SetEnabled(show);
    }
}

void InputField::SetTextWithoutNotify(std::string value) {
    if (characterLimit > 0) value = std::string(utf8::Truncate(value, characterLimit));
    content = std::move(value);
    // Shorter text pulls the caret back: at 8, with 5 code points left, it moves to 5.
    caret = std::min(caret, utf8::Count(content));
    UpdateDisplay();
}

void InputField::SetText(std::string value) {
    const std::string before = content;
    SetTextWithoutNotify(std::move(value));
    // Compares after truncation, so a value cut back to the present content raises no event.
    if (content != before) onValueChanged.Invoke(content);
}

void InputField::SetCaretPosition(int position) {
    caret = std::clamp(position, 0, utf8::Count(content));
    // Restarting the blink shows the caret right after a move.
    blinkStart = Time::unscaledTimeAsDouble();
}

bool InputField::caretVisible() const {
    if (!focused) return false;
    if (caretBlinkRate <= 0) return true;
    // Counts blink periods, with the caret shown in the first half of each: at rate 2, 0.6 s gives
    // 1.2 (shown) and 0.3 s gives 0.6 (hidden).
    const double t = (Time::unscaledTimeAsDouble() - blinkStart) * double(caretBlinkRate);
    return t - std::floor(t) < 0.5;
}

void InputField::ActivateInputField() {
    if (focused || !IsInteractable()) return;
    // Set before the selection call below, so an OnSelect it causes returns at once.
    focused = true;
    caret = utf8::Count(content);
    blinkStart = Time::unscaledTimeAsDouble();
    backspaceTimer = deleteTimer = 0;
    Input::StartTextInput();
    if (EventSystem* system = EventSystem::current();
        system && system->currentSelectedGameObject() != &gameObject())
        system->SetSelectedGameObject(&gameObject());
    UpdateDisplay();
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared first, so an OnDeselect caused by the selection change cannot end the edit a second
    // time.
    focused = false;
    Input::StopTextInput();
    // The selection is cleared only while it is still this object; one that has already moved
    // elsewhere is kept.
    if (EventSystem* system = EventSystem::current();
        system && system->currentSelectedGameObject() == &gameObject())
        system->SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(content);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) ActivateInputField();
}
void InputField::OnSelect(BaseEventData&) {
    ActivateInputField();
}
void InputField::OnDeselect(BaseEventData&) {
    DeactivateInputField();
}
void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Changed() {
    // The Text is brought up to date before listeners run.
    UpdateDisplay();
    blinkStart = Time::unscaledTimeAsDouble();
    onValueChanged.Invoke(content);
}

void InputField::Insert(const std::string& typed) {
    // Only printable code points; the limit counts code points and drops what does not fit.
    std::string accepted;
    // 1 << 30 stands for no limit. Content already over the limit gives a negative room, and the
    // loop takes nothing.
    int room = characterLimit > 0 ? characterLimit - utf8::Count(content) : 1 << 30;
    int added = 0;
    for (std::size_t pos = 0; pos < typed.size() && room > 0;) {
        const char32_t cp = utf8::Next(typed, pos);
        // Control characters, such as tab and newline, are skipped without using up room.
        if (cp < 0x20 || cp == 0x7F) continue;
        utf8::Append(accepted, cp); // re-encoded: an invalid byte is stored as U+FFFD, never raw
        --room;
        ++added;
    }
    if (added == 0) return;
    content.insert(utf8::OffsetOf(content, caret), accepted);
    // Leaves the caret after the new text. With limit 5, typing "xy" into "abcd" accepts only "x"
    // and moves the caret by 1.
    caret += added;
    Changed();
}

void InputField::DeleteBackward() {
    if (caret <= 0) return;
    // Finds the byte range of the code point before the caret: in "aé" with the caret at 2, bytes
    // 1 to 3 go.
    const std::size_t from = utf8::OffsetOf(content, caret - 1), to = utf8::OffsetOf(content, caret);
    content.erase(from, to - from);
    --caret;
    Changed();
}

void InputField::DeleteForward() {
    if (caret >= utf8::Count(content)) return;
    const std::size_t from = utf8::OffsetOf(content, caret), to = utf8::OffsetOf(content, caret + 1);
    content.erase(from, to - from);
    // The caret stays put, as the text after it moves up.
    Changed();
}

// True on the frame of the press, again after repeatDelay, then every repeatInterval while held,
// at most once per frame.
bool InputField::HeldRepeat(int key, float& timer) {
    const auto code = KeyCode(key);
    if (Input::GetKeyDown(code)) {
        timer = repeatDelay;
        return true;
    }
    if (!Input::GetKey(code)) return false;
    timer -= Time::unscaledDeltaTime();
    if (timer > 0) return false;
    // Adding keeps the overshoot: -0.01 becomes 0.04. After a long frame the sum may still be
    // negative, and the reset to 0 drops that backlog.
    timer += repeatInterval;
    if (timer < 0) timer = 0;
    return true;
}

void InputField::Update() {
    // Runs even without focus, so changes made directly to public fields such as contentType show
    // up.
    UpdateDisplay();
    if (!focused) return;
    // Ends the edit when the field or a CanvasGroup stops being interactable while it has focus.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A read-only field still moves its caret and can end the edit.
    if (!readOnly) {
        if (const std::string& typed = Input::inputString(); !typed.empty()) Insert(typed);
        if (HeldRepeat(int(KeyCode::Backspace), backspaceTimer)) DeleteBackward();
        if (HeldRepeat(int(KeyCode::Delete), deleteTimer)) DeleteForward();
    }
    // No bounds check is needed, because SetCaretPosition clamps.
    if (Input::GetKeyDown(KeyCode::LeftArrow)) SetCaretPosition(caret - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(caret + 1);
    if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
    if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(utf8::Count(content));
    // Comes last, so text typed in the same frame is in the content passed to onEndEdit. Escape
    // keeps the edits, just as Return does.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Escape))
        DeactivateInputField();
}

} // namespace platform
