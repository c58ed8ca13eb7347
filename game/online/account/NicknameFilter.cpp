// NicknameFilter: the word search on code points and the symbol removal.
#include "game/online/account/NicknameFilter.h"

#include "platform/io/Paths.h"
#include "platform/os/Locale.h"
#include "platform/os/Log.h"
#include "platform/ui/Utf8.h"

#include <fstream>

namespace Common::Account {

namespace {

// Checks a text against a word list and returns either "" for a rejection or the text with
// unwanted characters removed. The constructor decodes the words to code points once, and both
// checks decode their input the same way, so the neighbours of a match are whole characters, not
// UTF-8 bytes. Validate judges boundaries on the text as typed, ValidateLogin on its lower-cased
// form. Main and Login each keep one filter built from its own list.
std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();)
        out.push_back(platform::utf8::Next(text, pos));
    return out;
}

} // namespace

NicknameFilter::NicknameFilter(std::vector<std::string> words, std::string locale)
    : words(std::move(words)), locale(std::move(locale)) {
    // The parameter of the same name has been moved from by now, so this-> is needed to reach the
    // filled member.
    wordCodePoints.reserve(this->words.size());
    for (const auto& word : this->words)
        wordCodePoints.push_back(Decode(word));
}

std::vector<std::string> NicknameFilter::ReadWords(const std::string& path) {
    std::vector<std::string> words;
    std::ifstream file(path, std::ios::binary);
    if (!file) return words;
    std::string line;
    while (std::getline(file, line)) {
        // Binary mode keeps the '\r' of a CRLF ending; dropping it before the empty test makes
        // such a blank line count as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) words.push_back(line);
    }
    return words;
}

namespace {
NicknameFilter LoadList(const char* file) {
    const std::string path = platform::Paths::contentPath() + "/words/" + file;
    auto words = NicknameFilter::ReadWords(path);
    if (words.empty()) platform::Log::Error("nickname word list missing or empty: " + path);
    return NicknameFilter(std::move(words), platform::Locale::Device());
}
} // namespace

const NicknameFilter& NicknameFilter::Main() {
    static const NicknameFilter filter = LoadList("nicknames.txt");
    return filter;
}

const NicknameFilter& NicknameFilter::Login() {
    static const NicknameFilter filter = LoadList("nicknames-login.txt");
    return filter;
}

std::string NicknameFilter::ValidateLogin(std::string_view text) const {
    const std::string lowered = platform::Locale::ToLower(text, locale);
    const std::u32string lower = Decode(lowered);
    for (const auto& word : wordCodePoints) {
        // An empty word would match at position 0 of any text; ReadWords drops blanks, but the
        // constructor takes any list.
        if (word.empty()) continue;
        if (lower == word) return "";
        // Restarting one past the last hit tests later and overlapping occurrences: for the word
        // "bad" in "badly bad", the hit at 0 fails on the 'l' and the hit at 6 rejects.
        for (std::size_t start = lower.find(word); start != std::u32string::npos;
             start = lower.find(word, start + 1)) {
            const std::size_t end = start + word.size();
            const bool left = start == 0 || !platform::Locale::IsLetter(lower[start - 1]);
            const bool right = end == lower.size() || !platform::Locale::IsLetter(lower[end]);
            if (left && right) return "";
        }
    }
    std::string cleaned;
    for (const char32_t c : lower)
        if (c < 0x80 && c != U'?') cleaned.push_back(static_cast<char>(c));
    return cleaned;
}

std::string NicknameFilter::Validate(std::string_view nick) const {
    const std::u32string typed = Decode(nick);
    // The working copy keeps one code point per typed one, so positions match between the two.
    std::u32string lower;
    lower.reserve(typed.size());
    for (const char32_t c : typed)
        lower.push_back(platform::Locale::ToLower(c, locale));

    // Case comes from the typed text, as the lower copy has lost it. For the word "bad",
    // "xxBadWord" matches at 2 to 5 with the changes x/B and d/W and is rejected; "xxbadword" has
    // neither change and passes.
    const auto caseChanges = [&](std::size_t a, std::size_t b) {
        return platform::Locale::IsUpper(typed[a]) != platform::Locale::IsUpper(typed[b]);
    };
    for (const auto& word : wordCodePoints) {
        if (word.empty()) continue;
        if (lower == word) return "";
        const std::size_t start = lower.find(word);
        if (start == std::u32string::npos) continue;
        const std::size_t end = start + word.size(); // one past the occurrence
        const bool leftBoundary =
            start == 0 || !platform::Locale::IsLetter(typed[start - 1]) || caseChanges(start - 1, start);
        const bool rightBoundary =
            end == typed.size() || !platform::Locale::IsLetter(typed[end]) || caseChanges(end - 1, end);
        if (leftBoundary && rightBoundary) return "";
    }

    std::string cleaned;
    for (const char32_t c : typed)
        if (c < 0x80 && c != U'*') cleaned.push_back(static_cast<char>(c));
    return cleaned;
}

} // namespace Common::Account
