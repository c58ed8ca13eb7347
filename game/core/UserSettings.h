// UserSettings: changes the player makes to the settings file (the key bindings, the live deltas), written
// into the user's settings.json with the file's other keys kept; a file the player broke by hand is not
// overwritten.
#pragma once

#include "platform/core/Result.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>

namespace UserSettings {

/// Reads the user's settings object (empty when there is no file), lets `change` edit it, writes it back
/// atomically, then reloads the settings so every reader sees the new values.
platform::Status Change(const std::function<void(nlohmann::json&)>& change);

} // namespace UserSettings
