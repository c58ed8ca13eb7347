#include "game/race/Controller.h"

#include "game/car/Car.h"
#include "game/core/Library.h"

void Controller::Begin() {
    Library::controller = this;
    racePhase = RacePhase::Started;
}

void Controller::FinishRace() {
    if (racePhase == RacePhase::Finished) return;
    racePhase = RacePhase::Finished;
    if (car) car->OnFinish();
    finished.Invoke();
}

void Controller::OnDestroy() {
    if (Library::controller == this) Library::controller = nullptr;
}
