// Options: the player's settings, each in a small window with one tile per value. Touching a tile stores
// the value, applies it where it acts at once and (for most options) closes the window. The options
// window and the two hubs (gameplay, graphics) open them on the menu's stack.
#pragma once

#include "game/menu/MenuScreens.h"

#include <functional>
#include <string>
#include <vector>

class WindowsController;

namespace MainMenu::Options {

enum class Kind {
    Blur,
    BrakingAssistance,
    Camera,
    CarGhost,
    Control,
    MeasureUnit,
    Music,
    FPSLimit,
    Quality,
    LiveDeltas, ///< the race's deltas against the ghost and the next medal (the settings file)
};

/// Chips a row in an option window.
inline constexpr int perRow = 4;

/// An option window: the tile at index i stands for the value i.
class Option : public Popup {
public:
    Kind kind = Kind::Music;
    std::vector<Look::TileParts> tiles;

    /// The value now stored.
    int CurrentId() const;
    /// The window completes itself after a change (not the controls window, which stays open).
    bool ReturnAfterChange() const { return kind != Kind::Control; }
    /// The tile of the current value loses its selected look, tile `id` takes it, the value is stored and
    /// applied, and the window completes itself through the menu when it returns after a change.
    void Change(int id);
    /// Stores and applies value `id` of an option (no window needed).
    static void Apply(Kind kind, int id);

protected:
    void OnCreate() override;
    /// A hook given for one opening (the ghost question before a race) goes with it.
    void OnClose() override { onReturn = nullptr; }
};

/// The option's title and its values' labels, by value.
const char* Title(Kind kind);
std::vector<std::string> Values(Kind kind);

/// Creates the option window on the stack and returns it.
Option& Open(WindowsController& stack, Kind kind);

const platform::Prefab& OptionsTemplate();
const platform::Prefab& GameplayTemplate();
const platform::Prefab& GraphicTemplate();

/// The stored quality value (profile byte QualitySettings, 1 when never stored).
int QualityValue();
/// The engine's quality level becomes the stored value + 1.
void ApplyQuality();
/// The fraction of the display's density the game renders at for a stored screen-resolution value: 1 for
/// 0, 0.3, 0.45 and 0.6 for 1 to 3, 1 for anything else.
float ResolutionFactor(int value);

} // namespace MainMenu::Options
