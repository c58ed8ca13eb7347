// Controller: the race controller: the race's phase from the countdown through "Go" to the finish, which
// it takes once; the pause (time scale 0), the damage the car takes and the way out of the race (next
// section, restart, the menu). What else stops at the finish listens to `finished`.
#pragma once

#include "game/core/RacePhase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class AudioController;
class Car;
class CameraController;
class Control;
class Exp;
class Ghost;
class Timer;

class Controller : public platform::Component {
public:
    float carDamage = 0; ///< 0 to 1
    bool pause = false;
    RacePhase racePhase = RacePhase::Countdown;

    /// The race car (not owned); its OnFinish brakes it at the finish. May be null.
    Car* car = nullptr;
    platform::Ref<AudioController> audioController;
    platform::Ref<CameraController> cameraController;
    platform::Ref<Control> control;
    platform::Ref<Ghost> ghost;
    platform::Ref<Timer> timer;

    /// Raised once, when the race finishes.
    platform::Event<> finished;

    /// "Go": registers as Library::controller, launches the clock, starts the ghost's recording (not in
    /// free ride) and the per-frame work.
    void Begin();
    /// Toggles the pause: the race menu and time scale 0, or back to the race and 0.7.
    void Pause();
    /// The control's pause key or button: Pause, unless the pause was toggled in this frame already (the
    /// pause menu also goes back on Escape).
    void PauseKey();
    void SetTimeScale(float value);
    /// Collision damage: adds up to 1; the engine keeps 1 - 0.3 x damage of its power.
    void DamageCar(float value);
    /// Ends the race: the phase becomes Finished, the clock and the recording stop, the camera stays, the
    /// car brakes, then the summary (or in free ride the awards and the account window). Every call after
    /// the first changes nothing.
    void FinishRace();
    /// The summary was left: the account window over the race menu.
    void EndSummary(const Exp& exp);
    /// Before leaving the race: time scale 0.7, the car's lamps off.
    void OnQuit();
    /// The section again from the countdown, without loading anything (the restart key and the race
    /// menu's Restart).
    void Restart();
    /// The next section (Info::GetNextMap), then Restart's path with the new section's scene.
    void ContinueToNextSection();
    /// Back to the menu scene.
    void QuitGame();

    bool IsFinished() const { return racePhase == RacePhase::Finished; }
    bool IsStarted() const { return racePhase == RacePhase::Started; }

    void Update() override;
    void OnDestroy() override;

private:
    /// After the finish: the summary, or in free ride the awards and the account window.
    void FinishedWindows();
    void LogFinish() const;

    int pausedInFrame = -1; ///< the frame of the last toggle of the pause
};
