#include "game/race/Initializer.h"

#include "game/car/AudioController.h"
#include "game/car/Car.h"
#include "game/car/CarAudio.h"
#include "game/car/CarLight.h"
#include "game/car/RaceCarTemplate.h"
#include "game/catalogue/CarCreator.h"
#include "game/catalogue/CarInfo.h"
#include "game/catalogue/CarTemplate.h"
#include "game/catalogue/MapInitializer.h"
#include "game/catalogue/Stock.h"
#include "game/core/Engine.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/Scene.h"
#include "game/input/Control.h"
#include "game/menu/Options.h"
#include "game/persistence/Preference.h"
#include "game/race/CameraController.h"
#include "game/race/Controller.h"
#include "game/race/Countdown.h"
#include "game/race/Ghost.h"
#include "game/race/LiveDeltas.h"
#include "game/race/Summary.h"
#include "game/race/MiniMap.h"
#include "game/race/Timer.h"
#include "game/race/UI.h"
#include "game/track/BotDriver.h"
#include "game/track/LandLight.h"
#include "game/track/MapRoads.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MotionBlur.h"

#include <cmath>

using platform::GameObject;

namespace {

/// What a night land's camera clears to past its 40 units of sight.
constexpr platform::Color nightSky{0.02f, 0.03f, 0.07f, 1};

/// The section's centre line in the order the selected direction drives it.
std::vector<RoadSample> DrivenLine() {
    const TrackSection section = MapRoads::Section(Info::map, Info::mapSection);
    return Info::IsDownhill() ? section.samples : section.Reversed();
}

} // namespace

Car* Initializer::CurrentCar() const {
    const CarTemplate* t = carTemplate.get();
    return t ? t->car : nullptr;
}

void Initializer::Start() {
    StartRoutine(Run());
}

platform::Routine Initializer::Run() {
    if (!Info::carInfo) Info::SetSelectedMapCarInfo();
    // 1. The map scene; its set-up clears Scene::IsLoading.
    Scene::LoadAdditive(Info::MapSceneId());
    // 2. The land's light and fog.
    if (CameraController* rig = cameraController.get())
        if (platform::Camera* lens = rig->Camera()) {
            lens->backgroundColor = nightSky;
            LandLight::Apply(Info::LandInfo(), *lens, MainMenu::Options::QualityValue());
        }
    // 3, 4. The HUD, laid out for the thumbs with a touch scheme.
    if (UI* hud = ui.get()) {
        hud->Begin();
        if (Control::IsTouchScheme(Preference::control)) hud->PrepareForTouch();
    }
    // 5 to 7. The car, its assembly and its engine sound, with the race's controller, clock and ghost.
    BuildRun();
    // 8. The map's set-up (it places the car at an uphill start).
    co_await platform::WaitWhile{[] { return Scene::IsLoading; }};
    mapInitializer = MapInitializer::current;
    if (UI* hud = ui.get())
        if (MiniMap* map = hud->miniMap.get())
            map->Build(map->transform(), DrivenLine(),
                       Info::MapName());
    // 9. The curtain goes, the countdown begins.
    if (GameObject* c = curtain.get()) platform::Object::Destroy(c);
    BeginCountdown();
}

void Initializer::BuildRun() {
    ++runs;
    // The last race's awards were added up when it finished; a restart from its summary or account
    // window must not add them again.
    Info::awards.clear();
    const CarInfo& info = *Info::carInfo;
    CarTemplate& target = RaceCarTemplate::Create(platform::Vector3::zero);
    platform::Component& lightHost = ui.get() ? static_cast<platform::Component&>(*ui) : *this;
    CarCreator(info, target, lightHost, Info::IsNight());
    carTemplate = &target;
    Car& car = *target.car;
    Library::car = &car;
    CarAudio* audio = RaceCarTemplate::AudioOf(target);
    if (audio) audio->Begin(info);

    GameObject& race = GameObject::Create("Race");
    Controller& c = race.AddComponent<Controller>();
    c.car = &car;
    c.timer = &race.AddComponent<Timer>();
    c.ghost = &race.AddComponent<Ghost>();
    c.control = &race.AddComponent<Control>();
    AudioController& sound = race.AddComponent<AudioController>();
    sound.carAudio = audio;
    c.audioController = &sound;
    c.cameraController = cameraController;
    controller = &c;
    platform::Ref<Controller> damaged = &c;
    car.damageCar = [damaged](float value) {
        if (Controller* target = damaged.get()) target->DamageCar(value);
    };
    if (UI* hud = ui.get()) {
        hud->timer = c.timer;
        hud->onPauseButton = [damaged] {
            if (Controller* target = damaged.get(); target && target->IsStarted()) target->Pause();
        };
    }
    runObjects = {&target.root->gameObject(), &race};
}

void Initializer::PlaceForUphill() {
    Car* car = CurrentCar();
    MapInitializer* setUp = mapInitializer.get();
    if (car && setUp && !Info::IsDownhill()) car->Set(setUp->uphill.start.position, setUp->uphill.start.rotation);
}

void Initializer::Restart() {
    if (runs == 0 || Scene::IsLoading) return; // the first run is still being set up
    StopAllRoutines();
    if (Controller* old = controller.get()) old->OnQuit();
    for (const platform::Ref<GameObject>& object : runObjects)
        if (GameObject* o = object.get()) platform::Object::Destroy(o);
    runObjects.clear();
    platform::Time::timeScale = Engine::timeScale;
    if (CameraController* rig = cameraController.get()) rig->Reset();
    if (platform::MotionBlur* blur = motion.get()) blur->SetEnabled(false);
    if (UI* hud = ui.get()) {
        hud->CloseWindows();
        hud->UpdateDamage(0);
        if (MiniMap* map = hud->miniMap.get()) map->Reset();
    }
    BuildRun();
    PlaceForUphill();
    BeginCountdown();
}

void Initializer::BeginCountdown() {
    UI* hud = ui.get();
    CameraController* rig = cameraController.get();
    Car* car = CurrentCar();
    if (!hud || !hud->Windows() || !rig || !car) return;
    Countdown::Begin(*hud->Windows(), rig->transform(), car->transform(), [this] { OnSet(); },
                     [this] { OnEnd(); });
}

void Initializer::BeginLiveDeltas(Controller& race, Car& car) {
    if (Info::freeRide || !LiveDeltas::Enabled()) return;
    const std::vector<RoadSample> route = DrivenLine();
    const std::vector<float> checkpoints = LiveDeltas::Checkpoints(route);
    LiveDeltas::Against against;
    auto scaled = [](std::vector<int> times, float by) {
        for (int& t : times)
            if (t >= 0) t = static_cast<int>(std::lrint(static_cast<float>(t) * by));
        return times;
    };
    if (const Ghost* ghost = race.ghost.get(); ghost && ghost->IsPlaying())
        against.ghost = scaled(LiveDeltas::PassingTimes(ghost->PlayedRun(), route, checkpoints), ghost->Pace());
    // The next medal not held yet, at the pace of the built-in run (the platinum pace) times its ratio.
    const int held = Info::Map().medal.ToInt();
    if (held < Engine::medalsAmount)
        if (platform::Result<Ghost::File> builtIn = Ghost::ReadBuiltIn(); builtIn) {
            against.medal = scaled(LiveDeltas::PassingTimes(*builtIn, route, checkpoints),
                                   Engine::medalsMultiplier[std::size_t(held)]);
            against.medalName = Summary::MedalName(held + 1);
        }
    UI* hud = ui.get();
    if ((!against.ghost && !against.medal) || !hud || !hud->InGame() || !race.timer) return;
    const UI::Layout& layout = UI::LayoutFor(hud->IsTouchLayout());
    race.gameObject().AddComponent<LiveDeltas>().Begin(car, *race.timer, route, std::move(against), *hud->InGame(),
                                                        layout.clock[0], layout.clock[1] + layout.clock[3] + 16);
}

void Initializer::OnSet() {
    if (Controller* c = controller.get())
        if (Ghost* g = c->ghost.get()) g->Play();
}

void Initializer::OnEnd() {
    Controller* c = controller.get();
    CarTemplate* target = carTemplate.get();
    if (!c || !target || !target->car) return;
    Car& car = *target->car;
    // 1. The car is released.
    car.Begin(*Info::carInfo, target->root->gameObject().GetComponentInChildren<CarLight>(),
              RaceCarTemplate::AudioOf(*target));
    // 2. The control, from the preference (or the bot, or a replayed log).
    if (Control* control = c->control.get()) {
        platform::Ref<Controller> race = c;
        control->onPause = [race] {
            if (Controller* r = race.get()) r->PauseKey();
        };
        control->onRestart = [this] { Restart(); };
        if (schemeOverride)
            control->forcedScheme = schemeOverride(car);
        else if (botDrives)
            control->forcedScheme = std::make_shared<BotDriver>(car, DrivenLine());
        control->Begin(car, ui.get() ? ui->InGame() : nullptr);
    }
    // 3. The race.
    c->Begin();
    BeginLiveDeltas(*c, car);
    // 4, 5. The camera and the mini map follow the car.
    if (CameraController* rig = cameraController.get()) rig->Begin(car);
    if (UI* hud = ui.get())
        if (MiniMap* map = hud->miniMap.get()) map->Begin(car);
    // 6. The motion blur by the preference.
    if (platform::MotionBlur* blur = motion.get()) {
        if (Preference::blur == Preference::Blur::Weak) blur->frameBlending = 0.3f;
        if (Preference::blur != Preference::Blur::Disabled) blur->SetEnabled(true);
    }
}
