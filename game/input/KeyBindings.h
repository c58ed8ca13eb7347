// KeyBindings: which key and which gamepad button drive each of the race's actions (gas, brake, left,
// right, pause, restart). The player changes them in the options; they live in the user's settings file
// ("keyboardBindings", "gamepadBindings", as "Gas=UpArrow;Brake=DownArrow;..."), empty for the defaults.
// A key or button serves one action of its device: binding it to a second one is refused and named.
#pragma once

#include "platform/core/Result.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class KeyBindings {
public:
    enum class Action { Gas, Brake, Left, Right, Pause, Restart, Count };
    enum class Device { Keyboard, Gamepad };
    static constexpr int actionCount = int(Action::Count);

    /// A keyboard binding is a platform::KeyCode, a gamepad one a platform::GamepadButton (as ints).
    using Table = std::array<int, actionCount>;

    static const Table& Defaults(Device device);
    /// The bindings in use (the defaults until Load or a change).
    static const Table& Current(Device device);
    static int Get(Device device, Action action) { return Current(device)[std::size_t(action)]; }

    /// The action already using `input` on the device, other than `action`.
    static std::optional<Action> ConflictOf(Device device, Action action, int input);
    /// Binds `input` to the action unless another action of the device uses it (then nothing changes and
    /// that action is returned). Stores the device's table in the settings file.
    static std::optional<Action> Bind(Device device, Action action, int input);
    /// Both devices back to the defaults, stored.
    static void ResetToDefaults();

    /// Reads both tables from the settings; an unreadable or conflicting text keeps the defaults (logged).
    static void Load();
    /// The text form of a table, and back (nullopt for a malformed text or one that binds an input twice).
    static std::string ToText(Device device, const Table& table);
    static std::optional<Table> FromText(Device device, std::string_view text);

    /// "Gas", "Brake", ...; a key's or button's name as shown ("UpArrow", "South").
    static const char* ActionName(Action action);
    static std::string InputName(Device device, int input);
    /// The settings key of a device's table.
    static const char* SettingsKey(Device device);

    /// Writes the user's settings file with the two tables (the file's other keys kept).
    static platform::Status Store();
};
