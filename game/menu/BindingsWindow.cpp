// BindingsWindow: the rows, the wait for a key or button, and the conflict message.
#include "game/menu/BindingsWindow.h"

#include "game/input/EventController.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/input/GamepadButton.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace MainMenu {

namespace {

using platform::GameObject;
using Device = KeyBindings::Device;
using Action = KeyBindings::Action;

// A row of 88 in a pitch of 100 leaves a gap of 12 under each row.
constexpr float width = 1240, padding = 56, rowHeight = 88, rowPitch = 100, cellWidth = 360;

platform::GameObject& MakeUi(std::string name, platform::Transform* parent) {
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

void BuildBindings(GameObject& root) {
    BindingsWindow& window = root.AddComponent<BindingsWindow>();
    // The first four numbers (40 + 72 + 24 + 40) add up to 176, the y where the rows start below;
    // then come the rows, the message line, the buttons and the bottom margin. A change to one of
    // these parts has to be made here too.
    const float height = 40 + 72 + 24 + 40 + rowPitch * KeyBindings::actionCount + 48 + 112 + padding;
    LookScreens::PopupPanel(root, width, height);
    platform::Transform& t = root.transform();
    TextStyle heading = TextStyle::Heading();
    heading.size = 56;
    Look::Text(t, {padding, 40, 700, 72}, "Keys and buttons", heading);
    // With the widths above the columns start at 440 and 824, 24 apart. The column index is also
    // the Device value, so the keyboard has to stay first.
    const float cellX[2] = {width - padding - 2 * cellWidth - 24, width - padding - cellWidth};
    Look::Label(t, {cellX[0], 136, cellWidth, 34}, "Keyboard");
    Look::Label(t, {cellX[1], 136, cellWidth, 34}, "Gamepad");
    BindingsWindow* w = &window;
    for (int a = 0; a < KeyBindings::actionCount; ++a) {
        const float y = 176 + rowPitch * float(a);
        Look::Text(t, {padding, y, 380, rowHeight}, KeyBindings::ActionName(Action(a)), TextStyle::TileTitle());
        for (int d = 0; d < 2; ++d) {
            // The row and column are captured by value, so each cell keeps its own action and
            // device after the loops end.
            Look::TileParts cell = Look::Tile(t, {cellX[d], y, cellWidth, rowHeight}, nullptr,
                                              [w, a, d] { w->Capture(Device(d), Action(a)); });
            cell.object->name = std::string(KeyBindings::ActionName(Action(a))) + (d ? " button" : " key");
            GameObject& face = Look::Stretched("Face", cell.object->transform());
            // The face goes behind the tile's other children, so that the binding's name is drawn
            // over it.
            face.transform().SetAsFirstSibling();
            auto& image = face.AddComponent<platform::Image>();
            image.sprite = LookSprites::Face(20);
            image.type = platform::Image::Type::Sliced;
            image.raycastTarget = false;
            // The text stays empty until OnOpen calls Refresh; Capture and Refresh later write
            // through this reference.
            window.cells[std::size_t(a)][std::size_t(d)] =
                &Look::Text(*cell.content, {24, 0, cellWidth - 48, rowHeight}, "", TextStyle::ButtonLabel(32));
        }
    }
    const float bottom = 176 + rowPitch * KeyBindings::actionCount;
    TextStyle line = TextStyle::Body();
    line.alignment = platform::TextAnchor::MiddleLeft;
    window.message = &Look::Text(t, {padding, bottom, width - 2 * padding, 40}, "", line);
    Look::Button(t, {padding, bottom + 56, 540, 112}, "Reset to defaults", Look::ButtonStyle::Secondary,
                 [w] { w->Reset(); }, {std::nullopt, false, TypeSize::dialogButton});
    Look::Button(t, {width - padding - 540, bottom + 56, 540, 112}, "Done", Look::ButtonStyle::Primary,
                 [w] { w->Quit(); }, {Icon::Check, false, TypeSize::dialogButton});
}

} // namespace

const platform::Prefab& BindingsWindow::Template() {
    // Built on the first call and shared by every later one.
    static const platform::Prefab prefab("KeyBindings", BuildBindings, &MakeUi);
    return prefab;
}

void BindingsWindow::OnOpen() {
    Refresh();
    if (platform::Text* m = message.get()) m->text.clear();
}

void BindingsWindow::OnClose() {
    // Closing during a wait has to end it, or the event controller would stay suspended after the
    // window is gone.
    EndCapture();
}

void BindingsWindow::Capture(Device device, Action action) {
    // An earlier wait is ended first, so that each Suspend below is matched by one Resume.
    EndCapture();
    capturing = Wait{device, action, platform::Time::frameCount()};
    // While waiting, keys and buttons are the player's answer, not moves through the window.
    InputUI::EventController::Suspend();
    if (platform::Text* m = message.get()) {
        m->color = Palette::Float(Palette::text2);
        m->text = std::string(device == Device::Keyboard ? "Press a key" : "Press a button") + " for " +
                  KeyBindings::ActionName(action) + " (Backspace to keep it)";
    }
    if (platform::Text* cell = cells[std::size_t(action)][std::size_t(device)].get()) cell->text = "...";
}

void BindingsWindow::Take(int input) {
    if (!capturing) return;
    // Copied because EndCapture clears `capturing`, while the device and action are still needed
    // for Bind and the message.
    const Wait wait = *capturing;
    EndCapture();
    // Bind returns the action that already holds the input, or nothing when the binding was made.
    // In both cases Refresh below replaces the "..." of the cell with the binding now in force.
    const std::optional<Action> other = KeyBindings::Bind(wait.device, wait.action, input);
    platform::Text* m = message.get();
    if (other && m) {
        m->color = Palette::Float(platform::Rgba8::Hex(0xFF5A5A));
        m->text = KeyBindings::InputName(wait.device, input) + " is already used for " + KeyBindings::ActionName(*other);
    } else if (m) {
        m->text.clear();
    }
    Refresh();
}

void BindingsWindow::Reset() {
    EndCapture();
    KeyBindings::ResetToDefaults();
    if (platform::Text* m = message.get()) m->text.clear();
    Refresh();
}

std::string BindingsWindow::Message() const {
    const platform::Text* m = message.get();
    return m ? m->text : "";
}

void BindingsWindow::Update() {
    if (!capturing) return;
    // A cell chosen in frame 100 ignores all presses of frame 100 and starts listening in frame
    // 101.
    if (platform::Time::frameCount() <= capturing->frame) return; // the press that chose the cell
    // Tested before the device is looked at, so Backspace on the keyboard also ends the wait for a
    // gamepad button, and it never reaches Take as a key to bind.
    if (platform::Input::GetKeyDown(platform::KeyCode::Backspace)) {
        EndCapture();
        if (platform::Text* m = message.get()) m->text.clear();
        Refresh();
        return;
    }
    if (capturing->device == Device::Keyboard) {
        // Starts at 1, so key code 0 is never offered. If two keys go down in the same frame, the
        // one with the lower code is taken.
        for (int k = 1; k < platform::keyCodeCount; ++k)
            if (platform::Input::GetKeyDown(platform::KeyCode(k))) {
                Take(k);
                return;
            }
    } else {
        // Buttons count from 0, unlike the keys, and only the first gamepad is read.
        for (int b = 0; b < platform::gamepadButtonCount; ++b)
            if (platform::Input::GetGamepadButtonDown(0, b)) {
                Take(b);
                return;
            }
    }
}

void BindingsWindow::EndCapture() {
    // Does nothing without a wait, so callers may call it freely and Resume runs only after a
    // Suspend.
    if (!capturing) return;
    capturing.reset();
    InputUI::EventController::Resume();
}

// Reads all names afresh from KeyBindings; the window keeps no copy of the bindings, so this has
// to run after each change to them.
void BindingsWindow::Refresh() {
    for (int a = 0; a < KeyBindings::actionCount; ++a)
        for (int d = 0; d < 2; ++d)
            if (platform::Text* cell = cells[std::size_t(a)][std::size_t(d)].get())
                cell->text = KeyBindings::InputName(Device(d), KeyBindings::Get(Device(d), Action(a)));
}

} // namespace MainMenu
