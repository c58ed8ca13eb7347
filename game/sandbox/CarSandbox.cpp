// CarSandbox: the scene, the car's assembly as the race does it, and the way in by name and car key.
#include "game/sandbox/CarSandbox.h"

#include "game/car/Car.h"
#include "game/car/CarAudio.h"
#include "game/car/CarLight.h"
#include "game/car/RaceCarTemplate.h"
#include "game/catalogue/CarCreator.h"
#include "game/catalogue/CarTemplate.h"
#include "game/catalogue/Stock.h"
#include "game/core/Engine.h"
#include "game/sandbox/ChaseCamera.h"
#include "game/sandbox/DriveScript.h"
#include "game/sandbox/SandboxDriver.h"
#include "game/sandbox/SpeedHud.h"
#include "game/scenes/GameContent.h"
#include "game/util/StringUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Paths.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include <cassert>
#include <cmath>
#include <optional>

using platform::GameObject;
using platform::Vector3;

namespace {

constexpr const char* sceneName = "sandbox-car";
constexpr const char* scriptedName = "car/drive";

/// What the next build of the scene shows (set by LoadCarSandbox).
struct Pending {
    int car = 0;
    bool scripted = false;
};
// The scene builder is handed only a Scene, so the chosen car and mode reach it through this
// variable; a later request overwrites an earlier one that has not been built yet.
Pending pending;

void BuildCarSandbox(platform::Scene&) {
    // The race's clock: 0.014 s steps at the time scale 0.7, one step per frame at 50 frames a second.
    platform::Time::timeScale = Engine::timeScale;
    // 0.014 s of scaled time at scale 0.7 is 0.02 s of real time, exactly one frame at 50 a
    // second, so the three settings must change together.
    platform::Time::fixedDeltaTime = Engine::fixedDeltaTime;
    platform::Time::targetFrameRate = Engine::fps;

    GameObject& root = GameObject::Create("CarSandbox");
    CarSandbox& sandbox = root.AddComponent<CarSandbox>();
    // Start assembles the first car from these fields and references, so they all have to be
    // filled in before it runs.
    sandbox.carIndex = pending.car;
    sandbox.scripted = pending.scripted;
    sandbox.ground = TestGround::Build();
    sandbox.stock =
        &GameObject::Create("Stock", &root.transform()).AddComponent<Stock>(GameContent::Catalogue());
    sandbox.camera = &GameObject::Create("ChaseCamera").AddComponent<ChaseCamera>();
    SpeedHud& hud = GameObject::Create("Hud").AddComponent<SpeedHud>();
    hud.Build();
    sandbox.hud = &hud;
    SandboxDriver& driver = root.AddComponent<SandboxDriver>();
    // The callbacks hold the sandbox by reference; the driver sits on the same object.
    driver.onReset = [&sandbox] { sandbox.ResetCar(); };
    driver.onNextCar = [&sandbox] { sandbox.NextCar(); };
    if (pending.scripted) {
        // The car starts where the road is this far into its loop.
        const Vector3 start = TestGround::start - sandbox.ground.road.At(0).position;
        // The straight-line distance from the loop's origin equals the distance along the road
        // only because the car starts on the loop's opening straight.
        driver.script = DriveScript::FirstBend(sandbox.ground.road, std::hypot(start.x, start.z));
    }
    sandbox.driver = &driver;
}

} // namespace

std::vector<std::string> CarSandboxNames() {
    return {"car", scriptedName};
}

// Name and car are both checked before `pending` is written, so a refused request leaves the
// previous choice and the running scene alone.
platform::Status LoadCarSandbox(std::string_view name, std::string_view carKey) {
    if (name != "car" && name != scriptedName) {
        std::string list;
        for (const std::string& n : CarSandboxNames())
            list += (list.empty() ? "" : ", ") + n;
        return platform::Error{"no car sandbox named '" + std::string(name) + "' (known: " + list + ")"};
    }
    if (GameContent::Catalogue().cars.empty())
        if (platform::Status loaded = GameContent::Load(platform::Paths::contentPath()); !loaded)
            return loaded;
    const std::vector<CarInfo>& cars = GameContent::Catalogue().cars;
    // Kept optional so that "not found" differs from index 0. An empty key takes index 0 and skips
    // the search; otherwise the first match wins. With an empty catalogue even an empty key ends
    // in the error below.
    std::optional<int> index;
    if (carKey.empty() && !cars.empty()) index = 0;
    for (std::size_t i = 0; i < cars.size() && !index; ++i)
        if (MyUtils::StringUtils::EqualsIgnoreCase(cars[i].key, carKey)) index = int(i);
    if (!index) {
        std::string list;
        for (const CarInfo& car : cars)
            list += (list.empty() ? "" : ", ") + car.key;
        return platform::Error{"no car named '" + std::string(carKey) + "' (known: " + list + ")"};
    }
    pending = {*index, name == scriptedName};
    // The builder must be registered under the index before that index is loaded.
    platform::SceneManager::RegisterScene(CarSandbox::buildIndex, sceneName, BuildCarSandbox);
    return platform::SceneManager::LoadScene(CarSandbox::buildIndex);
}

void CarSandbox::Awake() {
    instance = this;
}

void CarSandbox::Start() {
    Assemble(carIndex, TestGround::start, TestGround::startHeading);
}

void CarSandbox::OnDestroy() {
    // Cleared only if it still points here, so a newer sandbox that has already registered itself
    // is kept.
    if (instance.get() == this) instance.reset();
}

int CarSandbox::CarCount() const {
    const Stock* s = stock.get();
    return s ? int(s->cars.size()) : 0;
}

const CarInfo& CarSandbox::CurrentInfo() const {
    // With no stock CarCount is 0, so no index passes.
    assert(stock && carIndex >= 0 && carIndex < CarCount());
    return stock->cars[std::size_t(carIndex)];
}

Car* CarSandbox::CurrentCar() const {
    const CarTemplate* t = current.get();
    return t ? t->car : nullptr;
}

void CarSandbox::Assemble(int index, const Vector3& position, float heading) {
    assert(index >= 0 && index < CarCount());
    if (CarTemplate* old = current.get()) platform::Object::Destroy(&old->gameObject());
    // Set before CurrentInfo, which looks the car up by this field.
    carIndex = index;
    const CarInfo& info = CurrentInfo();

    CarTemplate& target = RaceCarTemplate::Create(position + Vector3{0, dropHeight, 0});
    target.root->SetRotation(platform::Quaternion::Euler(0, heading, 0));
    // The sandbox plays the race HUD's part: it runs the pop-up light's routine.
    CarCreator(info, target, *this, false);
    // The audio may be null; it is started before the car, which receives the same pointer.
    CarAudio* audio = RaceCarTemplate::AudioOf(target);
    if (audio) audio->Begin(info);
    target.car->Begin(info, target.root->gameObject().GetComponentInChildren<CarLight>(), audio);
    target.car->AddAssistance();
    current = &target;

    // Driver, view and HUD still refer to the old car until this point, and each may be absent.
    // Follow also snaps the view, so it does not glide over from the old place. The HUD counts
    // from one: index 0 shows as 1.
    if (SandboxDriver* d = driver.get()) d->car = target.car;
    if (ChaseCamera* view = camera.get()) view->Follow(*target.car);
    if (SpeedHud* h = hud.get()) h->Show(*target.car, info.name, index + 1, CarCount());
}

void CarSandbox::ResetCar() {
    // The car is rebuilt, not moved, so no speed or drift carries over.
    Assemble(carIndex, TestGround::start, TestGround::startHeading);
}

void CarSandbox::NextCar() {
    const Car* car = CurrentCar();
    Vector3 position = TestGround::start;
    float heading = TestGround::startHeading;
    if (car) {
        position = car->transform().position();
        // Only the place on the ground is kept: a car in mid-air is replaced at start height, to
        // which Assemble adds the drop.
        position.y = TestGround::start.y;
        const Vector3 forward = car->transform().forward();
        // Yaw alone is taken, so a tipped car's successor stands upright. Facing +x gives atan2(1,
        // 0), or 90 degrees.
        heading = std::atan2(forward.x, forward.z) * platform::Mathf::Rad2Deg;
    }
    // With five cars, index 4 gives 5 % 5 = 0, the first again.
    Assemble((carIndex + 1) % CarCount(), position, heading);
}
