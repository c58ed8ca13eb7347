// Menu: the race menu's panel, its three ways out of the pause or the finished race.
#include "game/race/Menu.h"

#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/input/EventController.h"
#include "game/menu/MenuScreens.h"
#include "game/persistence/Progress.h"
#include "game/race/Controller.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using platform::GameObject;

constexpr float panelWidth = 720, padding = 64, buttonWidth = panelWidth - 2 * padding, buttonHeight = 112;
constexpr float buttonsTop = 216, buttonPitch = buttonHeight + 24;

// Menu::Template gives this to the prefab to make its root, which must carry a RectTransform
// because BuildMenu casts to it unchecked.
GameObject& MakeMenuUi(std::string name, platform::Transform* parent) {
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

// The last button has no gap below it, hence the 24 taken off: three buttons give 216 + 408 - 24 +
// 64 = 664, two give 528.
float PanelHeight(int buttons) {
    return buttonsTop + buttonPitch * float(buttons) - 24 + padding;
}

// Builds the window once with empty texts and room for three buttons. What depends on the race is
// filled in by OnOpen, through the refs stored here.
void BuildMenu(GameObject& root) {
    Menu& window = root.AddComponent<Menu>();
    static_cast<platform::RectTransform&>(root.transform()).Stretch();
    GameObject& scrim = Look::Stretched("Scrim", root.transform());
    auto& dim = scrim.AddComponent<platform::Image>();
    dim.color = Palette::Float(Palette::scrim);
    dim.raycastTarget = false; // only the buttons are the navigator's

    GameObject& panel = Look::Stretched("Panel", root.transform());
    LookScreens::PopupPanel(panel, panelWidth, PanelHeight(3));
    panel.GetComponent<FramedImage>()->raycastTarget = false;
    window.panel = &panel;
    platform::Transform& t = panel.transform();
    TextStyle crumb = TextStyle::Label();
    crumb.alignment = platform::TextAnchor::MiddleCenter;
    window.breadcrumb = &Look::Text(t, {padding, 56, buttonWidth, 34}, "", crumb);
    TextStyle title = TextStyle::Title();
    title.alignment = platform::TextAnchor::MiddleCenter;
    window.title = &Look::Text(t, {padding, 96, buttonWidth, 88}, "", title);

    // The button callbacks keep a plain pointer to the window; the buttons sit below the same root
    // as the component.
    Menu* w = &window;
    window.continueButton = Look::Button(t, {padding, buttonsTop, buttonWidth, buttonHeight}, "Continue",
                                         Look::ButtonStyle::Primary, [w] { w->Continue(); },
                                         {Icon::Play, false, TypeSize::button})
                                .object;
    window.restartButton = Look::Button(t, {padding, buttonsTop + buttonPitch, buttonWidth, buttonHeight},
                                        "Restart", Look::ButtonStyle::Secondary, [w] { w->Restart(); },
                                        {Icon::Route, false, TypeSize::button})
                               .object;
    window.quitButton = Look::Button(t, {padding, buttonsTop + 2 * buttonPitch, buttonWidth, buttonHeight},
                                     "Quit", Look::ButtonStyle::Secondary, [w] { w->QuitGame(); },
                                     {Icon::Back, false, TypeSize::button})
                            .object;
}

} // namespace

const platform::Prefab& Menu::Template() {
    // Built on the first call and kept for the rest of the program, so callers may hold the
    // reference.
    static const platform::Prefab prefab("RaceMenu", BuildMenu, &MakeMenuUi);
    return prefab;
}

bool Menu::ContinueAfterFinish() {
    return Info::IsNextMapExists() && Progress::IsNextMapUnlocked();
}

void Menu::Continue() {
    // The controller is a Ref taken in OnOpen, so each way out checks it first and does nothing
    // without one.
    Controller* c = controller.get();
    if (!c) return;
    if (!finished) {
        // Only a pause this menu still shows is ended here: Escape may reach the race's own pause toggle
        // in the same frame, and the race must not be paused again behind a closed menu.
        if (c->pause && IsOpen()) c->Pause();
        // Resuming ends here: OnQuit and the key shutdown belong only to leaving the run.
        return;
    }
    // Asked again although OnOpen already hides the button, because Continue is public and can be
    // called without it.
    if (!ContinueAfterFinish()) return;
    c->OnQuit();
    InputUI::EventController::Disable();
    c->ContinueToNextSection();
}

void Menu::Restart() {
    Controller* c = controller.get();
    if (!c) return;
    // As in Continue after a finish, the order is OnQuit, then the menu keys off, then the
    // controller's next step, so the new run does not begin with the menu still taking keys.
    c->OnQuit();
    InputUI::EventController::Disable();
    c->Restart();
}

void Menu::QuitGame() {
    Controller* c = controller.get();
    if (!c) return;
    // The EventController is not disabled here, unlike in the other two ways out, as this one
    // leads to the menu scene.
    c->OnQuit();
    c->QuitGame();
}

void Menu::OnOpen() {
    controller = Library::controller;
    // Read once per opening and kept: title, breadcrumb, Continue and the cancel key all go by
    // this value. Without a controller the menu takes its paused form.
    finished = controller && controller->IsFinished();
    const bool showContinue = !finished || ContinueAfterFinish();
    if (GameObject* button = continueButton.get()) button->SetActive(showContinue);
    // Without Continue the other two move up and the panel closes over them.
    const float first = buttonsTop + (showContinue ? buttonPitch : 0);
    // With Continue shown, Restart stands at 216 + 136 = 352 and Quit at 488; without it they
    // stand at 216 and 352. Both are placed on every opening, so an earlier layout does not
    // persist.
    if (GameObject* button = restartButton.get())
        Look::Place(static_cast<platform::RectTransform&>(button->transform()),
                    {padding, first, buttonWidth, buttonHeight});
    if (GameObject* button = quitButton.get())
        Look::Place(static_cast<platform::RectTransform&>(button->transform()),
                    {padding, first + buttonPitch, buttonWidth, buttonHeight});
    if (GameObject* p = panel.get())
        static_cast<platform::RectTransform&>(p->transform())
            .SetSizeDelta({panelWidth, PanelHeight(showContinue ? 3 : 2)});
    // After the finish the section's name is the title, so the breadcrumb below leaves it out;
    // during a pause the breadcrumb carries it.
    if (platform::Text* t = title.get())
        t->text = finished ? MainMenu::SectionName(Info::mapSection) : "Paused";
    // Integer division groups the maps in threes: maps 3, 4 and 5 all belong to land 1.
    if (platform::Text* b = breadcrumb.get())
        b->text = Look::Upper(
            std::string(MainMenu::LandName(Info::map / 3)) + " \xC2\xB7 " + MainMenu::MapTitle(Info::map) +
            (finished ? "" : std::string(" \xC2\xB7 ") + MainMenu::SectionName(Info::mapSection)));
    // Must come after `finished` is set, since that decides which handler is installed.
    SetCancel();
}

void Menu::OnResume() {
    // The window above may have replaced the cancel handler, so this menu's own is installed
    // again.
    SetCancel();
}

void Menu::OnClose() {
    // Removes the handler, so that cancel does not reach a closed menu.
    InputUI::EventController::OnCancel({});
}

void Menu::SetCancel() {
    if (finished) {
        // A finished race has nothing to resume, so an empty handler is set and cancel does
        // nothing.
        InputUI::EventController::OnCancel({});
        return;
    }
    // The handler is stored outside the window and may outlive it, so it holds a Ref and checks it
    // instead of capturing `this`.
    platform::Ref<Menu> self(this);
    InputUI::EventController::OnCancel([self] {
        if (Menu* menu = self.get()) menu->Continue();
    });
}
