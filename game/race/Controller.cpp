#include "game/race/Controller.h"

#include "game/car/AudioController.h"
#include "game/car/Car.h"
#include "game/core/Engine.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/Scene.h"
#include "game/input/Control.h"
#include "game/input/EventController.h"
#include "game/input/KeyBindings.h"
#include "game/persistence/Exp.h"
#include "game/race/CameraController.h"
#include "game/race/Ghost.h"
#include "game/race/Initializer.h"
#include "game/race/Timer.h"
#include "game/race/UI.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

void Controller::Begin() {
    Library::controller = this;
    if (Timer* clock = timer.get()) clock->Launch();
    if (!Info::freeRide)
        if (Ghost* g = ghost.get()) {
            g->CreateModel();
            if (car) g->Record(*car);
        }
    racePhase = RacePhase::Started;
}

void Controller::PauseKey() {
    // Escape is both the control's pause key and the pause menu's way back: one press toggles once.
    if (platform::Time::frameCount() != pausedInFrame) Pause();
}

void Controller::Pause() {
    pausedInFrame = platform::Time::frameCount();
    pause = !pause;
    if (pause) {
        if (Library::ui) Library::ui->ShowMenu();
        platform::Time::timeScale = 0;
        if (AudioController* audio = audioController.get()) audio->Pause();
    } else {
        if (Library::ui) Library::ui->Return();
        platform::Time::timeScale = Engine::timeScale;
        if (AudioController* audio = audioController.get()) audio->UnPause();
    }
}

void Controller::SetTimeScale(float value) {
    platform::Time::timeScale = value;
}

void Controller::DamageCar(float value) {
    carDamage = std::min(carDamage + value, 1.0f);
    if (car) car->SetPower(1.0f - 0.3f * carDamage);
    if (Library::ui) Library::ui->UpdateDamage(carDamage);
}

void Controller::FinishRace() {
    if (racePhase == RacePhase::Finished) return;
    racePhase = RacePhase::Finished;
    if (Timer* clock = timer.get()) clock->Stop();
    if (Ghost* g = ghost.get()) g->StopRecording();
    if (CameraController* camera = cameraController.get()) camera->SetEnabled(false);
    if (car) car->OnFinish();
    LogFinish();
    finished.Invoke();
    FinishedWindows();
}

void Controller::EndSummary(const Exp& exp) {
    if (Library::ui) Library::ui->ShowAccount(exp);
}

void Controller::OnQuit() {
    platform::Time::timeScale = Engine::timeScale;
    if (car) car->OnQuit();
}

void Controller::Restart() {
    pause = false;
    pausedInFrame = -1;
    if (Initializer* start = Initializer::current.get()) start->Restart();
}

void Controller::ContinueToNextSection() {
    OnQuit();
    InputUI::EventController::Disable();
    Info::GetNextMap();
    Scene::Load(SceneName::Game);
}

void Controller::QuitGame() {
    OnQuit();
    Scene::Load(SceneName::Menu);
}

namespace {

/// The restart key or button went down in this frame: the player's bound ones, R and the pad's Back.
bool RestartAsked() {
    using platform::Input;
    const int key = KeyBindings::Get(KeyBindings::Device::Keyboard, KeyBindings::Action::Restart);
    const int button = KeyBindings::Get(KeyBindings::Device::Gamepad, KeyBindings::Action::Restart);
    return Input::GetKeyDown(static_cast<platform::KeyCode>(key)) || Input::GetKeyDown(platform::KeyCode::R) ||
           Input::GetGamepadButtonDown(0, button) ||
           Input::GetGamepadButtonDown(0, static_cast<int>(platform::GamepadButton::Back));
}

/// A float's bits, so two runs can be compared exactly.
std::string Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[12];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

} // namespace

void Controller::LogFinish() const {
    // One line per race: the time, and where the car crossed the line to the bit (a replayed input log
    // must end on the same bits).
    const int score = timer ? timer->GetScore() : 0;
    const std::string section = Library::stock ? Info::MapName() : "section " + std::to_string(Info::MapId());
    std::string line = "race: " + section + " finished in " + Timer::ConvertScoreToMinutes(score) +
                       " (score " + std::to_string(score) + ")";
    if (car) {
        const platform::Vector3 p = car->transform().position();
        line += ", car at " + Bits(p.x) + " " + Bits(p.y) + " " + Bits(p.z);
    }
    platform::Log::Info(line);
}

void Controller::Update() {
    // After the finish the control no longer runs; the restart key still starts the section again.
    if (racePhase == RacePhase::Finished && RestartAsked()) {
        Restart();
        return;
    }
    if (racePhase != RacePhase::Started) return;
    if (Control* c = control.get()) c->RunUpdate();
    if (Library::ui) Library::ui->RunUpdate();
}

void Controller::OnDestroy() {
    if (Library::controller == this) Library::controller = nullptr;
}
