// TouchControl: fingers matched to touches by touch order, the pause corner, and the layout's steps.
#include "game/input/TouchControl.h"

#include "game/input/TouchAccelerometer.h"
#include "game/input/TouchArrows.h"
#include "game/input/TouchRecommend.h"
#include "game/input/TouchSimple.h"
#include "game/input/TouchWheel.h"
#include "game/ui/Main.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

using platform::Input;
using platform::TouchPhase;

// The landing point is copied once and Take never changes it, so a Pad can measure its drag from
// there.
TouchControl::Finger::Finger(const platform::Touch& touch)
    : exist(true), start(touch.position), touch_(touch) {}

// Without a screen width the middle is returned instead of dividing by zero.
float TouchControl::Finger::GetX(float value) {
    return platform::Screen::width > 0 ? value / float(platform::Screen::width) : 0.5f;
}

float TouchControl::Finger::GetY(float value) {
    return platform::Screen::height > 0 ? value / float(platform::Screen::height) : 0.5f;
}

// The object is hidden at once to agree with enabled being false. One without a RectTransform can
// still be shown, but Enable does not place it.
TouchControl::TouchScreen::Model::Model(platform::GameObject* object) : gameObject(object) {
    if (!object) return;
    transform = dynamic_cast<platform::RectTransform*>(&object->transform());
    object->SetActive(false);
}

void TouchControl::TouchScreen::Model::Enable(const Pad& pad) {
    // Returning here keeps the graphic where the finger landed while Enable is called again.
    if (enabled) return;
    if (gameObject) {
        const platform::Vector3 at = Main::ScreenToCanvasPosition(pad.Start());
        if (transform) {
            // Measured from the middle of the HUD, as the canvas position is.
            transform->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            transform->SetAnchoredPosition({at.x, at.y});
        }
        gameObject->SetActive(true);
    }
    enabled = true;
}

void TouchControl::TouchScreen::Model::Disable() {
    if (!enabled) return;
    if (gameObject) gameObject->SetActive(false);
    enabled = false;
}

TouchControl::TouchControl(Preference::Control scheme, platform::Transform* inGame,
                           std::function<void()> onPause)
    : pause(std::move(onPause)) {
    switch (scheme) {
    case Preference::Control::Recommend:
        screen = std::make_unique<Recommend>(*this, inGame);
        break;
    case Preference::Control::Simple:
        screen = std::make_unique<Simple>(*this);
        break;
    case Preference::Control::Wheel:
        screen = std::make_unique<Wheel>(*this, inGame);
        break;
    case Preference::Control::Accelerometer:
        screen = std::make_unique<Accelerometer>(*this);
        break;
    // The options' default; also what a value outside the touch schemes falls back to.
    default:
        screen = std::make_unique<Arrows>(*this, inGame);
        break;
    }
}

TouchControl::~TouchControl() = default;

bool TouchControl::Assistance() const {
    return screen->Assistance();
}

void TouchControl::Update() {
    // Layouts only ever set these values, so without the reset a pedal would stay pressed after
    // its finger had gone.
    wheelRotation = 0;
    brake = false;
    gas = false;

    // Ended fingers leave one frame late, and before matching, so that live lines up with this
    // frame's touches again. Clearing exist tells a Pad still sharing the finger that it is free.
    for (const FingerPtr& gone : fingersToRemove) {
        gone->exist = false;
        live.erase(std::remove(live.begin(), live.end(), gone), live.end());
    }
    fingersToRemove.clear();

    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const platform::Touch& touch = Input::GetTouch(i);
        FingerPtr finger;
        // A touch that did not just begin but has no finger at its index also gets a new one.
        if (touch.phase != TouchPhase::Began && i < int(live.size())) {
            finger = live[std::size_t(i)];
            finger->Take(touch);
        } else {
            finger = std::make_shared<Finger>(touch);
            // Inserting at the touch's own index keeps live in touch order: if a new touch comes
            // at 0, the older finger moves to 1 and is matched there next. The minimum keeps the
            // position within the list.
            live.insert(live.begin() + std::min<std::ptrdiff_t>(i, std::ptrdiff_t(live.size())), finger);
            if (InPauseCorner(*finger)) {
                // The pause button's corner: this frame drives nothing, and the finger never will.
                finger->pauseCorner = true;
                wheelRotation = 0;
                brake = false;
                gas = false;
                // The return below skips the usual check, so a touch that ends at once must be
                // queued here or its finger would stay in live.
                if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
                    fingersToRemove.push_back(finger);
                // Called once the finger and the controls are settled; the remaining touches and
                // OnEndUpdate are skipped for this frame.
                if (pause) pause();
                return;
            }
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
            fingersToRemove.push_back(finger);
        // An ending finger still acts in its last frame. When two fingers steer, the later one in
        // touch order overwrites the value.
        if (!finger->pauseCorner) screen->Tap(*finger);
    }
    screen->OnEndUpdate();
}
