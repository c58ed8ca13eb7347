// TrackSandbox: the scene, the drive from the map set-up to the finish, and the way in by map, direction,
// section and car.
#include "game/sandbox/TrackSandbox.h"

#include "game/car/Car.h"
#include "game/car/CarAudio.h"
#include "game/car/CarLight.h"
#include "game/car/RaceCarTemplate.h"
#include "game/catalogue/CarCreator.h"
#include "game/catalogue/CarTemplate.h"
#include "game/catalogue/Stock.h"
#include "game/core/Engine.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/Scene.h"
#include "game/core/SceneName.h"
#include "game/input/Control.h"
#include "game/input/ControlFeed.h"
#include "game/input/IControl.h"
#include "game/race/Controller.h"
#include "game/sandbox/ChaseCamera.h"
#include "game/sandbox/SandboxDriver.h"
#include "game/sandbox/SpeedHud.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/MapScenes.h"
#include "game/track/BotDriver.h"
#include "game/track/LandLight.h"
#include "game/track/MapRoads.h"
#include "game/util/StringUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Paths.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <cstdio>
#include <optional>

using platform::GameObject;

namespace {

constexpr const char* sceneName = "sandbox-track";
constexpr const char* help = "\u2191/W GAS   \u2193/S BRAKE   \u2190\u2192/A D STEER   R RESTART   ESC QUIT";
constexpr const char* botHelp = "THE BOT DRIVES   R RESTART   ESC QUIT";
constexpr const char* touchHelp = "THE MOUSE IS THE FINGER   R RESTART   ESC QUIT";
/// The touch layouts by the names --touch takes.
constexpr std::pair<const char*, Preference::Control> touchLayouts[] = {
    {"recommend", Preference::Control::Recommend},
    {"simple", Preference::Control::Simple},
    {"arrows", Preference::Control::Arrows},
    {"wheel", Preference::Control::Wheel},
    {"accelerometer", Preference::Control::Accelerometer}};
/// The quality the day far plane follows until the options exist: the first-run default.
constexpr int defaultQuality = 1;
/// The race camera's background, seen only at night past the 40 units of sight.
constexpr platform::Color nightSky{0.02f, 0.03f, 0.07f, 1};

// The validated choice of a drive, handed from LoadTrackSandbox to the scene builder and to Run.
// The builder's signature has room for nothing but the scene, so the choice travels through this
// file-level value. It is not cleared after use, which is what lets a restart rebuild the same
// drive.
struct Pending {
    int map = 0, type = 0, section = 0;
    int car = -1; ///< -1: the direction's default car
    bool bot = false;
    std::optional<Preference::Control> touch;
};
Pending pending;

/// A race time as real minutes, seconds and hundredths ("0:41.23").
std::string RealTime(int score) {
    // The score times the multiplier is in milliseconds, so dividing by 10 gives hundredths.
    // Rounding happens once, before the split, so 59.999 s becomes 6000 hundredths and prints as
    // 1:00.00 rather than 0:60.00. 4123 hundredths split into 0 minutes, 41 seconds and 23.
    // Minutes are not wrapped into hours.
    const long hundredths = std::lrint(double(score) * double(Engine::timeMultiplier) / 10.0);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return text;
}

void BuildTrackSandbox(platform::Scene&) {
    platform::Time::timeScale = Engine::timeScale;
    platform::Time::fixedDeltaTime = Engine::fixedDeltaTime;
    platform::Time::targetFrameRate = Engine::fps;
    // Run takes the map, direction and section from Info rather than from the pending choice, so
    // they have to be in place before it starts.
    Info::map = pending.map;
    Info::mapType = pending.type;
    Info::mapSection = pending.section;
    Info::freeRide = false;

    GameObject& root = GameObject::Create("TrackSandbox");
    TrackSandbox& sandbox = root.AddComponent<TrackSandbox>();
    sandbox.useBot = pending.bot;
    sandbox.touchScheme = pending.touch;
    sandbox.stock =
        &GameObject::Create("Stock", &root.transform()).AddComponent<Stock>(GameContent::Catalogue());
    sandbox.camera = &GameObject::Create("ChaseCamera").AddComponent<ChaseCamera>();
    SpeedHud& hud = GameObject::Create("Hud").AddComponent<SpeedHud>();
    hud.Build();
    // The bot is tested before touch, the same order in which Run picks who drives.
    hud.SetHelp(pending.bot ? botHelp : pending.touch ? touchHelp : help);
    sandbox.hud = &hud;
    sandbox.controller = &GameObject::Create("Controller", &root.transform()).AddComponent<Controller>();
    SandboxDriver& driver = root.AddComponent<SandboxDriver>();
    // A restart reloads the whole scene instead of putting the car back, so the timer, the
    // controller and the car all begin anew from the choice still pending.
    driver.onReset = [] { (void)platform::SceneManager::LoadScene(TrackSandbox::buildIndex); };
    sandbox.driver = &driver;
}

} // namespace

platform::Status LoadTrackSandbox(const TrackSandboxOptions& options) {
    // An empty map list means the content has not been loaded yet; later calls reuse the loaded
    // catalogue.
    if (GameContent::Catalogue().maps.empty())
        if (platform::Status loaded = GameContent::Load(platform::Paths::contentPath()); !loaded)
            return loaded;
    const CatalogueData& content = GameContent::Catalogue();
    // Choices are gathered in a local and copied to the pending one after every check has passed,
    // so a refused call leaves the previous choice intact for a restart.
    Pending next;
    std::optional<int> map;
    // A map matches by its index written in plain decimal or by its name in any case, and the
    // search stops at the first match. "3" finds index 3, but "03" does not.
    for (std::size_t i = 0; i < content.maps.size() && !map; ++i)
        if (options.map == std::to_string(i) ||
            MyUtils::StringUtils::EqualsIgnoreCase(options.map, content.maps[i].name))
            map = int(i);
    if (!map) {
        std::string list;
        for (std::size_t i = 0; i < content.maps.size(); ++i)
            list += (list.empty() ? "" : ", ") + std::to_string(i) + " " + content.maps[i].name;
        return platform::Error{"no map '" + options.map + "' (known: " + list + ")"};
    }
    next.map = *map;
    next.type = options.uphill ? 1 : 0;
    const std::string_view section = options.section;
    // The position in this array is the section number, so its order must agree with the labels
    // Run shows: "b" or "1" gives 1, "f", "3" or "full" gives 3.
    const char* names[] = {"a", "b", "c", "f"};
    next.section = -1;
    for (int s = 0; s < 4; ++s)
        if (MyUtils::StringUtils::EqualsIgnoreCase(section, names[s]) || section == std::to_string(s))
            next.section = s;
    if (MyUtils::StringUtils::EqualsIgnoreCase(section, "full")) next.section = 3;
    if (next.section < 0) return platform::Error{"no section '" + options.section + "' (known: A, B, C, F)"};
    if (!options.car.empty()) {
        // The loop runs to the end, so if two cars shared a key the later one would be taken. With
        // no car asked for, the index stays -1 and Run falls back to the direction's default.
        for (std::size_t i = 0; i < content.cars.size(); ++i)
            if (MyUtils::StringUtils::EqualsIgnoreCase(content.cars[i].key, options.car)) next.car = int(i);
        if (next.car < 0) {
            std::string list;
            for (const CarInfo& car : content.cars)
                list += (list.empty() ? "" : ", ") + car.key;
            return platform::Error{"no car named '" + options.car + "' (known: " + list + ")"};
        }
    }
    next.bot = options.bot;
    if (!options.touch.empty()) {
        std::string list;
        // The list of known names is built in the same pass as the search, which is why the loop
        // does not stop at a match.
        for (const auto& [name, layout] : touchLayouts) {
            if (MyUtils::StringUtils::EqualsIgnoreCase(options.touch, name)) next.touch = layout;
            list += (list.empty() ? "" : ", ") + std::string(name);
        }
        if (!next.touch)
            return platform::Error{"no touch layout '" + options.touch + "' (known: " + list + ")"};
        if (next.bot) return platform::Error{"--touch and --bot both drive: choose one"};
    }
    // The roads have to be ready before the scene loads, because a bot drive asks for its
    // section's samples in Run. One build covers every map, so it is skipped once this map has its
    // roads.
    if (!MapRoads::Get(next.map))
        if (platform::Status roads = MapRoads::Build(content.maps); !roads) return roads;
    // This must precede LoadScene, whose builder reads it.
    pending = next;
    MapScenes::Register();
    platform::SceneManager::RegisterScene(TrackSandbox::buildIndex, sceneName, BuildTrackSandbox);
    return platform::SceneManager::LoadScene(TrackSandbox::buildIndex);
}

void TrackSandbox::Awake() {
    instance = this;
}

void TrackSandbox::OnDestroy() {
    // If a reload wakes the new sandbox before the old one is destroyed, the check keeps the old
    // one from clearing the new one's reference.
    if (instance.get() == this) instance.reset();
}

Car* TrackSandbox::CurrentCar() const {
    const CarTemplate* t = current.get();
    return t ? t->car : nullptr;
}

bool TrackSandbox::Finished() const {
    const Controller* c = controller.get();
    return c && c->IsFinished();
}

void TrackSandbox::Start() {
    // The set-up has to wait for the map scene across frames, so it runs as a routine.
    StartRoutine(Run());
}

platform::Routine TrackSandbox::Run() {
    // As the race starts: the car at the scene's origin (the downhill start), then the map scene, whose
    // set-up moves the car to an uphill start.
    const Stock& catalogue = *stock;
    const MapInfo& map = catalogue.maps[std::size_t(Info::map)];
    const int carId = pending.car >= 0 ? pending.car : map.GetType(Info::mapType).car;
    const CarInfo& info = catalogue.cars[std::size_t(carId)];
    Info::carInfo = &info;
    CarTemplate& target = RaceCarTemplate::Create(platform::Vector3::zero);
    CarCreator(info, target, *this, map.landInfo.night);
    current = &target;
    Car& car = *target.car;
    Library::car = &car;
    Scene::LoadAdditive(Info::MapSceneId());
    // Everything below relies on the map being in place and the car standing at its final start,
    // so the camera, the car and the controller are not started until loading ends.
    co_await platform::WaitWhile{[] { return Scene::IsLoading; }};

    if (ChaseCamera* view = camera.get()) {
        view->Follow(car);
        if (platform::Camera* lens = view->gameObject().GetComponent<platform::Camera>()) {
            lens->backgroundColor = nightSky; // what a night land clears to
            LandLight::Apply(map.landInfo, *lens, defaultQuality);
        }
    }
    CarAudio* audio = RaceCarTemplate::AudioOf(target);
    // A car without audio is allowed: the null is passed on to the car's own Begin as well.
    if (audio) audio->Begin(info);
    car.Begin(info, target.root->gameObject().GetComponentInChildren<CarLight>(), audio);
    car.AddAssistance();
    if (Controller* c = controller.get()) {
        c->car = &car;
        c->Begin();
    }
    // One of three sources drives the car. In the bot and touch branches the SandboxDriver is
    // given no car, so its Update still handles reset and quit but writes no pedals or steering
    // that would compete with the other source.
    if (useBot) {
        // The bot drives through the feed the race's control will use; the sandbox's keys still reset
        // and quit.
        const TrackSection section = MapRoads::Section(Info::map, Info::mapSection);
        // The section's samples run downhill, so an uphill drive needs them reversed for the bot
        // to follow the road the right way.
        bot = std::make_shared<BotDriver>(car, Info::IsDownhill() ? section.samples : section.Reversed());
        gameObject().AddComponent<ControlFeed>().Begin(car, bot);
    } else if (touchScheme) {
        // The race's control with a touch layout, its graphics on a 1920 x 1080 sheet in the middle of a
        // canvas that fits the screen's height, as the race HUD's in-game part is.
        GameObject& canvasObject = GameObject::Create<platform::RectTransform>("TouchHud", &transform());
        canvasObject.AddComponent<platform::Canvas>().sortingOrder =
            1; // over the sandbox's boxes: the layout is what is shown
        canvasObject.AddComponent<platform::CanvasScaler>().matchWidthOrHeight = 1;
        GameObject& sheet = GameObject::Create<platform::RectTransform>("InGame", &canvasObject.transform());
        // The cast holds because the sheet was created with a RectTransform just above.
        auto& rect = static_cast<platform::RectTransform&>(sheet.transform());
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({1920, 1080});
        Control& control = gameObject().AddComponent<Control>();
        control.forcedScheme = Control::MakeScheme(*touchScheme, &sheet.transform(), [] {
            std::printf("track sandbox: the pause corner (the race opens its pause menu)\n");
        });
        control.Begin(car, &sheet.transform());
        // Kept so that Update can run the control each frame until the finish.
        touchControl = &control;
    } else if (SandboxDriver* d = driver.get()) {
        d->car = &car;
    }
    const char* type = Info::IsDownhill() ? "Downhill" : "Uphill";
    // Indexed by the section number, which LoadTrackSandbox has limited to 0..3.
    const char* sections[] = {"A", "B", "C", "full route"};
    if (SpeedHud* h = hud.get())
        h->Show(car, map.name, std::string(type) + " " + sections[Info::mapSection] + " \u00b7 " + info.name);
    // Set last: until then FixedUpdate counts no steps and Update shows no time, so loading does
    // not count towards the drive.
    started = true;
}

void TrackSandbox::FixedUpdate() {
    // Counts physics steps rather than frames, and stops at the finish.
    if (started && !Finished()) ++steps;
}

void TrackSandbox::Update() {
    // The touch control is stepped from here, and ceases to be once the race is finished, while
    // the banner below goes on being refreshed.
    if (Control* control = touchControl.get(); control && !Finished()) control->RunUpdate();
    SpeedHud* h = hud.get();
    if (!h || !started) return;
    h->SetMessage(Finished() ? "Finish " + RealTime(Score()) : RealTime(Score()));
}
