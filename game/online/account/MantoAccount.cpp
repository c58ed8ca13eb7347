// MantoAccount: the saved sign-in and the automatic sign-in.
#include "game/online/account/MantoAccount.h"

#include "game/core/AppServices.h"
#include "game/online/account/ServerHelper.h"
#include "game/online/account/SignInResponseData.h"
#include "game/online/web/Request.h"
#include "game/ui/Toast.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/os/Log.h"
#include "platform/os/SecureStorage.h"

using platform::PlayerPrefs;

// Keeps the player's sign-in in memory and as one preferences string, and uses that string to sign
// in again without typing. TrySignIn reads it through Restore and sends it; a successful reply
// goes through SignIn, which fills the shared static state, calls Save and then runs onSignIn.
// Save takes the e-mail from the static field rather than from a parameter, so that field has to
// be set first. A rejection ends in LogOut, which deletes the string, while a transport failure
// leaves it.
void MantoAccount::InstallServices() {
    AppServices::signInSavedAccount = TrySignIn;
}

bool MantoAccount::Exists() {
    try {
        return PlayerPrefs::IsOpen() && PlayerPrefs::HasKey(save);
    } catch (const platform::StoreError& e) {
        platform::Log::Error(std::string("saved sign-in unreadable: ") + e.what());
        return false;
    }
}

void MantoAccount::SignIn(const std::string& email, const std::string& nick, const std::string& password,
                          LocalAccount localAccount) {
    isSignedIn = true;
    MantoAccount::email = email;
    MantoAccount::nick = nick;
    local = localAccount;
    // Save reads the static e-mail set just above; calling it earlier would store the password
    // under the previous address.
    Save(password);
    // Runs last because the hook may test isSignedIn, as the sending of pending scores does.
    if (onSignIn) onSignIn();
}

void MantoAccount::Save(const std::string& password) {
    const auto protectedPassword = platform::SecureStorage::Protect(password);
    // Returning before the store is touched leaves an earlier saved entry as it was.
    if (!protectedPassword.ok()) {
        platform::Log::Error("sign-in not saved: " + protectedPassword.error());
        return;
    }
    try {
        PlayerPrefs::SetString(save, email + separator + protectedPassword.value());
    } catch (const platform::StoreError& e) {
        platform::Log::Error(std::string("sign-in not saved: ") + e.what());
    }
}

bool MantoAccount::Restore(std::string& email, std::string& password) {
    email.clear();
    password.clear();
    if (isSignedIn || !Exists()) return false;
    std::string saved;
    try {
        saved = PlayerPrefs::GetString(save);
    } catch (const platform::StoreError& e) {
        platform::Log::Error(std::string("saved sign-in unreadable: ") + e.what());
        return false;
    }
    const std::size_t split = saved.find(separator);
    if (split == std::string::npos) return false;
    const std::string savedEmail = saved.substr(0, split);
    const std::string savedPassword = saved.substr(split + 1);
    if (platform::SecureStorage::IsProtected(savedPassword)) {
        const auto plain = platform::SecureStorage::Unprotect(savedPassword);
        if (!plain.ok()) {
            platform::Log::Error("saved sign-in cannot be opened: " + plain.error());
            return false;
        }
        password = plain.value();
    } else {
        // Saved before passwords were protected: read it, and keep it protected from now on.
        password = savedPassword;
        // Save writes the static e-mail, so the saved one is swapped in for the call and the
        // previous value put back; Restore itself does not change the signed-in state.
        const std::string current = MantoAccount::email;
        MantoAccount::email = savedEmail;
        Save(password);
        MantoAccount::email = current;
    }
    email = savedEmail;
    return true;
}

void MantoAccount::WriteData(const std::string& email, const std::string& nick) {
    MantoAccount::email = email;
    MantoAccount::nick = nick;
}

void MantoAccount::LogOut() {
    isSignedIn = false;
    // Memory is cleared before the store is touched, so a store error still leaves the player
    // signed out.
    email.clear();
    nick.clear();
    try {
        if (PlayerPrefs::IsOpen()) PlayerPrefs::DeleteKey(save);
    } catch (const platform::StoreError& e) {
        platform::Log::Error(std::string("saved sign-in not deleted: ") + e.what());
    }
}

void MantoAccount::TrySignIn() {
    std::string savedEmail, savedPassword;
    if (!Restore(savedEmail, savedPassword)) {
        if (onAccountChanged) onAccountChanged();
        return;
    }
    auto request = std::make_shared<Common::Server::Web::Request>([](const std::string& message) {
        Toast::Show(message, Toast::Kind::Error);
        LogOut();
        if (onAccountChanged) onAccountChanged();
    });
    request->onComplete = [savedEmail, savedPassword](const Common::Server::Web::Response& response) {
        const Common::Account::SignInResponseData data(response);
        SignIn(savedEmail, data.nick, savedPassword, data.localAccount);
        if (onAccountChanged) onAccountChanged();
    };
    request->onFail = [] {
        if (onAccountChanged) onAccountChanged();
    };
    Common::Account::ServerHelper::SignIn(request, savedEmail, savedPassword);
}
