// SignUpData: one filled sign-up or password-reset form, checked before anything is sent.
#pragma once

#include <optional>
#include <string>

namespace Common::Account {

/// The outcome of one field's check: valid, or the message the field shows in red.
struct FieldCheck {
    bool valid = true;
    std::string message; // empty when valid: the field shows its default message
};

/// Every field's outcome; each check runs whatever the others found.
struct FormCheck {
    FieldCheck email, birthDate, nick, password, confirmPassword;
    bool Valid() const {
        return email.valid && birthDate.valid && nick.valid && password.valid && confirmPassword.valid;
    }
};

/// The texts a player typed into a form.
struct FormTexts {
    std::string email;
    std::string birthDate;
    std::string password;
    std::string confirmPassword;
};

class SignUpData {
public:
    /// A reset form (no nick): the birth date is read with `locale` (the device's by default).
    explicit SignUpData(const FormTexts& texts, const std::string& locale = DeviceLocale());
    /// A sign-up form: as above, then the nick is filtered (NicknameFilter::Main); the window puts Nick()
    /// back into its nick field.
    SignUpData(const FormTexts& texts, const std::string& typedNick, const std::string& locale);
    /// The same with the given filtered nick (the filter's work done by the caller).
    static SignUpData WithFilteredNick(const FormTexts& texts, const std::string& typedNick,
                                       const std::string& filteredNick, const std::string& locale);

    /// Runs every check (the nick's only when `withNick`): the messages are the game's own texts.
    FormCheck IsValid(bool withNick) const;
    /// The e-mail is exactly one bare address.
    bool IsValidEmail() const;

    /// "yyyy-MM-dd", or nullopt when the birth date could not be read.
    const std::optional<std::string>& BirthDate() const { return birthDate; }
    const std::string& Email() const { return email; }
    /// The filtered nick ("" for a reset form).
    const std::string& Nick() const { return nick; }
    const std::string& Password() const { return password; }
    const std::string& ConfirmPassword() const { return confirmPassword; }

    static std::string DeviceLocale();

private:
    std::optional<std::string> birthDate;
    std::string email;
    std::string nick;
    std::string password;
    std::string confirmPassword;
    bool isNickValid = true;
};

} // namespace Common::Account
