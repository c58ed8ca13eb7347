// The fields a request posts: arguments, the header and the query script.
#include "game/online/web/Arguments.h"
#include "game/online/web/CommandBuilder.h"
#include "game/online/web/ControlPanel.h"

#include <gtest/gtest.h>

using namespace Common::Server::Web;

namespace {
// Writes the arguments into a fresh form and returns its fields, so the tests compare what would
// be posted, order included.
std::vector<std::pair<std::string, std::string>> Post(const ArgumentList& arguments) {
    Form form;
    ArgumentContainer(arguments).Write(form);
    return form.Fields();
}
using Fields = std::vector<std::pair<std::string, std::string>>;
} // namespace

TEST(WebForm, ArgumentsWriteTheirFieldsInOrder) {
    // The array numbers its fields from 0 and keeps its empty string, unlike a single empty
    // argument. The inner container adds its fields in place, without a prefix.
    const Fields fields = Post({
        Arg("s", "text"),
        Arg("empty", ""), // an empty string is posted as the integer 0
        Arg("zero", 0),
        Arg("negative", -17),
        std::make_shared<ArgumentArray>("query", std::vector<std::string>{"a", "", "c"}),
        std::make_shared<ArgumentContainer>(ArgumentList{Arg("inner1", 1), Arg("inner2", "x")}),
    });
    const Fields expected = {{"s", "text"},       {"empty", "0"},  {"zero", "0"},
                             {"negative", "-17"}, {"query0", "a"}, {"query1", ""},
                             {"query2", "c"},     {"inner1", "1"}, {"inner2", "x"}};
    EXPECT_EQ(fields, expected);
}

TEST(WebForm, HeaderNamesGamePlatformAndAction) {
    const Fields expected = {
        {"min_version", "0"}, {"game", "Zarn"}, {"platform", "MOB"}, {"serverAction", "signIn"}};
    EXPECT_EQ(Post(ControlPanel::GetHeader("signIn")), expected);
}

TEST(WebForm, CommandBuilderNumbersQueriesAndWritesTheScript) {
    CommandBuilder builder;
    // If and Add return the number of their query, counted together from 0.
    EXPECT_EQ(builder.If("a"), 0);
    EXPECT_EQ(builder.Add("b"), 1);
    builder.Else();
    builder.ReturnFalse();
    builder.Quit();
    EXPECT_EQ(builder.QueriesAmount(), 2);
    // The script reads: "i0" for the If on query 0, "1" for the added query 1, "e" for Else, "f"
    // for ReturnFalse and "q" for Quit. The query texts travel separately under the same numbers.
    const Fields expected = {{"commands", "i01efq"}, {"query0", "a"}, {"query1", "b"}};
    EXPECT_EQ(Post({builder.Command(), builder.Queries()}), expected);
    EXPECT_EQ(builder.ToString(), "a\nb\n");
}
