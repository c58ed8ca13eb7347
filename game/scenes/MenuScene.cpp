#include "game/scenes/MenuScene.h"

#include "game/catalogue/Stock.h"
#include "game/core/Library.h"
#include "game/input/EventController.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/GameContent.h"
#include "game/ui/CursorController.h"
#include "game/ui/ScreenScaler.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/LookScreens.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <utility>

void BuildMenuScene(platform::Scene&) {
    using platform::GameObject;
    using platform::Transform;
    // The catalogue lives across scene loads, so the race reads the same one; made once per run.
    if (!Library::stock) {
        GameObject& stock = GameObject::Create("Stock");
        stock.AddComponent<Stock>(GameContent::Catalogue());
        platform::Object::DontDestroyOnLoad(stock);
    }

    GameObject& root = GameObject::Create("Menu");
    root.AddComponent<platform::EventSystem>();
    root.AddComponent<CursorController>();
    GameObject::Create("Navigator").AddComponent<InputUI::EventController>();

    GameObject& canvasObject = GameObject::Create<platform::RectTransform>("Canvas");
    canvasObject.AddComponent<platform::Canvas>();
    canvasObject.AddComponent<platform::CanvasScaler>().matchWidthOrHeight = 1; // wide screens: fit the height
    canvasObject.AddComponent<ScreenScaler>();                                   // narrow ones: fit the width
    Transform& canvas = canvasObject.transform();

    // The backdrop's picture comes with the first window (painted when a window first needs it).
    auto& backdrop = Look::Stretched("Backdrop", canvas).AddComponent<platform::Image>();
    backdrop.raycastTarget = false;
    backdrop.SetEnabled(false);

    // The 1920 x 1080 sheet the windows are laid out on, centred on any screen shape.
    const auto sheet = [&](const char* name) -> Transform& {
        GameObject& object = GameObject::Create<platform::RectTransform>(name, &canvas);
        auto& rect = static_cast<platform::RectTransform&>(object.transform());
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({1920, 1080});
        rect.SetAnchoredPosition({0, 0});
        return object.transform();
    };
    Transform& windows = sheet("Windows");
    LookScreens::Blocker(canvas);
    LookScreens::ToastBox(sheet("Overlay"));

    // Every tile size the menus use has its look before the effect indexes them.
    for (auto [w, h] : {std::pair{512, 256}, {768, 600}, {768, 128}, {768, 384}, {300, 104}, {96, 96}, {912, 88}, {360, 88}})
        LookSprites::Tile(w, h);
    Look::Effect(canvas);

    MainMenu::MainMenu& menu = GameObject::Create("MainMenu").AddComponent<MainMenu::MainMenu>();
    menu.canvas = &windows;
    menu.backdrop = &backdrop;
}
