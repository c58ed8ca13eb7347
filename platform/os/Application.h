// Application: the running program as the game sees it: quit requests, system language, browser, flags.
#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>

namespace platform {

/// The user's language as the locale names it (ISO 639-1 code before any "_", "." or "@").
enum class SystemLanguage {
    English,
    German,
    French,
    Spanish,
    Italian,
    Polish,
    Russian,
    Portuguese,
    Dutch,
    Czech,
    Ukrainian,
    Turkish,
    Swedish,
    Japanese,
    Chinese,
    Korean,
    Unknown, ///< "C", "POSIX", no locale set, or a language not listed here
};

class Application {
public:
    /// The language of the first non-empty of LC_ALL, LC_MESSAGES and LANG (read at each call).
    static platform::SystemLanguage SystemLanguage();
    /// The language a locale name gives: "en_US.UTF-8", "en_GB", "en" give English; "C" and "POSIX" Unknown.
    static platform::SystemLanguage LanguageOfLocale(std::string_view locale);

    /// Asks the main loop to end after the current frame. Safe to call from a signal handler.
    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    /// Opens an http:// or https:// address in the user's browser (xdg-open, started without a shell and
    /// not waited for). Any other scheme, or an address with spaces or control characters, is refused.
    /// In headless mode a valid address is only logged.
    static Status OpenURL(std::string_view url);

    /// "Linux".
    static std::string_view platform() { return "Linux"; }

    static inline bool isHeadless = false;  ///< no window: offscreen rendering and a virtual clock
    static inline int qualityLevel = 2;     ///< the graphics quality level in use (0 and up)
};

} // namespace platform
