// WindowsController: the window stack's algorithms (open, create, close, back action, replace).
#include "game/ui/WindowsController.h"

#include "game/ui/BlockerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

#include <algorithm>
#include <unordered_set>

// Keeps a chain of windows in which lastWindow is the top and owner links lead down. Open pushes
// by recording the old top as owner, and Close pops by making the closed window's owner the top;
// the back actions and Replace methods are built from these two. Instances made from templates
// stay in leftWindows for reuse, and result handlers wait in callbacks until their window quits or
// closes. On a fullscreen stack Open also suspends the window below and Close resumes it.
WindowsController::WindowsController(platform::Object& controller, platform::Transform& container,
                                     std::shared_ptr<BlockerController> blocker, bool fullscreen)
    : self(std::make_shared<WindowsController*>(this)), controller(&controller), container(&container),
      blockerController(std::move(blocker)), fullscreen(fullscreen) {}

WindowsController::~WindowsController() = default;

Window& WindowsController::Open(Window& window) {
    // Read before lastWindow changes, because the old top becomes the new window's owner.
    Window* previous = lastWindow.get();
    // Opening the top window again keeps its owner: it must never become its own owner.
    if (previous == &window)
        previous = window.Owner();
    else if (fullscreen && previous)
        previous->Suspend();
    lastWindow = &window;
    if (window.Popup()) {
        assert(blockerController && "a stack without a blocker never opens a popup");
        if (blockerController) blockerController->AddBlocker(*this, window);
    }
    window.Open(*this, previous);
    if (events.onOpen) events.onOpen(window);
    return window;
}

Window* WindowsController::FindInstance(const platform::Prefab& windowTemplate) const {
    for (const auto& [key, instance] : leftWindows)
        if (key == &windowTemplate) return instance.get();
    return nullptr;
}

Window& WindowsController::GetOrCreate(const platform::Prefab& windowTemplate) {
    if (Window* existing = FindInstance(windowTemplate)) return *existing;
    // An entry whose instance was destroyed behind the stack's back (scene teardown) is replaced.
    std::erase_if(leftWindows, [&](const auto& e) { return e.first == &windowTemplate; });
    platform::GameObject& copy = platform::Instantiate(windowTemplate, container.get());
    Window* window = copy.GetComponent<Window>();
    assert(window && "a window template carries a Window component on its root");
    leftWindows.emplace_back(&windowTemplate, window);
    // The owner set here is provisional: Open sets it again when the window goes on the stack.
    window->Create(*this, lastWindow.get());
    return *window;
}

Window& WindowsController::Create(const platform::Prefab& windowTemplate) {
    return Open(GetOrCreate(windowTemplate));
}

Window& WindowsController::Create(const platform::Prefab& windowTemplate, Callback callback) {
    Window& window = Create(windowTemplate);
    assert(!HasCallback(window) && "the window already has a callback");
    callbacks.emplace_back(&window, std::move(callback));
    return window;
}

bool WindowsController::HasCallback(const Window& window) const {
    return std::any_of(callbacks.begin(), callbacks.end(),
                       [&](const auto& e) { return e.first.get() == &window; });
}

void WindowsController::Close(Window& window) {
    // Copied first, because the window may be destroyed before the owner is resumed at the end.
    platform::Ref<Window> owner = window.owner;
    // Moved down before any hook runs, so OnClose and the onClose handler already see the owner as
    // the last window.
    lastWindow = owner;
    window.Close();
    TryDestroyPage(window);
    if (window.Popup() && blockerController) blockerController->DisableBlocker(window);
    // Also sweeps out entries whose window no longer exists.
    std::erase_if(callbacks, [&](const auto& e) { return e.first.get() == &window || !e.first; });
    if (events.onClose) events.onClose(window);
    if (fullscreen && owner) Resume(*owner);
}

void WindowsController::InvokeCallback(Window& window, const std::any& value) {
    auto it = std::find_if(callbacks.begin(), callbacks.end(),
                           [&](const auto& e) { return e.first.get() == &window; });
    assert(it != callbacks.end() && "the window was not created with a callback");
    if (it != callbacks.end()) {
        // Taken out of the list before the call, since a handler that opens windows with callbacks
        // of their own changes the vector and would invalidate the iterator.
        Callback callback = std::move(it->second);
        callbacks.erase(it);
        callback(value);
    }
    Close(window);
}

void WindowsController::CloseLastOne() {
    assert(lastWindow && "CloseLastOne expects a last window");
    if (lastWindow && lastWindow->IsCancellable()) Close(*lastWindow);
}

void WindowsController::TryCloseLastOne() {
    if (!IsEmpty()) CloseLastOne();
}

void WindowsController::Return() {
    assert(lastWindow && "Return expects a last window");
    if (lastWindow && lastWindow->Owner()) CloseLastOne();
}

void WindowsController::CloseAllPrevious(Window& window) {
    // A chain made cyclic by re-opening a window below the top would otherwise never end.
    std::unordered_set<const Window*> closed;
    for (Window* w = &window; w && closed.insert(w).second;) {
        // Read before Close, which may destroy w. With A, B, C stacked and A opened again, the
        // owners run A, C, B, A; the walk closes A, C and B, then stops because A is already in
        // the set.
        Window* next = w->Owner();
        Close(*w);
        w = next;
    }
}

void WindowsController::Replace(Window& oldWindow, Window& newWindow) {
    // Close makes the old window's owner the last window, and Open then takes it as owner: with A,
    // B stacked, replacing B by C leaves C owned by A.
    Close(oldWindow);
    Open(newWindow);
}

Window& WindowsController::Replace(Window& oldWindow, const platform::Prefab& windowTemplate) {
    Close(oldWindow);
    return Create(windowTemplate);
}

Window& WindowsController::ReplaceLastOne(const platform::Prefab& windowTemplate) {
    assert(lastWindow && "ReplaceLastOne expects a last window");
    if (lastWindow) Close(*lastWindow);
    return Create(windowTemplate);
}

void WindowsController::ReplaceLastOne(Window& window) {
    assert(lastWindow && "ReplaceLastOne expects a last window");
    if (lastWindow)
        Replace(*lastWindow, window);
    else
        Open(window);
}

void WindowsController::Suspend(Window& window) {
    window.Suspend();
}

void WindowsController::Resume(Window& window) {
    window.Resume();
    if (events.onOpen) events.onOpen(window);
}

void WindowsController::Dispose() {
    // Instances are destroyed without going through Close, so OnClose and the onClose event are
    // not raised.
    for (auto& [key, instance] : leftWindows)
        if (instance) platform::Object::Destroy(&instance->gameObject());
    leftWindows.clear();
}

bool WindowsController::IsAlmostEmpty() const {
    assert(lastWindow && "IsAlmostEmpty expects a last window");
    return lastWindow && !lastWindow->Owner();
}

void WindowsController::TryDestroyPage(Window& window) {
    if (window.Destroyable()) DestroyPage(window);
}

void WindowsController::DestroyPage(Window& window) {
    // With the entry gone, the next GetOrCreate makes a fresh instance; a window opened by
    // reference has no entry and is destroyed all the same.
    auto it = std::find_if(leftWindows.begin(), leftWindows.end(),
                           [&](const auto& e) { return e.second.get() == &window; });
    if (it != leftWindows.end()) leftWindows.erase(it);
    platform::Object::Destroy(&window.gameObject());
}
