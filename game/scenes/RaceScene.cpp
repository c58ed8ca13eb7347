/*
 * Builds everything a race needs except the map: the timing, the catalogue, the camera rig, the
 * canvas and the HUD, and at the end an Initializer that is handed the parts it works with. When
 * the race is the first scene of the run, the start-up steps the menu would have done come first.
 * The camera controller and the motion blur start switched off, and the curtain covers the canvas
 * meanwhile.
 */
#include "game/scenes/RaceScene.h"

#include "game/catalogue/RequirementLevelAssigner.h"
#include "game/catalogue/Stock.h"
#include "game/core/AppController.h"
#include "game/core/Engine.h"
#include "game/core/Library.h"
#include "game/core/Scene.h"
#include "game/core/SoundController.h"
#include "game/input/EventController.h"
#include "game/input/KeyBindings.h"
#include "game/menu/Options.h"
#include "game/online/scores/PendingScores.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "game/race/CameraController.h"
#include "game/race/Initializer.h"
#include "game/race/UI.h"
#include "game/scenes/GameContent.h"
#include "game/ui/CursorController.h"
#include "game/ui/ScreenScaler.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/Palette.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MotionBlur.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using platform::GameObject;
using platform::Transform;

namespace {

// Nothing closer than 0.2 or farther than 300 units from the camera is drawn.
constexpr float fieldOfView = 60, nearPlane = 0.2f, farPlane = 300;

/// Straight into a race (`zarn --race`): what the main menu does on the first scene of a run.
void FirstSceneStartUp() {
    // Works on the stock's cars, so the stock has to be made before this function is called.
    if (Library::stock) RequirementLevelAssigner::Assign(Library::stock->cars);
    KeyBindings::Load();
    // The services go in before the flush that follows, which sends what is pending.
    PendingScores::InstallServices();
    PendingScores::Flush();
    platform::Instantiate(AppController::Template());
    // Without a sound controller the music preference is simply not applied here.
    if (Library::sound) Library::sound->EnableMusic(Preference::music == Preference::Music::Enabled);
    MainMenu::Options::ApplyQuality();
    // The day's rewards, renewed once a calendar day as the menu's first start does.
    Progress::LoadLeftDailyRewards();
    // Runs after the stored count is loaded, and compares against the last played day; the empty
    // callback means nothing here waits for the outcome.
    Progress::SetLeftDailyRewards(Storage::Get(StringCell::LastPlayed), [] {});
}

/// The 1920 x 1080 sheet, centred on any screen shape.
Transform& Sheet(const char* name, Transform& canvas) {
    GameObject& object = GameObject::Create<platform::RectTransform>(name, &canvas);
    // The cast holds because the object was created with a RectTransform as its transform.
    auto& rect = static_cast<platform::RectTransform&>(object.transform());
    // Both anchors sit on the parent's centre, so the size delta below is the sheet's full size
    // and not an offset from the parent's edges.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({1920, 1080});
    rect.SetAnchoredPosition({0, 0});
    return object.transform();
}

} // namespace

void BuildRaceScene(platform::Scene&) {
    // Set on every build, so a race does not depend on the time settings an earlier scene left
    // behind.
    platform::Time::timeScale = Engine::timeScale;
    platform::Time::fixedDeltaTime = Engine::fixedDeltaTime;
    // The stock outlives scene loads, so a second race finds it and makes no duplicate.
    if (!Library::stock) {
        GameObject& stock = GameObject::Create("Stock");
        stock.AddComponent<Stock>(GameContent::Catalogue());
        platform::Object::DontDestroyOnLoad(stock);
    }
    if (Scene::IsFirstScene()) FirstSceneStartUp();
    platform::Time::targetFrameRate = Preference::FPSLimit();

    GameObject& root = GameObject::Create("RaceScene");
    root.AddComponent<platform::EventSystem>();
    root.AddComponent<CursorController>();
    GameObject::Create("Navigator").AddComponent<InputUI::EventController>();

    // The camera rig: the countdown places it, the camera controller follows the car from "Go".
    GameObject& rig = GameObject::Create("RaceCamera");
    auto& lens = rig.AddComponent<platform::Camera>();
    lens.fieldOfView = fieldOfView;
    lens.nearClipPlane = nearPlane;
    lens.farClipPlane = farPlane;
    rig.AddComponent<platform::AudioListener>();
    auto& blur = rig.AddComponent<platform::MotionBlur>();
    // Blur and camera controller are attached but disabled; the Initializer gets pointers to both
    // further down.
    blur.SetEnabled(false);
    auto& camera = rig.AddComponent<CameraController>();
    camera.SetEnabled(false);
    // A resting place 2 up and 6 back from the origin, used until the countdown moves the rig.
    rig.transform().SetPosition({0, 2, -6});

    // The HUD's canvas: the windows' sheet, the blocker behind popups, the toast.
    GameObject& canvasObject = GameObject::Create<platform::RectTransform>("Canvas");
    canvasObject.AddComponent<platform::Canvas>();
    // A value of 1 scales by height alone; ScreenScaler deals with narrow screens.
    canvasObject.AddComponent<platform::CanvasScaler>().matchWidthOrHeight = 1;
    canvasObject.AddComponent<ScreenScaler>();
    Transform& canvas = canvasObject.transform();
    Transform& windows = Sheet("Windows", canvas);
    LookScreens::Blocker(canvas);
    LookScreens::ToastBox(Sheet("Overlay", canvas));
    Look::Effect(canvas);

    // The curtain hides the scene until the map's set-up has run.
    GameObject& curtain = Look::Stretched("Curtain", canvas);
    auto& dark = curtain.AddComponent<platform::Image>();
    dark.color = Palette::Float(Palette::background0);

    GameObject& hud = GameObject::Create("UI");
    UI& ui = hud.AddComponent<UI>();
    // Windows go on the fixed-size sheet, not on the canvas itself, so their layout is independent
    // of the screen's shape.
    ui.canvas = &windows;

    Initializer& initializer = root.AddComponent<Initializer>();
    // These fields are filled only after AddComponent returns, so code that runs during the add
    // cannot rely on them.
    initializer.ui = &ui;
    initializer.cameraController = &camera;
    initializer.motion = &blur;
    initializer.curtain = &curtain;
}
