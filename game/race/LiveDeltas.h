// LiveDeltas: at checkpoints about every 50 units of road, the HUD shows for two seconds how far the
// player is ahead of or behind the ghost being raced (its time at the same point of the road, from its
// samples) and the pace of the next medal the player does not hold yet (the built-in ghost's time at
// that point times the medal's ratio), as "▼ -0.42" in cyan (ahead) or "▲ +1.10" in the accent (behind):
// the symbol says it without colour. Off in free ride, without ghost data, and when the option is off.
#pragma once

#include "game/race/Ghost.h"
#include "game/track/RoadSample.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

class Car;
class Timer;

namespace platform {
class GameObject;
class Text;
class Transform;
} // namespace platform

class LiveDeltas : public platform::Component {
public:
    static constexpr float spacing = 50;         ///< units of road between two checkpoints
    static constexpr float shownSeconds = 2;     ///< real seconds a delta stays
    static constexpr const char* settingsKey = "liveDeltas";

    /// The option (on unless the player switched it off), and switching it.
    static bool Enabled();
    static platform::Status SetEnabled(bool value);

    /// The checkpoints' distances along `route` (samples in driving order): every `spacing` units, the
    /// last one at least `spacing` / 2 before the finish.
    static std::vector<float> Checkpoints(const std::vector<RoadSample>& route);
    /// When a run passed each distance along `route`, in game-time milliseconds from "Go", from its samples
    /// (taken at "Go" and after steps 9, 19, ...: 14 ms each); -1 where the run did not get that far.
    static std::vector<int> PassingTimes(const Ghost::File& run, const std::vector<RoadSample>& route,
                                         const std::vector<float>& distances);
    /// A difference of game-time milliseconds as shown: real seconds to hundredths (halves to even) with
    /// its sign and symbol: "▼ -0.42", "▲ +1.10", "= 0.00".
    static std::string DeltaText(int gameMilliseconds);

    /// What the deltas are measured against; either may be missing (that line stays hidden).
    struct Against {
        std::optional<std::vector<int>> ghost; ///< the raced ghost's passing times
        std::optional<std::vector<int>> medal; ///< the next medal's pace at each checkpoint
        std::string medalName;                 ///< "Gold", ...
    };

    /// Builds the box under `parent` at the sheet rect (x, y) and starts watching `car` against `against`.
    void Begin(Car& car, Timer& timer, std::vector<RoadSample> route, Against against, platform::Transform& parent,
               float x, float y);

    /// Checkpoints passed so far.
    int Passed() const { return passed; }
    /// The texts now shown ("" when hidden).
    std::string GhostLine() const;
    std::string MedalLine() const;

    void FixedUpdate() override;
    void Update() override;

private:
    void Show(int checkpoint, int score);

    std::vector<RoadSample> route;
    std::vector<float> checkpoints;
    Against against;
    platform::Ref<Car> car;
    platform::Ref<Timer> timer;
    platform::Ref<platform::GameObject> box;
    platform::Ref<platform::Text> ghostText, medalText;
    int progress = 0; ///< the route sample nearest to the car
    int passed = 0;
    float shownFor = 0; ///< real seconds left on screen
};
