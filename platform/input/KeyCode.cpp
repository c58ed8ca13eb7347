// KeyCode names: the text form of key codes used by the input configuration.
#include "platform/input/KeyCode.h"

#include <array>

namespace platform {

namespace {

// In enumerator order; the static_assert keeps the table and the enum in step.
// clang-format off
constexpr std::array<std::string_view, keyCodeCount> keyNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I",
    "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2",
    "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "F1", "F2", "F3",
    "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "UpArrow",
    "DownArrow", "LeftArrow", "RightArrow", "Space", "Return", "KeypadEnter", "Escape", "Backspace", "Tab", "Delete",
    "Insert", "Home", "End", "PageUp", "PageDown", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
    "RightAlt", "CapsLock", "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "BackQuote",
    "Comma", "Period", "Slash", "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6",
    "Keypad7", "Keypad8", "Keypad9", "KeypadPeriod", "KeypadDivide", "KeypadMultiply", "KeypadMinus", "KeypadPlus",
};
// clang-format on
static_assert(keyNames.back() == "KeypadPlus", "keyNames must follow the KeyCode enumerators");

} // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int index = static_cast<int>(key);
    return index >= 0 && index < keyCodeCount ? keyNames[index] : std::string_view();
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (int i = 1; i < keyCodeCount; ++i)
        if (keyNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

} // namespace platform
