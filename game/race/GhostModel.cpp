// Ghost: the visible ghost car: a copy of the current skin's model in another colour variant, with its
// own fading materials and no car behaviour, placed along the window's curve once per physics step.
#include "game/catalogue/CarInfo.h"
#include "game/catalogue/CarModel.h"
#include "game/catalogue/CarModels.h"
#include "game/car/Car.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/persistence/Preference.h"
#include "game/race/Ghost.h"
#include "game/util/ColorUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/os/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>

int Ghost::ChooseColorVariant(int variants, int own) {
    if (variants <= 1) return 0;
    if (own < 0 || own >= variants) return platform::Random::Range(0, variants);
    const int pick = platform::Random::Range(0, variants - 1);
    return pick >= own ? pick + 1 : pick;
}

void Ghost::CreateModel() {
    if (!playing || model.isSet || !Info::carInfo) return;
    const CarInfo& info = *Info::carInfo;
    const Skin& skin = info.CurrentSkin();
    const platform::Prefab* prefab = CarModels::Find(skin.model);
    if (!prefab || skin.colorVariants.empty()) {
        platform::Log::Warning("ghost: the skin " + skin.assetName + " has no model to show");
        return;
    }
    const int colorId = ChooseColorVariant(int(skin.colorVariants.size()), Preference::GetCarColor(info.CarName()));

    platform::GameObject& root = platform::Instantiate(*prefab);
    root.name = "Ghost";
    CarModel* carModel = root.GetComponent<CarModel>();
    if (!carModel) {
        platform::Object::Destroy(&root);
        return;
    }
    // Its own materials, so fading and painting the ghost never touch the player's car.
    carModel->SwitchToTemporaryMaterials();
    carModel->PaintTemporaryMaterials(skin.paintwork, skin.colorVariants[std::size_t(colorId)]);

    model = Model{};
    model.transform = &root.transform();
    for (platform::Transform* wheel : carModel->wheels)
        model.wheels.emplace_back(wheel);
    for (const auto& material : carModel->temporaryMaterials) {
        if (!material) continue;
        // Blended, but writing depth so the ghost's own faces hide each other.
        material->SetRenderMode(platform::RenderMode::Transparent);
        material->SetFloat("_ZWrite", 1);
        // Nothing is shown before the first placement decides the alpha.
        material->color = MyUtils::ColorUtils::SetAlfa(material->color, 0);
        model.materials.push_back(material);
    }
    model.oldTransparency = 0;
    // No car behaviour: neither the model's component nor its body collider.
    for (platform::BoxCollider* collider : root.GetComponentsInChildren<platform::BoxCollider>(true))
        platform::Object::Destroy(collider);
    platform::Object::Destroy(carModel);
    model.isSet = true;
}

float Ghost::Transparency(float distance) {
    return std::min(distance / fadeDistance, 1.0f);
}

void Ghost::SetTransparency(float distance) {
    const float alpha = Transparency(distance);
    if (alpha == model.oldTransparency) return;
    for (const auto& material : model.materials)
        if (material) material->color = MyUtils::ColorUtils::SetAlfa(material->color, alpha);
    model.oldTransparency = alpha;
}

void Ghost::UpdateModel(float x) {
    platform::Transform* body = model.transform.get();
    if (!body) return;
    const platform::Vector3 at = ghostPart.Position(x);
    body->SetPosition(at);
    if (Car* car = Library::car) SetTransparency(platform::Vector3::Distance(at, Data::Of(*car).Position()));
    body->SetRotation(ghostPart.Rotation(x));

    const float steering = ghostPart.WheelY(x);
    for (std::size_t k = 0; k < model.wheels.size() && k < 4; ++k)
        if (platform::Transform* wheel = model.wheels[k].get())
            wheel->SetLocalRotation(platform::Quaternion::Euler(lastWheelsXAngle, k < 2 ? steering : 0.0f, 0));
    // The wheels turn 9 degrees a step whatever the speed.
    lastWheelsXAngle = std::fmod(lastWheelsXAngle + 9.0f, 360.0f);
}
