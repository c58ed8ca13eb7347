// CarLight: the race car's brake and reverse lamps; at most one of them glows at a time.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <memory>

class CarLight : public platform::Component {
public:
    enum class Type { None = 0, Reverse = 1, Brake = 2 };

    /// Lamp materials, shared by every car using the model: the car switches the lit one off when the
    /// race is left so they do not stay lit.
    std::shared_ptr<platform::Material> reverseLights;
    std::shared_ptr<platform::Material> brakeLights;

    /// Called by the car every physics step: the same type again changes nothing; otherwise the current
    /// lamp goes dark and the new one (if any) glows.
    void UpdateLights(Type type);
    Type type() const { return current; }

    /// Enable / disable "_EMISSION" on the material; a null material is left alone.
    static void TurnOnLights(platform::Material* material);
    static void TurnOffLights(platform::Material* material);

private:
    platform::Material* MaterialOf(Type type) const;

    Type current = Type::None;
};
