// The checks a sign-up or reset form passes before it is sent: e-mail, birth date, nick and passwords.
#include "game/online/account/EmailAddress.h"
#include "game/online/account/NicknameFilter.h"
#include "game/online/account/SignUpData.h"
#include "platform/os/Locale.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Common::Account;

TEST(EmailAddress, AcceptsOnlyABareAddress) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"player@example.com", true},
        {"first.last+tag@mail.example.org", true},
        {"a@localhost", true},
        {"\"john doe\"@example.com", true}, // a quoted local part may hold a space
        {"user@[192.168.0.1]", true},       // a domain literal
        {"j\xc3\xb3zef@przyk\xc5\x82"
         "ad.pl",
         true},                         // an international address
        {" player@example.com", false}, // a space around it
        {"player@example.com ", false},
        {"Player <player@example.com>", false}, // a display name with angle brackets
        {"<player@example.com>", false},
        {"player.example.com", false}, // no at sign
        {"player@", false},
        {"@example.com", false},
        {"pla yer@example.com", false},
        {".player@example.com", false}, // dots may not lead, trail or repeat
        {"player.@example.com", false},
        {"pl..ayer@example.com", false},
        {"player@example..com", false},
        {"player@.example.com", false},
        {"a@b@example.com", false},
        {"player@exa mple.com", false},
        {"player(comment)@example.com", false},
        {"\"unterminated@example.com", false},
        {"\"a\\\"@example.com", false}, // the backslash escapes the closing quote
        {"player@example.com\n", false},
        {"pl\xff"
         "ayer@example.com",
         false}, // not UTF-8
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EmailAddress::IsValid(c.text), c.valid) << '"' << c.text << '"';
}

TEST(Locale, ReadsDatesAsTheRegionWritesThem) {
    struct Case {
        const char* locale;
        const char* text;
        const char* expected; // nullptr: not a date
    };
    const Case cases[] = {
        {"en_US", "12/31/1990", "1990-12-31"},
        {"en_US", "Dec 31, 1990", "1990-12-31"},
        {"en_US", "December 31, 1990", "1990-12-31"},
        {"en_US", "1990-12-31", "1990-12-31"}, // the ISO form is read everywhere
        {"en_US", "  3/4/2001 ", "2001-03-04"},
        {"en_GB", "31/12/1990", "1990-12-31"},
        {"de_DE", "31.12.1990", "1990-12-31"},
        {"pl_PL", "31.12.1990", "1990-12-31"},
        {"en_US", "31/12/1990", nullptr}, // day and month the other way round
        {"en_US", "2/30/1990", nullptr},  // no 30 February
        {"en_US", "1990-13-01", nullptr},
        {"en_US", "12/31/1990 tomorrow", nullptr},
        {"en_US", "yesterday", nullptr},
        {"en_US", "", nullptr},
        {"en_US", "   ", nullptr},
    };
    for (const Case& c : cases) {
        const auto date = platform::Locale::ParseDate(c.text, c.locale);
        if (c.expected) {
            ASSERT_TRUE(date.has_value()) << c.locale << " '" << c.text << "'";
            EXPECT_EQ(date->ToIsoString(), c.expected) << c.locale << " '" << c.text << "'";
        } else {
            EXPECT_FALSE(date.has_value())
                << c.locale << " '" << c.text << "' read as " << date->ToIsoString();
        }
    }
}

TEST(Locale, LowerCasesByTheLanguageRules) {
    EXPECT_EQ(platform::Locale::ToLower("\xc5\x81\xc3\x93"
                                        "DZ",
                                        "pl_PL"),
              "\xc5\x82\xc3\xb3"
              "dz");
    EXPECT_EQ(platform::Locale::ToLower(U'I', "tr_TR"), U'\u0131'); // dotless i
    EXPECT_EQ(platform::Locale::ToLower(U'I', "en_US"), U'i');
}

TEST(NicknameFilter, RejectsListedWordsAsSeparateWords) {
    const NicknameFilter filter({"bad", "ugly", "b a d", "n4sty"}, "en_US");
    struct Case {
        const char* nick;
        const char* expected;
    };
    const Case cases[] = {
        {"bad", ""},        // equal to an entry
        {"BaD", ""},        // in any letter case
        {"BadDriver", ""},  // the word, then an upper-case letter
        {"driverBad", ""},  // an upper-case letter starts the word at the end
        {"xxBADxx", ""},    // case changes at both ends
        {"bad_driver", ""}, // non-letters around it
        {"the bad one", ""},
        {"7bad7", ""},
        {"b a d", ""}, // a spaced-out entry
        {"N4STYcar", ""},
        {"abadon", "abadon"}, // inside a longer lower-case word
        {"Abadon", "Abadon"}, // a case change on one side only
        {"badly", "badly"},   // a letter after it, no case change
        {"sinbad", "sinbad"},
        {"Speedy", "Speedy"},
        {"?who?", "?who?"},       // '?' stays
        {"dr*ft", "drft"},        // '*' is removed
        {"J\xc3\xb3zef", "Jzef"}, // characters outside 7-bit ASCII are removed
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter.Validate(c.nick), c.expected) << c.nick;
}

TEST(NicknameFilter, OnlyTheFirstOccurrenceOfAnEntryIsExamined) {
    const NicknameFilter filter({"bad"}, "en_US");
    // The first "bad" sits inside a word, so the separate one after it is not looked at.
    EXPECT_EQ(filter.Validate("abadon bad"), "abadon bad");
}

TEST(NicknameFilter, OlderFormLowerCasesAndChecksEveryOccurrence) {
    const NicknameFilter filter({"bad", "bot"}, "en_US");
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"BAD", ""},
        {"abadon bad", ""},         // a later separate occurrence counts here
        {"BadDriver", "baddriver"}, // case changes are not boundaries in a lower-cased text
        {"robot", "robot"},
        {"Who?*\xc3\xb3", "who*"}, // lower-cased, '?' and non-ASCII removed, '*' stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter.ValidateLogin(c.text), c.expected) << c.text;
}

TEST(NicknameFilter, ShippedListsHaveTheirEntries) {
    for (const auto& [file, size] : {std::pair{"content/words/nicknames.txt", std::size_t{448}},
                                     std::pair{"content/words/nicknames-login.txt", std::size_t{450}}}) {
        const auto words = NicknameFilter::ReadWords(file);
        EXPECT_EQ(words.size(), size) << file;
        for (const auto& word : words) {
            EXPECT_TRUE(word.size() >= 3 && word.size() <= 23) << file << ": " << word;
            EXPECT_EQ(platform::Locale::ToLower(word, "en_US"), word) << file << ": " << word;
        }
        auto sorted = words;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
            << file << " repeats an entry";
    }
}

namespace {
FormTexts Texts(std::string email, std::string birth, std::string password, std::string confirm) {
    return FormTexts{std::move(email), std::move(birth), std::move(password), std::move(confirm)};
}
const NicknameFilter& TestFilter() {
    static const NicknameFilter filter({"bad"}, "en_US");
    return filter;
}
SignUpData SignUp(const FormTexts& texts, const std::string& nick) {
    return SignUpData::WithFilteredNick(texts, nick, TestFilter().Validate(nick), "en_US");
}
} // namespace

TEST(SignUpData, AValidFormPassesEveryCheck) {
    const SignUpData data = SignUp(Texts("p@example.com", "12/31/1990", "secret", "secret"), "Speedy");
    EXPECT_TRUE(data.IsValid(true).Valid());
    EXPECT_EQ(data.BirthDate(), "1990-12-31");
    EXPECT_EQ(data.Nick(), "Speedy");
}

TEST(SignUpData, EveryCheckRunsAndShowsItsMessage) {
    const SignUpData data = SignUp(Texts("Player <p@example.com>", "soon", "", "x"), "Speedy");
    const FormCheck check = data.IsValid(true);
    EXPECT_FALSE(check.Valid());
    EXPECT_EQ(check.email.message, "Incorrect email format");
    EXPECT_EQ(check.birthDate.message, "Incorrect birth date format");
    EXPECT_TRUE(check.nick.valid);
    EXPECT_EQ(check.password.message, "Password cannot be empty");
    EXPECT_EQ(check.confirmPassword.message, "Passwords do not match");
    EXPECT_FALSE(data.BirthDate().has_value());
}

TEST(SignUpData, NickAndPasswordMessages) {
    const FormTexts good = Texts("p@example.com", "12/31/1990", "Secret", "Secret");
    struct Case {
        const char* what;
        std::string nick;
        bool withNick;
        const char* nickMessage;
        const char* filtered;
    };
    const Case cases[] = {
        {"empty nick", "", true, "Nick cannot be empty", ""},
        {"symbols removed", "dr*ft", true, "Nick can't contain special symbols", "drft"},
        {"accent removed", "J\xc3\xb3zef", true, "Nick can't contain special symbols", "Jzef"},
        {"listed word empties it", "BadBoy", true, "Nick can't contain special symbols", ""},
        {"cleaned nick sent again passes", "drft", true, "", "drft"},
        {"reset form has no nick", "", false, "", ""},
    };
    for (const Case& c : cases) {
        const SignUpData data = SignUp(good, c.nick);
        const FormCheck check = data.IsValid(c.withNick);
        EXPECT_EQ(check.nick.message, c.nickMessage) << c.what;
        EXPECT_EQ(check.Valid(), std::string(c.nickMessage).empty()) << c.what;
        EXPECT_EQ(data.Nick(), c.filtered) << c.what;
    }
    // Passwords are compared exactly: a difference in case alone fails.
    const FormCheck check =
        SignUpData(Texts("p@example.com", "12/31/1990", "Secret", "secret"), "en_US").IsValid(false);
    EXPECT_EQ(check.confirmPassword.message, "Passwords do not match");
    EXPECT_FALSE(check.Valid());
}
