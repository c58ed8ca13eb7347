// Parser: the token table of the compact text records, its end-of-data and format errors, and UTF-8.
#include "game/persistence/Parser.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

/// One read's result as text, so that a row of the table can list several reads: "12|34|end".
struct Reads {
    // Collects the results of one row, joined by '|', for comparison with the expected string.
    std::ostringstream out;
    bool first = true;
    // The overloads of Print choose the notation by the type of the value. In a chain such as r <<
    // p.Int() << p.Int() the operands are evaluated from left to right, so the reads happen in the
    // order in which they are listed.
    Reads& operator<<(const auto& value) {
        if (!first) out << '|';
        first = false;
        Print(value);
        return *this;
    }
    void Print(std::int32_t v) { out << v; }
    void Print(std::uint32_t v) { out << v; }
    // The prefix tells a Byte result from an Int one. Without the conversion to int the stream
    // would print the byte as a character.
    void Print(std::uint8_t v) { out << "b" << int(v); }
    void Print(float v) { out << v; }
    void Print(bool v) { out << (v ? "true" : "false"); }
    void Print(const std::string& v) { out << '"' << v << '"'; }
    // A missing value prints as null without quotes, so it differs from an empty string, which
    // prints as "".
    void Print(const std::optional<std::string>& v) { v ? Print(*v) : void(out << "null"); }
    // The end marker is tested first, ASCII is shown in quotes and other characters as a
    // hexadecimal code. The stream returns to decimal afterwards, or numbers printed later in the
    // same row would come out in hexadecimal.
    void Print(char32_t c) {
        if (c == Parser::endMarker)
            out << "END";
        else if (c < 0x80)
            out << '\'' << char(c) << '\'';
        else
            out << "U+" << std::hex << std::uppercase << unsigned(c) << std::dec;
    }
};

// One row of the table: the text, the reads made on it in order, and their joined results in the
// notation of Reads.
struct Row {
    const char* text;
    std::function<void(Parser&, Reads&)> read;
    const char* expected;
};

} // namespace

TEST(Parser, ReadsEachTokenAsTheRecordsWriteIt) {
    // Values outside a type's range wrap instead of raising: Byte turns -1 into 255 and 300 into
    // 300 - 256 = 44, UInt turns 4294967296 into 0, and Int turns 2147483648 into -2147483648. An
    // Int that meets no digit gives 0 and still takes one character, so "a5 " reads as 0 and then
    // 5.
    const Row rows[] = {
        // Numbers take the one character after their digits.
        {"12 34 ", [](Parser& p, Reads& r) { r << p.Int() << p.Int() << p.IsEnd(); }, "12|34|true"},
        {"-5x7", [](Parser& p, Reads& r) { r << p.Int() << p.Int(); }, "-5|7"},
        {"007 ", [](Parser& p, Reads& r) { r << p.Int(); }, "7"},
        {"-1 300 ", [](Parser& p, Reads& r) { r << p.Byte() << p.Byte(); }, "b255|b44"},
        {"4294967296 2147483648 ", [](Parser& p, Reads& r) { r << p.UInt() << p.Int(); }, "0|-2147483648"},
        {"a5 ", [](Parser& p, Reads& r) { r << p.Int() << p.Int(); }, "0|5"},
        // Nothing left: UInt, Char and Bool never raise.
        {"", [](Parser& p, Reads& r) { r << p.UInt() << p.Char() << p.Bool(); }, "0|END|false"},
        {"10", [](Parser& p, Reads& r) { r << p.Bool() << p.Bool() << p.Bool(); }, "true|false|false"},
        {"3.25 ", [](Parser& p, Reads& r) { r << p.Float(); }, "3.25"},
        {"1.2.3", [](Parser& p, Reads& r) { r << p.Float() << p.Char(); }, "1.2|'3'"},
        {"-.5 ", [](Parser& p, Reads& r) { r << p.Float(); }, "-0.5"},
        // Sentences drop their break; at the end they give what was left.
        {"a\tb", [](Parser& p, Reads& r) { r << p.Paragraph() << p.Paragraph() << p.Paragraph(); },
         "\"a\"|\"b\"|\"\""},
        {"ab cd", [](Parser& p, Reads& r) { r << p.GetWord() << p.GetWord() << p.IsEnd(); },
         "\"ab\"|\"cd\"|true"},
        {"x\r\ny", [](Parser& p, Reads& r) { r << p.Row() << p.Row(); }, "\"x\r\"|\"y\""},
        {"x\r\ny",
         [](Parser& p, Reads& r) {
             // A carriage return with its line feed counts as one break here, while Row above
             // stops at the line feed and keeps the carriage return. The third call finds no text
             // left and gives null.
             r << p.GetTheRestOfLine() << p.GetTheRestOfLine() << p.GetTheRestOfLine();
         },
         "\"x\"|\"y\"|null"},
        {"a\rb\n\nc",
         [](Parser& p, Reads& r) {
             // A lone carriage return ends a line too. The empty line between the two line feeds
             // is a real line, so it gives an empty string and not null.
             r << p.GetTheRestOfLine() << p.GetTheRestOfLine() << p.GetTheRestOfLine();
         },
         "\"a\"|\"b\"|\"\""},
        {"a/b/c", [](Parser& p, Reads& r) { r << p.GetSentenceToLast('/') << p.Char(); }, "\"a/b\"|'c'"},
        {"abc", [](Parser& p, Reads& r) { r << p.GetSentenceToLast('/') << p.Char(); }, "\"\"|'a'"},
        {"a{b}c}d",
         [](Parser& p, Reads& r) {
             // The search begins as if one bracket were already open. The inner pair is matched
             // first, and the second '}' ends the skip just before 'd'.
             p.SkipToEnd('{', '}');
             r << p.Char();
         },
         "'d'"},
        {"{x{y}}z",
         [](Parser& p, Reads& r) {
             // The outer '{' is taken by hand, because SkipToEnd would otherwise count it as a
             // nested one and look for one more '}'.
             p.SkipChar();
             p.SkipToEnd('{', '}');
             r << p.Char();
         },
         "'z'"},
        {"k=v;rest",
         [](Parser& p, Reads& r) {
             // Skip moves past the '=' as well. Once everything is taken, GetTheRest gives an
             // empty string, not null.
             p.Skip('=');
             r << p.GetTheRest() << p.GetTheRest();
         },
         "\"v;rest\"|\"\""},
        {"ab", [](Parser& p, Reads& r) { r << p.IsMatching('b') << p.IsMatching('a') << p.Char(); },
         "false|true|'b'"},
        // UTF-8: one character is one sequence; break characters never split one.
        {"h\xC3\xA9llo w", [](Parser& p, Reads& r) { r << p.GetWord(); }, "\"h\xC3\xA9llo\""},
        {"\xC3\xA9x", [](Parser& p, Reads& r) { r << p.Char() << p.Char(); }, "U+E9|'x'"},
        {"\xE2\x82\xAC", [](Parser& p, Reads& r) { r << p.Char() << p.IsEnd(); }, "U+20AC|true"},
        {"5\xC3\xA9"
         "7 ",
         [](Parser& p, Reads& r) { r << p.Int() << p.Int(); }, "5|7"},
        {"\xFF"
         "a\xC3",
         [](Parser& p, Reads& r) { r << p.Char() << p.Char() << p.Char(); }, "U+FF|'a'|U+C3"},
        // Lists: a count, then the items.
        {"3 1 -2 3 ",
         [](Parser& p, Reads& r) {
             for (int v : p.GetList([](Parser& q) { return q.Int(); }))
                 r << v;
         },
         "1|-2|3"},
        {"0 x",
         [](Parser& p, Reads& r) {
             // The cast picks one Print overload, as the size type has no overload of its own. The
             // 'x' shows that a count of 0 takes its separator and no item.
             r << std::int32_t(p.GetList([](Parser& q) { return q.Int(); }).size()) << p.Char();
         },
         "0|'x'"},
    };
    for (const Row& row : rows) {
        Parser parser(row.text);
        Reads reads;
        row.read(parser, reads);
        EXPECT_EQ(reads.out.str(), row.expected) << "text: \"" << row.text << '"';
        EXPECT_EQ(parser.Text(), row.text) << "reading never changes the text";
    }
    // Count gives the number of separators, not of fields: three commas, although they divide the
    // text into four fields.
    EXPECT_EQ(Parser::Count("a,b,,c", ','), 3);
}

TEST(Parser, RaisesDataEndOrFormatErrorWhereReadsCannotBeMade) {
    // EXPECT_THROW needs the exception type at compile time, so the table holds this value and the
    // loop turns it into one of two checks.
    enum class Raises { DataEnd, FormatError };
    const struct {
        const char* text;
        // Float is stricter than Int: "x " raises a format error here, while Int reads a letter as
        // 0. In the "7 " row the first Int also takes the space, so the second has nothing left
        // and raises DataEnd.
        std::function<void(Parser&)> read;
        Raises raises;
    } rows[] = {
        {"", [](Parser& p) { p.Int(); }, Raises::DataEnd},
        {"", [](Parser& p) { p.Byte(); }, Raises::DataEnd},
        {"", [](Parser& p) { p.Float(); }, Raises::DataEnd},
        {"", [](Parser& p) { p.IsMatching('x'); }, Raises::DataEnd},
        {"7 ", [](Parser& p) { p.Int(), p.Int(); }, Raises::DataEnd},
        {"x ", [](Parser& p) { p.Float(); }, Raises::FormatError},
        {"- ", [](Parser& p) { p.Float(); }, Raises::FormatError},
        {". ", [](Parser& p) { p.Float(); }, Raises::FormatError},
        {"-1 ", [](Parser& p) { p.GetList([](Parser& q) { return q.UInt(); }); }, Raises::FormatError},
        // A forged count cannot make the list outgrow its text, even with items that never raise.
        {"2000000000 1 ", [](Parser& p) { p.GetList([](Parser& q) { return q.UInt(); }); }, Raises::DataEnd},
    };
    for (const auto& row : rows) {
        Parser parser(row.text);
        if (row.raises == Raises::DataEnd)
            EXPECT_THROW(row.read(parser), Parser::DataEnd) << '"' << row.text << '"';
        else
            EXPECT_THROW(row.read(parser), Parser::FormatError) << '"' << row.text << '"';
    }
}

TEST(Parser, FloatsFollowTheGivenCulture) {
    EXPECT_EQ(Parser("2.5 ").Float(), 2.5f);
    EXPECT_EQ(Parser("2.5 ", {',', '.'}).Float(), 25.0f) << "'.' is this culture's group separator";
    // Here '.' is neither the decimal nor the group separator, so the number cannot be read. In
    // the line above it was a group separator and was dropped, which made 25 of "2.5".
    EXPECT_THROW(Parser("2.5 ", {',', ' '}).Float(), Parser::FormatError);
    EXPECT_EQ(Parser("0.1 ").Float(), 0.1f) << "correctly rounded to single precision";
}
