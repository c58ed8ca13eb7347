// Parser: reads a compact text record (or a service reply) from the front, one token at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// The number format of a Parser's floats (the separators of a culture).
struct TextNumberFormat {
    char decimalSeparator = '.';
    char groupSeparator = ',';
};

/// Texts are UTF-8. The reader's position is a byte offset, and "one character" is one UTF-8 sequence
/// (a byte that does not start a valid sequence counts as one character of its own value). Every break
/// character the records use is ASCII, so sentences, words and rows keep any UTF-8 text between them
/// intact. Only the ASCII digits '0'-'9' are digits.
class Parser {
public:
    /// Raised by a read that needs a character and finds the end of the text. Carries no data.
    class DataEnd : public std::exception {
    public:
        const char* what() const noexcept override { return "the record text ended early"; }
    };
    /// Raised when a float's text cannot be parsed, or a list's count is negative.
    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// How floats are written: the invariant format has '.' as its decimal point.
    using NumberFormat = TextNumberFormat;
    static constexpr NumberFormat invariantCulture{};

    /// What Char() returns at the end of the text: a UTF-16 unit with all bits set (U+FFFF). A text
    /// that holds U+FFFF itself reads the same, as it always has.
    static constexpr char32_t endMarker = U'\uFFFF';

    explicit Parser(std::string text) : str(std::move(text)) {}
    Parser(std::string text, NumberFormat culture) : str(std::move(text)), cultureInfo(culture) {}

    /// The whole text, unchanged by reading.
    const std::string& Text() const { return str; }
    const NumberFormat& CultureInfo() const { return cultureInfo; }

    /// Takes one character and returns its code point; endMarker at the end.
    char32_t Char();
    /// Takes one character: true when it is '1' (false at the end).
    bool Bool();
    /// Takes digits and the one character that ends them; 0 without digits. 32-bit, wraps on overflow.
    std::uint32_t UInt();
    /// An optional '-' then UInt. Raises DataEnd when nothing is left.
    std::int32_t Int();
    /// The low 8 bits of Int (so "-1 " gives 255). Raises DataEnd when nothing is left.
    std::uint8_t Byte();
    /// An optional '-', digits with at most one '.', and one terminator, read in cultureInfo.
    /// Raises DataEnd when nothing is left and FormatError when no number was written.
    float Float();
    /// Everything up to the next `breakChar` (taken and dropped); at the end, whatever was left.
    std::string GetSentence(char breakChar);
    std::string GetWord() { return GetSentence(' '); }
    /// A field of a tab-separated line.
    std::string Paragraph() { return GetSentence('\t'); }
    /// A line without its "\n" (a "\r" before it stays).
    std::string Row() { return GetSentence('\n'); }
    /// The current line without its break ("\n", "\r" or "\r\n"); nullopt when nothing is left.
    std::optional<std::string> GetTheRestOfLine();
    std::string GetTheRest();
    /// The text before the LAST `breakChar` of the whole text, taking that many characters plus one;
    /// "" (taking nothing) when there is none. Meant for a parser that has read nothing yet.
    std::string GetSentenceToLast(char breakChar);
    void Skip(char breakChar);
    void SkipChar() { Take(); }
    /// Takes characters up to and including the `end` that closes the current nesting level (depth 1).
    void SkipToEnd(char start, char end);
    /// Takes the next character only if it is `c`. Raises DataEnd when nothing is left.
    bool IsMatching(char c);
    bool IsEnd() const { return position >= str.size(); }

    /// An Int count, then `count` items read by `itemReader(parser)`. A negative count is a FormatError;
    /// a text that ends before every counted item began raises DataEnd, so a forged count cannot make
    /// the list grow beyond the text.
    template <class ItemReader>
    auto GetList(ItemReader&& itemReader) -> std::vector<std::invoke_result_t<ItemReader&, Parser&>>;

    /// How many times `c` occurs in `s`.
    static int Count(std::string_view s, char c);

private:
    /// Takes one UTF-8 character (endMarker at the end).
    char32_t Take();
    static bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

    std::string str;
    NumberFormat cultureInfo = invariantCulture;
    std::size_t position = 0; ///< byte offset of the next character
};

template <class ItemReader>
auto Parser::GetList(ItemReader&& itemReader) -> std::vector<std::invoke_result_t<ItemReader&, Parser&>> {
    const std::int32_t count = Int();
    if (count < 0) throw FormatError("negative list count " + std::to_string(count));
    std::vector<std::invoke_result_t<ItemReader&, Parser&>> items;
    // Never reserve more than the text could hold: the count comes from outside.
    items.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), str.size() - position));
    for (std::int32_t i = 0; i < count; ++i) {
        if (IsEnd()) throw DataEnd();
        items.push_back(itemReader(*this));
    }
    return items;
}
