// Reading a page's reply: the markers, the fallback text, broken texts, and how a request reports it.
#include "game/online/web/Reply.h"

#include "game/online/web/Request.h"

#include <gtest/gtest.h>

using namespace Common::Server::Web;

TEST(Reply, ExtractsTheTextBetweenTheMarkers) {
    const std::string fallback(Reply::fallback);
    struct Case {
        const char* what;
        std::string downloaded;
        std::string expected;
    };
    // The text runs from the first start marker to the first end marker after it, so an end marker
    // that comes earlier does not count. Invalid UTF-8 turns the whole reply into the fallback; no
    // part of the text is rescued. The leading newline of an error reply is kept, because the
    // request needs it to tell errors from results.
    const Case cases[] = {
        {"plain", "<!--START-->42<!--END-->", "42"},
        {"text around the markers", "<html>x<!--START-->a\tb\n<!--END-->tail", "a\tb\n"},
        {"empty reply", "<!--START--><!--END-->", ""},
        {"second pair ignored", "<!--START-->1<!--END--><!--START-->2<!--END-->", "1"},
        {"error reply kept whole", "<!--START-->\nNo such user<!--END-->", "\nNo such user"},
        {"no markers", "Internal Server Error", fallback},
        {"no end marker", "<!--START-->42", fallback},
        {"truncated end marker", "<!--START-->42<!--EN", fallback},
        {"no start marker", "42<!--END-->", fallback},
        {"end marker only before start", "<!--END--><!--START-->42", fallback},
        {"empty download", "", fallback},
        {"not UTF-8", "<!--START-->nick\xff\xfe<!--END-->", fallback},
        {"overlong UTF-8", "<!--START-->\xc0\xaf<!--END-->", fallback},
        {"UTF-8 cut in the middle", "<!--START-->\xc5<!--END-->", fallback},
        {"valid UTF-8",
         "<!--START-->\xc5\x81\xc3\xb3"
         "d\xc5\xba<!--END-->",
         "\xc5\x81\xc3\xb3"
         "d\xc5\xba"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reply::Extract(c.downloaded), c.expected) << c.what;
}

TEST(Reply, HugeDownloadIsExtractedWhole) {
    // 8 << 20 is 8388608 bytes. Each of the 100000 "<" before the marker looks like its beginning,
    // so the search has to recover from many false starts.
    const std::string body(8 << 20, 'x');
    EXPECT_EQ(Reply::Extract(std::string(100000, '<') + "<!--START-->" + body + "<!--END-->"), body);
}

namespace {
struct Log {
    std::vector<std::string> calls;
    // The callbacks hold a pointer to this log, so it must outlive the requests made from it. They
    // share one list, which lets a test check the order across several requests.
    std::shared_ptr<Request> Make() {
        auto request =
            std::make_shared<Request>([this](const std::string& e) { calls.push_back("error:" + e); });
        request->onFail = [this] { calls.push_back("fail"); };
        request->onAbort = [this] { calls.push_back("abort"); };
        request->onComplete = [this](const Response& r) { calls.push_back("complete:" + r.Text()); };
        return request;
    }
};
} // namespace

TEST(Request, CompletionSplitsErrorsFromReplies) {
    Log log;
    log.Make()->Complete("42");
    // A leading newline marks an error. It is cut off before the message is passed on, and "fail"
    // comes first, without an "abort". An empty text is a normal completion.
    log.Make()->Complete("\nWrong password");
    log.Make()->Complete("");
    const std::vector<std::string> expected = {"complete:42", "fail", "error:Wrong password", "complete:"};
    EXPECT_EQ(log.calls, expected);
}

TEST(Request, AbortHappensOnce) {
    Log log;
    auto request = log.Make();
    request->Abort();
    // The second call must do nothing, so each callback appears once in the list.
    request->Abort();
    EXPECT_TRUE(request->Aborted());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"fail", "abort"}));
}

TEST(Response, ReadsNumbersAndFlags) {
    EXPECT_EQ(Response("42").Int(), 42);
    EXPECT_EQ(Response("-7").Int(), -7);
    // A reply that is not a number is no number, not 0 (which would pass for an account id).
    for (const char* notANumber : {"", "-", "OK", " 5"})
        EXPECT_EQ(Response(notANumber).Int(), std::nullopt) << notANumber;
    EXPECT_TRUE(Response("").IsEmpty());
    // The word is found inside a longer text; the reply need not be exactly "false".
    EXPECT_TRUE(Response("result: false.").IsFalse());
    EXPECT_FALSE(Response("true").IsFalse());
    const auto rows = Response("a\nb\nc").GetList([](Parser& p) { return p.Row(); });
    EXPECT_EQ(rows, (std::vector<std::string>{"a", "b", "c"}));
}
