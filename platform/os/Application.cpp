// Application: quit flag, system language from the locale variables, and opening addresses in a browser.
#include "platform/os/Application.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {
namespace {

std::atomic<bool> quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the quit flag is set from signal handlers");

struct LanguageCode {
    std::string_view code;
    platform::SystemLanguage language;
};

// Codes must be lower case, because LanguageOfLocale folds only its input before comparing.
constexpr LanguageCode languageCodes[] = {
    {"en", SystemLanguage::English}, {"de", SystemLanguage::German},     {"fr", SystemLanguage::French},
    {"es", SystemLanguage::Spanish}, {"it", SystemLanguage::Italian},    {"pl", SystemLanguage::Polish},
    {"ru", SystemLanguage::Russian}, {"pt", SystemLanguage::Portuguese}, {"nl", SystemLanguage::Dutch},
    {"cs", SystemLanguage::Czech},   {"uk", SystemLanguage::Ukrainian},  {"tr", SystemLanguage::Turkish},
    {"sv", SystemLanguage::Swedish}, {"ja", SystemLanguage::Japanese},   {"zh", SystemLanguage::Chinese},
    {"ko", SystemLanguage::Korean},
};

// Folds A-Z alone, whatever the process locale; other bytes, including those of UTF-8 sequences,
// pass unchanged.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != prefix[i]) return false;
    return true;
}

} // namespace

platform::SystemLanguage Application::LanguageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; "C" and "POSIX" (with or without a codeset) name no
    // language.
    std::size_t end = locale.find_first_of("_.@");
    // "pt_BR.UTF-8" gives end 2 and so "pt"; without a separator, end is npos and substr takes the
    // whole name.
    std::string_view language = locale.substr(0, end);
    std::string code;
    for (char c : language)
        code += LowerAscii(c);
    // The whole code must match, so "eng" is not taken for "en"; "C" arrives as "c" and, like an
    // empty name, falls through to Unknown.
    for (const LanguageCode& entry : languageCodes)
        if (code == entry.code) return entry.language;
    return platform::SystemLanguage::Unknown;
}

platform::SystemLanguage Application::SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = Environment::Get(variable);
        // The first non-empty variable decides even when it names no language: LC_ALL=C with
        // LANG=de_DE gives Unknown, not German.
        if (!value.empty()) return LanguageOfLocale(value);
    }
    return platform::SystemLanguage::Unknown;
}

void Application::Quit() {
    quitRequested.store(true);
}
bool Application::IsQuitRequested() {
    return quitRequested.load();
}
void Application::ClearQuitRequest() {
    quitRequested.store(false);
}

Status Application::OpenURL(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return Error{"only http and https addresses are opened, not \"" + std::string(url) + "\""};
    if (rest.empty() || rest.front() == '/')
        return Error{"the address \"" + std::string(url) + "\" names no host"};
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; the cast lets them through.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return Error{"the address contains a space or a control character"};
    }
    std::string address(url);
    // Tested after the checks, so a bad address gives the same error with or without a window.
    if (isHeadless) {
        Log::Info("headless: not opening " + address);
        return {};
    }

    // An argument vector, no shell: the address reaches xdg-open as one argument, whatever it holds.
    char program[] = "xdg-open";
    // The vector must end with a null pointer and needs NUL-terminated strings, which `url` does
    // not promise; `address` is the terminated copy.
    char* argv[] = {program, address.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself instead of setting errno. Success means only
    // that the process started: a later failure of xdg-open shows up as a logged warning, not in
    // the returned Status.
    int error = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (error != 0) return Error{std::string("cannot start xdg-open: ") + std::strerror(error)};
    // xdg-open hands over to the browser and exits; reap it apart so that the main thread never waits.
    std::thread([child, address] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended; only then is it repeated.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Log::Warning("xdg-open could not open " + address);
    }).detach();
    return {};
}

} // namespace platform
