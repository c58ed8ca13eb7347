// Light: a light source component. The 3D pass uses the first enabled directional light (its direction is
// the object's forward) and up to Light::maxSpotLights enabled spot or point lights (the car's head light).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

#include <vector>

namespace platform {

enum class LightType { Directional, Spot, Point };

class Light : public Component {
public:
    /// Spot and point lights beyond this many (in the order they were enabled) are ignored.
    static constexpr int maxSpotLights = 4;

    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1;
    /// Spot and point: world units at which the light has faded to nothing.
    float range = 10;
    /// Spot: the full cone angle in degrees; the edge fades smoothly from innerSpotAngle to it.
    float spotAngle = 30;
    float innerSpotAngle = 21.8f;

    /// Enabled lights on active objects, in the order they were enabled.
    static const std::vector<Light*>& allLights();

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform
