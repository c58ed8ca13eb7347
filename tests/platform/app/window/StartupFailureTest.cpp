// The start-up failure's two forms: the stderr lines in their order, and the message box's wrapped text.
#include "platform/app/StartupFailure.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// The fields are positional, in the order the expected texts read them: a number, then problem,
// outcome, remedy and detail. The path in the detail is 85 characters with its colon, so with
// "cannot open " before it the text reaches 97 and has to break at a space to stay within the 88
// of the wrap test.
const platform::StartupFailure failure{
    5,
    "Zarn cannot write to its profile folder /home/someone/.local/share/zarn, so it could not save your "
    "progress.",
    "The game stopped rather than play without saving.", "Make the folder writable, or use --data-dir DIR.",
    "cannot open /home/someone/.local/share/zarn/a-rather-long-file-name-that-no-line-can-hold.sqlite: "
    "Permission denied"};

TEST(StartupFailure, StderrSaysTheProblemThenWhatWasDoneWhatToDoAndTheDetail) {
    EXPECT_EQ(failure.Text(), "zarn: error: " + failure.problem + "\n" + "zarn:   " + failure.outcome + "\n" +
                                  "zarn:   What to do: " + failure.remedy + "\n" +
                                  "zarn:   Detail: " + failure.detail + "\n");
    // An empty field drops its whole line, label included, so no bare "What to do:" is left
    // behind.
    platform::StartupFailure bare{3, "Something is missing.", "", "", ""};
    EXPECT_EQ(bare.Text(), "zarn: error: Something is missing.\n");
}

TEST(StartupFailure, TheBoxWrapsAtSpacesAndKeepsEveryWord) {
    const std::string box = failure.BoxText();
    std::istringstream lines(box);
    std::string line, words;
    while (std::getline(lines, line)) {
        // Only a single word longer than the line (the path) may pass the width.
        if (line.size() > 88) {
            EXPECT_EQ(line.find(' '), std::string::npos) << line;
        }
        EXPECT_FALSE(line.starts_with(' ') || line.ends_with(' ')) << "[" << line << "]";
        // Joining the lines with one space undoes the wrapping, so a lost, doubled or split word
        // shows up in the comparison below. Blank lines between paragraphs add nothing.
        if (!line.empty()) words += (words.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(words, failure.problem + " " + failure.outcome + " What to do: " + failure.remedy +
                         " Detail: " + failure.detail);
    // The joined words no longer show where paragraphs began, so the blank line is looked for in
    // the raw text.
    EXPECT_NE(box.find("\n\nWhat to do: "), std::string::npos) << box;
}

} // namespace
