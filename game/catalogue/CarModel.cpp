// CarModel: the ghost's materials and the pop-up head light routines.
#include "game/catalogue/CarModel.h"

#include "game/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderable.h"

#include <cassert>
#include <cctype>
#include <string>
#include <unordered_map>

// Animates the pop-up head light and gives a car model materials of its own. The constructor reads
// the opening angle from the part's name, Create moves the part and starts Open, and Open awaits
// MoveLights once to open and once to fold back. SwitchToTemporaryMaterials belongs before
// PaintTemporaryMaterials, which paints through the first renderer.
CarModel::Light::Light(platform::Transform& part) : transform(&part) {
    const std::string& name = part.gameObject().name;
    const bool digits = name.size() >= 2 && std::isdigit((unsigned char)name[name.size() - 2]) &&
                        std::isdigit((unsigned char)name[name.size() - 1]);
    assert(digits && "a pop-up light part's name ends in two digits");
    // A name ending in "35" gives 3 x 10 + 5 = 35 degrees.
    if (digits) degree = (name[name.size() - 2] - '0') * 10 + (name[name.size() - 1] - '0');
}

void CarModel::Light::Create(platform::Transform& models, platform::Component& host) const {
    if (!transform) return;
    transform->SetParent(&models, false);
    host.StartRoutine(Open(*transform, degree));
}

platform::Routine CarModel::Light::Open(platform::Transform& part, int degree) {
    const platform::Ref<platform::Transform> ref(part);
    const platform::Quaternion start = platform::Quaternion::Euler(-90.0f, 0, 0);
    // An angle of 35 opens the part from -90 to -125 degrees.
    const platform::Quaternion end = platform::Quaternion::Euler(-90.0f - float(degree), 0, 0);
    co_await platform::WaitForSeconds{0.5f};
    // The part may be destroyed during a wait, so the reference is tested again after it.
    if (!ref) co_return;
    co_await MoveLights(*ref, start, end);
    co_await platform::WaitForSeconds{0.5f};
    if (!ref) co_return;
    co_await MoveLights(*ref, end, start);
}

platform::Routine CarModel::Light::MoveLights(platform::Transform& part, platform::Quaternion start,
                                              platform::Quaternion end) {
    const platform::Ref<platform::Transform> ref(part);
    float t = 0;
    while (t < 1) {
        co_await platform::WaitForEndOfFrame{};
        if (!ref) co_return;
        // The loop tests t before waiting, so the step that takes it to 1 or beyond is still
        // applied.
        t += platform::Time::deltaTime() * Engine::timeMultiplier;
        ref->SetLocalRotation(platform::Quaternion::Lerp(start, end, t));
    }
}

void CarModel::SwitchToTemporaryMaterials() {
    std::unordered_map<std::string, std::shared_ptr<platform::Material>> byName;
    // When two materials share a name, emplace keeps the first.
    for (const auto& material : temporaryMaterials)
        if (material) byName.emplace(material->name, material);
    for (platform::Renderable* renderer : renderers) {
        if (!renderer) continue;
        std::vector<std::shared_ptr<platform::Material>> slots = renderer->sharedMaterials();
        for (auto& slot : slots)
            if (slot)
                if (auto found = byName.find(slot->name); found != byName.end()) slot = found->second;
        renderer->SetMaterials(std::move(slots));
    }
}

void CarModel::PaintTemporaryMaterials(const Paintwork& paintwork, const ColorPack& pack) {
    // Without a first renderer nothing is painted.
    if (!renderers.empty() && renderers.front()) paintwork.SetTemporary(*renderers.front(), pack);
}
