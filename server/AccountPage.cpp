// AccountPage: sign in, sign up and password reset over the account table.
#include "platform/os/Log.h"
#include "server/Pages.h"
#include "server/PasswordHash.h"
#include "server/Protocol.h"
#include "server/Reply.h"

namespace server {
namespace {

constexpr std::string_view storeFailure = "The service cannot answer now, please try again later";

std::string StoreFailure(const std::string& detail) {
    platform::Log::Error("zarn-server: " + detail);
    return ErrorReply(storeFailure);
}

platform::Result<std::string> Email(const Form& form) {
    auto email = form.Text(emailField, maxEmailBytes);
    if (email && !IsEmail(*email)) return platform::Error{"Incorrect email format"};
    return email;
}

platform::Result<std::string> BirthDate(const Form& form) {
    auto date = form.Text(birthDateField, 10);
    if (date && !IsBirthDate(*date)) return platform::Error{"Incorrect birth date format"};
    return date;
}

std::string SignIn(const Form& form, ServerStore& store) {
    auto email = form.Text(emailField, maxEmailBytes);
    if (!email) return ErrorReply(email.error());
    auto password = form.Text(passwdField, maxPasswordBytes);
    if (!password) return ErrorReply(password.error());
    auto account = store.FindByEmail(*email);
    if (!account) return StoreFailure(account.error());
    // One message, and the same hashing work, for an unknown address and a wrong password: neither the
    // reply nor its timing tells anybody which e-mails have accounts.
    if (!account->has_value()) {
        static const auto unknownAccountHash = HashPassword("unknown account");
        if (unknownAccountHash) VerifyPassword(*unknownAccountHash, *password);
        return ErrorReply("Incorrect email or password");
    }
    if (!VerifyPassword((*account)->passwordHash, *password))
        return ErrorReply("Incorrect email or password");
    const Account& a = **account;
    if (auto touched = store.TouchLogin(a.id); !touched) return StoreFailure(touched.error());
    return Reply(a.nick + "\t" + std::to_string(a.id));
}

std::string SignUp(const Form& form, ServerStore& store) {
    auto email = Email(form);
    if (!email) return ErrorReply(email.error());
    auto nick = form.Text(nickField, maxNickBytes);
    if (!nick) return ErrorReply(nick.error());
    auto password = form.Text(passwdField, maxPasswordBytes);
    if (!password) return ErrorReply(password.error());
    auto birthDate = BirthDate(form);
    if (!birthDate) return ErrorReply(birthDate.error());
    auto hash = HashPassword(*password);
    if (!hash) return StoreFailure(hash.error());
    auto id = store.CreateAccount(Account{0, *email, *nick, *hash, *birthDate});
    if (!id) return ErrorReply(id.error());
    return Reply(std::to_string(*id));
}

std::string ResetPassword(const Form& form, ServerStore& store) {
    auto email = form.Text(emailField, maxEmailBytes);
    if (!email) return ErrorReply(email.error());
    auto password = form.Text(passwdField, maxPasswordBytes);
    if (!password) return ErrorReply(password.error());
    auto birthDate = BirthDate(form);
    if (!birthDate) return ErrorReply(birthDate.error());
    auto account = store.FindByEmail(*email);
    if (!account) return StoreFailure(account.error());
    if (!account->has_value() || (*account)->birthDate != *birthDate)
        return ErrorReply("No account matches this email and birth date");
    auto hash = HashPassword(*password);
    if (!hash) return StoreFailure(hash.error());
    if (auto stored = store.SetPasswordHash((*account)->id, *hash); !stored)
        return StoreFailure(stored.error());
    return Reply("OK");
}

} // namespace

std::string AccountPage(const Form& form, ServerStore& store) {
    auto action = form.Text(actionField, maxFieldBytes);
    if (!action) return ErrorReply(action.error());
    if (*action == "signIn") return SignIn(form, store);
    if (*action == "signUp") return SignUp(form, store);
    if (*action == "resetPassword") return ResetPassword(form, store);
    return ErrorReply("Unknown action");
}

bool IsBirthDate(const std::string& date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9') return false;
    int year = std::stoi(date.substr(0, 4));
    int month = std::stoi(date.substr(5, 2));
    int day = std::stoi(date.substr(8, 2));
    if (year < 1900 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsEmail(const std::string& email) {
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= email.size()) return false;
    if (email.find('@', at + 1) != std::string::npos) return false;
    if (email.find_first_of(" <>()[],;:\"\\") != std::string::npos) return false;
    auto dot = email.find('.', at + 1);
    return dot != std::string::npos && dot > at + 1 && dot + 1 < email.size();
}

} // namespace server
