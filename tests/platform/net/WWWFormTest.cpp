// WWWForm: the exact bytes of the urlencoded body.
#include "platform/net/WWWForm.h"

#include <gtest/gtest.h>

using platform::WWWForm;

TEST(WWWForm, EncodesEachByteClass) {
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},       // unreserved characters stay
        {"a b", "a+b"},                     // space is '+'
        {"a+b&c=d%e", "a%2Bb%26c%3Dd%25e"}, // the form's own syntax is escaped
        {"Błąd", "B%C5%82%C4%85d"},         // UTF-8 bytes one by one, upper-case hex
        {"/?#\n*'", "%2F%3F%23%0A%2A%27"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WWWForm::EscapeComponent(c.text), c.encoded) << c.text;
}

TEST(WWWForm, KeepsFieldOrderAndDuplicates) {
    WWWForm form;
    form.AddField("hash", "ab");
    form.AddField("score", -42LL);
    form.AddField("hash", "");
    EXPECT_EQ(form.Encode(), "hash=ab&score=-42&hash=");
    EXPECT_EQ(WWWForm().Encode(), "");
}
