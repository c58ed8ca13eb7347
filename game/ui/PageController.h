// PageController: a stack of pages inside one screen. The current page is shown, covered pages wait
// hidden on the stack, and ended pages are destroyed or kept hidden for reuse. Its operations are the
// actions of authored controls.
#pragma once

#include "game/ui/IPage.h"
#include "game/ui/PurePage.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform {
class GameObject;
class Prefab;
class Transform;
} // namespace platform

/// A page as the controller holds it: a PurePage it owns, or a page component (held weakly: it reads
/// null once its object is gone).
class PageHandle {
public:
    PageHandle() = default;
    /// A page component (an IPage that is a scene object).
    PageHandle(IPage& component);
    PageHandle(std::shared_ptr<PurePage> pure) : owned(std::move(pure)) {}

    IPage* get() const;
    IPage* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const PageHandle& o) const { return get() == o.get(); }

private:
    std::shared_ptr<IPage> owned;
    platform::Ref<IPage> component;
};

class PageController : public platform::Component {
public:
    /// The parent under which copies of page templates are made.
    platform::Ref<platform::Transform> canvas;

    /// Starts afresh: nothing kept, nothing covered; the page becomes current without being shown or
    /// begun. A bare object is wrapped in a PurePage.
    void BeginPageController(platform::GameObject& object);
    void BeginPageController(PageHandle page);
    /// Covers the current page (Suspend) and shows and begins the given one (an object's IPage component).
    void AddPage(platform::GameObject& object);
    void AddPage(PageHandle page);
    void AddPurePage(platform::GameObject& object);
    /// Like AddPage with a page made from the template (or the kept page made from it earlier).
    void CreatePage(const platform::Prefab& pageTemplate);
    void CreatePurePage(const platform::Prefab& pageTemplate);
    /// Ends the current page and shows and begins the given one, covering nothing.
    void ReplacePage(PageHandle page);
    /// The same with a page made from the template (or kept from it).
    void ReplacePage(const platform::Prefab& pageTemplate);
    void ReplaceWithPurePage(const platform::Prefab& pageTemplate);
    /// Ends the current page and uncovers the one below; returning from the only covered page disables
    /// the UI event controller afterwards. Nothing when no page is covered.
    void Return();

    /// The current page as a T, or null.
    template <class T> T* GetPage() const { return dynamic_cast<T*>(currentPage.get()); }
    IPage* CurrentPage() const { return currentPage.get(); }
    int CoveredCount() const { return static_cast<int>(pages.size()); }

    /// The kept page made from the template or one a created page was made from, if any; otherwise a new
    /// copy under `canvas` (its IPage component, or a PurePage of it when `pure`).
    PageHandle TryCreatePage(const platform::Prefab& pageTemplate, bool pure = false);

private:
    void Cover(PageHandle page);
    void Show(PageHandle page);
    /// Ends the current page: End, then its object is destroyed (Wipe) or hidden and kept.
    void EndCurrent();
    PageHandle Kept(const void* key);

    /// Ended pages kept hidden, keyed by the template they were made from, else by their object.
    std::vector<std::pair<const void*, PageHandle>> leftPages;
    std::vector<PageHandle> pages; ///< covered pages, the most recent last
    PageHandle currentPage;
};
