// SignUpData: reading the birth date and the form checks.
#include "game/online/account/SignUpData.h"

#include "game/online/account/EmailAddress.h"
#include "game/online/account/NicknameFilter.h"
#include "platform/os/Locale.h"

namespace Common::Account {

// Turns typed form texts into checked values: the birth date becomes an ISO string or stays unset,
// the nick is filtered, and IsValid reports on the fields without stopping at the first failure.
// The sign-up constructor goes through WithFilteredNick, which builds on the reset-form
// constructor, so both forms share the same date and password handling.
SignUpData::SignUpData(const FormTexts& texts, const std::string& locale)
    : email(texts.email), password(texts.password), confirmPassword(texts.confirmPassword) {
    if (const auto date = platform::Locale::ParseDate(texts.birthDate, locale))
        birthDate = date->ToIsoString();
}

SignUpData::SignUpData(const FormTexts& texts, const std::string& typedNick, const std::string& locale)
    : SignUpData(WithFilteredNick(texts, typedNick, NicknameFilter::Main().Validate(typedNick), locale)) {}

SignUpData SignUpData::WithFilteredNick(const FormTexts& texts, const std::string& typedNick,
                                        const std::string& filteredNick, const std::string& locale) {
    SignUpData data(texts, locale);
    data.nick = filteredNick;
    // The filter's result is compared with what was typed: "Max*" becomes "Max", so the nick
    // counts as invalid although Nick() returns the cleaned "Max".
    data.isNickValid = filteredNick == typedNick;
    return data;
}

std::string SignUpData::DeviceLocale() {
    return platform::Locale::Device();
}

bool SignUpData::IsValidEmail() const {
    return EmailAddress::IsValid(email);
}

FormCheck SignUpData::IsValid(bool withNick) const {
    FormCheck check;
    if (!IsValidEmail()) check.email = {false, "Incorrect email format"};
    if (!birthDate) check.birthDate = {false, "Incorrect birth date format"};
    if (withNick) {
        // A nick the filter changed fails on its symbols even when the filter emptied it.
        if (!isNickValid)
            check.nick = {false, "Nick can't contain special symbols"};
        else if (nick.empty())
            check.nick = {false, "Nick cannot be empty"};
    }
    if (password.empty()) check.password = {false, "Password cannot be empty"};
    // Two empty passwords match, so an empty form reports the missing password and no mismatch.
    if (password != confirmPassword) check.confirmPassword = {false, "Passwords do not match"};
    return check;
}

} // namespace Common::Account
