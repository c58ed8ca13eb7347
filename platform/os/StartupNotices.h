// StartupNotices: what the player should hear once about how the game started (no sound device, a
// server address that cannot be used): said on standard error when it is found, and kept here until the
// menu shows it on its toast.
#pragma once

#include <string>
#include <vector>

namespace platform {

class StartupNotices {
public:
    /// Keeps `message` (one short line in the player's words) for the menu; the same message is kept once.
    static void Add(const std::string& message);
    /// The messages kept so far, oldest first; they are forgotten.
    static std::vector<std::string> Take();
};

} // namespace platform
