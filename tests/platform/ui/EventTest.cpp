// Pointer events: raycasts pick the top-most target, the enter/exit/down/up/click sequence for the mouse
// and for touches, buttons, and events sent by hand.
#include "UIFixture.h"

using namespace uitest;

namespace {

std::vector<std::string> journal;

/// Writes "<object>.<Event>" for every pointer event its object receives.
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler {
    void Note(const char* what) { journal.push_back(gameObject().name + "." + what); }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
};

class PointerEventTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        journal.clear();
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        canvas = &MakeCanvas();
        // A panel P holding two tiles L and R side by side (look-sheet rects), each recording its events.
        panel = &PlaceGraphic(canvas->transform(), "P", 100, 100, 1200, 400);
        panel->gameObject().AddComponent<Recorder>();
        left = &PlaceGraphic(panel->transform(), "L", 50, 50, 400, 300);
        left->gameObject().AddComponent<Recorder>();
        right = &PlaceGraphic(panel->transform(), "R", 600, 50, 400, 300);
        right->gameObject().AddComponent<Recorder>();
    }
    /// Look-sheet points inside L, R, only P, and outside everything.
    const Vector2 inLeft = Screen720(300, 300), inRight = Screen720(800, 300), inPanel = Screen720(620, 300),
                  outside = Screen720(1500, 900);

    static void MouseTo(Vector2 p) {
        Frame([&] { Input::InjectMouseMove(p); });
    }
    static void MouseButton(bool down) {
        Frame([&] { Input::InjectMouseButton(0, down); });
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    Canvas* canvas = nullptr;
    Image *panel = nullptr, *left = nullptr, *right = nullptr;
};

TEST_F(PointerEventTest, RaycastPicksTheTopMostTargetAndSkipsWhatCannotBeHit) {
    // C lies inside R, drawn after it.
    Image& c = PlaceGraphic(right->transform(), "C", 100, 100, 100, 100);
    const Vector2 inC = Screen720(850, 300); // C spans 800..900 across
    const auto hit = [&] {
        RaycastResult r = EventSystem::Raycast(inC);
        return r.isValid() ? r.gameObject->name : std::string("none");
    };
    EXPECT_EQ(hit(), "C");
    c.raycastTarget = false;
    EXPECT_EQ(hit(), "R");
    c.raycastTarget = true;
    c.color = Color::clear; // an invisible image still takes hits
    EXPECT_EQ(hit(), "C");
    right->gameObject().SetActive(false); // takes C with it
    EXPECT_EQ(hit(), "P");
    right->gameObject().SetActive(true);
    auto& group = right->gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0; // faded out but still blocking
    EXPECT_EQ(hit(), "C");
    group.blocksRaycasts = false;
    EXPECT_EQ(hit(), "P");
    group.SetEnabled(false); // a disabled group has no effect
    EXPECT_EQ(hit(), "C");
    right->SetEnabled(false); // a disabled graphic is not hit, its children still are
    EXPECT_EQ(hit(), "C");

    // A canvas sorted above wins even though it was made later and covers only part of the screen ...
    Canvas& top = MakeCanvas(0, 5, "Top");
    PlaceGraphic(top.transform(), "Overlay", 700, 250, 200, 200);
    EXPECT_EQ(hit(), "Overlay");
    // ... and one sorted below loses.
    top.sortingOrder = -1;
    EXPECT_EQ(hit(), "C");
    std::vector<RaycastResult> all;
    EventSystem::RaycastAll(inC, all);
    ASSERT_EQ(all.size(), 3u); // C, P, Overlay (R is disabled)
    EXPECT_EQ(all[0].gameObject->name, "C");
    EXPECT_EQ(all[2].gameObject->name, "Overlay");
}

TEST_F(PointerEventTest, MouseMovesAndClicksGiveTheEnterExitClickSequence) {
    MouseTo(inLeft);
    EXPECT_EQ(Take(), (std::vector<std::string>{"L.Enter", "P.Enter"}));
    MouseTo(inLeft); // standing still: nothing
    EXPECT_TRUE(Take().empty());
    MouseTo(inRight); // the panel stays entered
    EXPECT_EQ(Take(), (std::vector<std::string>{"L.Exit", "R.Enter"}));
    MouseButton(true);
    MouseButton(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Down", "R.Up", "R.Click"}));
    // Pressed on R, released on L: up goes to R, no click anywhere.
    MouseButton(true);
    MouseTo(inLeft);
    MouseButton(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Down", "R.Exit", "L.Enter", "R.Up"}));
    MouseTo(inPanel);
    EXPECT_EQ(Take(), (std::vector<std::string>{"L.Exit"}));
    MouseTo(outside);
    EXPECT_EQ(Take(), (std::vector<std::string>{"P.Exit"}));
    // A press and release in one frame over a tile still clicks it, once (the mouse is touch 0 for Input
    // here too, and must not count twice).
    Frame([&] {
        Input::InjectMouseMove(inRight);
        Input::InjectMouseButton(0, true);
        Input::InjectMouseButton(0, false);
    });
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Enter", "P.Enter", "R.Down", "R.Up", "R.Click"}));
    // The right button presses and clicks too (handlers tell buttons apart), without moving the hover.
    Frame([&] { Input::InjectMouseButton(1, true); });
    Frame([&] { Input::InjectMouseButton(1, false); });
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Down", "R.Up", "R.Click"}));
}

TEST_F(PointerEventTest, HoveredObjectThatGoesAwayIsLeftCleanly) {
    MouseTo(inRight);
    Take();
    right->gameObject().SetActive(false); // a window closes under the pointer
    MouseTo(inRight);
    // R is inactive and gets nothing; the panel keeps the pointer (the exit of R is not delivered).
    EXPECT_EQ(Take(), std::vector<std::string>{});
    EXPECT_EQ(EventSystem::current()->hoveredObject(), &panel->gameObject());
    right->gameObject().SetActive(true);
    MouseTo(inRight);
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Enter"}));
}

TEST_F(PointerEventTest, TouchesTapAndSlideOff) {
    // A tap: enter and press in the first frame, release, click and exit in the last.
    Frame([&] { Input::InjectTouch(11, inLeft, TouchPhase::Began); });
    Frame([&] { Input::InjectTouch(11, inLeft, TouchPhase::Ended); });
    EXPECT_EQ(Take(), (std::vector<std::string>{"L.Enter", "P.Enter", "L.Down", "L.Up", "L.Click", "L.Exit",
                                                "P.Exit"}));
    // A finger that slides from L to R before lifting clicks nothing; a second finger is its own pointer.
    Frame([&] { Input::InjectTouch(12, inLeft, TouchPhase::Began); });
    Frame([&] {
        Input::InjectTouch(12, inRight, TouchPhase::Moved);
        Input::InjectTouch(13, inRight, TouchPhase::Began);
    });
    Frame([&] {
        Input::InjectTouch(12, inRight, TouchPhase::Ended);
        Input::InjectTouch(13, inRight, TouchPhase::Ended);
    });
    const std::vector<std::string> got = Take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "L.Click"), 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), "R.Click"), 1); // finger 13 only
    EXPECT_EQ(std::count(got.begin(), got.end(), "L.Down"), 1);
    // A cancelled touch releases without a click.
    Frame([&] { Input::InjectTouch(14, inRight, TouchPhase::Began); });
    Frame([&] { Input::InjectTouch(14, inRight, TouchPhase::Canceled); });
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Enter", "P.Enter", "R.Down", "R.Up", "R.Exit", "P.Exit"}));
}

TEST_F(PointerEventTest, ButtonClicksOnlyWhileInteractable) {
    auto& button = right->gameObject().AddComponent<Button>();
    button.colors.fadeDuration = 0;
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    const auto click = [&] {
        MouseTo(inRight);
        MouseButton(true);
        MouseButton(false);
        MouseTo(outside);
    };
    click();
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    click();
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    auto& group = panel->gameObject().AddComponent<CanvasGroup>();
    group.interactable = false; // a whole window made inert
    click();
    EXPECT_EQ(clicks, 1);
    Frame();
    EXPECT_EQ(right->tint, button.colors.disabledColor);
    group.interactable = true;
    MouseTo(inRight);
    Frame();
    EXPECT_EQ(button.currentSelectionState(), Button::SelectionState::Highlighted);
    EXPECT_EQ(right->tint, button.colors.highlightedColor);
    MouseButton(true);
    EXPECT_EQ(button.currentSelectionState(), Button::SelectionState::Pressed);
    MouseButton(false);
    EXPECT_EQ(clicks, 2);

    // A listener guarded by an object stops once that object is gone.
    GameObject& window = GameObject::Create("Window");
    button.onClick.AddListener(window, [&] { clicks += 10; });
    Object::DestroyImmediate(&window);
    button.Press();
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerEventTest, ExecuteSendsToEnabledHandlersOnTheObjectOnly) {
    PointerEventData data = EventSystem::current()->MakePointerEventData();
    EXPECT_TRUE(ExecuteEvents::Execute(&left->gameObject(), data, ExecuteEvents::pointerEnterHandler));
    EXPECT_TRUE(ExecuteEvents::Execute(&left->gameObject(), data, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(Take(), (std::vector<std::string>{"L.Enter", "L.Click"})); // not the panel above it
    left->gameObject().GetComponent<Recorder>()->SetEnabled(false);
    EXPECT_FALSE(ExecuteEvents::Execute(&left->gameObject(), data, ExecuteEvents::pointerExitHandler));
    // Up the hierarchy: the first object with a handler takes it.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(&left->gameObject(), data, ExecuteEvents::pointerDownHandler),
              &panel->gameObject());
    EXPECT_EQ(Take(), (std::vector<std::string>{"P.Down"}));
    EXPECT_FALSE(ExecuteEvents::Execute(nullptr, data, ExecuteEvents::pointerDownHandler));
}

} // namespace
