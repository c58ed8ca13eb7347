// StartupFailure: the fatal start-up message on standard error and in a message box.
#include "platform/app/StartupFailure.h"

#include "platform/app/App.h"

#include <SDL.h>
#include <cstdio>

namespace platform {

std::string StartupFailure::Text() const {
    std::string text = "zarn: error: " + problem + "\n";
    if (!outcome.empty()) text += "zarn:   " + outcome + "\n";
    if (!remedy.empty()) text += "zarn:   What to do: " + remedy + "\n";
    if (!detail.empty()) text += "zarn:   Detail: " + detail + "\n";
    return text;
}

std::string StartupFailure::BoxText() const {
    std::string text = problem;
    if (!outcome.empty()) text += "\n\n" + outcome;
    if (!remedy.empty()) text += "\n\nWhat to do: " + remedy;
    if (!detail.empty()) text += "\n\nDetail: " + detail;
    return text;
}

StartupFailure DamagedInstallation(const std::string& detail) {
    return {exitSetup, "Zarn's installed files are missing or damaged, so the game cannot start.",
            startupStoppedUnchanged,
            "Reinstall Zarn (from a source tree: restore the content folder, e.g. with git checkout content).",
            detail};
}

int ReportStartupFailure(const StartupFailure& failure, bool showBox) {
    const std::string text = failure.Text();
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    // SDL shows a simple box without a window and without its video system started (on X11 it opens
    // its own connection); where there is no display at all the call fails at once and stderr is all.
    if (showBox)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zarn cannot start", failure.BoxText().c_str(), nullptr);
    return failure.exitCode;
}

} // namespace platform
