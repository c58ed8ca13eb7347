// Ghost: the race's ghost: recording the player's car from "Go", playing an earlier run from "Set", and
// saving the recorded run when the summary says it is the section's best.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "platform/core/Routine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Car;

namespace platform {
class Material;
class Transform;
} // namespace platform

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
        /// The bytes Write stores; a run too long to store is an error.
        platform::Result<std::string> Bytes() const;
        /// Reads `bytes` as the content of the file at `path` (which its errors name), as Read does.
        static platform::Result<File> Parse(const std::string& path, std::string_view bytes);
    };

    /// The interpolation window: the positions of up to five samples (oldest first) that shape the
    /// curve of the current segment, which runs from entry 0 to entry 1, and the orientation and steering
    /// at both ends of that segment.
    struct GhostPart {
        static constexpr int capacity = 5;

        float xValues[capacity] = {};
        float yValues[capacity] = {};
        float zValues[capacity] = {};
        int count = 0;
        /// Samples of the window whose orientation and steering are still to be used.
        std::deque<Data> subroute;
        platform::Quaternion rotation = platform::Quaternion::identity;
        platform::Quaternion oldRotation = platform::Quaternion::identity;
        float wheelY = 0, oldWheelY = 0;

        /// Takes a sample's position in at the end of the window (a full window is an error: false).
        bool Add(const Data& sample);
        /// Drops the oldest position and moves the segment on by one sample; false (the window shrunk
        /// all the same) when no sample is left for the segment's new end.
        bool Remove();
        /// The segment's end moves on to the next sample of `subroute`; false when there is none.
        bool UpdateValues();
        /// The Lagrange polynomial through (j, value[j]) of the window at progress x of the segment.
        platform::Vector3 Position(float x) const;
        /// Normalised linear blend of the segment's two orientations.
        platform::Quaternion Rotation(float x) const;
        float WheelY(float x) const { return oldWheelY + (wheelY - oldWheelY) * x; }
    };

    /// The visible ghost car: a painted, fading copy of the current skin's model without car behaviour.
    struct Model {
        bool isSet = false;
        platform::Ref<platform::Transform> transform;
        std::vector<std::shared_ptr<platform::Material>> materials;
        float oldTransparency = 0;
        /// Front wheels at 0 and 1, rear wheels at 2 and 3.
        std::vector<platform::Ref<platform::Transform>> wheels;
    };

    static constexpr int stampDelay = 10;
    static constexpr int ghostDataAmount = GhostPart::capacity;
    /// A ghost is invisible at the player's car and fully opaque this far from it.
    static constexpr float fadeDistance = 5.0f;

    /// Reads a ghost file by its full path in the data folder in place of the game's reading (which
    /// copies a missing built-in ghost from the streaming assets, then File::Read): tests and sandboxes
    /// hand runs in through it.
    static inline std::function<platform::Result<File>(const std::string& path)> readFile;

    /// "Set": starts playing the chosen ghost of the selected section, if there is one.
    void Play();
    /// Plays `file` from now on (Play's last step; sandboxes and tests hand a run in directly). False,
    /// and nothing plays, when the run has fewer than two samples.
    bool Play(File file);
    /// "Go": the ghost's model (shown only while a ghost plays) and the recording of `car`.
    void CreateModel();
    void Record(Car& car);
    /// The finish: the recording stops.
    void StopRecording();
    /// The summary found the run the best so far: the recorded run becomes the section's own ghost.
    void Save();
    /// Playback stops; the model stays where it was last placed.
    void Stop() { playing = false; }
    /// A ghost is playing.
    bool IsPlaying() const { return playing; }
    /// The run being played as it was read (empty when none plays).
    const File& PlayedRun() const { return playedRun; }
    /// How much slower than recorded the run plays: its pattern's mean over 10 steps (1.09 silver,
    /// 1.04 gold, else 1).
    float Pace() const;
    /// The selected section's built-in ghost (copied from the streaming assets first when missing).
    static platform::Result<File> ReadBuiltIn();

    /// "CarGhost/BuildIn/" or "CarGhost/Your/" + the selected section's name, in the data folder.
    static std::string GetFileName(bool buildInGhost);
    /// Whether the ghost preference wants the built-in ghost of the selected section (else the own one).
    static bool GetBuildInGhost();
    /// The playback pattern of a medal's multiplier: physics steps spent on each successive segment,
    /// averaging 10 x multiplier.
    static std::vector<std::uint8_t> ComputePattern(float multiplier);
    /// The pattern of the ghost preference: silver and gold slow the built-in ghost down, every other
    /// choice replays at the recorded pace ([10]).
    static std::vector<std::uint8_t> PatternOfPreference();
    /// The ghost car's colour variant: uniformly one of the `variants` other than the player's `own`
    /// (any of them when `own` is not one of them); a single variant is used as it is.
    static int ChooseColorVariant(int variants, int own);
    /// The ghost's alpha at `distance` from the player's car.
    static float Transparency(float distance);

    /// One pass of the playback (at "Set", then after every physics step): places the model and moves
    /// the segment on when its delay is used up. False once playback has stopped.
    bool PlayStep();
    /// Places the model at progress x of the current segment, fades it by its distance to the player's
    /// car and turns its wheels one step on.
    void UpdateModel(float x);
    /// Sets the model's alpha for `distance` to the player's car (only when it changes).
    void SetTransparency(float distance);

    // Open to tests and sandboxes.
    std::vector<std::uint8_t> updateDelays{10};
    std::deque<Data> route;
    GhostPart ghostPart;
    Model model;
    float lastWheelsXAngle = -90;
    /// Samples recorded in this race.
    std::vector<Data> recordRegister;

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Routine Playing();
    platform::Routine Recording();
    /// The next segment: next pattern entry, oldest sample out, next one of `route` in.
    void Advance();
    /// One pass of the recording: a sample every stampDelay passes.
    void RecordStep();
    /// Reads and plays the ghost file `name` (GetFileName's form); false when it cannot.
    bool Prepare(const std::string& name);
    /// The ghost file at `path` (a built-in one is copied from the streaming assets first).
    static platform::Result<File> ReadGhostFile(const std::string& path, const std::string& name);

    bool playing = false;
    bool recording = false;
    File playedRun;
    platform::Ref<Car> recorded;
    int patternIndex = 0;
    int delay = 10;
    int stepCounter = 1;
    int recordCounter = 1;
    platform::RoutineHandle playback, recorder;
};
