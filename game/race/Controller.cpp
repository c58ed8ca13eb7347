#include "game/race/Controller.h"

#include "game/car/AudioController.h"
#include "game/car/Car.h"
#include "game/core/Engine.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/race/Ghost.h"
#include "game/race/Timer.h"
#include "platform/core/Time.h"

#include <algorithm>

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

void Controller::Pause() {
    pause = !pause;
    platform::Time::timeScale = pause ? 0.0f : Engine::timeScale;
    if (AudioController* audio = audioController.get()) pause ? audio->Pause() : audio->UnPause();
}

void Controller::SetTimeScale(float value) {
    platform::Time::timeScale = value;
}

void Controller::DamageCar(float value) {
    carDamage = std::min(carDamage + value, 1.0f);
    if (car) car->SetPower(1.0f - 0.3f * carDamage);
}

void Controller::FinishRace() {
    if (racePhase == RacePhase::Finished) return;
    racePhase = RacePhase::Finished;
    if (Timer* clock = timer.get()) clock->Stop();
    if (Ghost* g = ghost.get()) g->StopRecording();
    if (car) car->OnFinish();
    finished.Invoke();
}

void Controller::EndSummary(const Exp&) {}

void Controller::OnQuit() {
    platform::Time::timeScale = Engine::timeScale;
    if (car) car->OnQuit();
}

void Controller::Restart() {}
void Controller::ContinueToNextSection() {}
void Controller::QuitGame() {}

void Controller::Update() {}

void Controller::OnDestroy() {
    if (Library::controller == this) Library::controller = nullptr;
}
