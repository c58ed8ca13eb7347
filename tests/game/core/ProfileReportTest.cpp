// The `zarn profile` report: what it prints of stored texts that a terminal would otherwise act on.
#include "game/core/ProfileReport.h"

#include "game/persistence/Storage.h"
#include "platform/io/PlayerPrefs.h"
#include "tests/game/persistence/ProfileFixture.h"

#include <gtest/gtest.h>

namespace {

class ProfileReportTest : public ProfileFixture {};

TEST_F(ProfileReportTest, ControlCharactersInStoredTextsArePrintedAsEscapes) {
    // A login cell carrying a terminal escape (clear screen), a line break that would fake a report line,
    // a C1 control and a backslash; a car name with a bell; a foreign key holding a carriage return.
    Storage::Set(StringCell::Login, "ab\x1b[2J\ncd\xc2\x85" "e\\f\"g");
    Storage::Set(StringCell::CarCustomisation, "Ki\x07te 3 ");
    platform::PlayerPrefs::SetString("note\x01", "x\ry\tz");

    const std::string report = ProfileReportText();
    for (char c : report) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u == '\n' || u >= 0x20) << "raw control character " << int(u);
        EXPECT_NE(u, 0x7F);
    }
    EXPECT_EQ(report.find("\xc2\x85"), std::string::npos);
    EXPECT_NE(report.find(R"("ab\x1B[2J\ncd\u0085e\\f\"g" (16 characters))"), std::string::npos) << report;
    EXPECT_NE(report.find(R"(Ki\x07te: colour 3, skin 0)"), std::string::npos) << report;
    EXPECT_NE(report.find(R"(note\x01: "x\ry\tz")"), std::string::npos) << report;
    // Ordinary text is printed as it is, UTF-8 included.
    Storage::Set(StringCell::LastPlayed, "2026-12-25 Zürich");
    EXPECT_NE(ProfileReportText().find("\"2026-12-25 Zürich\""), std::string::npos);
}

} // namespace
