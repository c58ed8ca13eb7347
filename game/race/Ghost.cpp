// Ghost: recording the player's car every 10 physics steps from "Go", choosing and playing a stored run
// from "Set", and saving the recorded run as the section's own ghost.
#include "game/race/Ghost.h"

#include "game/car/Car.h"
#include "game/core/Engine.h"
#include "game/core/Info.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "game/ui/Toast.h"
#include "platform/io/Files.h"
#include "platform/os/Log.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

void Ghost::Awake() {
    // The medal ghosts' slower pace is fixed for the race scene; a free ride has no ghost.
    if (!Info::freeRide) updateDelays = PatternOfPreference();
    recordRegister.reserve(1024);
}

void Ghost::OnDestroy() {
    if (model.transform)
        if (platform::Transform* t = model.transform.get()) platform::Object::Destroy(&t->gameObject());
    model = Model{};
}

// --- Which ghost plays -----------------------------------------------------------------------------

std::string Ghost::GetFileName(bool buildInGhost) {
    return std::string("CarGhost/") + (buildInGhost ? "BuildIn" : "Your") + "/" + Info::MapName();
}

bool Ghost::GetBuildInGhost() {
    switch (Preference::carGhost) {
    case Preference::CarGhost::Silver:
    case Preference::CarGhost::Gold:
    case Preference::CarGhost::Platinum: return true;
    case Preference::CarGhost::Fastest: return !Info::Map().medal.Platinum();
    default: return false;
    }
}

void Ghost::Play() {
    playing = false;
    if (Info::freeRide || Preference::carGhost == Preference::CarGhost::Disabled) return;
    const bool buildIn = GetBuildInGhost();
    // The own ghost is there only once the section has a record.
    if (!buildIn && !Info::Map().IsPlayed()) return;
    if (Prepare(GetFileName(buildIn))) return;
    if (!buildIn && Preference::carGhost == Preference::CarGhost::Fastest) (void)Prepare(GetFileName(true));
}

bool Ghost::Prepare(const std::string& name) {
    const std::string path = Storage::DataPath() + name + ".bin";
    platform::Result<File> file = readFile ? readFile(path) : ReadGhostFile(path, name);
    if (!file) {
        if (!name.starts_with("CarGhost/BuildIn/")) {
            platform::Log::Warning("ghost: " + file.error());
            return false;
        }
        // A built-in ghost missing from the installation does not stop the race; the player hears of it
        // once per section and run of the game, not at every restart.
        static std::set<std::string> told;
        if (told.insert(name).second) {
            platform::Log::Warning("The built-in ghost of " + Info::MapName() +
                                   " is missing or damaged in the installation: the race runs without it "
                                   "(reinstall Zarn to get it back). Detail: " +
                                   file.error());
            Toast::Show("No built-in ghost for this race", Toast::Kind::Error);
        }
        return false;
    }
    if (!Play(std::move(*file))) {
        platform::Log::Warning("ghost: " + path + " holds too few samples to play");
        return false;
    }
    return true;
}

platform::Result<Ghost::File> Ghost::ReadGhostFile(const std::string& path, const std::string& name) {
    // A built-in ghost is copied from the game's streaming assets on first use.
    if (name.starts_with("CarGhost/BuildIn/") && !platform::Files::Exists(path))
        if (auto copied = Storage::UnpackStreamingAsset(path, name + ".bin"); !copied)
            return platform::Error{"no built-in ghost " + name + ": " + copied.error()};
    return File::Read(path);
}

// --- Playback --------------------------------------------------------------------------------------

bool Ghost::Play(File file) {
    if (playback) StopRoutine(playback);
    playing = false;
    playedRun = file;
    route = std::move(file.route);
    ghostPart = GhostPart{};
    for (int i = 0; i < ghostDataAmount && !route.empty(); ++i) {
        ghostPart.Add(route.front());
        route.pop_front();
    }
    // The segment runs from sample 0 to sample 1.
    if (!ghostPart.UpdateValues() || !ghostPart.UpdateValues()) {
        route.clear();
        playedRun = {};
        ghostPart = GhostPart{};
        return false;
    }
    playing = true;
    patternIndex = 0;
    playback = StartRoutine(Playing());
    return true;
}

platform::Routine Ghost::Playing() {
    Advance();
    while (PlayStep())
        co_await platform::WaitForFixedUpdate{};
}

bool Ghost::PlayStep() {
    if (!playing) return false;
    if (model.isSet) UpdateModel(float(stepCounter) / float(delay));
    if (stepCounter >= delay)
        Advance();
    else
        ++stepCounter;
    return true;
}

void Ghost::Advance() {
    const int length = std::max<int>(1, int(updateDelays.size()));
    patternIndex = (patternIndex + 1) % length;
    delay = updateDelays.empty() ? stampDelay : std::max<int>(1, updateDelays[std::size_t(patternIndex)]);
    // Out of samples: the model stays where it was last placed.
    if (!ghostPart.Remove()) playing = false;
    if (!route.empty()) {
        ghostPart.Add(route.front());
        route.pop_front();
    }
    stepCounter = 1;
}

// --- Recording -------------------------------------------------------------------------------------

void Ghost::Record(Car& car) {
    if (recorder) StopRoutine(recorder);
    recorded = &car;
    recording = true;
    recordRegister.clear();
    recordRegister.push_back(Data::Of(car));
    recordCounter = 1;
    recorder = StartRoutine(Recording());
}

platform::Routine Ghost::Recording() {
    // The first pass is the one at "Go" itself, so the samples fall after steps 9, 19, 29, ...
    while (recording) {
        RecordStep();
        co_await platform::WaitForFixedUpdate{};
    }
}

void Ghost::RecordStep() {
    if (recordCounter >= stampDelay) {
        if (Car* car = recorded.get()) recordRegister.push_back(Data::Of(*car));
        recordCounter = 1;
    } else {
        ++recordCounter;
    }
}

void Ghost::StopRecording() {
    recording = false;
}

void Ghost::Save() {
    const std::string name = GetFileName(false);
    // A run with nothing recorded would replace a good own ghost with one that cannot play.
    if (recordRegister.size() < 2) {
        platform::Log::Warning("ghost: nothing recorded to save as " + name);
        return;
    }
    if (auto made = Storage::CreatePath("CarGhost/Your"); !made) {
        platform::Log::Error("ghost: " + made.error());
        return;
    }
    File file;
    file.route.assign(recordRegister.begin(), recordRegister.end());
    file.timeScale = Engine::timeScaleGhost;
    if (auto written = file.Write(Storage::DataPath() + name + ".bin"); !written)
        platform::Log::Error("ghost: the own ghost was not saved: " + written.error());
}

Ghost::Data Ghost::Data::Of(const Car& car) {
    Data d;
    const platform::Transform& body = car.rigidbody ? car.rigidbody->transform() : car.transform();
    const platform::Vector3 p = body.position();
    const platform::Quaternion q = body.rotation();
    d.posX = p.x, d.posY = p.y, d.posZ = p.z;
    d.rotX = q.x, d.rotY = q.y, d.rotZ = q.z, d.rotW = q.w;
    d.wheelY = car.readyWheelsAngle;
    return d;
}

float Ghost::Pace() const {
    if (updateDelays.empty()) return 1;
    int steps = 0;
    for (std::uint8_t d : updateDelays)
        steps += d;
    return float(steps) / float(stampDelay * int(updateDelays.size()));
}

platform::Result<Ghost::File> Ghost::ReadBuiltIn() {
    const std::string name = GetFileName(true);
    const std::string path = Storage::DataPath() + name + ".bin";
    return readFile ? readFile(path) : ReadGhostFile(path, name);
}
