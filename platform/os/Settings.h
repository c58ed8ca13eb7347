// Settings: the installation's settings (web address, client key, window), from defaults, file and
// environment.
#pragma once

#include "platform/core/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The two settings files as Load() finds them: each file's name and text (or why it could not be read);
/// no user text when the user has no file.
struct SettingsTexts {
    std::string defaultsFile;
    Result<std::string> defaults = Error{"not read"};
    std::string userFile;
    std::optional<Result<std::string>> user;
};

/// Three layers, each overriding the one before:
///   1. `<content>/settings.json` (the defaults; every key and its type is defined there),
///   2. `<config>/settings.json`, the user's file (optional),
///   3. environment variables `ZARN_<UPPER_SNAKE_KEY>`: `webBaseAddress` is `ZARN_WEB_BASE_ADDRESS`.
/// `<content>` and `<config>` are Paths::contentPath() and Paths::configPath() (the same rules, read here).
/// Keys: `webBaseAddress` (string), `clientKey` (string, "" by default: the key shared with the web service
/// is a secret the user gives in the config file or ZARN_CLIENT_KEY, never in code), `tutorialAddress`
/// (string, "" by default: no tutorial video is offered until an address is given), `windowWidth`,
/// `windowHeight` (int), `fullscreen` (bool), `offline` (bool: true makes Reachability report no network,
/// so no online request is sent).
/// A user value must have the default's type; environment values are parsed by that type (ints in decimal,
/// bools as true/false/1/0/yes/no/on/off).
class Settings {
public:
    /// Reads the three layers afresh. A missing or malformed defaults file, a malformed user file or a value
    /// of the wrong type is an error naming the file (or variable) and key; the settings keep the layers read
    /// before the failure. Unknown keys in the user file are logged and ignored.
    static Status Load();
    /// Load() from texts already read (what Load() does after reading the files), the environment as Load()
    /// reads it.
    static Status Load(const SettingsTexts& texts);
    /// The value of a key the defaults define; reading an unknown key, or as the wrong type, is a programmer
    /// error (asserts; "" / 0 / false in release). The getters Load() on first use when nobody did.
    static std::string GetString(std::string_view key);
    static int GetInt(std::string_view key);
    static bool GetBool(std::string_view key);

    /// The layers, for saying where a value or a fault is.
    enum class Layer {
        None,        ///< no fault
        Defaults,    ///< the installation's `<content>/settings.json`
        User,        ///< the user's `<config>/settings.json`
        Environment, ///< a `ZARN_*` variable
    };
    /// The layer the last Load() stopped at (None when it succeeded).
    static Layer lastFailure();
    /// Where the value of `key` came from: the file's path, or "the environment variable ZARN_...";
    /// "" for an unknown key.
    static std::string SourceOf(std::string_view key);
};

} // namespace platform
