// Countdown: the window of "Ready", "Set" and "Go" before a race. Each word stays for 50 physics steps (one
// real second at the time scale 0.7); "Ready" and "Set" move the race camera to two viewpoints around the
// car, "Set" starts the ghost and "Go" the race, which begins while "Go" is still shown for its second.
#pragma once

#include "game/ui/Window.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace platform {
class GameObject;
class Prefab;
class Text;
class Transform;
} // namespace platform
class WindowsController;

class Countdown : public Window {
public:
    /// Physics steps each word stays.
    static constexpr int stepsPerWord = 50;

    /// A viewpoint relative to the car.
    struct Camera {
        platform::Vector3 position; ///< along the car's right, up and forward axes, in car sizes
        platform::Vector3 rotation; ///< Euler angles added to the car's

        /// Puts the rig at the viewpoint of `car`, distances scaled by the selected car's size factor
        /// (Info::carInfo's cameraDistanceMultiplier; 1 without a car chosen).
        void Set(platform::Transform& rig, const platform::Transform& car) const;
        void Set(platform::Transform& rig, const platform::Transform& car, float distanceMultiplier) const;
    };

    /// One word of the count: its text, where the camera goes (or stays) and what it starts.
    struct Scene {
        std::string text;
        std::optional<Camera> camera;
        std::function<void()> onStart;

        Scene(std::string text) : text(std::move(text)) {}
        Scene(std::string text, Camera camera) : text(std::move(text)), camera(camera) {}
        Scene(std::string text, std::function<void()> onStart)
            : text(std::move(text)), onStart(std::move(onStart)) {}
        Scene(std::string text, Camera camera, std::function<void()> onStart)
            : text(std::move(text)), camera(camera), onStart(std::move(onStart)) {}

        void SetCamera(platform::Transform& rig, const platform::Transform& car) const {
            if (camera) camera->Set(rig, car);
        }
        void OnStart() const {
            if (onStart) onStart();
        }
    };

    /// The three words: "Ready" (camera before the car's left front), "Set" (camera at its right, onSet),
    /// "Go" (camera stays, onGo).
    static std::array<Scene, 3> Scenes(std::function<void()> onSet, std::function<void()> onGo);
    /// The sound of word `step`: "countdown-ready" for Ready and Set, "countdown-go" for Go.
    static const char* SoundKey(int step);

    static const platform::Prefab& Template();

    /// Opens the countdown on `stack` and runs it: each physics step of its three seconds counts, the
    /// camera rig and the car are read when their word comes. After Go's second the window closes and is
    /// destroyed. `rig` and `car` must outlive the count (they live with the race scene, as it does).
    static Countdown& Begin(WindowsController& stack, platform::Transform& rig, platform::Transform& car,
                            std::function<void()> onSet, std::function<void()> onGo);

    /// The word shown (empty before the first).
    std::string Word() const;
    /// The word on screen (set when the window is built).
    platform::Ref<platform::Text> text;
    /// The white flash under "Go".
    platform::Ref<platform::GameObject> flash;

    bool Destroyable() const override { return true; }
    Attribute Attributes() const override { return Attribute::NonCancellable; }

    void Update() override;

private:
    platform::Routine Count(platform::Ref<platform::Transform> rig, platform::Ref<platform::Transform> car,
                            std::array<Scene, 3> scenes);
    void Show(const std::string& word, bool go);

    float shownFor = 0; ///< real seconds since the word came (its scale and fade)
    bool go = false;
};
