// Ghost: the race's ghost: recording the player's car from "Go", playing an earlier run from "Set", and
// saving the recorded run when the summary says it is the section's best. The race calls these points;
// until ghost files exist they keep nothing and play nothing.
#pragma once

#include "platform/core/Component.h"

class Car;

class Ghost : public platform::Component {
public:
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
