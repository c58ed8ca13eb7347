// Ghost: the race's ghost: recording the player's car from "Go", playing an earlier run from "Set", and
// saving the recorded run when the summary says it is the section's best.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Result.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <deque>
#include <string>

class Car;

class Ghost : public platform::Component {
public:
    /// One sample of a car: its body's world position, its orientation and its front wheels' steering
    /// angle (degrees).
    struct Data {
        float posX = 0, posY = 0, posZ = 0;
        float rotX = 0, rotY = 0, rotZ = 0, rotW = 1;
        float wheelY = 0;

        static Data Of(const Car& car);
        platform::Vector3 Position() const { return {posX, posY, posZ}; }
        platform::Quaternion Rotation() const { return {rotX, rotY, rotZ, rotW}; }
        bool operator==(const Data&) const = default;
    };

    /// A stored run: the samples in recording order (one every 10 physics steps) and the time scale it
    /// was recorded at (always 0.7).
    struct File {
        std::deque<Data> route;
        float timeScale = 0.7f;

        /// The run's length in game-time milliseconds: 140 per sample.
        int Duration() const { return static_cast<int>(route.size()) * 10 * 7 * 1000 / 10 / 50; }

        /// Writes the file (replacing any earlier one, atomically) at `path`.
        platform::Status Write(const std::string& path) const;
        /// Reads the file at `path`; a missing, short or malformed file is an error, never a crash.
        static platform::Result<File> Read(const std::string& path);
    };

    /// "Set": starts playing the chosen ghost of the selected section, if there is one.
    void Play();
    /// "Go": the ghost's model (shown only while a ghost plays) and the recording of `car`.
    void CreateModel();
    void Record(Car& car);
    /// The finish: the recording stops.
    void StopRecording();
    /// The summary found the run the best so far: the recorded run becomes the section's own ghost.
    void Save();
    /// A ghost is playing.
    bool IsPlaying() const { return playing; }

private:
    bool playing = false;
    bool recording = false;
    Car* recorded = nullptr;
};
