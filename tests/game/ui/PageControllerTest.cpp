// The page stack: covering and uncovering, returning with nothing covered, the navigator disabled after
// the last return, wiped pages destroyed and kept pages reused.
#include "game/ui/PageController.h"

#include "game/input/AxisInput.h"
#include "game/input/EventController.h"
#include "game/ui/Page.h"
#include "tests/game/ui/UiFixture.h"

namespace uitest {
namespace {

// Shared log of page notifications that ties the tests together: each TestPage appends
// "tag.Notification" here, and a test reads the entries back after driving the controller. It sits
// at namespace scope and so outlives a single fixture; SetUp clears it, and a test clears it again
// to look at one step alone. Entries keep their order, so comparing whole lists checks the
// sequence as well as the content.
std::vector<std::string> journal;

class TestPage : public Page {
public:
    // The wipe argument becomes the page's destroy flag: true has the object destroyed once the
    // page ends, false keeps it hidden for the next CreatePage of the same template.
    explicit TestPage(std::string tag, bool wipe = true) : tag(std::move(tag)) { destroy = wipe; }

protected:
    // The covering test expects the plain entry without "(created)", both for the scene page and
    // for the one made from a template.
    void OnAdd(bool created) override { journal.push_back(tag + ".OnAdd" + (created ? "(created)" : "")); }
    void OnSuspend() override { journal.push_back(tag + ".OnSuspend"); }
    void OnResume() override { journal.push_back(tag + ".OnResume"); }
    void OnRemove() override { journal.push_back(tag + ".OnRemove"); }

private:
    std::string tag;
};

platform::GameObject& MakeUi(std::string name, platform::Transform* parent) {
    return platform::GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

const platform::Prefab wipedTemplate(
    "Wiped", [](platform::GameObject& root) { root.AddComponent<TestPage>("W"); }, &MakeUi);
const platform::Prefab keptTemplate(
    "Kept", [](platform::GameObject& root) { root.AddComponent<TestPage>("K", false); }, &MakeUi);

class PageControllerTest : public UiFixture {
protected:
    // The base SetUp must run first because it resets the main loop, and every object here is made
    // after that.
    void SetUp() override {
        UiFixture::SetUp();
        journal.clear();
        canvas = &Ui("Canvas");
        controller = &canvas->AddComponent<PageController>();
        controller->canvas = &canvas->transform();
        Ui("Navigator").AddComponent<InputUI::EventController>();
        first = &Ui("First", &canvas->transform());
        second = &Ui("Second", &canvas->transform());
        // Only the second page carries a TestPage. The first has no page component, so covering or
        // resuming it leaves no journal entry.
        second->AddComponent<TestPage>("S");
        // Hidden from the start, so an active second page later proves that AddPage showed it.
        second->SetActive(false);
    }

    platform::GameObject* canvas = nullptr;
    PageController* controller = nullptr;
    platform::GameObject* first = nullptr;
    platform::GameObject* second = nullptr;
};

TEST_F(PageControllerTest, ReturnWithNothingCoveredDoesNothing) {
    controller->BeginPageController(*first);
    controller->Return();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(controller->CurrentPage()->SceneObject(), first);
    EXPECT_TRUE(InputUI::EventController::active);
}

TEST_F(PageControllerTest, CoveringShowsTheNewPageAndReturningUncoversTheOldOne) {
    controller->BeginPageController(*first);
    controller->AddPage(*second);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_TRUE(InputUI::EventController::IsCurrentPage(*second)) << "the navigator follows the shown page";

    controller->CreatePage(wipedTemplate);
    // A Ref turns false when its object is destroyed, which is what the check after the frame
    // below relies on; a raw pointer would dangle.
    platform::Ref<platform::GameObject> made = controller->CurrentPage()->SceneObject();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->transform().parent(), &canvas->transform());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"S.OnAdd", "S.OnSuspend", "W.OnAdd"}));

    journal.clear();
    controller->Return();
    EXPECT_EQ(journal, (std::vector<std::string>{"W.OnRemove", "S.OnResume"}));
    EXPECT_TRUE(second->activeSelf());
    EXPECT_TRUE(InputUI::EventController::active) << "a page is still covered";
    // Destruction takes effect at the end of a frame, so one has to run before the Ref can read
    // false.
    Frames(1);
    EXPECT_FALSE(made) << "a page that wipes is destroyed when it ends";

    controller->Return();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(InputUI::EventController::active)
        << "returning from the only covered page disables navigation";
    EXPECT_EQ(InputUI::EventController::CurrentPage(), nullptr);
}

TEST_F(PageControllerTest, PageThatIsNotWipedIsKeptHiddenAndReused) {
    controller->BeginPageController(*first);
    controller->CreatePage(keptTemplate);
    platform::GameObject* made = controller->CurrentPage()->SceneObject();
    controller->Return();
    Frames(1);
    ASSERT_FALSE(made->activeSelf());

    // The same template is asked for again and must give back the hidden instance, so the pointer
    // taken before the return still matches.
    controller->CreatePage(keptTemplate);
    EXPECT_EQ(controller->CurrentPage()->SceneObject(), made);
    EXPECT_TRUE(made->activeSelf());
    EXPECT_EQ(controller->GetPage<TestPage>(), made->GetComponent<TestPage>());
}

TEST_F(PageControllerTest, ReplaceEndsTheCurrentPageWithoutCovering) {
    controller->BeginPageController(*first);
    controller->AddPage(*second);
    controller->ReplaceWithPurePage(wipedTemplate);
    EXPECT_FALSE(second->activeSelf());
    // The count stays at 1: only the first page is covered, since the second ended instead of
    // going under the new one. One Return therefore leads straight back to the first.
    EXPECT_EQ(controller->CoveredCount(), 1);
    EXPECT_EQ(controller->GetPage<TestPage>(), nullptr) << "a pure page has no page component";
    controller->Return();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(journal.back(), "S.OnRemove") << "the replaced page ended, it was not covered";
}

} // namespace
} // namespace uitest
