// AxisInput: the keyboard and gamepad navigator of menus. It sorts the current page's clickable images
// into a grid of rows, keeps one selected, moves along rows and between rows with the direction axes and
// clicks or cancels with two buttons, sending the same pointer events a mouse would.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class GameObject;
class Image;
} // namespace platform

namespace InputUI {

class EventController;

class AxisInput : public platform::Component {
public:
    /// Seconds of real time between the first fire of a held axis and the second, and between later ones.
    static constexpr float secondClickDelay = 0.6f;
    static constexpr float nextClickDelay = 0.3f;

    /// One image of a page at its world position rounded to whole units.
    struct Cell {
        int posX, posY; ///< not changed after the cell is made (left assignable for sorting)
        platform::Image* image;
    };
    struct Coordinate {
        const int x, y;
    };
    /// Where the selection was on a page the player left.
    class Activity {
    public:
        explicit Activity(const AxisInput& axisInput) : coordinate{axisInput.currentX, axisInput.currentY} {}
        void Restore(AxisInput& axisInput) const;
        const Coordinate coordinate;
    };

    /// One input axis. A held direction fires at once, again after 0.6 s and then every 0.3 s; a change
    /// of direction fires at once; direction axes ignore |value| < 0.3. A button (Submit, Return) fires
    /// on the press only: held, it does not repeat, so one long press cannot race through screens. A
    /// button already held when the controller is made (a press that began on another screen) fires only
    /// after it has been released.
    class AxisController {
    public:
        AxisController(std::string name, bool button)
            : name(std::move(name)), button(button), clickId(button ? 1 : 0) {}
        /// Reads the axis once this frame (raw value) and decides whether it fires; `unscaledDeltaTime` is
        /// the frame's real duration in seconds.
        bool HasInput(float unscaledDeltaTime);
        bool HasInput();
        /// A frame in which the navigator takes no input (grid rebuild, text editing): a released axis
        /// is seen as released, and a button held now counts as already pressed, so it cannot act later
        /// without being pressed again.
        void Skip();
        /// The direction of the last fire, -1 or 1 (0 before the first).
        int GetInput() const { return oldValue; }

        const std::string name;
        const bool button; ///< Submit and Return: no dead zone, no repeat

    private:
        float delay = 0; ///< seconds until the next repeat
        int clickId;     ///< fires since the axis was last released
        int oldValue = 0;
    };

    /// Input is ignored while the grid is being rebuilt.
    bool blockade = false;
    /// A text field was being edited in the last frame: the Return that ends an edit is not a Submit.
    bool editingText = false;
    /// The current page has no clickable image.
    bool emptyPage = false;
    int currentX = 0, currentY = 0; ///< column and row of the selection
    int rowsAmount = 0;
    /// What "Return" does on the current page (may be empty).
    std::function<void()> onCancel;

    /// Makes the four axis controllers from the controller's axis names (submit and cancel as buttons).
    void Begin(const EventController& controller);
    /// Moves from `oldPage` (may be null) to `newPage`: a page returned to gets its remembered position
    /// back (once); going forward remembers the old page's position and starts at (0, 0). Then rebuilds.
    void SwitchPage(platform::GameObject* oldPage, platform::GameObject& newPage);
    /// Selects `image` without events (the mouse entered it); its grid position when it is in the grid.
    void SwitchImage(platform::Image& image);
    /// Rebuilds the grid of `page` at the end of this frame, when its layout is final.
    void RebuildGrid(platform::GameObject& page);
    void WipeHistory() { history.clear(); }

    platform::Image* SelectedImage() const { return selectedImage.get(); }
    /// Row y of the grid (row 0 at the top, left to right).
    const std::vector<platform::Ref<platform::Image>>& Row(int y) const { return grid[std::size_t(y)]; }
    bool HasHistory(const platform::GameObject& page) const;

protected:
    void Update() override;

private:
    platform::Routine Rebuild(platform::Ref<platform::GameObject> page);
    void MoveHorizontal(int direction);
    void MoveVertical(int direction);
    void Select(int x, int y);
    void Submit();
    void Cancel();

    std::vector<std::vector<platform::Ref<platform::Image>>> grid;
    platform::Ref<platform::Image> selectedImage;
    std::vector<AxisController> axes;          ///< horizontal, vertical, submit, cancel
    std::unordered_map<int, Activity> history; ///< by the page object's instance id (never reused)
    platform::RoutineHandle rebuilding;
};

} // namespace InputUI
