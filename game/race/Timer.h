// Timer: the race clock. It counts physics steps, not frames: 0.02 real seconds per step (0.014 s of game
// time at the time scale 0.7), so a race time does not depend on the frame rate. A race time is kept as a
// score, whole milliseconds of game time (14 per step), and shown as real minutes, seconds and
// hundredths.
#pragma once

#include "platform/core/Component.h"

#include <string>

class Timer : public platform::Component {
public:
    /// A time split for display. `milliseconds` holds hundredths (0 to 99), as the clock shows them.
    struct Clock {
        int milliseconds = 0;
        int seconds = 0;
        int minutes = 0;

        Clock() = default;
        explicit Clock(float time) { Update(time); }
        Clock(int milliseconds, int seconds, int minutes)
            : milliseconds(milliseconds), seconds(seconds), minutes(minutes) {}

        void Update(float time);
        float ToNumber() const;
        /// "mm:ss.hh"; minutes past 99 are written in full ("100:00.00").
        std::string ToString() const;
    };

    float time = 0;   ///< real seconds, kept to thousandths
    bool stop = true; ///< stopped until launched at "Go"

    void Launch() { stop = false; }
    void Stop() { stop = true; }
    void AddTime(float value) { time += value; }
    void AddScore(int value) { time += ConvertScoreToSeconds(value); }

    /// time x 1000 x 0.7, halves to even: whole milliseconds of game time.
    int GetScore() const;
    float GetTimeInSeconds() const { return time; }
    /// The display record, brought up to date.
    const Clock& GetTimeInMinutes();

    /// The real seconds of a score, to hundredths (halves to even).
    static float ConvertScoreToSeconds(int score);
    /// "mm:ss.hh" of a score.
    static std::string ConvertScoreToMinutes(int score);
    /// "mm:ss.hh" of real seconds.
    static std::string ConvertSecondsToMinutes(float time);
    /// The score of a run that ended after `steps` physics steps of racing.
    static int ScoreOfSteps(int steps);

    /// One physics step of racing while not stopped.
    void FixedUpdate() override;

private:
    Clock clock;
};
