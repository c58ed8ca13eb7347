// CarModel: the component on the root of a skin's visual model: its parts, paintable renderers, the
// ghost's own materials and the pop-up head light.
#pragma once

#include "game/catalogue/ColorPack.h"
#include "game/catalogue/Paintwork.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace platform {
class BoxCollider;
class Renderable;
class Transform;
} // namespace platform

class CarModel : public platform::Component {
public:
    /// The pop-up head light: a part that turns about its x axis from its rest at -90 degrees.
    struct Light {
        Light() = default;
        /// A light from a part; `degree` is the number in the last two characters of the part's name
        /// (a name without two trailing digits is an authoring fault: asserted, degree 0 otherwise).
        explicit Light(platform::Transform& part);

        platform::Transform* transform = nullptr; ///< the part; null on cars without one
        int degree = 0;                           ///< opening angle in degrees

        /// With a part: moves it under `models` and starts Open on `host` (the race HUD, so it runs
        /// during the countdown). Without a part nothing happens.
        void Create(platform::Transform& models, platform::Component& host) const;
        /// Waits 0.5 s of scaled time, opens, waits 0.5 s, folds back and ends. Holds only a weak
        /// reference to the part: the model that authored the light is gone by then.
        static platform::Routine Open(platform::Transform& part, int degree);
        /// Blends the part's local rotation from start to end; t advances by the scaled frame time x
        /// Engine::timeMultiplier at the end of each frame, so a move lasts about 1 s of real time.
        static platform::Routine MoveLights(platform::Transform& part, platform::Quaternion start,
                                            platform::Quaternion end);
    };

    platform::BoxCollider* collider = nullptr; ///< size and centre of the car body
    /// Renderers of the model; the first carries the paintwork's slots.
    std::vector<platform::Renderable*> renderers;
    /// The ghost car's own materials, one per shared material name.
    std::vector<std::shared_ptr<platform::Material>> temporaryMaterials;
    platform::Transform* body = nullptr; ///< moved into the car on assembly
    /// Wheel visuals: 0 and 1 front, 2 and 3 back; any further ones are decoration.
    std::vector<platform::Transform*> wheels;
    Light light;
    /// Rear lamp materials, handed to the car's CarLight.
    std::shared_ptr<platform::Material> reverseLights;
    std::shared_ptr<platform::Material> brakeLights;

    /// Replaces every slot of every renderer by the temporary material of the same name (slots
    /// without one keep their material), so the ghost never recolours the player's shared paint.
    void SwitchToTemporaryMaterials();
    /// Paints the first renderer's own slots (Paintwork::SetTemporary).
    void PaintTemporaryMaterials(const Paintwork& paintwork, const ColorPack& pack);
};
