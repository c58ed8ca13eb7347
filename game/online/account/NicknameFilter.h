// NicknameFilter: rejects nicks that hold a listed word and strips special symbols from the others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Common::Account {

class NicknameFilter {
public:
    /// Entries in list order, lower case, UTF-8.
    NicknameFilter(std::vector<std::string> words, std::string locale);

    /// The list of `content/words/nicknames.txt` (one entry a line) with the device's locale, read once.
    /// A list that cannot be read is logged and leaves the filter with no words (symbols are still removed).
    static const NicknameFilter& Main();
    /// Reads a word list file: one entry a line, blank lines skipped, "\r" before a line break dropped.
    static std::vector<std::string> ReadWords(const std::string& path);

    /// "" when the nick is rejected: it equals an entry, or the first occurrence of an entry in the
    /// lower-cased nick has a word boundary at both ends (the nick's end, a non-letter, or a change of letter
    /// case in the nick as typed). Otherwise the nick as typed without any '*' or character outside 7-bit
    /// ASCII ('?' stays).
    std::string Validate(std::string_view nick) const;

    /// The older sign-in form's filter: the text lower-cased; "" when it equals an entry or holds any
    /// occurrence of one with a word boundary at both ends (the text's end or a non-letter; case changes do
    /// not count, the text being lower case); otherwise the lower-cased text without '?' and without
    /// characters outside 7-bit ASCII.
    std::string ValidateLogin(std::string_view text) const;
    /// The list of `content/words/nicknames-login.txt` (the nickname list and two more entries).
    static const NicknameFilter& Login();

    const std::vector<std::string>& Words() const { return words; }

private:
    std::vector<std::string> words;
    std::vector<std::u32string> wordCodePoints;
    std::string locale;
};

} // namespace Common::Account
