// BindingsWindow: the options' keys and buttons: one row per race action with its key and its gamepad
// button. Choosing a cell waits for the next key (or button) and binds it; one already in use is refused
// with the action that has it; Backspace gives up the wait; "Reset to defaults" restores both devices.
#pragma once

#include "game/input/KeyBindings.h"
#include "game/menu/MenuScreens.h"
#include "platform/core/Ref.h"

#include <array>
#include <optional>

namespace MainMenu {

class BindingsWindow : public Popup {
public:
    static const platform::Prefab& Template();

    /// Starts waiting for the input of a cell (from the next frame on, so the press that chose the cell
    /// is not taken).
    void Capture(KeyBindings::Device device, KeyBindings::Action action);
    /// Binds `input` to the waiting cell, or shows the conflict.
    void Take(int input);
    void Reset();
    bool Capturing() const { return capturing.has_value(); }
    /// The message line (a conflict, the wait, or empty).
    std::string Message() const;

    std::array<std::array<platform::Ref<platform::Text>, 2>, KeyBindings::actionCount> cells;
    platform::Ref<platform::Text> message;

    void Update() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void Refresh();
    void EndCapture();
    struct Wait {
        KeyBindings::Device device;
        KeyBindings::Action action;
        int frame = 0; ///< the frame of the choice: its presses are not taken
    };
    std::optional<Wait> capturing;
};

} // namespace MainMenu
