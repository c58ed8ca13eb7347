// KeyBindings: the tables, their text form and the user's settings file.
#include "game/input/KeyBindings.h"

#include "game/core/UserSettings.h"

#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/os/Log.h"
#include "platform/os/Settings.h"

#include <nlohmann/json.hpp>

namespace {

using platform::GamepadButton;
using platform::KeyCode;

// Indexed by the GamepadButton value, so the order must follow that enum. InputFromName matches
// the same strings, so renaming one makes bindings already stored under the old name unreadable.
constexpr const char* gamepadNames[] = {"South",     "East",       "West",      "North",         "Back",
                                        "Guide",     "Start",      "LeftShoulder", "RightShoulder", "LeftStick",
                                        "RightStick", "DpadUp",    "DpadDown",  "DpadLeft",      "DpadRight"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(gamepadNames) == std::size_t(platform::gamepadButtonCount));

// The tables are built from Defaults on the first call, so Current works before Load has run. The
// reference is writable, and Bind, ResetToDefaults and Load change the bindings through it.
KeyBindings::Table& Tables(KeyBindings::Device device) {
    static std::array<KeyBindings::Table, 2> tables{KeyBindings::Defaults(KeyBindings::Device::Keyboard),
                                                    KeyBindings::Defaults(KeyBindings::Device::Gamepad)};
    return tables[std::size_t(device)];
}

// Zero is refused for a key but accepted for a gamepad button, where it is the first index of
// gamepadNames.
bool Valid(KeyBindings::Device device, int input) {
    return device == KeyBindings::Device::Keyboard ? input > 0 && input < platform::keyCodeCount
                                                   : input >= 0 && input < platform::gamepadButtonCount;
}

std::optional<int> InputFromName(KeyBindings::Device device, std::string_view name) {
    if (device == KeyBindings::Device::Keyboard) {
        const std::optional<KeyCode> key = platform::KeyCodeFromName(name);
        // The enum's None and Count markers are refused like unknown names, so a parsed table
        // never holds them.
        if (!key || *key == KeyCode::None || *key == KeyCode::Count) return std::nullopt;
        return int(*key);
    }
    for (int i = 0; i < platform::gamepadButtonCount; ++i)
        if (name == gamepadNames[i]) return i;
    return std::nullopt;
}

} // namespace

// The entries stand in the order of Action: gas, brake, left, right, pause, restart.
const KeyBindings::Table& KeyBindings::Defaults(Device device) {
    static const Table keyboard{int(KeyCode::UpArrow),    int(KeyCode::DownArrow), int(KeyCode::LeftArrow),
                                int(KeyCode::RightArrow), int(KeyCode::Escape),    int(KeyCode::R)};
    static const Table gamepad{int(GamepadButton::South),    int(GamepadButton::West),
                               int(GamepadButton::DpadLeft), int(GamepadButton::DpadRight),
                               int(GamepadButton::Start),    int(GamepadButton::Back)};
    return device == Device::Keyboard ? keyboard : gamepad;
}

const KeyBindings::Table& KeyBindings::Current(Device device) {
    return Tables(device);
}

// The action itself is skipped, so binding it again to the input it already has is no conflict.
std::optional<KeyBindings::Action> KeyBindings::ConflictOf(Device device, Action action, int input) {
    const KeyBindings::Table& table = Tables(device);
    for (int a = 0; a < actionCount; ++a)
        if (a != int(action) && table[std::size_t(a)] == input) return Action(a);
    return std::nullopt;
}

std::optional<KeyBindings::Action> KeyBindings::Bind(Device device, Action action, int input) {
    // An unusable input or Action::Count also returns nullopt with nothing changed, so nullopt
    // means that there was no conflict, not that the input was bound.
    if (!Valid(device, input) || action == Action::Count) return std::nullopt;
    if (std::optional<Action> other = ConflictOf(device, action, input)) return other;
    // Store takes no table and writes the live ones, so the change has to come first. If writing
    // fails, the new binding still holds for the running game and only a warning is logged.
    Tables(device)[std::size_t(action)] = input;
    if (platform::Status stored = Store(); !stored) platform::Log::Warning("key bindings: " + stored.error());
    return std::nullopt;
}

void KeyBindings::ResetToDefaults() {
    Tables(Device::Keyboard) = Defaults(Device::Keyboard);
    Tables(Device::Gamepad) = Defaults(Device::Gamepad);
    if (platform::Status stored = Store(); !stored) platform::Log::Warning("key bindings: " + stored.error());
}

void KeyBindings::Load() {
    for (Device device : {Device::Keyboard, Device::Gamepad}) {
        const std::string text = platform::Settings::GetString(SettingsKey(device));
        // The defaults go in before the text is looked at, so an empty or unreadable one replaces
        // earlier bindings too.
        Tables(device) = Defaults(device);
        if (text.empty()) continue;
        if (std::optional<KeyBindings::Table> table = FromText(device, text))
            Tables(device) = *table;
        else
            platform::Log::Warning(std::string("the settings' ") + SettingsKey(device) + " \"" + text +
                                   "\" cannot be read: the default bindings are used");
    }
}

std::string KeyBindings::ToText(Device device, const KeyBindings::Table& table) {
    std::string text;
    for (int a = 0; a < actionCount; ++a) {
        if (a) text += ';';
        text += std::string(ActionName(Action(a))) + "=" + InputName(device, table[std::size_t(a)]);
    }
    return text;
}

// Starting from the defaults lets a text name only some actions. The rest still count in the final
// check: a keyboard text of just "Gas=DownArrow" is refused, because Brake keeps DownArrow.
std::optional<KeyBindings::Table> KeyBindings::FromText(Device device, std::string_view text) {
    KeyBindings::Table table = Defaults(device);
    std::array<bool, actionCount> seen{};
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view entry = text.substr(0, end);
        // One ';' at the very end is accepted, since the remaining text is then empty and the loop
        // stops. An empty entry elsewhere has no '=' and fails the whole text.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view actionName = entry.substr(0, equals);
        int action = -1;
        for (int a = 0; a < actionCount; ++a)
            if (actionName == ActionName(Action(a))) action = a;
        const std::optional<int> input = InputFromName(device, entry.substr(equals + 1));
        // The test for an unknown action must stay ahead of the lookup in seen, which it keeps
        // from being indexed with -1.
        if (action < 0 || !input || seen[std::size_t(action)]) return std::nullopt;
        seen[std::size_t(action)] = true;
        table[std::size_t(action)] = *input;
    }
    // Duplicates are looked for only after the last entry, so a swap such as
    // "Left=RightArrow;Right=LeftArrow" passes although both actions share a key halfway through.
    for (int a = 0; a < actionCount; ++a)
        for (int b = a + 1; b < actionCount; ++b)
            if (table[std::size_t(a)] == table[std::size_t(b)]) return std::nullopt;
    return table;
}

// These names are written to the settings and matched by FromText, so they must keep both their
// spelling and the order of Action.
const char* KeyBindings::ActionName(Action action) {
    constexpr const char* names[] = {"Gas", "Brake", "Left", "Right", "Pause", "Restart"};
    return action == Action::Count ? "" : names[std::size_t(action)];
}

std::string KeyBindings::InputName(Device device, int input) {
    // Checked first because the gamepad branch indexes gamepadNames directly.
    if (!Valid(device, input)) return "";
    if (device == Device::Keyboard) return std::string(platform::KeyCodeName(KeyCode(input)));
    return gamepadNames[input];
}

const char* KeyBindings::SettingsKey(Device device) {
    return device == Device::Keyboard ? "keyboardBindings" : "gamepadBindings";
}

platform::Status KeyBindings::Store() {
    return UserSettings::Change([](nlohmann::json& json) {
        for (Device device : {Device::Keyboard, Device::Gamepad}) {
            // A table equal to the defaults is stored as an empty string, which Load takes as the
            // defaults of the running program. Players who changed nothing therefore follow any
            // later change to Defaults.
            const bool defaults = Tables(device) == Defaults(device);
            json[SettingsKey(device)] = defaults ? std::string() : ToText(device, Tables(device));
        }
    });
}
