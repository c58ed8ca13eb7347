// Paths: where the game's folders are (profile data, read-only streaming assets, content, user config).
#pragma once

#include <string>

namespace platform {

/// Every path is absolute or as given by the user, without a trailing slash. The environment is read at each
/// call, so tests may change it between calls.
class Paths {
public:
    /// The profile folder chosen on the command line (`--data-dir`); "" returns to the default.
    static void SetDataDir(const std::string& dir);

    /// The profile folder: the `--data-dir` folder, else `$XDG_DATA_HOME/zarn`, else `~/.local/share/zarn`.
    static std::string persistentDataPath();
    /// Read-only files shipped with the game: `$ZARN_STREAMING_ASSETS`, else the installed
    /// `<exe>/../share/zarn/StreamingAssets` when it exists, else the source tree's `assets/StreamingAssets`.
    static std::string streamingAssetsPath();
    /// The authored catalogue: `$ZARN_CONTENT_DIR`, else the installed `<exe>/../share/zarn/content` when it
    /// exists, else the source tree's `content`.
    static std::string contentPath();
    /// The user's configuration folder: `$XDG_CONFIG_HOME/zarn`, else `~/.config/zarn`.
    static std::string configPath();
    /// The preferences store: persistentDataPath() + "/prefs.sqlite".
    static std::string prefsFile();
};

} // namespace platform
