// Renderable: material slots and the registry of drawn renderers.
#include "platform/render/Renderable.h"

#include <algorithm>

namespace platform {
namespace {
// Keeps the list of enabled renderers and each renderer's material slots with a parallel ownership
// flag. OnEnable and OnDisable maintain the list; the shared setters clear the flags, the own
// setters raise them, and the material getters copy a slot only while its flag is down.
std::vector<Renderable*>& Registry() {
    static std::vector<Renderable*> all;
    return all;
}
} // namespace

Renderable::~Renderable() {
    // Also covers destruction while still enabled; erasing an absent pointer does nothing.
    std::erase(Registry(), this);
}

const Material& Renderable::DefaultEffectMaterial() {
    static const Material effect = [] {
        Material m(BuiltinShader::Unlit);
        m.name = "Default-Effect";
        m.SetRenderMode(RenderMode::Transparent);
        return m;
    }();
    return effect;
}

const std::vector<Renderable*>& Renderable::allRenderables() {
    return Registry();
}

void Renderable::OnEnable() {
    Registry().push_back(this);
}

void Renderable::OnDisable() {
    std::erase(Registry(), this);
}

void Renderable::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots = std::move(materials);
    // Both vectors must keep the same length, since the getters index them together.
    owned.assign(slots.size(), false);
}

void Renderable::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (slots.empty()) {
        slots.push_back(std::move(m));
        owned.push_back(false);
    } else {
        slots.front() = std::move(m);
        owned.front() = false;
    }
}

const std::vector<std::shared_ptr<Material>>& Renderable::materials() {
    // Null slots are skipped and stay unowned. With slots {shared A, null, own B} only A is
    // copied, and a second call copies nothing, so earlier results remain current.
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!owned[i] && slots[i]) {
            slots[i] = std::make_shared<Material>(*slots[i]);
            owned[i] = true;
        }
    return slots;
}

std::shared_ptr<Material> Renderable::material() {
    if (slots.empty()) return nullptr;
    if (!owned.front() && slots.front()) {
        slots.front() = std::make_shared<Material>(*slots.front());
        owned.front() = true;
    }
    return slots.front();
}

void Renderable::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots = std::move(materials);
    // Flagged as own, so materials() returns these very objects without copying.
    owned.assign(slots.size(), true);
}

void Renderable::SetMaterial(std::shared_ptr<Material> m) {
    if (slots.empty()) {
        slots.push_back(std::move(m));
        owned.push_back(true);
    } else {
        slots.front() = std::move(m);
        owned.front() = true;
    }
}

} // namespace platform
