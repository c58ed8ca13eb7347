// AccountPage: sign in, sign up and password reset over the account table; the reset mail's page.
#include "platform/os/Log.h"
#include "server/Nick.h"
#include "server/Pages.h"
#include "server/PasswordHash.h"
#include "server/Protocol.h"

#include <algorithm>
#include <ctime>
#include <sodium.h>

namespace server {
namespace {

using namespace std::chrono_literals;

// Answers the game's sign-in, sign-up and password-reset requests, and serves the web page behind
// the mailed reset link. AccountPage picks a handler by the action field; the handler checks the
// form, then the limits in Guards, and only then hashes passwords and uses the store. A reset
// spans two requests: ResetPassword keeps the new password's hash under the digest of a random
// token and mails the token, and ResetLinkPage applies it once token and password come back.
// Details of store and hashing failures go to the log, while the client gets a plain "unavailable"
// reply.
HttpReply StoreFailure(const std::string& detail) {
    platform::Log::Error("zarn-server: " + detail);
    return Unavailable(5);
}

// Wall-clock seconds, for the times handed to the store such as reset and sign-in expiry. The
// limits run on LimitClock instead.
std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// E-mails are compared without letter case, so their limits are too.
std::string EmailKey(std::string email) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7F can be as plain char.
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return email;
}

std::string Hex(const unsigned char* data, std::size_t size) {
    // sodium_bin2hex writes two digits per byte and a closing NUL, hence the extra byte here and
    // the pop_back: 32 bytes need a buffer of 65 and leave 64 characters.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}

// The store keeps only a digest of a reset token: its copy of the database does not confirm resets.
std::string TokenDigest(const std::string& token) {
    unsigned char digest[32];
    // No key is given, so the same token always yields the same digest and can be looked up by it.
    // The digest covers the hex text, not the raw bytes, so a token retyped in another letter case
    // does not match.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return Hex(digest, sizeof digest);
}

// 64 hex digits is the form Hex gives to 32 random bytes. Passing this check also means the token
// holds no character with a meaning in HTML, which AskPassword relies on.
bool IsToken(const std::string& token) {
    return token.size() == 64 && std::all_of(token.begin(), token.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

platform::Result<std::string> Email(const Form& form) {
    auto email = form.Text(emailField, maxEmailBytes);
    if (email && !IsEmail(*email)) return platform::Error{"Incorrect email format"};
    return email;
}

platform::Result<std::string> BirthDate(const Form& form) {
    // Ten bytes is exactly the length of YYYY-MM-DD.
    auto date = form.Text(birthDateField, 10);
    if (date && !IsBirthDate(*date, LatestToday())) return platform::Error{"Incorrect birth date format"};
    return date;
}

HttpReply SignIn(const Form& form, PageContext& context) {
    auto email = form.Text(emailField, maxEmailBytes);
    if (!email) return MarkedError(email.error());
    auto password = form.Text(passwdField, maxPasswordBytes);
    if (!password) return MarkedError(password.error());
    Guards& guards = *context.services.guards;
    const std::string emailKey = EmailKey(*email), addressKey = AddressKey(context.address);
    // One clock reading serves the waiting check and the failures recorded below. The longer of
    // the two waits applies, and a request held off here reaches neither the store nor the hashing
    // and is not counted as another failure.
    const auto now = LimitClock::now();
    // Too many failures: a passing failure, so that a game whose saved sign-in is being guessed at
    // by somebody else keeps it.
    if (int wait =
            std::max(guards.signInByEmail.Wait(emailKey, now), guards.signInByAddress.Wait(addressKey, now));
        wait > 0)
        return Unavailable(wait);
    ServerStore& store = *context.services.store;
    auto account = store.FindByEmail(*email);
    if (!account) return StoreFailure(account.error());
    // One message, and the same hashing work, for an unknown address and a wrong password: neither the
    // reply nor its timing tells anybody which e-mails have accounts.
    bool matches = false;
    if (!account->has_value()) {
        // Made once, at the first sign-in with an unknown e-mail, then reused. The result of
        // verifying against it is discarded, so matches stays false even for a password equal to
        // that text.
        static const auto unknownAccountHash = HashPassword("unknown account");
        if (unknownAccountHash) VerifyPassword(*unknownAccountHash, *password);
    } else {
        matches = VerifyPassword((*account)->passwordHash, *password);
    }
    if (!matches) {
        guards.signInByEmail.Failed(emailKey, now);
        guards.signInByAddress.Failed(addressKey, now);
        return MarkedError("Incorrect email or password");
    }
    // Only the e-mail's failures are cleared. The address keeps its count, so signing in to one
    // account does not wipe out failures made on others from the same place.
    guards.signInByEmail.Succeeded(emailKey);
    const Account& a = **account;
    // The sign-in is recorded before the reply, so the game is not told it is signed in when the
    // store could not note it.
    const std::int64_t seconds = Now();
    if (auto noted = store.RecordSignIn(a.id, addressKey, seconds,
                                        seconds + context.services.accounts->signInLifetime.count());
        !noted)
        return StoreFailure(noted.error());
    return Marked(a.nick + "\t" + std::to_string(a.id));
}

HttpReply SignUp(const Form& form, PageContext& context) {
    auto email = Email(form);
    if (!email) return MarkedError(email.error());
    auto typedNick = form.Text(nickField, maxNickBytes);
    if (!typedNick) return MarkedError(typedNick.error());
    auto nick = NormaliseNick(*typedNick, maxNickBytes);
    if (!nick) return MarkedError(nick.error());
    auto password = form.Text(passwdField, maxPasswordBytes);
    if (!password) return MarkedError(password.error());
    auto birthDate = BirthDate(form);
    if (!birthDate) return MarkedError(birthDate.error());
    // The allowance is taken only after the whole form has passed, so a mistyped field does not
    // use one up, and before the password hashing, which is the costly step.
    const std::string addressKey = AddressKey(context.address);
    // New accounts from one client are few: trying e-mails one by one to learn which are taken is slow.
    if (!context.services.guards->signUpByAddress.Take(addressKey, LimitClock::now())) return Unavailable(60);
    auto hash = HashPassword(*password);
    if (!hash) return StoreFailure(hash.error());
    ServerStore& store = *context.services.store;
    // Receives the new account's id from CreateAccount; the 0 inside Account is only a filler.
    // Whether the nick or the e-mail is taken also comes from that call's result, not from a
    // lookup before it.
    int id = 0;
    auto created = store.CreateAccount(Account{0, *email, nick->shown, nick->key, *hash, *birthDate}, id);
    if (!created) return StoreFailure(created.error());
    if (*created == Creation::NickTaken) return MarkedError("This nick is already taken");
    // The game must say why no account was made; it says no more than that, and the same work was
    // done as for a new account.
    if (*created == Creation::EmailTaken)
        return MarkedError(
            "This email cannot be used for a new account: if it is yours, sign in or reset the password");
    // The game signs the player in with the new id without asking again: this is its sign-in.
    const std::int64_t seconds = Now();
    if (auto noted = store.RecordSignIn(id, addressKey, seconds,
                                        seconds + context.services.accounts->signInLifetime.count());
        !noted)
        return StoreFailure(noted.error());
    return Marked(std::to_string(id));
}

// The same reply serves a mail sent, an e-mail past its limit, an unknown e-mail and a wrong birth
// date, so its wording does not tell them apart.
constexpr std::string_view resetSent = "Check your mail: if an account has this email and birth date, a link "
                                       "to confirm the new password was sent to it";

// The account's current password stays in force throughout: the new hash only waits in a
// PendingReset until the link is confirmed.
HttpReply ResetPassword(const Form& form, PageContext& context) {
    auto email = form.Text(emailField, maxEmailBytes);
    if (!email) return MarkedError(email.error());
    auto password = form.Text(passwdField, maxPasswordBytes);
    if (!password) return MarkedError(password.error());
    auto birthDate = BirthDate(form);
    if (!birthDate) return MarkedError(birthDate.error());
    Guards& guards = *context.services.guards;
    const auto now = LimitClock::now();
    if (!guards.resetByAddress.Take(AddressKey(context.address), now)) return Unavailable(600);
    // Past its limit an e-mail gets no more mails, and the reply does not tell.
    const bool mayMail = guards.resetByEmail.Take(EmailKey(*email), now);
    ServerStore& store = *context.services.store;
    auto account = store.FindByEmail(*email);
    if (!account) return StoreFailure(account.error());
    // The new password is hashed whatever was found: the reply's timing tells nothing either.
    auto hash = HashPassword(*password);
    if (!hash) return StoreFailure(hash.error());
    // Tested only after the hashing above, so that all these cases have done that work.
    // has_value() must come before the birth date is read through the pointer.
    if (!mayMail || !account->has_value() || (*account)->birthDate != *birthDate) return Marked(resetSent);

    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    // The token itself goes only into the mail; the store gets its digest.
    const std::string token = Hex(raw, sizeof raw);
    const auto& options = *context.services.accounts;
    // Kept before the mail is sent, so the link already works when it arrives.
    if (auto kept = store.AddReset(TokenDigest(token), PendingReset{(*account)->id, *hash},
                                   Now() + options.resetLifetime.count());
        !kept)
        return StoreFailure(kept.error());
    Mail mail;
    // The mail goes to the address kept with the account, not to the one typed in the form.
    mail.to = (*account)->email;
    mail.subject = "Confirm your new Zarn password";
    // The hour named here and in Expired is fixed text, while the real expiry comes from
    // resetLifetime: change them together. IsResetLink and ResetLinkPage depend on the query
    // starting with "reset=".
    mail.text =
        "Hello " + (*account)->nick +
        ",\n\nsomebody, hopefully you, asked the game to give your Zarn account a new password.\n"
        "To make it your password, open this link within an hour and type the new password once more:\n\n" +
        options.publicAddress + "/" + std::string(accountPage) + "?reset=" + token +
        "\n\nIf you did not ask for it, ignore this mail: your password stays as it is.\n";
    if (!context.services.mailer->Send(std::move(mail))) return Unavailable(60);
    return Marked(resetSent);
}

// The page of the reset link. Nothing a visitor sends is written back into it but the checked token.
HttpReply Page(int status, const std::string& title, const std::string& content) {
    HttpReply reply;
    reply.status = status;
    // Title and content are inserted without escaping, so callers must pass fixed text, numbers or
    // a token that passed IsToken.
    reply.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
                 "content=\"width=device-width\"><title>" +
                 title + "</title></head><body><h1>" + title + "</h1>" + content + "</body></html>\n";
    // The policy blocks scripts, styles and images, lets the form post only to this site and
    // forbids framing, which X-Frame-Options repeats for older browsers. The page's address
    // contains the token, so no-referrer keeps it out of requests to other sites, and no-store
    // keeps the page out of caches.
    reply.headers = {
        {"Content-Security-Policy", "default-src 'none'; form-action 'self'; frame-ancestors 'none'"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"}};
    return reply;
}

// The token must have passed IsToken. The form names no action, so the browser posts back to the
// link's own address; ResetLinkPage then reads the token from the hidden field, not from the
// query.
HttpReply AskPassword(const std::string& token, const std::string& note) {
    return Page(200, "Confirm your new Zarn password",
                note + "<form method=\"post\"><input type=\"hidden\" name=\"reset\" value=\"" + token +
                    "\"><p><label>The new password you typed in the game: <input type=\"password\" "
                    "name=\"password\" autocomplete=\"new-password\" required></label></p>"
                    "<p><button type=\"submit\">Set the new password</button></p></form>");
}

// Malformed, unknown, used and outdated tokens all get this one page.
HttpReply Expired() {
    return Page(404, "This link is no longer valid",
                "<p>It was used already, or it is more than an hour old. Ask for a new one in the game.</p>");
}

} // namespace

HttpReply AccountPage(const Form& form, PageContext& context) {
    auto action = form.Text(actionField, maxFieldBytes);
    if (!action) return MarkedError(action.error());
    if (*action == "signIn") return SignIn(form, context);
    if (*action == "signUp") return SignUp(form, context);
    if (*action == "resetPassword") return ResetPassword(form, context);
    return MarkedError("Unknown action");
}

bool IsResetLink(const HttpRequest& request) {
    // rfind with position 0 tests only the start of the query, so this is a "starts with" check.
    if (request.method == "GET") return request.query.rfind("reset=", 0) == 0;
    if (request.method != "POST") return false;
    auto fields = ParseUrlEncoded(request.body);
    // A body that also carries hashField is not taken for the reset page's own form.
    return fields.count("reset") == 1 && fields.count(std::string(hashField)) == 0;
}

// Call only for requests IsResetLink accepted: the GET branch cuts off the six characters of
// "reset=" without looking. GET merely shows the form and leaves the reset pending, so a mail
// program that previews the link does not use it up.
HttpReply ResetLinkPage(const HttpRequest& request, const PageServices& services) {
    ServerStore& store = *services.store;
    if (request.method == "GET") {
        const std::string token = request.query.substr(6);
        if (!IsToken(token)) return Expired();
        auto pending = store.FindReset(TokenDigest(token), Now());
        if (!pending) return StoreFailure(pending.error());
        if (!pending->has_value()) return Expired();
        return AskPassword(token, "");
    }
    Form form(ParseUrlEncoded(request.body));
    auto token = form.Text("reset", 64);
    // An error in this field is not reported at once: the token and the limit are checked first,
    // and a missing or overlong password is then treated as a wrong one.
    auto password = form.Text("password", maxPasswordBytes);
    if (!token || !IsToken(*token)) return Expired();
    const std::string addressKey = AddressKey(request.address);
    const auto now = LimitClock::now();
    // Seconds are rounded up to whole minutes: 60 gives 1 and 61 gives (61 + 59) / 60 = 2.
    if (int wait = services.guards->confirmByAddress.Wait(addressKey, now); wait > 0)
        return Page(429, "Too many attempts",
                    "<p>Try again in " + std::to_string((wait + 59) / 60) + " minutes.</p>");
    auto pending = store.FindReset(TokenDigest(*token), Now());
    if (!pending) return StoreFailure(pending.error());
    if (!pending->has_value()) return Expired();
    // The password typed in the game is asked for again: a link in somebody's mailbox does not set a
    // password that somebody else chose.
    if (!password || !VerifyPassword((*pending)->passwordHash, *password)) {
        // The failure counts against the address, and the reset stays pending so the player can
        // try again.
        services.guards->confirmByAddress.Failed(addressKey, now);
        return AskPassword(*token, "<p>That is not the new password typed in the game.</p>");
    }
    // The reset may have run out or been used while the password was being verified, so the answer
    // of ApplyReset, given a fresh time, is the one that decides.
    auto applied = store.ApplyReset(TokenDigest(*token), Now());
    if (!applied) return StoreFailure(applied.error());
    if (!*applied) return Expired();
    return Page(200, "Your new password is set", "<p>Sign in with it in the game.</p>");
}

bool IsBirthDate(const std::string& date, const std::string& today) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    // Digits are checked before std::stoi, which would throw on letters and accept signs or
    // leading spaces.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9') return false;
    int year = std::stoi(date.substr(0, 4));
    int month = std::stoi(date.substr(5, 2));
    int day = std::stoi(date.substr(8, 2));
    if (year < 1900 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month was checked above, so the index is within the table. 2023-02-29 fails against 28;
    // in 2024 the limit is 29 and the same day passes.
    if (day > days[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    return date <= today; // same format: text order is date order
}

std::string LatestToday() {
    // Fourteen hours ahead of UTC is the furthest-ahead time zone, so a date that has begun
    // anywhere is not refused as future: at 11:00 UTC it is already 01:00 of the next day there.
    std::time_t latest = std::time(nullptr) + 14 * 60 * 60;
    struct tm utc {};
    // gmtime_r fills the caller's struct, so concurrent requests share no buffer.
    gmtime_r(&latest, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

bool IsEmail(const std::string& email) {
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= email.size()) return false;
    if (email.find('@', at + 1) != std::string::npos) return false;
    if (email.find_first_of(" <>()[],;:\"\\") != std::string::npos) return false;
    auto dot = email.find('.', at + 1);
    return dot != std::string::npos && dot > at + 1 && dot + 1 < email.size();
}

// Sign-in and link confirmation count failures, while the other limits take a per-minute rate and
// a burst size. Hourly options are divided by 60.0 to get that rate: 6 resets an hour become 0.1 a
// minute with a burst of 6. An address gets three times the resets of one e-mail, as several
// players may share it. Score bursts are half the minute's rate but at least 10: a rate of 12
// gives 10, a rate of 60 gives 30.
Guards::Guards(const AttemptOptions& o)
    : signInByEmail({o.signInFreeFailures, 2s, 15min, 1h}),
      signInByAddress({o.signInAddressFreeFailures, 1s, 15min, 1h}),
      resetByEmail(o.resetsPerHour / 60.0, o.resetsPerHour),
      resetByAddress(o.resetsPerHour * 3 / 60.0, o.resetsPerHour * 3), confirmByAddress({5, 30s, 1h, 1h}),
      signUpByAddress(o.signUpsPerHour / 60.0, o.signUpsPerHour),
      scoreByPlayer(o.scoresPerMinute, std::max(10.0, o.scoresPerMinute / 2)),
      scoreByAddress(o.scoresPerMinuteAddress, std::max(10.0, o.scoresPerMinuteAddress / 2)) {}

} // namespace server
