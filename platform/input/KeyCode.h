// KeyCode: the keyboard keys the game can ask about, named after their place on a US keyboard.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// A physical key, named after the US layout: `KeyCode::W` is the key left of E whatever the player's
/// layout prints on it, so the driving keys keep their shape on every keyboard. Text comes from
/// Input::inputString(), never from key codes.
// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, KeypadEnter, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, CapsLock,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, BackQuote, Comma, Period, Slash,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus,
    Count ///< not a key: the number of key codes
};
// clang-format on

inline constexpr int keyCodeCount = static_cast<int>(KeyCode::Count);

/// The enumerator's own name ("A", "Alpha1", "LeftArrow", "KeypadEnter"...); "" for Count.
std::string_view KeyCodeName(KeyCode key);
/// The key whose name is `name` (exact, case-sensitive, as KeyCodeName gives it); nothing when unknown.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

} // namespace platform
