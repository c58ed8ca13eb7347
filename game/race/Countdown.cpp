// Countdown: the three words, the count routine and the words' motion.
#include "game/race/Countdown.h"

#include "game/catalogue/CarInfo.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/SoundController.h"
#include "game/ui/WindowsController.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/Palette.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

using platform::GameObject;

// The word's motion, in real seconds.
constexpr float enterSeconds = 0.25f, leaveSeconds = 0.2f, wordSeconds = 1.0f, flashSeconds = 0.1f;
// Only the entry uses this factor: a word shrinks from it to its normal size and leaves by fading,
// without a change of scale.
constexpr float enterScale = 1.6f;

GameObject& MakeCountdownUi(std::string name, platform::Transform* parent) {
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

void BuildCountdown(GameObject& root) {
    static_cast<platform::RectTransform&>(root.transform()).Stretch();
    // Added before the children so that the flash and the word can be stored in its refs as they
    // are made.
    Countdown& window = root.AddComponent<Countdown>();
    // The flash under "Go": white over the whole screen for a tenth of a second, taking no pointer.
    GameObject& flash = Look::Stretched("Flash", root.transform());
    auto& white = flash.AddComponent<platform::Image>();
    // Alpha 0 and inactive: the flash shows nothing until Show activates it for "Go" and Update
    // sets its alpha.
    white.color = platform::Color(1, 1, 1, 0);
    white.raycastTarget = false;
    flash.SetActive(false);
    window.flash = &flash;
    TextStyle style;
    style.size = TypeSize::countdown;
    style.color = Palette::Float(Palette::text);
    style.alignment = platform::TextAnchor::MiddleCenter;
    // Taller than the word: the 1.6 start scale grows about the middle of the box.
    platform::Text& word = Look::Text(root.transform(), {0, 220, 1920, 360}, "", style);
    word.shear = -10;
    word.outlineWidth = 6;
    word.outlineColor = Palette::Float(Palette::background0);
    word.horizontalOverflow = platform::HorizontalWrapMode::Overflow;
    word.verticalOverflow = platform::VerticalWrapMode::Overflow;
    word.raycastTarget = false;
    window.text = &word;
}

} // namespace

void Countdown::Camera::Set(platform::Transform& rig, const platform::Transform& car) const {
    Set(rig, car, Info::carInfo ? Info::carInfo->cameraDistanceMultiplier : 1.0f);
}

void Countdown::Camera::Set(platform::Transform& rig, const platform::Transform& car,
                            float distanceMultiplier) const {
    // The offset follows the car's own axes, so it turns and tilts with the car. Ready's {-0.78,
    // 0.77, 1.69} with a multiplier of 2 puts the rig 1.56 to the left, 1.54 up and 3.38 ahead.
    const platform::Vector3 offset =
        car.right() * position.x + car.up() * position.y + car.forward() * position.z;
    // The angles are added component by component: a car at {0, 90, 0} with Ready's {15, 150, 0}
    // gives {15, 240, 0}.
    rig.SetPositionAndRotation(car.position() + offset * distanceMultiplier,
                               platform::Quaternion::Euler(car.eulerAngles() + rotation));
}

std::array<Countdown::Scene, 3> Countdown::Scenes(std::function<void()> onSet, std::function<void()> onGo) {
    return {Scene("Ready", Camera{{-0.78f, 0.77f, 1.69f}, {15, 150, 0}}),
            Scene("Set", Camera{{0.73f, 0.37f, 1.36f}, {0, 218.5f, 0}}, std::move(onSet)),
            Scene("Go", std::move(onGo))};
}

const char* Countdown::SoundKey(int step) {
    return step < 2 ? "countdown-ready" : "countdown-go";
}

const platform::Prefab& Countdown::Template() {
    static const platform::Prefab prefab("Countdown", BuildCountdown, &MakeCountdownUi);
    return prefab;
}

Countdown& Countdown::Begin(WindowsController& stack, platform::Transform& rig, platform::Transform& car,
                            std::function<void()> onSet, std::function<void()> onGo) {
    auto& countdown = stack.Create<Countdown>(Template());
    countdown.StartRoutine(countdown.Count(&rig, &car, Scenes(std::move(onSet), std::move(onGo))));
    return countdown;
}

std::string Countdown::Word() const {
    const platform::Text* t = text.get();
    return t ? t->text : std::string();
}

// The parameters are taken by value because the routine goes on after Begin has returned;
// references to Begin's temporaries would dangle at the first wait.
platform::Routine Countdown::Count(platform::Ref<platform::Transform> rig,
                                   platform::Ref<platform::Transform> car, std::array<Scene, 3> scenes) {
    for (std::size_t step = 0; step < scenes.size(); ++step) {
        const Scene& scene = scenes[step];
        Show(scene.text, step == 2);
        // Both refs are tested again for each word; if either is empty the camera stays put, but
        // the callbacks and the count still run.
        if (rig && car) scene.SetCamera(*rig, *car);
        scene.OnStart();
        if (Library::sound) Library::sound->Play(platform::SoundLibrary::Get(SoundKey(int(step))));
        // The wait comes after the callback, so onSet runs after 50 steps, onGo after 100 and the
        // window closes after 150. A change to stepsPerWord needs a matching wordSeconds, since
        // the fade runs on real time.
        for (int wait = 0; wait < stepsPerWord; ++wait)
            co_await platform::WaitForFixedUpdate{};
    }
    if (WindowsController* stack = GetWindowsController()) {
        // The countdown is the stack's top window unless something was opened over it: close it, not
        // the one on top.
        stack->Close(*this);
    } else {
        platform::Object::Destroy(&gameObject());
    }
}

void Countdown::Show(const std::string& word, bool isGo) {
    shownFor = 0;
    go = isGo;
    if (platform::Text* t = text.get()) {
        t->text = word;
        t->fontSize = isGo ? TypeSize::countdownGo : TypeSize::countdown;
        t->color = Palette::Float(isGo ? Palette::accent : Palette::text);
    }
    if (GameObject* f = flash.get()) f->SetActive(isGo);
    // Applies the entry state at once: the colour set above is opaque and the scale is still the
    // previous word's. It must follow the reset of shownFor and go, which Update reads.
    Update();
}

void Countdown::Update() {
    platform::Text* t = text.get();
    if (!t || t->text.empty()) return;
    // Taken before the frame's time is added, so a word's first pass sees exactly 0: scale 1.6,
    // alpha 0.
    const float seconds = shownFor;
    shownFor += platform::Time::unscaledDeltaTime();
    // In: from 1.6 times the size and transparent, easing out over 0.25 s; out: fading over the last 0.2 s.
    const float in = std::clamp(seconds / enterSeconds, 0.0f, 1.0f);
    // Quadratic ease-out: halfway in, at 0.125 s, eased is 0.75 and the scale 1.6 - 0.6 x 0.75 =
    // 1.15.
    const float eased = 1 - (1 - in) * (1 - in);
    const float out = std::clamp((wordSeconds - seconds) / leaveSeconds, 0.0f, 1.0f);
    const float scale = enterScale + (1 - enterScale) * eased;
    t->transform().SetLocalScale({scale, scale, 1});
    platform::Color c = t->color;
    // Entry ends at 0.25 s and leaving starts at 0.8 s, so at least one of the two is 1 and the
    // smaller is the phase in progress. At 0.9 s that is 0.5.
    c.a = std::min(eased, out);
    t->color = c;
    if (GameObject* f = flash.get(); f && go) {
        auto* white = f->GetComponent<platform::Image>();
        // Falls linearly from 0.85 to 0, passing 0.425 at 0.05 s.
        const float alpha = std::clamp(1 - seconds / flashSeconds, 0.0f, 1.0f) * 0.85f;
        if (white) white->color = platform::Color(1, 1, 1, alpha);
        if (alpha <= 0) f->SetActive(false);
    }
}
