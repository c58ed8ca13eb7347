// TouchOverlays: boxes, pedals, the wheel and the pad from the painted art, with their labels.
#include "game/input/TouchOverlays.h"

#include "game/input/TouchOverlayArt.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using platform::GameObject;
using platform::Transform;

platform::Image& Picture(GameObject& object, TouchOverlayArt::SpritePtr sprite) {
    auto& image = object.AddComponent<platform::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

/// A pedal box with its name under the plate.
void PedalBox(Transform& parent, const char* name, LookRect at, bool gas) {
    GameObject& box = Look::Object(name, parent, at);
    Picture(box, TouchOverlayArt::Pedal(gas, int(at.w), int(at.h)));
    TextStyle style = TextStyle::Label();
    style.alignment = platform::TextAnchor::MiddleCenter;
    style.color = Palette::Float(gas ? Palette::accentHi : Palette::text2);
    Look::Text(box.transform(), {0, at.h * 0.72f, at.w, at.h * 0.22f}, gas ? "Gas" : "Brake", style)
        .raycastTarget = false;
}

/// A square object centred on its parent's middle (moved by the layout to where a finger lands).
GameObject& Centred(const char* name, Transform& parent, float size) {
    GameObject& object = Look::Object(name, parent, {0, 0, size, size});
    auto& rect = static_cast<platform::RectTransform&>(object.transform());
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetAnchoredPosition({0, 0});
    return object;
}

} // namespace

GameObject& TouchOverlays::Recommended(Transform& inGame) {
    GameObject& pad = Centred("RecommendedPad", inGame, padSize);
    Picture(pad, TouchOverlayArt::PadRing(int(padSize)));
    // Dragging the thumb down past a tenth of the screen's height (108 units) brakes: the mark sits there.
    const float markW = 136, markH = 72;
    GameObject& brake =
        Look::Object("Brake", pad.transform(), {(padSize - markW) / 2, padSize + 48, markW, markH});
    Picture(brake, TouchOverlayArt::PadBrake(int(markW), int(markH)));
    return pad;
}

GameObject& TouchOverlays::ArrowsControl(Transform& inGame) {
    GameObject& overlay = Look::Stretched("ArrowsControl", inGame);
    Picture(Look::Object("Left", overlay.transform(), leftArrow),
            TouchOverlayArt::Arrow(false, int(leftArrow.w), int(leftArrow.h)));
    Picture(Look::Object("Right", overlay.transform(), rightArrow),
            TouchOverlayArt::Arrow(true, int(rightArrow.w), int(rightArrow.h)));
    PedalBox(overlay.transform(), "Brake", brakePedal, false);
    PedalBox(overlay.transform(), "Gas", gasPedal, true);
    return overlay;
}

GameObject& TouchOverlays::WheelControl(Transform& inGame) {
    GameObject& overlay = Look::Stretched("WheelControl", inGame);
    PedalBox(overlay.transform(), "Brake", brakePedal, false);
    PedalBox(overlay.transform(), "Gas", gasPedal, true);
    GameObject& wheel = Centred("Wheel", overlay.transform(), wheelSize);
    Picture(wheel, TouchOverlayArt::SteeringWheel(int(wheelSize)));
    wheel.SetActive(false);
    return overlay;
}
