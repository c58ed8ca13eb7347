// StartupFailure: the fatal start-up message on standard error and in a message box.
#include "platform/app/StartupFailure.h"

#include "platform/app/App.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

std::string StartupFailure::Text() const {
    std::string text = "zarn: error: " + problem + "\n";
    if (!outcome.empty()) text += "zarn:   " + outcome + "\n";
    if (!remedy.empty()) text += "zarn:   What to do: " + remedy + "\n";
    if (!detail.empty()) text += "zarn:   Detail: " + detail + "\n";
    return text;
}

namespace {
/// The paragraph broken at spaces into lines of at most `width` bytes (a longer word, a path, stays whole):
/// a simple message box does not wrap its text itself.
std::string Wrap(const std::string& paragraph, std::size_t width) {
    std::string text, line;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return text + line;
}
} // namespace

std::string StartupFailure::BoxText() const {
    constexpr std::size_t width = 88;
    std::string text = Wrap(problem, width);
    if (!outcome.empty()) text += "\n\n" + Wrap(outcome, width);
    if (!remedy.empty()) text += "\n\n" + Wrap("What to do: " + remedy, width);
    if (!detail.empty()) text += "\n\n" + Wrap("Detail: " + detail, width);
    return text;
}

StartupFailure DamagedInstallation(const std::string& detail) {
    return {
        exitSetup, "Zarn's installed files are missing or damaged, so the game cannot start.",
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
    // A run told to use no screen (SDL's offscreen or dummy driver: tests, tools) gets no box either.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool screenless =
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    if (showBox && !screenless)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zarn cannot start", failure.BoxText().c_str(),
                                 nullptr);
    return failure.exitCode;
}

} // namespace platform
