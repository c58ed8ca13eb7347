// Pages: the account page and the score page, each a stateless function of a checked form.
#pragma once

#include "server/Form.h"
#include "server/ServerStore.h"

#include <string>

namespace server {

/// The reply text (markers included) of the account page's actions signIn, signUp and resetPassword.
std::string AccountPage(const Form& form, ServerStore& store);
/// The reply text (markers included) of the score page's actions getHighscore and setHighscore.
std::string ScorePage(const Form& form, ServerStore& store);

/// Whether `date` is a real calendar day written "yyyy-MM-dd", year 1900 or later.
bool IsBirthDate(const std::string& date);
/// A plain address: one '@' with text on both sides, a dot in the domain, no spaces or brackets.
bool IsEmail(const std::string& email);

} // namespace server
