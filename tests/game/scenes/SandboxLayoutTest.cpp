// The sandbox's screens against the look sheet: tiles and buttons at the sheet's rectangles (on a 1280 x 720
// screen, measured back in sheet units) and every label inside its box.
#include "game/ui/look/Look.h"
#include "game/ui/look/LookScreens.h"
#include "platform/core/Screen.h"
#include "tests/game/scenes/SandboxFixture.h"

#include <algorithm>
#include <cmath>

namespace sandboxtest {
namespace {

class SandboxLayoutTest : public SandboxFixture {
protected:
    /// The object's rect on the sheet (its window is laid out on the 1920 x 1080 sheet), without the growth
    /// of a highlighted tile.
    static LookRect OnSheet(const platform::GameObject& object) {
        auto& rect = static_cast<const platform::RectTransform&>(object.transform());
        const auto& window = static_cast<const platform::RectTransform&>(PageObject()->transform());
        // Popups are centred panels; screens fill the sheet.
        const platform::RectTransform* sheet = &window;
        if (window.rect().width < 1900) sheet = static_cast<const platform::RectTransform*>(window.parent());
        LookRect r = Look::RectOnSheet(rect, *sheet);
        if (Page() != "Main" && Page() != "MapType" && Page() != "Maps" && Page() != "Sections" &&
            Page() != "Highscores") {
            // A popup's parent is the blocker layer, which fills the canvas: the sheet is centred on it.
            r.x -= (sheet->rect().width - 1920) / 2;
            r.y -= (sheet->rect().height - 1080) / 2;
        }
        const float s = object.transform().localScale().x;
        return {r.x + r.w * (1 - 1 / s) / 2, r.y + r.h * (1 - 1 / s) / 2, r.w / s, r.h / s};
    }
    void ExpectAt(const std::string& name, LookRect want) {
        platform::GameObject* object = Find(*PageObject(), name);
        ASSERT_NE(object, nullptr) << name;
        const LookRect got = OnSheet(*object);
        EXPECT_NEAR(got.x, want.x, 0.5f) << name;
        EXPECT_NEAR(got.y, want.y, 0.5f) << name;
        EXPECT_NEAR(got.w, want.w, 0.5f) << name;
        EXPECT_NEAR(got.h, want.h, 0.5f) << name;
    }
};

TEST_F(SandboxLayoutTest, TilesAndButtonsSitAtTheLookSheetsRectangles) {
    Open("ui");
    ExpectAt("Button Campaign", {96, 420, 720, 152});
    ExpectAt("Button Free ride", {96, 596, 720, 120});
    ExpectAt("Button Highscores", {96, 740, 224, 176});
    ExpectAt("Button Options", {344, 740, 224, 176});
    ExpectAt("Button Account", {592, 740, 224, 176});
    ExpectAt("Button Daily rewards", {1416, 48, 440, 96});

    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "MapType");
    ExpectAt("Downhill", {160, 296, 768, 600});
    ExpectAt("Uphill", {992, 296, 768, 600});
    ExpectAt("Button ", {48, 36, 104, 104}); // the header's back button

    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "Maps");
    for (int map = 0; map < 9; ++map)
        ExpectAt("Map " + std::to_string(map + 1),
                 {160 + 544.0f * (map % 3), 168 + 288.0f * (map / 3), 512, 256});

    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "Sections");
    const char* sections[] = {"Section A", "Section B", "Section C", "Full route"};
    for (int i = 0; i < 4; ++i)
        ExpectAt(sections[i], {160, 300 + 152.0f * i, 768, 128});
    ExpectAt("Preview", {992, 300, 768, 432});
    ExpectAt("Info", {992, 756, 768, 128});

    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "Garage");
    ExpectAt("Button Previous", {64, 452, 112, 176});
    ExpectAt("Button Next", {1200, 452, 112, 176});
    ExpectAt("Specs", {1344, 232, 512, 616});
    ExpectAt("Colors", {228, 904, 1024, 128});
    ExpectAt("Button Select", {1344, 904, 512, 128});

    MainLoopReset();
    Open("ui/confirm");
    ASSERT_EQ(Page(), "Confirm");
    Frames(12);                                             // the popup has grown to its full size
    ExpectAt("Button No", {500 + 56, 300 + 312, 380, 112}); // the 920 x 480 dialog centred on the sheet
    ExpectAt("Button Yes", {500 + 484, 300 + 312, 380, 112});
}

TEST_F(SandboxLayoutTest, ToastsSizeToTheirTextCentredAndShowTheirKind) {
    Open("ui/toast");
    Toast* toast = Toast::Main();
    ASSERT_NE(toast, nullptr);
    platform::GameObject* icon = Find(toast->gameObject(), "Icon");
    ASSERT_NE(icon, nullptr);
    const auto& sheet = static_cast<const platform::RectTransform&>(*toast->transform().parent());
    struct Case {
        const char* message;
        Toast::Kind kind;
        const char* iconSprite;
    } cases[] = {
        {"Saved", Toast::Kind::Success, "icon-check-48"}, // short: the 600 minimum
        {"Your progress could not be saved: the profile is read-only", Toast::Kind::Error, "icon-alert-48"},
        {"Your progress could not be saved: preferences store /home/someone/.local/share/zarn/prefs.sqlite: "
         "writing s3 failed: attempt to write a readonly database (and then some more words besides)",
         Toast::Kind::Error, "icon-alert-48"}, // longer than the sheet: smaller type, then cut
        {"Daily rewards: 3", Toast::Kind::Information, "icon-info-48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Toast::Show(c.message, c.kind);
        Frames(20); // the slide-in has ended
        const LookRect box =
            Look::RectOnSheet(static_cast<const platform::RectTransform&>(toast->transform()), sheet);
        const float textWidth = toast->text->preferredWidth();
        EXPECT_NEAR(box.w, std::max(600.0f, 100 + textWidth + 40), 0.5f);
        EXPECT_LE(box.w, 1920 - 80 + 0.5f);
        EXPECT_NEAR(box.x + box.w / 2, 960, 0.5f) << "centred";
        EXPECT_NEAR(box.y, 48, 0.5f);
        EXPECT_NEAR(box.h, 88, 0.5f);
        EXPECT_LE(textWidth, toast->text->rectTransform().rect().width + 0.5f) << "the text fits its box";
        EXPECT_GE(toast->text->fontSize, TypeSize::minimum);
        auto* image = icon->GetComponent<platform::Image>();
        ASSERT_TRUE(image && image->sprite);
        EXPECT_EQ(image->sprite->name, c.iconSprite);
    }
    EXPECT_NE(LookScreens::ToastKindLook(Toast::Kind::Error).color,
              LookScreens::ToastKindLook(Toast::Kind::Information).color);
}

TEST_F(SandboxLayoutTest, EveryLabelFitsItsBox) {
    // The common screen shapes: 16:9, a wide one (fit to the height) and 4:3 (fit to the width).
    const std::pair<int, int> screens[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}};
    for (auto [width, height] : screens)
    for (const std::string& name : SandboxNames()) {
        if (name.starts_with("car")) continue; // the driving sandbox's HUD has its own tests
        SCOPED_TRACE(name + " at " + std::to_string(width) + "x" + std::to_string(height));
        MainLoopReset();
        platform::Screen::width = width;
        platform::Screen::height = height;
        Open(name);
        std::vector<platform::Text*> texts;
        for (platform::GameObject* root :
             {PageObject(), Toast::Main() ? &Toast::Main()->gameObject() : nullptr})
            if (root)
                for (platform::Text* t : root->GetComponentsInChildren<platform::Text>())
                    texts.push_back(t);
        ASSERT_FALSE(texts.empty());
        for (platform::Text* text : texts) {
            const platform::Rect box = text->rectTransform().rect();
            // One-line texts never wrap: they must be narrow enough; wrapped ones (dialog bodies) tall
            // enough.
            if (text->horizontalOverflow == platform::HorizontalWrapMode::Overflow) {
                EXPECT_LE(text->preferredWidth(), box.width + 0.5f) << '"' << text->text << '"';
            }
            EXPECT_LE(text->preferredHeight(), box.height + 0.5f) << '"' << text->text << '"';
            EXPECT_GE(text->fontSize, TypeSize::minimum) << '"' << text->text << '"';
        }
    }
}

} // namespace
} // namespace sandboxtest
