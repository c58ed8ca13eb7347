// Controller: the race controller: the race's phase from the countdown through "Go" to the finish, which
// it takes once. What else stops at the finish (the clock, the ghost's recording, the camera's
// following) listens to `finished`.
#pragma once

#include "game/core/RacePhase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Car;

class Controller : public platform::Component {
public:
    RacePhase racePhase = RacePhase::Countdown;
    /// The race car (not owned); its OnFinish brakes it at the finish. May be null.
    Car* car = nullptr;
    /// Raised once, when the race finishes.
    platform::Event<> finished;

    /// "Go": registers as Library::controller and starts the race.
    void Begin();
    /// Ends the race: the phase becomes Finished, the car brakes, `finished` is raised. Every call after
    /// the first changes nothing.
    void FinishRace();

    bool IsFinished() const { return racePhase == RacePhase::Finished; }
    void OnDestroy() override;
};
