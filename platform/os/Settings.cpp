// Settings: defaults file, then the user's file, then ZARN_* environment variables, checked against the
// types the defaults give.
#include "platform/os/Settings.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <cassert>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {
namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, Json, std::less<>>;

// The merged result of the last load. LoadLayers fills it together with `sources`, so both hold
// the same keys, and the getters reach it through Find, which loads on first use. These are plain
// globals without a lock, so callers must not use them from several threads at once.
Values values;
std::map<std::string, std::string, std::less<>> sources; ///< key -> the file or variable its value came from
// Set when a load starts, even one that then fails, so a broken file is not read and reported
// again for each getter.
bool loaded = false;
// Moved on before each layer is read, so an early return from LoadLayers leaves it at the layer
// that failed.
Settings::Layer failedLayer = Settings::Layer::None;

// The JSON library stores a parsed number without a minus sign as unsigned and a negative one as
// signed, so each kind has its own range check: 2147483648 is refused by the second, -2147483648
// passes the first. An int made by ParseAs is stored as signed.
bool IsIntValue(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        auto number = value.get<long long>();
        return number >= INT32_MIN && number <= INT32_MAX;
    }
    if (value.is_number_unsigned()) return value.get<unsigned long long>() <= INT32_MAX;
    return false;
}

// Completes the "must be ..." error. Integer is the remaining case because LoadLayers refuses
// defaults of other types.
const char* TypeName(const Json& value) {
    if (value.is_boolean()) return "true or false";
    if (value.is_string()) return "a string";
    return "an integer";
}

// Nothing is converted: for an integer default, 1.0 and "1" are both refused, and 1 does not count
// as true.
bool SameType(const Json& defaultValue, const Json& value) {
    if (defaultValue.is_boolean()) return value.is_boolean();
    if (defaultValue.is_string()) return value.is_string();
    return IsIntValue(value);
}

/// Parses the text of a file that must hold one JSON object; `text` holds why when the file could not be read.
Result<Json> ParseObject(const std::string& file, const Result<std::string>& text) {
    if (!text) return Error{"cannot read the settings file " + file};
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // before anything else is asked of it.
    Json parsed = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return Error{"the settings file " + file + " is not valid JSON"};
    if (!parsed.is_object()) return Error{"the settings file " + file + " does not hold a JSON object"};
    return parsed;
}

// An empty file gives an empty text, not an error here; ParseObject then refuses it as invalid
// JSON.
Result<std::string> ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"cannot read " + file};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An underscore goes before a capital that follows a small letter or a digit, so a run of capitals
// stays together: `webURL` becomes ZARN_WEB_URL. Characters other than small letters are copied as
// they are.
std::string EnvironmentName(std::string_view key) {
    std::string name = "ZARN_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        bool upper = c >= 'A' && c <= 'Z';
        if (upper && i > 0) {
            char before = key[i - 1];
            if ((before >= 'a' && before <= 'z') || (before >= '0' && before <= '9')) name += '_';
        }
        name += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return name;
}

/// The environment's text as a value of the default's type.
Result<Json> ParseAs(const Json& defaultValue, const std::string& text) {
    // Taken as it stands, so a variable that is set but empty overrides the value with "".
    if (defaultValue.is_string()) return Json(text);
    if (defaultValue.is_boolean()) {
        std::string lower;
        for (char c : text)
            lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return Json(true);
        if (lower == "false" || lower == "0" || lower == "no" || lower == "off") return Json(false);
        return Error{"is not true or false"};
    }
    int number = 0;
    // from_chars accepts no leading space or plus sign and reports a number too big for int. It
    // stops at the first other character, so "12px" is caught by the end test.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return Error{"is not an integer"};
    return Json(number);
}

// Writes into `into` and `from` as it goes and does not undo on failure; that is how the caller
// keeps what was read before the fault.
Status LoadLayers(Values& into, std::map<std::string, std::string, std::less<>>& from, const SettingsTexts& texts) {
    const std::string& defaultsFile = texts.defaultsFile;
    failedLayer = Settings::Layer::Defaults;
    Result<Json> defaults = ParseObject(defaultsFile, texts.defaults);
    if (!defaults) return Error{defaults.error()};
    for (auto& [key, value] : defaults->items()) {
        // Null, arrays, objects, fractions and integers outside int are refused here, because the
        // later layers and getters take the type from this value.
        if (!value.is_boolean() && !value.is_string() && !IsIntValue(value))
            return Error{"the settings file " + defaultsFile + ": \"" + key +
                         "\" must be a string, an integer, true or false"};
        into[key] = value;
        from[key] = defaultsFile;
    }

    const std::string& userFile = texts.userFile;
    failedLayer = Settings::Layer::User;
    // No text means no user file and skips the layer; a text that failed to read is present and
    // becomes an error in ParseObject.
    if (texts.user) {
        Result<Json> user = ParseObject(userFile, *texts.user);
        if (!user) return Error{user.error()};
        for (auto& [key, value] : user->items()) {
            // Looked up rather than indexed, which would add a key that has no default and so no
            // type.
            auto known = into.find(key);
            if (known == into.end()) {
                Log::Warning("the settings file " + userFile + ": unknown key \"" + key + "\" ignored");
                continue;
            }
            if (!SameType(known->second, value))
                return Error{"the settings file " + userFile + ": \"" + key + "\" must be " +
                             TypeName(known->second)};
            known->second = value;
            from[key] = userFile;
        }
    }

    failedLayer = Settings::Layer::Environment;
    // Walks the known keys, not the environment, so a ZARN_ variable that matches no key goes
    // unnoticed.
    for (auto& [key, value] : into) {
        std::string variable = EnvironmentName(key);
        const char* text = std::getenv(variable.c_str());
        if (!text) continue;
        // `value` may come from the defaults or the user's file by now; both have the same type,
        // and its type is what ParseAs looks at.
        Result<Json> parsed = ParseAs(value, text);
        if (!parsed) return Error{"the environment variable " + variable + " " + parsed.error()};
        value = std::move(*parsed);
        from[key] = "the environment variable " + variable;
    }
    failedLayer = Settings::Layer::None;
    return {};
}

// The pointer leads into `values` and dies with the next Load. After a failed load the lookup
// still goes ahead in whatever layers were kept.
const Json* Find(std::string_view key) {
    if (!loaded) {
        Status status = Settings::Load();
        if (!status) Log::Error(status.error());
    }
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

} // namespace

Status Settings::Load() {
    SettingsTexts texts;
    texts.defaultsFile = Environment::ShippedDirectory("ZARN_CONTENT_DIR", "content", "content") + "/settings.json";
    texts.defaults = ReadText(texts.defaultsFile);
    texts.userFile = Environment::XdgDirectory("XDG_CONFIG_HOME", ".config") + "/settings.json";
    std::error_code error;
    if (std::filesystem::exists(texts.userFile, error) || error) // a file we may not even look at is an error too
        texts.user = ReadText(texts.userFile);
    return Load(texts);
}

Status Settings::Load(const SettingsTexts& texts) {
    loaded = true;
    // Starting from empty maps drops keys that have left the defaults since the last load. The
    // swap below happens on failure too.
    Values fresh;
    std::map<std::string, std::string, std::less<>> from;
    Status status = LoadLayers(fresh, from, texts);
    values = std::move(fresh);
    sources = std::move(from);
    return status;
}

std::string Settings::GetString(std::string_view key) {
    const Json* value = Find(key);
    assert(value && value->is_string() && "not a string setting");
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// The range check comes before get<int>, so the conversion cannot cut a number short.
int Settings::GetInt(std::string_view key) {
    const Json* value = Find(key);
    assert(value && IsIntValue(*value) && "not an integer setting");
    return value && IsIntValue(*value) ? value->get<int>() : 0;
}

Settings::Layer Settings::lastFailure() {
    return failedLayer;
}

std::string Settings::SourceOf(std::string_view key) {
    // Called for its loading alone; the answer comes from `sources`.
    if (!loaded) (void)Find(key);
    auto found = sources.find(key);
    return found == sources.end() ? std::string() : found->second;
}

bool Settings::GetBool(std::string_view key) {
    const Json* value = Find(key);
    assert(value && value->is_boolean() && "not a boolean setting");
    return value && value->is_boolean() ? value->get<bool>() : false;
}

} // namespace platform
