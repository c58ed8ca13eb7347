// PageController: covering, replacing and returning between pages.
#include "game/ui/PageController.h"

#include "game/input/EventController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

#include <algorithm>
#include <cassert>

// Keeps one current page above a stack of covered ones. Adding a page goes through Cover, which
// pushes and suspends the current page; replacing and returning go through EndCurrent, which
// destroys its object or keeps it in leftPages. Both paths then use Show, which swaps the visible
// object and sets currentPage. TryCreatePage looks in leftPages before it makes a new copy.
PageHandle::PageHandle(IPage& component) : component(&component) {}

IPage* PageHandle::get() const {
    return owned ? owned.get() : component.get();
}

namespace {
PageHandle PageOf(platform::GameObject& object) {
    IPage* page = object.GetComponent<IPage>();
    assert(page && "the object carries no page component");
    return page ? PageHandle(*page) : PageHandle();
}

/// The key a page is kept under: the template its object was made from, else the object itself.
const void* KeyOf(const IPage& page) {
    platform::GameObject* object = page.SceneObject();
    if (!object) return nullptr;
    if (const platform::Prefab* source = object->prefab()) return source;
    return object;
}
} // namespace

void PageController::BeginPageController(platform::GameObject& object) {
    BeginPageController(PageHandle(std::make_shared<PurePage>(object)));
}

void PageController::BeginPageController(PageHandle page) {
    leftPages.clear();
    pages.clear();
    currentPage = std::move(page);
}

void PageController::AddPage(platform::GameObject& object) {
    AddPage(PageOf(object));
}

void PageController::AddPage(PageHandle page) {
    if (!page) return;
    Cover(std::move(page));
}

void PageController::AddPurePage(platform::GameObject& object) {
    AddPage(PageHandle(std::make_shared<PurePage>(object)));
}

void PageController::CreatePage(const platform::Prefab& pageTemplate) {
    AddPage(TryCreatePage(pageTemplate));
}

void PageController::CreatePurePage(const platform::Prefab& pageTemplate) {
    AddPage(TryCreatePage(pageTemplate, true));
}

void PageController::ReplacePage(PageHandle page) {
    if (!page) return;
    // The handle was checked first, so an empty one leaves the current page running.
    EndCurrent();
    Show(page);
    page->Begin(*this, false);
}

void PageController::ReplacePage(const platform::Prefab& pageTemplate) {
    // Ending comes before creating: if the current page came from this same template and is kept
    // hidden, TryCreatePage finds it and reuses its object.
    EndCurrent();
    PageHandle page = TryCreatePage(pageTemplate);
    if (!page) return;
    Show(page);
    page->Begin(*this, false);
}

void PageController::ReplaceWithPurePage(const platform::Prefab& pageTemplate) {
    EndCurrent();
    PageHandle page = TryCreatePage(pageTemplate, true);
    Show(page);
    page->Begin(*this, false);
}

void PageController::Return() {
    if (pages.empty()) return;
    // Counted before the pop: with one covered page this is true, and the stack is empty
    // afterwards.
    const bool lastCovered = pages.size() == 1;
    EndCurrent();
    PageHandle below = std::move(pages.back());
    pages.pop_back();
    if (below) {
        // Resume runs while the page's object is still hidden; Begin, in contrast, runs after
        // Show.
        below->Resume();
        Show(below);
    }
    // Must stay last, because Show hands the uncovered page to the same event controller through
    // SwitchPage.
    if (lastCovered) InputUI::EventController::Disable();
}

PageHandle PageController::Kept(const void* key) {
    // Entries whose object is gone are dropped first, so a lookup cannot return a page with
    // nothing to show.
    std::erase_if(leftPages, [](const auto& e) { return !e.second || !e.second->SceneObject(); });
    for (const auto& [k, page] : leftPages)
        if (k == key) return page;
    return {};
}

PageHandle PageController::TryCreatePage(const platform::Prefab& pageTemplate, bool pure) {
    // The kept page is returned as it is, whatever `pure` asks for.
    if (PageHandle kept = Kept(&pageTemplate)) return kept;
    platform::GameObject& copy = platform::Instantiate(pageTemplate, canvas.get());
    if (pure) return PageHandle(std::make_shared<PurePage>(copy));
    return PageOf(copy);
}

void PageController::Cover(PageHandle page) {
    if (currentPage) {
        // Pushed before Show overwrites currentPage, which would otherwise lose the covered page.
        pages.push_back(currentPage);
        currentPage->Suspend();
    }
    Show(page);
    page->Begin(*this, false);
}

void PageController::Show(PageHandle page) {
    // A kept page can be ended and shown again at once; the comparison avoids hiding the object
    // that is about to appear.
    if (currentPage && currentPage.get() != page.get())
        if (platform::GameObject* shown = currentPage->SceneObject()) shown->SetActive(false);
    platform::GameObject* object = page->SceneObject();
    if (object) object->SetActive(true);
    currentPage = std::move(page);
    if (object) InputUI::EventController::SwitchPage(*object);
}

void PageController::EndCurrent() {
    if (!currentPage) return;
    IPage& page = *currentPage.get();
    page.End();
    platform::GameObject* object = page.SceneObject();
    if (!object) return;
    if (page.Wipe()) {
        platform::Object::Destroy(object);
        return;
    }
    object->SetActive(false);
    const void* key = KeyOf(page);
    // Kept does not remove the entry it returns, so a reused page that ends again is still listed;
    // the check prevents a second entry under its key.
    if (!Kept(key)) leftPages.emplace_back(key, currentPage);
}
