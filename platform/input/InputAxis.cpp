// InputAxis parsing: the input configuration text to axis descriptions, with errors that name the field.
#include "platform/input/InputAxis.h"

#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace platform {

namespace {

using nlohmann::json;

// The position of a name is the value of its enumerator: lookups by name cast the index to
// GamepadButton, and lookups by value index this array. A new enumerator therefore needs its name
// at the same position.
constexpr std::array<std::string_view, gamepadButtonCount> buttonNames = {
    "South",         "East",      "West",       "North",  "Back",     "Guide",    "Start",    "LeftShoulder",
    "RightShoulder", "LeftStick", "RightStick", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
// Were gamepadButtonCount raised without a new name, the last element would be an empty view and
// the build would stop here.
static_assert(buttonNames.back() == "DpadRight", "buttonNames must follow the GamepadButton enumerators");

constexpr std::array<std::string_view, gamepadAxisCount> axisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

/// Collects the first failure; every check returns false once something failed so parsing stops early.
class Reader {
public:
    // Keeps a view, not a copy, so the text behind `source` must outlive the reader; Parse meets
    // this by keeping the reader local to the call.
    explicit Reader(std::string_view source) : source(source) {}

    // Returns false in every case, so a check can report and leave in one statement. Only the
    // first call sets the message, such as "input.json: axes[2].deadZone: must be a number"; later
    // calls leave it as it is.
    bool Fail(const std::string& field, const std::string& what) {
        if (!failed) message = std::string(source) + ": " + field + ": " + what;
        failed = true;
        return false;
    }
    bool failed = false;
    std::string message;

    // `lowOpen` and `highOpen` exclude the end itself. For deadZone (0 to 1, high open) 0 passes
    // and 1 fails with "must be in [0, 1)". `out` is written only on success, so a failed field
    // keeps its earlier value.
    bool Number(const json& value, const std::string& field, float low, float high, bool lowOpen,
                bool highOpen, float& out) {
        if (!value.is_number()) return Fail(field, "must be a number");
        const double v = value.get<double>();
        const bool belowLow = lowOpen ? v <= low : v < low;
        const bool aboveHigh = highOpen ? v >= high : v > high;
        if (belowLow || aboveHigh)
            return Fail(field, std::string("must be in ") + (lowOpen ? "(" : "[") + Format(low) + ", " +
                                   Format(high) + (highOpen ? ")" : "]"));
        out = static_cast<float>(v);
        return true;
    }

    // Takes a JSON integer only: 2.0 is held as a floating-point number and is refused even though
    // it is whole. Both limits are allowed values.
    bool Integer(const json& value, const std::string& field, int low, int high, int& out) {
        if (!value.is_number_integer()) return Fail(field, "must be a whole number");
        const long long v = value.get<long long>();
        if (v < low || v > high)
            return Fail(field, "must be in " + std::to_string(low) + ".." + std::to_string(high));
        out = static_cast<int>(v);
        return true;
    }

    bool Bool(const json& value, const std::string& field, bool& out) {
        if (!value.is_boolean()) return Fail(field, "must be true or false");
        out = value.get<bool>();
        return true;
    }

    /// A list of names, each turned into a value by `lookup` (which gives nothing for an unknown name).
    template <class T, class Lookup>
    bool Names(const json& value, const std::string& field, const char* kind, Lookup lookup,
               std::vector<T>& out) {
        if (!value.is_array()) return Fail(field, std::string("must be a list of ") + kind + " names");
        // An empty list passes and adds nothing. Names are appended in list order, and those
        // before a bad one stay in `out`, so callers have to drop the result on false.
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string itemField = field + "[" + std::to_string(i) + "]";
            if (!value[i].is_string()) return Fail(itemField, std::string("must be a ") + kind + " name");
            const std::optional<T> item = lookup(value[i].get<std::string>());
            if (!item)
                return Fail(itemField,
                            std::string("unknown ") + kind + " '" + value[i].get<std::string>() + "'");
            out.push_back(*item);
        }
        return true;
    }

private:
    static std::string Format(float v) {
        std::string s = std::to_string(v);
        // std::to_string gives six decimals: "1000.000000" loses its zeros to become "1000." and
        // then the point. The point stops the erase, so the zeros of 1000 itself remain.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    std::string_view source;
};

std::optional<GamepadButton> ButtonFromName(std::string_view name) {
    for (int i = 0; i < gamepadButtonCount; ++i)
        if (buttonNames[i] == name) return static_cast<GamepadButton>(i);
    return std::nullopt;
}

std::optional<GamepadAxis> AxisFromName(std::string_view name) {
    for (int i = 0; i < gamepadAxisCount; ++i)
        if (axisNames[i] == name) return static_cast<GamepadAxis>(i);
    return std::nullopt;
}

// Fills `out` over its defaults, so a field that is left out keeps them: joystick 0 and no pedal.
bool ReadJoystickAxis(Reader& reader, const json& value, const std::string& field,
                      InputAxis::JoystickAxis& out) {
    if (!value.is_object()) return reader.Fail(field, "must be an object with \"joystick\" and \"axis\"");
    for (const auto& [key, item] : value.items()) {
        const std::string itemField = field + "." + key;
        if (key == "joystick") {
            if (!reader.Integer(item, itemField, -1, maxJoysticks - 1, out.joystick)) return false;
        } else if (key == "axis") {
            if (!reader.Integer(item, itemField, 0, maxJoystickAxes - 1, out.axis)) return false;
        } else if (key == "pedal") {
            if (!reader.Bool(item, itemField, out.pedal)) return false;
        } else {
            return reader.Fail(itemField, "unknown field");
        }
    }
    // Checked after the loop, since `out.axis` starts at 0 and could not show whether the field
    // was given.
    if (!value.contains("axis")) return reader.Fail(field + ".axis", "is missing");
    return true;
}

// Each known key goes to the check for its type, and fields not given keep the InputAxis defaults.
// The json library keeps object keys sorted, so with several bad fields the alphabetically first
// one is reported, not the first in the text.
bool ReadAxis(Reader& reader, const json& value, const std::string& field, InputAxis& axis) {
    if (!value.is_object()) return reader.Fail(field, "must be an object");
    for (const auto& [key, item] : value.items()) {
        const std::string itemField = field + "." + key;
        bool ok = true;
        if (key == "name") {
            if (!item.is_string() || item.get<std::string>().empty())
                return reader.Fail(itemField, "must be a non-empty text");
            axis.name = item.get<std::string>();
        } else if (key == "positiveKeys" || key == "negativeKeys") {
            ok = reader.Names(item, itemField, "key", KeyCodeFromName,
                              key == "positiveKeys" ? axis.positiveKeys : axis.negativeKeys);
        } else if (key == "positiveButtons" || key == "negativeButtons") {
            ok = reader.Names(item, itemField, "gamepad button", ButtonFromName,
                              key == "positiveButtons" ? axis.positiveButtons : axis.negativeButtons);
        } else if (key == "gamepadAxis") {
            if (!item.is_string()) return reader.Fail(itemField, "must be a gamepad axis name");
            axis.gamepadAxis = AxisFromName(item.get<std::string>());
            // AxisFromName's empty result would look just like a field that was never given, so it
            // is turned into an error here.
            if (!axis.gamepadAxis)
                return reader.Fail(itemField, "unknown gamepad axis '" + item.get<std::string>() + "'");
        } else if (key == "joystickAxis") {
            axis.joystickAxis = InputAxis::JoystickAxis{}; // not emplace(): clang cannot default-construct a nested class with member initialisers here
            ok = ReadJoystickAxis(reader, item, itemField, *axis.joystickAxis);
        } else if (key == "deadZone") {
            ok = reader.Number(item, itemField, 0.0f, 1.0f, false, true, axis.deadZone);
        } else if (key == "sensitivity") {
            ok = reader.Number(item, itemField, 0.0f, 1000.0f, true, false, axis.sensitivity);
        } else if (key == "gravity") {
            ok = reader.Number(item, itemField, 0.0f, 1000.0f, true, false, axis.gravity);
        } else if (key == "snap") {
            ok = reader.Bool(item, itemField, axis.snap);
        } else if (key == "invert") {
            ok = reader.Bool(item, itemField, axis.invert);
        } else {
            return reader.Fail(itemField, "unknown field");
        }
        if (!ok) return false;
    }
    // An empty name was refused in the loop, so empty here can only mean that the key was absent.
    if (axis.name.empty()) return reader.Fail(field + ".name", "is missing");
    return true;
}

} // namespace

std::string_view GamepadButtonName(GamepadButton button) {
    const int index = static_cast<int>(button);
    // The range check covers values cast from outside the enum; they give an empty view. Names are
    // views of string literals and stay valid for the whole run.
    return index >= 0 && index < gamepadButtonCount ? buttonNames[index] : std::string_view();
}

std::string_view GamepadAxisName(GamepadAxis axis) {
    const int index = static_cast<int>(axis);
    return index >= 0 && index < gamepadAxisCount ? axisNames[index] : std::string_view();
}

// All or nothing: the first failure returns its message and no axes, even if earlier ones were
// fine.
Result<std::vector<InputAxis>> InputAxis::Parse(std::string_view text, std::string_view source) {
    json root;
    try {
        root = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // Caught ahead of json::exception, its base class, to report the byte position.
        return Error{std::string(source) + ": not valid JSON (byte " + std::to_string(e.byte) + ")"};
    } catch (const json::exception& e) { // a number too large for any type ("1E400") is out_of_range
        return Error{std::string(source) + ": not valid JSON (" + e.what() + ")"};
    }
    Reader reader(source);
    // The order matters: operator[] on a non-const value throws for a list or text and would
    // insert a missing key, so it is reached only once "axes" is known to be there.
    if (!root.is_object() || !root.contains("axes") || !root["axes"].is_array()) {
        reader.Fail("axes", "must be a list of axes");
        return Error{reader.message};
    }
    for (const auto& [key, item] : root.items()) {
        (void)item;
        if (key != "axes") {
            reader.Fail(key, "unknown field");
            return Error{reader.message};
        }
    }
    std::vector<InputAxis> axes;
    std::set<std::string> names;
    const json& list = root["axes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string field = "axes[" + std::to_string(i) + "]";
        InputAxis axis;
        if (!ReadAxis(reader, list[i], field, axis)) return Error{reader.message};
        // insert says whether the name was new. It copies the name into the set, so moving the
        // axis afterwards leaves the set intact.
        if (!names.insert(axis.name).second) {
            reader.Fail(field + ".name", "'" + axis.name + "' is named twice");
            return Error{reader.message};
        }
        axes.push_back(std::move(axis));
    }
    return axes;
}

} // namespace platform
