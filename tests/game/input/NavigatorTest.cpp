// Keyboard and gamepad navigation of menus: the grid of rows, moves without wrap, key-repeat and dead zone,
// submit before cancel, the remembered position of pages, empty pages and the locked navigator.
#include "game/input/AxisInput.h"
#include "game/input/EventController.h"
#include "game/ui/CursorController.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"
#include "tests/game/ui/UiFixture.h"

#include <map>

namespace uitest {
namespace {

using InputUI::AxisInput;
using InputUI::EventController;

std::vector<std::string> journal;

/// Writes the navigator's events on an image as "enter A", "exit A", "click A"; a '!' marks an event that
/// came with the tiles' mouse-input flag still set (the navigator must clear it).
struct EventProbe : platform::Component,
                    platform::IPointerEnterHandler,
                    platform::IPointerExitHandler,
                    platform::IPointerClickHandler {
    void Note(const char* what) {
        journal.push_back(std::string(what) + " " + gameObject().name + (UIEffect::MouseInput ? "!" : ""));
    }
    void OnPointerEnter(platform::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(platform::PointerEventData&) override { Note("exit"); }
    void OnPointerClick(platform::PointerEventData&) override { Note("click"); }
};

class NavigatorTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        journal.clear();
        ASSERT_TRUE(platform::Input::LoadDefaultAxes().ok());
        inject = [this] {
            for (auto& [name, value] : held)
                platform::Input::InjectAxisValue(name, value);
            std::erase_if(held, [](const auto& e) { return e.second == 0; });
        };
        Ui("Cursor").AddComponent<CursorController>();
        navigatorObject = &Ui("Navigator");
        navigatorObject->AddComponent<EventController>();
    }

    AxisInput& Navigator() { return *EventController::GetAxisInput(); }

    /// A page of clickable images named by their place, at world positions (x, y).
    platform::GameObject& Page(const std::string& name, const std::vector<std::pair<float, float>>& at) {
        platform::GameObject& page = Ui(name);
        for (std::size_t i = 0; i < at.size(); ++i) {
            platform::GameObject& tile = Ui(name + std::to_string(i), &page.transform());
            tile.AddComponent<platform::Image>();
            tile.AddComponent<EventProbe>();
            tile.transform().SetPosition({at[i].first, at[i].second, 0});
        }
        return page;
    }
    /// A 4-image row above a 2-image row: images 0-3 on top, 4-5 below.
    platform::GameObject& FourOverTwo(const std::string& name) {
        return Page(name, {{300, 500}, {0, 500}, {600, 500}, {900, 500}, {0, 200}, {300, 200}});
    }
    /// Opens the page as a window would, and lets the grid be built at the end of the frame.
    void Show(platform::GameObject& page) {
        EventController::SwitchPage(page);
        Frames(1);
    }
    std::string Selected() {
        platform::Image* image = Navigator().SelectedImage();
        return image ? image->gameObject().name : "none";
    }
    /// One frame with the axis at `value`, then one with it released.
    void Tap(const std::string& axis, float value) {
        held[axis] = value;
        Frames(1);
        held[axis] = 0;
        Frames(1);
    }

    std::map<std::string, float> held;
    platform::GameObject* navigatorObject = nullptr;
};

TEST_F(NavigatorTest, RowsAreCutWhereTheRoundedYChanges) {
    // y 100.4 and 99.6 share row 100; 100.5 rounds to 100 (halves to even) but 101.5 rounds to 102.
    Show(Page("P", {{50, 100.4f}, {10, 99.6f}, {30, 100.5f}, {0, 101.5f}, {20, 101.0f}}));
    ASSERT_EQ(Navigator().rowsAmount, 3);
    auto names = [&](int y) {
        std::vector<std::string> out;
        for (const auto& image : Navigator().Row(y))
            out.push_back(image->gameObject().name);
        return out;
    };
    EXPECT_EQ(names(0), (std::vector<std::string>{"P3"})) << "the highest row comes first";
    EXPECT_EQ(names(1), (std::vector<std::string>{"P4"}));
    EXPECT_EQ(names(2), (std::vector<std::string>{"P1", "P2", "P0"})) << "left to right";
    EXPECT_EQ(Selected(), "P3") << "a page opened going forward starts at its top left";
    EXPECT_EQ(journal, std::vector<std::string>{"enter P3"});
}

TEST_F(NavigatorTest, MovesStayInsideTheGridAndAShorterRowLandsOnItsLastImage) {
    Show(FourOverTwo("G")); // top row left to right: G1 G0 G2 G3; bottom: G4 G5
    struct Step {
        const char* axis;
        float value;
        const char* selected;
    } steps[] = {
        {"Vertical", 1, "G1"},    // up in the top row: nothing
        {"Horizontal", -1, "G1"}, // left on the first image: nothing
        {"Horizontal", 1, "G0"},  //
        {"Horizontal", 1, "G2"},  // the third image of the row
        {"Vertical", -1, "G5"},   // down into the 2-image row: its second (last) image
        {"Horizontal", 1, "G5"},  // right at the end of a row: no wrap
        {"Vertical", -1, "G5"},   // down in the bottom row: nothing
        {"Vertical", 1, "G0"},    // up keeps the column landed on
    };
    for (const Step& step : steps) {
        Tap(step.axis, step.value);
        EXPECT_EQ(Selected(), step.selected) << step.axis << " " << step.value;
    }
    EXPECT_FALSE(platform::Cursor::visible()) << "key steps hide the cursor";
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](auto& s) { return s.back() == '!'; }), 0)
        << "the navigator's events are sent with the mouse-input flag cleared";
    EXPECT_TRUE(UIEffect::MouseInput);
}

TEST_F(NavigatorTest, HeldDirectionRepeatsAfterTheFirstDelayAndDeadZoneHoldsStill) {
    std::vector<std::pair<float, float>> row;
    for (int i = 0; i < 10; ++i)
        row.push_back({i * 100.0f, 0});
    Show(Page("R", row));
    struct Case {
        float value;
        std::vector<float> gaps; ///< seconds from one move to the next
    } cases[] = {
        {0.25f, {}},                // inside the dead zone of direction axes
        {1.0f, {0.6f, 0.3f, 0.3f}}, // at once, after 0.6 s, then every 0.3 s (1.33 s held)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        journal.clear();
        held["Horizontal"] = c.value;
        std::vector<float> times;
        for (int frame = 0; frame < 80; ++frame) { // 1.33 s
            const std::size_t before = journal.size();
            Frames(1);
            if (journal.size() != before) times.push_back(frame / float(frameRate));
        }
        held["Horizontal"] = 0;
        Frames(1);
        ASSERT_EQ(times.size(), c.gaps.empty() ? 0 : c.gaps.size() + 1);
        if (times.empty()) continue;
        EXPECT_EQ(times[0], 0.0f) << "the first press moves at once";
        // The countdown runs in whole frames, so a repeat may come one frame after its time, never before.
        for (std::size_t i = 0; i < c.gaps.size(); ++i) {
            const float gap = times[i + 1] - times[i];
            EXPECT_GE(gap, c.gaps[i] - 1e-4f) << "repeat " << i;
            EXPECT_LE(gap, c.gaps[i] + 1.0f / frameRate + 1e-4f) << "repeat " << i;
        }
    }
}

TEST_F(NavigatorTest, KeysTypedIntoATextFieldDoNotNavigate) {
    Show(FourOverTwo("T"));
    platform::Input::StartTextInput(); // a field has focus: "d" and Return are text, not moves
    Tap("Horizontal", 1);
    Tap("Submit", 1);
    EXPECT_EQ(Selected(), "T1");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "click T1"), 0);
    held["Submit"] = 1; // the Return that ends the edit
    Frames(1);
    platform::Input::StopTextInput();
    Frames(1);
    held["Submit"] = 0;
    Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "click T1"), 0) << "ending an edit clicks nothing";
    Tap("Horizontal", 1);
    EXPECT_EQ(Selected(), "T0");
}

TEST_F(NavigatorTest, SubmitWinsOverCancelAndButtonsHaveNoDeadZone) {
    Show(FourOverTwo("G"));
    int cancels = 0;
    EventController::OnCancel([&] {
        ++cancels;
        EXPECT_FALSE(UIEffect::MouseInput);
    });
    journal.clear();
    held["Submit"] = 0.25f;
    held["Return"] = 1.0f;
    Frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"click G1"});
    EXPECT_EQ(cancels, 0);
    held["Submit"] = 0;
    held["Return"] = 0;
    Frames(1);
    Tap("Return", 1.0f);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(UIEffect::MouseInput);
}

TEST_F(NavigatorTest, ButtonsActOnThePressOnlyWhileDirectionsKeepTheirRepeat) {
    Show(FourOverTwo("G"));
    int cancels = 0;
    EventController::OnCancel([&] { ++cancels; });
    const auto clicks = [] { return std::count(journal.begin(), journal.end(), "click G1"); };
    struct Case {
        const char* axis;
        int frames;   ///< how long it is held
        int expected; ///< acts, after that many frames
    } cases[] = {
        {"Submit", 2 * frameRate, 1}, // two seconds held: one click, not seven
        {"Return", 2 * frameRate, 1},
        {"Submit", 1, 1}, // a tap is still a press
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        journal.clear();
        cancels = 0;
        held[c.axis] = 1;
        Frames(c.frames);
        held[c.axis] = 0;
        Frames(1);
        EXPECT_EQ(std::string(c.axis) == "Submit" ? clicks() : cancels, c.expected);
    }
    // Pressed again after the release: it acts again.
    journal.clear();
    Tap("Submit", 1);
    Tap("Submit", 1);
    EXPECT_EQ(clicks(), 2);

    // A Return still held from the screen before (the navigator is made anew with the next scene) waits
    // for its release; directions held meanwhile repeat as before.
    held["Return"] = 1;
    Frames(1);
    Navigator().Begin(*EventController::Instance());
    cancels = 0;
    Frames(frameRate);
    EXPECT_EQ(cancels, 0);
    held["Return"] = 0;
    Frames(1);
    Tap("Return", 1);
    EXPECT_EQ(cancels, 1);
}

TEST_F(NavigatorTest, ReturningToAPageRestoresItsSelectionOnce) {
    platform::GameObject& menu = FourOverTwo("M");
    platform::GameObject& dialog = FourOverTwo("D");
    Show(menu);
    Tap("Horizontal", 1);
    Tap("Horizontal", 1);
    ASSERT_EQ(Selected(), "M2");

    Show(dialog);
    EXPECT_EQ(Selected(), "D1") << "forward: top left";
    EXPECT_TRUE(Navigator().HasHistory(menu));
    Show(menu);
    EXPECT_EQ(Selected(), "M2") << "back: where the player was";
    EXPECT_FALSE(Navigator().HasHistory(menu)) << "restored once";
}

TEST_F(NavigatorTest, EmptyPageDisablesNavigationUntilTheNextPage) {
    platform::GameObject& empty = Ui("Empty");
    Ui("Label", &empty.transform()).AddComponent<platform::Image>().raycastTarget = false;
    Show(empty);
    EXPECT_FALSE(EventController::active);
    EXPECT_FALSE(navigatorObject->activeSelf());
    EXPECT_EQ(EventController::CurrentPage(), nullptr);

    Show(FourOverTwo("G"));
    EXPECT_TRUE(EventController::active);
    EXPECT_EQ(Selected(), "G1");
}

TEST_F(NavigatorTest, LockedNavigatorBuildsNoGridAndIgnoresTheMouse) {
    EventController::Lock();
    EXPECT_TRUE(platform::Cursor::visible());
    platform::GameObject& page = FourOverTwo("G");
    Show(page);
    EXPECT_EQ(Navigator().rowsAmount, 0);
    EXPECT_TRUE(journal.empty());
    EventController::SwitchImage(*page.transform().GetChild(3).gameObject().GetComponent<platform::Image>());
    EXPECT_EQ(Selected(), "none");
    EventController::Resume(); // the sign-in flow resuming must not switch a locked navigator on
    Tap("Horizontal", 1);
    EXPECT_TRUE(journal.empty());

    EventController::Unlock(page);
    Frames(1);
    EXPECT_EQ(Selected(), "G1");
}

} // namespace
} // namespace uitest
