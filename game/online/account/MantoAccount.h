// MantoAccount: the signed-in state for this run and the saved sign-in that signs the player in at start.
#pragma once

#include "game/online/account/LocalAccount.h"

#include <functional>
#include <string>

struct MantoAccount {
    static inline bool isSignedIn = false;
    static inline std::string nick;
    static inline std::string email;
    static inline LocalAccount local;

    /// The preferences-store key of the saved sign-in: e-mail, separator, protected password.
    static constexpr const char* save = "mantoaccount";
    static constexpr char separator = '\r';

    /// Called after the automatic sign-in ends either way (the account menu refreshes itself); may be empty.
    static inline std::function<void()> onAccountChanged;
    /// Runs after every successful sign-in (typed, signed up or the saved one).
    static inline std::function<void()> onSignIn;

    /// Installs TrySignIn as the application's sign-in of the saved account (AppServices).
    static void InstallServices();

    /// A saved sign-in exists.
    static bool Exists();
    /// Signed in: stores the three values, then saves the sign-in with `password`.
    static void SignIn(const std::string& email, const std::string& nick, const std::string& password,
                       LocalAccount localAccount);
    /// Writes the saved sign-in from `email` and `password` (the password protected). When the password
    /// cannot be protected or the store cannot be written, nothing is saved (logged): a password is never
    /// kept in plain form.
    static void Save(const std::string& password);
    /// The saved e-mail and password, false (both "") when signed in already or when nothing usable is
    /// saved. A password saved in the old plain form is read and saved again protected.
    static bool Restore(std::string& email, std::string& password);
    static void WriteData(const std::string& email, const std::string& nick);
    /// Signed out, e-mail and nick cleared, the saved sign-in deleted; `local` stays.
    static void LogOut();
    /// Sends the saved sign-in: on success the player is signed in, a rejection forgets the saved sign-in,
    /// a transport failure keeps it for the next start.
    static void TrySignIn();

    /// Signed out with nothing in memory (tests and a new profile).
    static void Reset() {
        isSignedIn = false;
        nick.clear();
        email.clear();
        local = LocalAccount{};
    }
};
