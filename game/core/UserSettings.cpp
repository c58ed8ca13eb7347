/*
 * Edits the settings file as a whole: it reads the JSON object, lets the caller change it in
 * place, writes it back and reloads the settings, so keys the caller leaves alone are kept.
 */
#include "game/core/UserSettings.h"

#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/os/Settings.h"

#include <filesystem>
#include <nlohmann/json.hpp>

platform::Status UserSettings::Change(const std::function<void(nlohmann::json&)>& change) {
    const std::filesystem::path file = std::filesystem::path(platform::Paths::configPath()) / "settings.json";
    nlohmann::json json = nlohmann::json::object();
    if (platform::Files::Exists(file)) {
        platform::Result<std::string> text = platform::Files::ReadAll(file);
        if (!text) return platform::Error{text.error()};
        // With exceptions turned off, text that does not parse comes back as a discarded value,
        // and the function returns before anything is written.
        json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded() || !json.is_object())
            return platform::Error{file.string() + " is not a settings object: nothing was stored"};
    }
    change(json);
    if (platform::Status made = platform::Files::CreateDirectories(file.parent_path()); !made) return made;
    if (platform::Status written = platform::Files::WriteAtomic(file, json.dump(2) + "\n"); !written) return written;
    return platform::Settings::Load();
}
