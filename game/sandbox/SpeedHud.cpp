// SpeedHud: boxes of the race HUD without touch (bottom-right speed, the car at the top-left), laid out
// on the look's 1920 x 1080 sheet and pinned to the screen's corners.
#include "game/sandbox/SpeedHud.h"

#include "game/car/Car.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/LookSprites.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>

using platform::GameObject;
using platform::TextAnchor;
using platform::Vector2;

namespace {

/// A full look sheet pinned by its corner `corner` (0..1 on each axis, y up) to the same corner of the
/// canvas, so its boxes keep their margin to that edge on any screen shape.
platform::Transform& Sheet(const char* name, platform::Transform& canvas, Vector2 corner) {
    GameObject& object = GameObject::Create<platform::RectTransform>(name, &canvas);
    auto& rect = static_cast<platform::RectTransform&>(object.transform());
    rect.SetAnchors(corner, corner);
    rect.SetPivot(corner);
    rect.SetSizeDelta({1920, 1080});
    rect.SetAnchoredPosition({0, 0});
    return object.transform();
}

TextStyle Style(int size, platform::Rgba8 color, TextAnchor alignment) {
    return {size, true, Palette::Float(color), alignment, false, 0, false};
}

template <class T> void SetText(const platform::Ref<T>& ref, const std::string& text) {
    if (T* t = ref.get(); t && t->text != text) t->text = text;
}

} // namespace

void SpeedHud::Build() {
    GameObject& canvasObject = GameObject::Create<platform::RectTransform>("Canvas", &transform());
    canvasObject.AddComponent<platform::Canvas>();
    canvasObject.AddComponent<platform::CanvasScaler>().matchWidthOrHeight = 1; // fit the height
    platform::Transform& canvas = canvasObject.transform();
    platform::Transform& topLeft = Sheet("TopLeft", canvas, {0, 1});
    platform::Transform& bottomRight = Sheet("BottomRight", canvas, {1, 0});
    platform::Transform& bottomLeft = Sheet("BottomLeft", canvas, {0, 0});

    // The car: a label with its place in the catalogue over its name.
    Look::DarkBox(topLeft, {32, 32, 680, 140});
    carNumberText = &Look::Label(topLeft, {64, 46, 616, 36}, "");
    nameText = &Look::Text(topLeft, {64, 82, 616, 76}, "", TextStyle::Title());

    // The speed: value right-aligned, the unit a second label beside it.
    Look::DarkBox(bottomRight, {1480, 920, 408, 128});
    speedText = &Look::Text(bottomRight, {1496, 926, 252, 116}, "0",
                            Style(80, Palette::text, TextAnchor::MiddleRight));
    unitText = &Look::Text(bottomRight, {1760, 962, 120, 56}, unit,
                           Style(36, Palette::text2, TextAnchor::MiddleLeft));

    // The gear, and the drift chip over the speed.
    Look::DarkBox(bottomRight, {1296, 920, 160, 128});
    Look::Text(bottomRight, {1296, 930, 160, 34}, "GEAR", Style(26, Palette::text2, TextAnchor::MiddleCenter))
        .letterSpacing = 2;
    gearText = &Look::Text(bottomRight, {1296, 962, 160, 80}, "N",
                           Style(64, Palette::text, TextAnchor::MiddleCenter));
    GameObject& chip = Look::Object("Drift", bottomRight, {1480, 828, 408, 72});
    auto& face = chip.AddComponent<FramedImage>();
    const LookSprites::FrameLook& badge = LookSprites::Badge(true);
    face.sprite = badge.normal;
    face.type = platform::Image::Type::Sliced;
    face.margin = badge.margin;
    face.raycastTarget = false;
    Look::Text(chip.transform(), {0, 0, 408, 72}, drift, TextStyle::ButtonLabel(44)).letterSpacing = 4;
    driftChip = &chip;
    chip.SetActive(false);

    // The banner at the top centre, hidden until there is something to say.
    platform::Transform& top = Sheet("Top", canvas, {0.5f, 1});
    GameObject& banner = Look::DarkBox(top, {720, 32, 480, 120}).gameObject();
    messageText = &Look::Text(banner.transform(), {0, 0, 480, 120}, "",
                              Style(64, Palette::text, TextAnchor::MiddleCenter));
    messageBox = &banner;
    banner.SetActive(false);

    // One line of key help along the bottom.
    Look::DarkBox(bottomLeft, {32, 992, 1232, 56});
    helpText = &Look::Label(bottomLeft, {56, 992, 1200, 56}, help);
}

void SpeedHud::Show(Car& shown, const std::string& name, int number, int count) {
    car = &shown;
    SetText(nameText, name);
    SetText(carNumberText, Look::Upper("Car " + std::to_string(number) + " / " + std::to_string(count)));
}

void SpeedHud::Show(Car& shown, const std::string& title, const std::string& label) {
    car = &shown;
    SetText(nameText, title);
    SetText(carNumberText, Look::Upper(label));
}

void SpeedHud::SetMessage(const std::string& message) {
    SetText(messageText, message);
    if (GameObject* box = messageBox.get(); box && box->activeSelf() == message.empty())
        box->SetActive(!message.empty());
}

void SpeedHud::SetHelp(const std::string& text) {
    SetText(helpText, text);
}

int SpeedHud::ShownSpeed(float speed) {
    return int(std::lrint(speed));
}

std::string SpeedHud::GearText(const Car& shown) {
    if (shown.lightsType == CarLight::Type::Reverse) return "R";
    if (!shown.motor) return "N";
    const MotorSound& sound = shown.motor->sound;
    switch (sound.type) {
    case MotorSound::Type::Idle:
        return "N";
    case MotorSound::Type::Gears:
        return std::to_string(sound.clipId + 1);
    case MotorSound::Type::V_Max:
        break;
    }
    return std::to_string(Motor::gears);
}

void SpeedHud::Update() {
    const Car* shown = car.get();
    if (!shown) return;
    SetText(speedText, std::to_string(ShownSpeed(shown->Speed())));
    SetText(gearText, GearText(*shown));
    if (GameObject* chip = driftChip.get(); chip && chip->activeSelf() != shown->IsDrifting())
        chip->SetActive(shown->IsDrifting());
}
