// Pages: the account page and the score page, each a function of a checked form and what the service
// holds; and the page a password-reset mail links to.
#pragma once

#include "server/Form.h"
#include "server/HttpServer.h"
#include "server/Limits.h"
#include "server/Mailer.h"
#include "server/Reply.h"
#include "server/ScoreRules.h"
#include "server/ServerStore.h"

#include <chrono>
#include <string>

namespace server {

/// How often a client may try what; the defaults suit the game (a player signs in once a start and
/// posts a score after a race or when a table opens).
struct AttemptOptions {
    int signInFreeFailures = 5;          ///< per e-mail, before the back-off starts
    int signInAddressFreeFailures = 20;  ///< per client address
    double resetsPerHour = 3;            ///< mails to one address, and resets from one client x 3
    double signUpsPerHour = 20;          ///< per client address
    double scoresPerMinute = 30;         ///< per player
    double scoresPerMinuteAddress = 300; ///< per client address
};

struct AccountOptions {
    std::string publicAddress; ///< where players reach the pages, e.g. https://zarn.example/Develop
    std::chrono::seconds signInLifetime{std::chrono::hours(24)};
    std::chrono::seconds resetLifetime{std::chrono::hours(1)};
};

/// The limits kept in this process.
class Guards {
public:
    explicit Guards(const AttemptOptions& options);

    Backoff signInByEmail;
    Backoff signInByAddress;
    RateLimit resetByEmail;
    RateLimit resetByAddress;
    Backoff confirmByAddress;
    RateLimit signUpByAddress;
    RateLimit scoreByPlayer;
    RateLimit scoreByAddress;
};

/// What the pages work with; none of it owned.
struct PageServices {
    ServerStore* store = nullptr;
    Guards* guards = nullptr;
    Mailer* mailer = nullptr;
    const ScoreRules* rules = nullptr;
    const AccountOptions* accounts = nullptr;
};

struct PageContext {
    const PageServices& services;
    const std::string& address; ///< the client's
};

/// The reply of the account page's actions signIn, signUp and resetPassword.
HttpReply AccountPage(const Form& form, PageContext& context);
/// The reply of the score page's actions getHighscore and setHighscore.
HttpReply ScorePage(const Form& form, PageContext& context);

/// Whether the request opens or submits the page a reset mail links to.
bool IsResetLink(const HttpRequest& request);
/// That page (HTML for a browser): it asks for the new password once more and then sets it.
HttpReply ResetLinkPage(const HttpRequest& request, const PageServices& services);

/// Whether `date` is a real calendar day written "yyyy-MM-dd", from 1900 and not after `today`
/// (also "yyyy-MM-dd").
bool IsBirthDate(const std::string& date, const std::string& today);
/// Today's date where it is latest on Earth (UTC+14), "yyyy-MM-dd": no player's birthday is after it.
std::string LatestToday();
/// A plain address: one '@' with text on both sides, a dot in the domain, no spaces or brackets.
bool IsEmail(const std::string& email);

} // namespace server
