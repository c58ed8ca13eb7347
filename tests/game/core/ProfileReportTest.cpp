// The `zarn profile` report: what it prints of stored texts that a terminal would otherwise act on.
#include "game/core/ProfileReport.h"

#include "game/persistence/Progress.h"
#include "game/persistence/RecordRecovery.h"
#include "game/persistence/Storage.h"
#include "platform/io/PlayerPrefs.h"
#include "tests/game/persistence/ProfileFixture.h"

#include <gtest/gtest.h>

namespace {

class ProfileReportTest : public ProfileFixture {};

TEST_F(ProfileReportTest, ControlCharactersInStoredTextsArePrintedAsEscapes) {
    // A login cell carrying a terminal escape (clear screen), a line break that would fake a report line,
    // a C1 control and a backslash; a car name with a bell; a foreign key holding a carriage return.
    Storage::Set(StringCell::Login, "ab\x1b[2J\ncd\xc2\x85"
                                    "e\\f\"g");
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

TEST_F(ProfileReportTest, TheReportReadsRecordsAsTheGameDoes) {
    // The game keeps a record with a line feed after it or a stray medal letter (mending it) and replaces
    // one cut short; the report says the same of each.
    const std::string record = "5000 31000 B" + [] {
        std::string rest;
        for (int i = 0; i < 71; ++i)
            rest += "0 A";
        return rest;
    }();
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"a line feed after it", record + "\n", "  Progress: experience 5000\n"},
        {"a stray medal letter", record.substr(0, record.size() - 1) + "z", "  Progress: experience 5000\n"},
        {"cut short", record.substr(0, 50),
         "  Progress: cannot be read (the text ends before the record does)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Storage::Set(StringCell::Progress, c.text);
        const std::string report = ProfileReportText();
        EXPECT_NE(report.find(c.says), std::string::npos) << report;
        Progress::Record game;
        const RecordReading reading = RecordRecovery::Read(game, c.text);
        EXPECT_EQ(reading.outcome == RecordReading::Outcome::Unreadable,
                  report.find("Progress: cannot be read") != std::string::npos);
        for (const std::string& repair : reading.repairs)
            EXPECT_NE(report.find("Progress: mended when read: " + repair), std::string::npos) << report;
    }
    platform::StoredValue blob;
    blob.type = platform::StoredValue::Type::Blob;
    blob.bytes = "\x01\x02";
    platform::PlayerPrefs::SetStored("s3", blob);
    const std::string report = ProfileReportText();
    EXPECT_NE(report.find("Progress (s3)             a BLOB value, not a text"), std::string::npos) << report;
    EXPECT_NE(report.find("Progress: cannot be read (the cell holds a BLOB value, not a text)"),
              std::string::npos);
}

} // namespace
