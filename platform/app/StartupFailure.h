// StartupFailure: why the program could not start, told so that a player understands it: what went wrong,
// what the game did about it, what they can do, then the detail a developer needs. It goes to standard
// error and, when the program may show one, to a message box (a player who started the game from the
// desktop menu sees no terminal).
#pragma once

#include <string>

namespace platform {

struct StartupFailure {
    int exitCode = 0;    ///< an AppExit code, one per kind of failure
    std::string problem; ///< what went wrong, in the player's words ("Zarn's installed files are damaged.")
    std::string outcome; ///< what the game did about it ("The game stopped before it changed anything.")
    std::string remedy;  ///< what the player can do ("Reinstall Zarn.")
    std::string detail;  ///< the developer's detail: the file, the driver's words, SQLite's error

    /// The lines written to standard error, each starting with "zarn: " (the first "zarn: error: ").
    std::string Text() const;
    /// The message box's text: the same parts as paragraphs, broken into lines a box can show.
    std::string BoxText() const;
};

/// What the game says after it stopped at start without writing anything of the player's.
inline constexpr const char* startupStoppedUnchanged =
    "The game stopped; your progress and settings were not changed.";

/// The game's own files (content, defaults) are missing or cannot be used: the installation is damaged.
/// `detail` names the file and the fault.
StartupFailure DamagedInstallation(const std::string& detail);

/// Writes the failure to standard error and, when `showBox`, in a message box (shown without a window when
/// none could be made; skipped where no box can be shown and when SDL_VIDEODRIVER asks for no screen).
/// Returns failure.exitCode.
int ReportStartupFailure(const StartupFailure& failure, bool showBox);

} // namespace platform
