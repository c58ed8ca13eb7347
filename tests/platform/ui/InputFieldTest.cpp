// InputField: typing UTF-8, deleting whole code points, the character limit, masking, read-only, focus by
// pointer and the end-of-edit callback.
#include "UIFixture.h"

using namespace uitest;

namespace {

class InputFieldTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        Canvas& canvas = MakeCanvas();
        Image& background = PlaceGraphic(canvas.transform(), "Field", 100, 100, 800, 96);
        field = &background.gameObject().AddComponent<InputField>();
        Text& text = PlaceGraphic<Text>(background.transform(), "Text", 16, 8, 768, 80);
        text.raycastTarget = false;
        Text& hint = PlaceGraphic<Text>(background.transform(), "Placeholder", 16, 8, 768, 80);
        hint.text = "Nickname";
        hint.raycastTarget = false;
        field->textComponent = &text;
        field->placeholder = &hint;
        field->onValueChanged.AddListener([this](const std::string& v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](const std::string& v) { ends.push_back(v); });
        PlaceGraphic(canvas.transform(), "Elsewhere", 100, 600, 400, 100);
    }
    static void Type(const std::string& utf8) {
        Frame([&] { Input::InjectText(utf8); });
    }
    static void Key(KeyCode key) {
        Frame([&] { Input::InjectKey(key, true); });
        Frame([&] { Input::InjectKey(key, false); });
    }
    static void ClickAt(Vector2 p) {
        Frame([&] { Input::InjectMouseMove(p); });
        Frame([&] { Input::InjectMouseButton(0, true); });
        Frame([&] { Input::InjectMouseButton(0, false); });
    }

    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingAndBackspaceWorkByCodePoints) {
    ClickAt(Screen720(300, 140));
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &field->gameObject());

    Type("a\xC3\xB1");                    // a, n with tilde (2 bytes)
    Type("\xE2\x82\xAC\xF0\x9F\x98\x80"); // euro sign (3 bytes), grinning face (4 bytes)
    EXPECT_EQ(field->text(), "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(field->textComponent->text, field->text());
    EXPECT_FALSE(field->placeholder->enabled());
    Key(KeyCode::Backspace); // the whole 4-byte face goes, not one byte of it
    EXPECT_EQ(field->text(), "a\xC3\xB1\xE2\x82\xAC");
    Key(KeyCode::LeftArrow);
    Key(KeyCode::Backspace); // removes the n with tilde before the caret
    EXPECT_EQ(field->text(), "a\xE2\x82\xAC");
    Type("\x01\x7F"); // control characters are not text
    Type("\xFF");     // an invalid byte is kept as U+FFFD, never raw
    EXPECT_EQ(field->text(), "a\xEF\xBF\xBD\xE2\x82\xAC");
    EXPECT_EQ(changes.size(), 5u); // two typed, two deleted, one replacement character
    Key(KeyCode::Home);
    Key(KeyCode::Delete);
    EXPECT_EQ(field->text(), "\xEF\xBF\xBD\xE2\x82\xAC");

    // Backspace held: one deletion at once, then repeats after the delay.
    field->SetText("abcdefghijklmnop");
    Key(KeyCode::End);
    Frame([] { Input::InjectKey(KeyCode::Backspace, true); });
    for (int i = 0; i < 60; ++i) // one second held at 60 frames per second
        Frame();
    Frame([] { Input::InjectKey(KeyCode::Backspace, false); });
    const int left = utf8::Count(field->text());
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 16 - 5); // 1 + about 10 repeats in the half second after the delay
    EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldTest, LimitMaskAndReadOnly) {
    field->characterLimit = 5;
    field->contentType = InputField::ContentType::Password;
    field->asteriskChar = U'\u2022';
    field->ActivateInputField();
    Type("p\xC3\xA4ss"); // 4 code points
    Type("word");        // only one more fits
    EXPECT_EQ(field->text(), "p\xC3\xA4ssw");
    EXPECT_EQ(field->textComponent->text, "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    field->SetText("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80XYZ");
    EXPECT_EQ(utf8::Count(field->text()), 5); // cut to the limit on whole code points
    EXPECT_EQ(field->text().size(), 20u);

    field->readOnly = true;
    Type("q");
    Key(KeyCode::Backspace);
    EXPECT_EQ(utf8::Count(field->text()), 5);
}

TEST_F(InputFieldTest, EditEndsOnReturnAndOnFocusLoss) {
    ClickAt(Screen720(300, 140));
    Type("Ann");
    Key(KeyCode::Return);
    EXPECT_EQ(ends, std::vector<std::string>{"Ann"});
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    Type("x"); // not focused: nothing typed in
    EXPECT_EQ(field->text(), "Ann");

    ClickAt(Screen720(300, 140));
    Type("a");
    ClickAt(Screen720(300, 640)); // a press elsewhere takes the focus away
    EXPECT_EQ(ends, (std::vector<std::string>{"Ann", "Anna"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);

    ClickAt(Screen720(300, 140));
    field->gameObject().SetActive(false); // a window closing ends the edit too, once
    EXPECT_EQ(ends.size(), 3u);
    field->SetText("");
    field->gameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(field->placeholder->enabled());
}

TEST_F(InputFieldTest, CaretBlinksAtTheEndOfTheText) {
    field->SetText("abc");
    field->ActivateInputField();
    EXPECT_EQ(field->caretPosition(), 3);
    Frame();
    EXPECT_TRUE(field->caretVisible());
    // 0.85 blinks per second: hidden in the second half of each 1.18 s period.
    bool hidden = false;
    for (int i = 0; i < 60 && !hidden; ++i) {
        Frame();
        hidden = !field->caretVisible();
    }
    EXPECT_TRUE(hidden);
    const Text::CaretSpot end = field->textComponent->CaretAt(3), start = field->textComponent->CaretAt(0);
    EXPECT_GT(end.x, start.x);
    EXPECT_GT(end.bottom, end.top);
}

} // namespace
