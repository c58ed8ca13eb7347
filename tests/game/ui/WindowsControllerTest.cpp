// The window stack: back action, covering and uncovering, template reuse, destroyable windows, popups on
// the blocker layer, closing chains, callbacks and the confirmation dialog's order of closing and acting.
#include "game/ui/WindowsController.h"

#include "game/ui/BlockerWindow.h"
#include "game/ui/ConfirmDialog.h"
#include "tests/game/ui/UiFixture.h"

#include <memory>

namespace uitest {
namespace {

// Shared log that two sources write to: TestWindow adds "tag.Notification" from its own overrides,
// and the stack's events add "onOpen name" and "onClose name". Because both land in one list, a
// test can check how a window's notifications and the stack's events interleave. SetUp clears it
// before each test.
std::vector<std::string> journal;

/// A window that writes its notifications to the journal as "<tag>.<Notification>".
class TestWindow : public Window {
public:
    // Attributes and destroyability are fixed here and handed back by the overrides below, so one
    // class can stand for a plain window, a popup or a window that is destroyed on closing.
    explicit TestWindow(std::string tag, Attribute attributes = Attribute::None, bool destroyable = false)
        : tag(std::move(tag)), attributes(attributes), destroyable(destroyable) {}
    bool Destroyable() const override { return destroyable; }
    Attribute Attributes() const override { return attributes; }

    int state = 0; ///< something a reused instance keeps

protected:
    void OnOpen() override { journal.push_back(tag + ".OnOpen"); }
    // The template tests count these entries: one means the instance was reused, two mean it was
    // made again.
    void OnCreate() override { journal.push_back(tag + ".OnCreate"); }
    void OnSuspend() override { journal.push_back(tag + ".OnSuspend"); }
    void OnResume() override { journal.push_back(tag + ".OnResume"); }
    void OnClose() override { journal.push_back(tag + ".OnClose"); }

private:
    std::string tag;
    Attribute attributes;
    bool destroyable;
};

// The stack needs a component as its owner; an empty one is enough.
struct StackOwner : platform::Component {};

// Gives each template root a RectTransform, as Ui does for scene objects. The templates below pass
// it as their object factory.
platform::GameObject& MakeUi(std::string name, platform::Transform* parent) {
    return platform::GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

// Window templates: a Prefab's address is its identity.
const platform::Prefab plainTemplate(
    "Plain", [](platform::GameObject& root) { root.AddComponent<TestWindow>("T"); }, &MakeUi);
// The final true makes the window destroyable: it goes away after closing, where the plain
// template's instance is kept.
const platform::Prefab destroyableTemplate(
    "Garage",
    [](platform::GameObject& root) { root.AddComponent<TestWindow>("G", Window::Attribute::None, true); },
    &MakeUi);
const platform::Prefab confirmTemplate(
    "Confirm", [](platform::GameObject& root) { root.AddComponent<ConfirmDialog>(); }, &MakeUi);

class WindowsControllerTest : public UiFixture {
protected:
    // The blocker must be made after the base SetUp, which clears BlockerController::main, and
    // before MakeStack, which hands that controller to the stack.
    void SetUp() override {
        UiFixture::SetUp();
        journal.clear();
        canvas = &Ui("Canvas");
        owner = &canvas->AddComponent<StackOwner>();
        blockerObject = &Ui("Blocker", &canvas->transform());
        blockerObject->AddComponent<BlockerWindow>();
    }

    // Builds a stack whose windows live under the canvas and whose events go to the journal. The
    // blocker is read at the time of the call, and fullscreen decides whether opening a window
    // hides the one beneath it.
    std::unique_ptr<WindowsController> MakeStack(bool fullscreen, bool withBlocker = true) {
        auto stack = std::make_unique<WindowsController>(
            *owner, canvas->transform(), withBlocker ? BlockerController::main : nullptr, fullscreen);
        stack->events.onOpen = [](Window& w) { journal.push_back("onOpen " + w.gameObject().name); };
        stack->events.onClose = [](Window& w) { journal.push_back("onClose " + w.gameObject().name); };
        return stack;
    }

    /// A window that exists in the scene (opened by reference).
    TestWindow& SceneWindow(const std::string& tag, Window::Attribute attributes = Window::Attribute::None) {
        // The object's name equals the tag, so "B.OnClose" from the window and "onClose B" from
        // the stack are easily matched.
        platform::GameObject& object = Ui(tag, &canvas->transform());
        auto& window = object.AddComponent<TestWindow>(tag, attributes);
        // Hidden after the component is added, so the window is closed until a stack opens it.
        object.SetActive(false);
        return window;
    }

    platform::GameObject* canvas = nullptr;
    StackOwner* owner = nullptr;
    platform::GameObject* blockerObject = nullptr;
};

// A single window makes the stack almost empty and not returnable, so Return leaves it open.
// TryCloseLastOne has no such limit: it closes the bottom window too, and does nothing on an empty
// stack.
TEST_F(WindowsControllerTest, ReturnNeverClosesTheBottomWindow) {
    auto stack = MakeStack(true);
    TestWindow& main = SceneWindow("Main");
    stack->Open(main);
    EXPECT_FALSE(stack->IsReturnable());
    EXPECT_TRUE(stack->IsAlmostEmpty());

    stack->Return();
    EXPECT_TRUE(main.IsOpen());
    EXPECT_EQ(stack->LastWindow(), &main);

    TestWindow& second = SceneWindow("Second");
    stack->Open(second);
    EXPECT_TRUE(stack->IsReturnable());
    stack->Return();
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(stack->LastWindow(), &main);
    stack->TryCloseLastOne(); // the bottom window does close this way
    EXPECT_TRUE(stack->IsEmpty());
    stack->TryCloseLastOne(); // and an empty stack is left alone
}

TEST_F(WindowsControllerTest, FullscreenStackCoversAndUncoversOtherStacksKeepBothVisible) {
    for (bool fullscreen : {true, false}) {
        SCOPED_TRACE(fullscreen ? "fullscreen" : "not fullscreen");
        // Each pass makes its own stack and windows under the same tags, so entries of the first
        // pass must not mix with the second.
        journal.clear();
        auto stack = MakeStack(fullscreen);
        TestWindow& a = SceneWindow("A");
        TestWindow& b = SceneWindow("B");
        stack->Open(a);
        stack->Open(b);
        EXPECT_EQ(b.Owner(), &a);
        // In a fullscreen stack the covered window counts as not open, although it is still in the
        // stack as the owner of b.
        EXPECT_EQ(a.IsOpen(), !fullscreen);
        EXPECT_TRUE(b.IsOpen());

        // Drops the opening entries so the comparison below sees the closing alone.
        journal.clear();
        stack->Close(b);
        EXPECT_TRUE(a.IsOpen());
        EXPECT_FALSE(b.IsOpen());
        EXPECT_EQ(stack->LastWindow(), &a);
        // Uncovering a window notifies it with OnResume and raises onOpen for it again, after the
        // upper window has fully closed. Without fullscreen, a was never suspended, so neither
        // entry appears.
        if (fullscreen)
            EXPECT_EQ(journal,
                      (std::vector<std::string>{"B.OnClose", "onClose B", "A.OnResume", "onOpen A"}));
        else
            EXPECT_EQ(journal, (std::vector<std::string>{"B.OnClose", "onClose B"}));
    }
}

TEST_F(WindowsControllerTest, TemplateInstanceIsReusedAndCreatedOnce) {
    auto stack = MakeStack(true);
    TestWindow& main = SceneWindow("Main");
    stack->Open(main);

    auto& first = stack->Create<TestWindow>(plainTemplate);
    EXPECT_EQ(first.transform().parent(), &canvas->transform());
    // A mark on the instance: finding 7 again after reopening shows that the object and its fields
    // were kept, not rebuilt.
    first.state = 7;
    stack->Return();
    auto& again = stack->Create<TestWindow>(plainTemplate);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.state, 7);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "T.OnCreate"), 1);
    // GetOrCreate finds the instance that already exists instead of making another.
    EXPECT_EQ(&stack->GetOrCreate(plainTemplate), &first);
}

TEST_F(WindowsControllerTest, DestroyableWindowIsMadeAfreshAfterClosing) {
    auto stack = MakeStack(true);
    stack->Open(SceneWindow("Main"));
    // Held by Ref so the test can see the object go; the instance is destroyed after closing and a
    // plain reference would be left dangling.
    platform::Ref<Window> first = &stack->Create(destroyableTemplate);
    stack->Return();
    Frames(1); // destruction is deferred to the end of the frame
    EXPECT_FALSE(first);

    Window& second = stack->Create(destroyableTemplate);
    EXPECT_TRUE(second.IsOpen());
    // The journal is not cleared in between, so 2 covers both instances, one OnCreate each.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "G.OnCreate"), 2);
}

TEST_F(WindowsControllerTest, NonCancellablePopupStaysUntilItQuits) {
    auto stack = MakeStack(false);
    stack->Open(SceneWindow("Main"));
    TestWindow& loading =
        SceneWindow("Loading", Window::Attribute::Popup | Window::Attribute::NonCancellable);
    stack->Open(loading);

    // Both the back action and CloseLastOne respect NonCancellable and leave the popup on top.
    // Only its own Quit closes it here, which also hides the blocker layer because no other popup
    // is left.
    stack->Return();
    stack->CloseLastOne();
    EXPECT_TRUE(loading.IsOpen());
    EXPECT_EQ(stack->LastWindow(), &loading);

    loading.Quit();
    EXPECT_FALSE(loading.IsOpen());
    EXPECT_FALSE(blockerObject->activeSelf());
}

TEST_F(WindowsControllerTest, PopupsRideTheBlockerLayerInOrder) {
    auto stack = MakeStack(false);
    stack->Open(SceneWindow("Main"));
    EXPECT_FALSE(blockerObject->activeSelf()) << "the layer is hidden at scene start";
    TestWindow& lower = SceneWindow("Lower", Window::Attribute::Popup);
    TestWindow& upper = SceneWindow("Upper", Window::Attribute::Popup);
    // A popup moves between these two parents: the blocker layer while it is open, the stack's
    // container once it is closed.
    platform::Transform* layer = &blockerObject->transform();
    platform::Transform* container = &canvas->transform();

    stack->Open(lower);
    EXPECT_TRUE(blockerObject->activeSelf());
    EXPECT_EQ(lower.transform().parent(), layer);
    stack->Open(upper);
    EXPECT_EQ(upper.transform().parent(), layer);
    // Counts the popups covered by another one, not all that are open: with two on the layer, only
    // the lower is covered.
    EXPECT_EQ(BlockerController::main->CoversAmount(), 1);

    // Closing the top popup returns it to the canvas and makes the lower one the layer's last
    // window again; the layer stays visible until that one closes too.
    stack->Close(upper);
    EXPECT_EQ(upper.transform().parent(), container);
    EXPECT_EQ(lower.transform().parent(), layer);
    EXPECT_EQ(BlockerController::main->LastWindow(), &lower);
    EXPECT_TRUE(blockerObject->activeSelf());

    stack->Close(lower);
    EXPECT_EQ(lower.transform().parent(), container);
    EXPECT_FALSE(blockerObject->activeSelf());
    EXPECT_EQ(BlockerController::main->LastWindow(), nullptr);
}

TEST_F(WindowsControllerTest, PopupClosedOutOfOrderLeavesTheUpperOneOnTheLayer) {
    auto stack = MakeStack(false);
    TestWindow& lower = SceneWindow("Lower", Window::Attribute::Popup);
    TestWindow& upper = SceneWindow("Upper", Window::Attribute::Popup);
    stack->Open(lower);
    stack->Open(upper);

    // The lower popup leaves the layer although it is not on top. The upper one no longer covers
    // anything, so the amount falls to 0, yet the layer must stay visible under it.
    stack->Close(lower);
    EXPECT_EQ(lower.transform().parent(), &canvas->transform());
    EXPECT_EQ(upper.transform().parent(), &blockerObject->transform());
    EXPECT_TRUE(blockerObject->activeSelf());
    EXPECT_EQ(BlockerController::main->CoversAmount(), 0);

    stack->Close(upper);
    EXPECT_FALSE(blockerObject->activeSelf());
}

TEST_F(WindowsControllerTest, BlockerReturnClosesEvenANonCancellablePopup) {
    auto stack = MakeStack(false);
    TestWindow& loading =
        SceneWindow("Loading", Window::Attribute::Popup | Window::Attribute::NonCancellable);
    stack->Open(loading);
    // Goes through the blocker window, not the stack's Return, so neither NonCancellable nor the
    // rule about the bottom window holds it back.
    blockerObject->GetComponent<BlockerWindow>()->Return();
    EXPECT_FALSE(loading.IsOpen());
    EXPECT_TRUE(stack->IsEmpty());
}

TEST_F(WindowsControllerTest, CloseAllPreviousUncoversAndClosesEachOwnerInTurn) {
    auto stack = MakeStack(true);
    TestWindow& a = SceneWindow("A");
    TestWindow& b = SceneWindow("B");
    TestWindow& c = SceneWindow("C");
    stack->Open(a);
    stack->Open(b);
    stack->Open(c);
    journal.clear();

    // Starts at the given window and follows its owners down: C closes, B is uncovered and then
    // closed, and A after it. B and A are resumed before they close, which gives 2 + 4 + 4 = 10
    // entries.
    stack->CloseAllPrevious(c);
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_FALSE(a.IsOpen() || b.IsOpen() || c.IsOpen());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"C.OnClose", "onClose C", "B.OnResume", "onOpen B", "B.OnClose",
                                        "onClose B", "A.OnResume", "onOpen A", "A.OnClose", "onClose A"}));
}

TEST_F(WindowsControllerTest, ClosingAMiddleWindowMakesItsOwnerTheTop) {
    auto stack = MakeStack(false);
    TestWindow& a = SceneWindow("A");
    TestWindow& b = SceneWindow("B");
    TestWindow& c = SceneWindow("C");
    stack->Open(a);
    stack->Open(b);
    stack->Open(c);
    // The top moves to the owner of b, not to c, so c stays open while the stack's last window is
    // a.
    stack->Close(b);
    EXPECT_EQ(stack->LastWindow(), &a);
    EXPECT_TRUE(c.IsOpen()) << "windows above a closed middle window stay as they are";
}

TEST_F(WindowsControllerTest, OpeningTheTopWindowAgainKeepsItsOwner) {
    auto stack = MakeStack(true);
    TestWindow& a = SceneWindow("A");
    TestWindow& b = SceneWindow("B");
    stack->Open(a);
    stack->Open(b);
    // Opening b while it is already on top must not make it its own owner. That would cut a off
    // from the chain that CloseAllPrevious follows, and the stack would not end up empty.
    stack->Open(b);
    EXPECT_EQ(b.Owner(), &a);
    EXPECT_TRUE(b.IsOpen());
    stack->CloseAllPrevious(b);
    EXPECT_TRUE(stack->IsEmpty());
}

TEST_F(WindowsControllerTest, CallbackGetsTheResultAndIsDroppedOnPlainClose) {
    auto stack = MakeStack(true);
    stack->Open(SceneWindow("Main"));
    std::vector<int> results;
    // The stack passes the result as std::any; any_cast throws if it holds something other than an
    // int, so the type given to Quit has to match.
    auto record = [&](const std::any& value) { results.push_back(std::any_cast<int>(value)); };

    Window& window = stack->Create(plainTemplate, record);
    // Quitting with a value delivers it to the callback and closes the window.
    window.Quit(std::any(42));
    EXPECT_EQ(results, std::vector<int>{42});
    EXPECT_FALSE(window.IsOpen());

    // The plain template is reused, so this opens the same instance that window refers to, with a
    // new callback attached. Returning gives no result: the callback is dropped without being
    // called, and results still holds only the 42.
    stack->Create(plainTemplate, record);
    stack->Return();
    EXPECT_FALSE(stack->HasCallback(window));
    EXPECT_EQ(results, std::vector<int>{42});
}

TEST_F(WindowsControllerTest, ConfirmDialogIsClosedBeforeItsActionRuns) {
    auto stack = MakeStack(true);
    TestWindow& main = SceneWindow("Main");
    TestWindow& next = SceneWindow("Next");
    stack->Open(main);

    // Filled in by the confirm action, so it records which window was on top at the moment the
    // action ran.
    Window* topWhenActing = nullptr;
    int cancels = 0;
    auto& dialog = stack->Create<ConfirmDialog>(confirmTemplate);
    dialog.SetAction(ConfirmDialog::Data(
        "Tutorial", "Watch?",
        [&] {
            topWhenActing = stack->LastWindow();
            // If the dialog were still open here, the new window would be stacked on the dialog.
            // Closing first makes main its owner.
            stack->Open(next);
        },
        [&] { ++cancels; }));
    dialog.OnConfirm();
    EXPECT_EQ(topWhenActing, &main);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(next.Owner(), &main);

    // Closes the window opened by the action, leaving main at the bottom before the dialog is used
    // again.
    stack->Return();
    auto& again = stack->Create<ConfirmDialog>(confirmTemplate);
    stack->Return(); // the back action runs neither action
    EXPECT_FALSE(again.IsOpen());
    EXPECT_EQ(cancels, 0);
}

TEST_F(WindowsControllerTest, WindowsOutliveTheirStackSafely) {
    auto stack = MakeStack(true);
    TestWindow& main = SceneWindow("Main");
    stack->Open(main);
    // Destroying the stack also clears the window's link to its controller. Quit then has nothing
    // to close it through, so the window stays open.
    stack.reset();
    EXPECT_EQ(main.GetWindowsController(), nullptr);
    main.Quit(); // nothing to ask: no crash, the window stays as it is
    EXPECT_TRUE(main.IsOpen());
}

TEST_F(WindowsControllerTest, DisposeDestroysEveryInstanceMade) {
    auto stack = MakeStack(true);
    stack->Open(SceneWindow("Main"));
    platform::Ref<Window> made = &stack->Create(plainTemplate);
    // Affects the instances made from templates; the frame that follows carries out their
    // destruction.
    stack->Dispose();
    Frames(1);
    EXPECT_FALSE(made);
    // The template's entry must be gone as well, or a later lookup would return a destroyed
    // object.
    EXPECT_EQ(stack->FindInstance(plainTemplate), nullptr);
}

} // namespace
} // namespace uitest
