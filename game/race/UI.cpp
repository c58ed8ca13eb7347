// UI: the HUD's boxes, their two layouts, the damage tint and the window stack's bookkeeping.
#include "game/race/UI.h"

#include "game/car/Car.h"
#include "game/core/Library.h"
#include "game/core/Region.h"
#include "game/input/EventController.h"
#include "game/menu/Communique.h"
#include "game/menu/Loading.h"
#include "game/menu/MenuScreens.h"
#include "game/race/Countdown.h"
#include "game/race/MiniMap.h"
#include "game/race/Timer.h"
#include "game/ui/BlockerController.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

using platform::GameObject;
using platform::TextAnchor;

namespace {

/// The in-game window: the first window of the race's stack, never closed.
class InGameWindow : public Window {};

// The cast is unchecked, so the caller must pass a transform that really is a RectTransform.
platform::RectTransform& Rect(platform::Transform& t) {
    return static_cast<platform::RectTransform&>(t);
}

LookRect At(const float (&r)[4]) {
    return {r[0], r[1], r[2], r[3]};
}

TextStyle Style(int size, platform::Rgba8 color, TextAnchor alignment) {
    return {size, true, Palette::Float(color), alignment, false, 0, false};
}

/// Moves a box built at its place of the other layout.
void Move(platform::Transform* box, const float (&r)[4]) {
    if (box) Look::Place(Rect(*box), At(r));
}

platform::Color Blend(platform::Color a, platform::Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

} // namespace

// Each box has the same width and height in both layouts, so switching only shifts it and the
// texts placed inside still fit. A new size here would also need new inner rectangles in Begin.
const UI::Layout& UI::LayoutFor(bool touch) {
    static const Layout touchLayout{{32, 32, 104, 104},
                                    {160, 32, 288, 288},
                                    {720, 32, 480, 120},
                                    {1424, 32, 120, 120},
                                    {1560, 32, 328, 120}};
    static const Layout keysLayout{{32, 32, 104, 104},
                                   {32, 32, 288, 288},
                                   {1408, 32, 480, 120},
                                   {1424, 928, 120, 120},
                                   {1560, 928, 328, 120}};
    return touch ? touchLayout : keysLayout;
}

// Registers the HUD before looking at the canvas. Without a canvas neither the boxes nor the
// window stack exist, which is why the other methods test their references and windowsController
// first.
void UI::Begin() {
    Library::ui = this;
    platform::Transform* sheet = canvas.get();
    if (!sheet) return;

    GameObject& window = Look::Stretched("Game", *sheet);
    InGameWindow& inGame = window.AddComponent<InGameWindow>();
    // Must be set before the stack opens the window below, because OnWindowOpen recognises the
    // in-game window by this reference.
    game = &window.transform();
    // The HUD is always built in the keys layout; PrepareForTouch moves the finished boxes
    // afterwards.
    const Layout& layout = LayoutFor(false);

    // The boxes: one dark HUD box each, with their texts.
    mapBox = &Look::DarkBox(window.transform(), At(layout.map)).transform();
    miniMap = &mapBox->gameObject().AddComponent<MiniMap>();

    clockBox = &Look::DarkBox(window.transform(), At(layout.clock)).transform();
    timerText = &Look::Text(*clockBox, {0, 0, 480, 120}, "00:00.00", Style(80, Palette::text, TextAnchor::MiddleCenter));

    damageBox = &Look::DarkBox(window.transform(), At(layout.damage)).transform();
    carState = &Look::IconImage(*damageBox, {18, 18, 84, 84}, Icon::Car);
    carState->raycastTarget = false;

    speedBox = &Look::DarkBox(window.transform(), At(layout.speed)).transform();
    speedometer = &Look::Text(*speedBox, {0, 0, 196, 120}, "0", Style(80, Palette::text, TextAnchor::MiddleRight));
    std::string name = Region::measureName;
    // Drops leading spaces, since the unit stands in its own box. For a blank name the search
    // gives npos and erase empties the string.
    name.erase(0, name.find_first_not_of(' '));
    unit = &Look::Text(*speedBox, {208, 20, 112, 96}, name, Style(36, Palette::text2, TextAnchor::MiddleLeft));
    UpdateDamage(0);

    windowsController = std::make_unique<WindowsController>(*this, *sheet, BlockerController::main, true);
    windowsController->events.onOpen = [this](Window& w) { OnWindowOpen(w); };
    windowsController->events.onClose = [this](Window&) {
        // With just the in-game window left there is nothing to navigate, so the navigator goes
        // off.
        if (windowsController && !windowsController->IsEmpty() && windowsController->IsAlmostEmpty())
            InputUI::EventController::Disable();
    };
    windowsController->Open(inGame);
    // An empty action replaces whatever the back input was bound to before.
    InputUI::EventController::OnCancel({});
    InputUI::EventController::Disable();
}

// Sorts an opened window into three cases: the in-game window needs nothing, the countdown only
// needs the HUD visible and leaves the navigator alone, and any other window takes the navigator
// over.
void UI::OnWindowOpen(Window& window) {
    if (&window.gameObject().transform() == game.get()) return;
    if (dynamic_cast<Countdown*>(&window)) {
        // The words show over the HUD: the clock at zero, the speed at rest, the map with its route.
        if (platform::Transform* inGame = game.get()) inGame->gameObject().SetActive(true);
        return;
    }
    InputUI::EventController::Enable();
    InputUI::EventController::SwitchPage(window.gameObject());
    // A popup shows over the race: the stack hid the window below it, the player still sees it.
    for (Window* w = windowsController ? windowsController->LastWindow() : nullptr; w; w = w->Owner()) {
        // Walks down the owners from the top window, passing over popups, and activates the first
        // full window it meets. It stops there, so windows further down stay as the stack left
        // them.
        if (w->Popup()) continue;
        if (!w->gameObject().activeSelf()) w->gameObject().SetActive(true);
        break;
    }
}

// Needs Begin to have run, as there are no boxes to move before it. A second call only places the
// boxes again, because an existing pause button is kept.
void UI::PrepareForTouch() {
    touchLayout = true;
    const Layout& layout = LayoutFor(true);
    Arrange(layout);
    if (platform::Transform* inGame = game.get(); inGame && !pauseButton) {
        Look::ButtonParts button =
            Look::Button(*inGame, At(layout.pause), "", Look::ButtonStyle::Secondary,
                         [this] {
                             // The action is looked up at each press, so it may be set after the
                             // button is made.
                             if (onPauseButton) onPauseButton();
                         },
                         {Icon::Pause, false, 44, false});
        pauseButton = button.object;
    }
}

void UI::Arrange(const Layout& layout) {
    Move(mapBox.get(), layout.map);
    Move(clockBox.get(), layout.clock);
    Move(damageBox.get(), layout.damage);
    Move(speedBox.get(), layout.speed);
}

platform::GameObject* UI::CreateInGameWindow(const platform::Prefab& prefab) {
    UI* ui = Library::ui;
    if (!ui || !ui->game) return nullptr;
    return &platform::Instantiate(prefab, ui->game.get());
}

void UI::RunUpdate() {
    if (Library::car) {
        std::string speed = Region::GetMeasure(Library::car->Speed());
        // Cuts the text at its first space to keep the number alone; the unit has its own text.
        if (const std::size_t end = speed.find(' '); end != std::string::npos) speed.resize(end);
        // The text is written only when it differs from the last one shown. The remembered string
        // changes together with the text, so while the text object is gone nothing counts as
        // shown.
        if (speed != shownSpeed)
            if (platform::Text* t = speedometer.get()) t->text = shownSpeed = speed;
    }
    if (Timer* clock = timer.get()) {
        std::string text = clock->GetTimeInMinutes().ToString();
        if (text != shownClock)
            if (platform::Text* t = timerText.get()) t->text = shownClock = std::move(text);
    }
}

platform::Color UI::DamageColor(float value) {
    const platform::Color white{1, 1, 1, 1}, yellow{0.8f, 0.8f, 0.3f, 1}, red{0.8f, 0.3f, 0.3f, 1};
    // Both spans are stretched to 0..1: times 5 for the first 0.2, times 1.25 for the remaining
    // 0.8. A value of 0.6 gives 0.4 * 1.25 = 0.5, halfway from yellow to red: (0.8, 0.55, 0.3).
    // Blend clamps, so values below 0 stay white and values above 1 stay red.
    return value <= 0.2f ? Blend(white, yellow, value * 5) : Blend(yellow, red, (value - 0.2f) * 1.25f);
}

void UI::UpdateDamage(float value) {
    if (platform::Image* image = carState.get()) image->color = DamageColor(value);
}

void UI::Return() {
    // The top window goes even when the back action may not close it (the pause menu).
    if (!windowsController) return;
    // The in-game window has no owner, and that test keeps it from being closed.
    if (Window* top = windowsController->LastWindow(); top && top->Owner()) windowsController->Close(*top);
}

void UI::ShowCommunique(const std::string& message) {
    if (!windowsController) return;
    auto& window = windowsController->Create<MainMenu::Communique>(MainMenu::MenuTemplates::Communique());
    window.SetMessage(message);
}

bool UI::IsCommuniqueVisible() const {
    // True only while the message is the top window; one covered by another window does not count.
    return windowsController && dynamic_cast<MainMenu::Communique*>(windowsController->LastWindow());
}

void UI::CloseWindows() {
    if (!windowsController) return;
    // The top is read again on each pass, so the loop relies on Close taking the window off the
    // stack at once. It ends at the window without an owner.
    while (Window* top = windowsController->LastWindow()) {
        if (!top->Owner()) break;
        windowsController->Close(*top);
    }
    InputUI::EventController::Disable();
}

Common::Server::Web::IConnectionController& UI::OpenConnectionStatus() {
    if (windowsController) windowsController->Create(MainMenu::MenuTemplates::Loading());
    return *this;
}

// Closes the status window only if it is on top, so a call with none open, or with another window
// over it, closes nothing.
void UI::CloseConnectionStatus() {
    if (windowsController && dynamic_cast<MainMenu::Loading*>(windowsController->LastWindow()))
        windowsController->Close(*windowsController->LastWindow());
}

void UI::ThrowConnectionError(const std::string& error) {
    // The status window has to go first: once the message lay on top, CloseConnectionStatus would
    // no longer find it there and it would stay open underneath.
    CloseConnectionStatus();
    ShowCommunique(error);
}

void UI::UpdateConnectionStatus(float progress) {
    if (windowsController)
        if (auto* loading = dynamic_cast<MainMenu::Loading*>(windowsController->LastWindow()))
            loading->UpdateStatus(progress);
}

void UI::OnDestroy() {
    // Clears the registration only if it is still this HUD's, so another one that has registered
    // since keeps its place.
    if (Library::ui == this) Library::ui = nullptr;
    if (windowsController) windowsController->Dispose();
}
