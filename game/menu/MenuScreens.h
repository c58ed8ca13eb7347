// MenuScreens: the menu's windows in the game's look and their templates: the main window, the map
// types, the 3 x 3 maps, the sections (with previews) or the score-table sections, the message and
// loading windows and the tutorial offer. Each screen is built from the menu's state of the moment (the
// goal, the selection in Info, the player's progress).
#pragma once

#include "game/menu/MenuWindow.h"
#include "game/ui/ConfirmDialog.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/LookSprites.h"
#include "platform/core/Ref.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
class Image;
class Prefab;
class Text;
} // namespace platform

namespace Common::Account {
class AccountMenu;
}

namespace MainMenu {

/// A full-screen window of the menu stack.
class Screen : public Window {
public:
    bool destroyable = false;
    /// The picture over the whole screen behind this one (the softened land by default). One full-screen
    /// picture per frame: software GL pays for every layer that covers the screen.
    LookSprites::SpritePtr backdrop;
    /// The window shows the 3D stage behind it: no backdrop is drawn.
    bool showsStage = false;
    bool Destroyable() const override { return destroyable; }
};

/// A window lifted onto the blocker layer.
class Popup : public Window {
public:
    Attribute Attributes() const override { return Attribute::Popup; }
};

/// The main window: its daily-reward count follows the menu's; its account button shows the nickname.
class MainScreen : public Screen {
public:
    platform::Ref<platform::Text> rewardsCount;
    platform::Ref<Common::Account::AccountMenu> accountMenu;
};

/// The section window: hovering (or focusing) a section previews it.
class SectionsScreen : public Screen {
public:
    platform::Ref<platform::Image> mapPreview;
    platform::Ref<platform::Text> infoTitle;
    platform::Ref<platform::Text> infoRecord;
    std::array<platform::Ref<platform::Image>, 4> infoMedals;
    /// The section's four medal times, bronze to platinum (hidden in a free ride).
    platform::Ref<platform::GameObject> medalTimesRow;
    std::array<platform::Ref<platform::Text>, 4> medalTimes;
    std::vector<Look::TileParts> mapSections;

    /// Highlights the tile and, unless the goal is the score tables, makes its section the selection and
    /// shows its preview.
    void OnMapSectionEnter(int section);
};

/// The tutorial offer and other questions, over the blocker.
class PopupDialog : public ConfirmDialog {
public:
    Attribute Attributes() const override { return Attribute::Popup; }
};

struct MenuTemplates {
    static const platform::Prefab& Main();
    static const platform::Prefab& MapTypes();
    static const platform::Prefab& Maps();
    static const platform::Prefab& Sections();
    static const platform::Prefab& Communique();
    static const platform::Prefab& Loading();
    static const platform::Prefab& ConfirmDialog();
};

/// The land names, by land (map / 3).
const char* LandName(int land);
/// "Section A", "Section B", "Section C", "Full route".
const char* SectionName(int section);
/// "Map 1" to "Map 9".
std::string MapTitle(int map);

} // namespace MainMenu
