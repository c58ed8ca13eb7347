// DataWriter: tokens as the records write them, and what Parser reads back from them.
#include "game/persistence/DataWriter.h"

#include "game/persistence/IConvertibleToText.h"
#include "game/persistence/Parser.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A record for round trips. The tokens carry no names, so LoadFromText must read the score and the
// grade in the order in which ToText writes them.
struct Lap : IConvertibleToText {
    int score = 0;
    char grade = 'A';
    Lap() = default;
    Lap(int s, char g) : score(s), grade(g) {}
    void ToText(DataWriter& writer) const override {
        writer.Write(score);
        writer.Write(grade);
    }
    void LoadFromText(Parser& parser) override {
        score = parser.Int();
        grade = static_cast<char>(parser.Char());
    }
};

enum class Gear : std::uint8_t { Reverse = 0, First = 1, Second = 2 };

} // namespace

TEST(DataWriter, WritesTokensWithTheirSeparators) {
    DataWriter a;
    a.Write(5);
    a.Write("ab");
    a.Write('C');
    EXPECT_EQ(a.Text(), "5 ab C");

    DataWriter b;
    b.Write(true);
    b.Write(false);
    // The two booleans before this number have no separator, so 1, 0 and 7 run together as 107;
    // the space follows the number.
    b.Write(7);
    b.Write(-12);
    b.Write(std::uint8_t{200});
    EXPECT_EQ(b.Text(), "107 -12 200 ")
        << "a byte VALUE is a number; only WriteAsChar writes it as a character";

    DataWriter c("\r\n");
    c.WriteLine("row");
    c.WriteLine(3);
    c.Write(std::vector<bool>{true, false, true});
    // The three booleans end without a space and the enum values follow as numbers, which gives
    // "101" + "2 0 ".
    c.WriteAsInt(std::array{Gear::Second, Gear::Reverse});
    c.Write(std::vector<std::string>{"x", "y"});
    c.WriteArray(std::vector<int>{1, 2}, [&](int v) { c.Write(v * 10); });
    EXPECT_EQ(c.Text(), "row\r\n3\r\n1012 0 x y 10 20 ");
}

TEST(DataWriter, WhatItWritesParserReadsBack) {
    DataWriter writer;
    // The list of records starts with its count, as GetList expects: "2 30000 F-1 P". The byte
    // vector below has no count, so its values are read one by one with Char.
    writer.Write(std::vector<Lap>{{30000, 'F'}, {-1, 'P'}});
    writer.Write(std::vector<std::uint8_t>{65, 200, 255});
    writer.Write("w\xC3\xB6rd");

    Parser parser(writer.Text());
    const auto laps = parser.GetList([](Parser& p) {
        Lap lap;
        lap.LoadFromText(p);
        return lap;
    });
    ASSERT_EQ(laps.size(), 2u);
    EXPECT_EQ(laps[0].score, 30000);
    EXPECT_EQ(laps[0].grade, 'F');
    EXPECT_EQ(laps[1].score, -1);
    // Bytes of 128 and more become two-byte UTF-8 characters and come back as the same codes.
    EXPECT_EQ(parser.Char(), 65u);
    EXPECT_EQ(parser.Char(), 200u);
    EXPECT_EQ(parser.Char(), 255u);
    EXPECT_EQ(parser.GetWord(), "w\xC3\xB6rd");
    // This holds only because GetWord also takes the space written after the word.
    EXPECT_TRUE(parser.IsEnd());
    EXPECT_TRUE(writer.GetText(Lap{4, 'B'}).ends_with("rd 4 B")) << "GetText appends the record";
}
