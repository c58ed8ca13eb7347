// CarLight: switching the lamp materials' emission.
#include "game/car/CarLight.h"

namespace {
constexpr const char* emissionKeyword = "_EMISSION";
}

void CarLight::UpdateLights(Type type) {
    if (type == current) return;
    // With None on either side MaterialOf returns null and that call does nothing, so None to
    // Brake only lights a lamp.
    TurnOffLights(MaterialOf(current));
    TurnOnLights(MaterialOf(type));
    current = type;
}

void CarLight::TurnOnLights(platform::Material* material) {
    if (material) material->EnableKeyword(emissionKeyword);
}

void CarLight::TurnOffLights(platform::Material* material) {
    if (material) material->DisableKeyword(emissionKeyword);
}

// The returned pointer is borrowed; the shared_ptr members keep the material alive.
platform::Material* CarLight::MaterialOf(Type type) const {
    switch (type) {
    case Type::Reverse:
        return reverseLights.get();
    case Type::Brake:
        return brakeLights.get();
    case Type::None:
        break;
    }
    return nullptr;
}
