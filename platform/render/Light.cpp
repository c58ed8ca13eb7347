// Light: the registry of enabled lights.
#include "platform/render/Light.h"

#include <algorithm>

namespace platform {
namespace {
// Keeps enabled lights in one list, created on first use, which OnEnable appends to and OnDisable
// erases from, preserving the order of the rest.
std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

const std::vector<Light*>& Light::allLights() {
    return Registry();
}

Light::~Light() {
    // Finds nothing if OnDisable already ran.
    std::erase(Registry(), this);
}

void Light::OnEnable() {
    Registry().push_back(this);
}

void Light::OnDisable() {
    std::erase(Registry(), this);
}

} // namespace platform
