// Options: the option windows, their stored values and what each changes at once.
#include "game/menu/Options.h"

#include "game/race/LiveDeltas.h"
#include "platform/os/Log.h"

#include "game/core/Library.h"
#include "game/core/Region.h"
#include "game/core/SoundController.h"
#include "game/input/EventController.h"
#include "game/menu/BindingsWindow.h"
#include "game/menu/MainMenu.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Storage.h"
#include "game/ui/Tile.h"
#include "game/ui/WindowsController.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/os/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <array>

namespace MainMenu::Options {

namespace {

using platform::GameObject;
using platform::Transform;

// Correct only while LiveDeltas is the last enumerator of Kind. A kind added after it would index
// past the end of the array in OptionTemplate.
constexpr int kindCount = int(Kind::LiveDeltas) + 1;

/// The chips' grid: up to four a row.
constexpr float chipWidth = 300, chipHeight = 104, chipPitchX = 320, chipPitchY = 124, padding = 56;

// Root factory handed to every prefab here, so that each window's root gets a RectTransform and
// can be laid out as UI.
platform::GameObject& MakeUi(std::string name, Transform* parent) {
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

// Wraps a menu action as a button callback. The menu is looked up on each press, not when the
// template is built, so the button does nothing while no main menu exists.
template <class F> std::function<void()> Act(F f) {
    return [f] {
        if (MainMenu* menu = MainMenu::Instance()) f(*menu);
    };
}

// Adds one choice. The value is at once the label's index in Values, the id that Change applies
// and the tile's index in option.tiles, so chips must be added in order from 0. The callback keeps
// a plain pointer to the option, which has to outlive its tile; the tile is created under the
// option's own transform.
void Chip(Option& option, int value, const std::string& label, float x, float y) {
    Option* owner = &option;
    Look::TileParts chip =
        Look::Tile(option.transform(), {x, y, chipWidth, chipHeight}, nullptr, [owner, value] {
            owner->Change(value);
        });
    chip.object->name = label;
    GameObject& face = Look::Stretched("Face", chip.object->transform());
    // The tile already has its content by now, so the face moves ahead of it among the siblings to
    // lie behind the label.
    face.transform().SetAsFirstSibling();
    auto& image = face.AddComponent<platform::Image>();
    image.sprite = LookSprites::Face(20);
    image.type = platform::Image::Type::Sliced;
    // The face spans the whole tile, so it must not take the pointer hits meant for the tile.
    image.raycastTarget = false;
    Look::Text(*chip.content, {24, 0, chipWidth - 96, chipHeight}, label, TextStyle::ButtonLabel(32)).alignment =
        platform::TextAnchor::MiddleLeft;
    option.tiles.push_back(chip);
}

// Lays out the panel, the title and the grid of chips from the number of values. With four a row,
// the seven control schemes give 4 columns and 2 rows: the panel is 112 + 1280 - 20 = 1372 wide
// and 144 + 248 - 20 + 56 = 428 high, and value 5 (row 1, column 1) lands at x 376, y 268.
void BuildOption(GameObject& root, Kind kind) {
    Option& option = root.AddComponent<Option>();
    option.kind = kind;
    const std::vector<std::string> values = Values(kind);
    const int n = int(values.size());
    const int columns = n < perRow ? n : perRow, rows = (n + perRow - 1) / perRow;
    // The last chip has no gap after it, hence the subtracted pitch difference. Two chips would
    // need only 732, so the minimum of 760 applies, and the grid of 620 is then centred with 70 on
    // each side.
    const float width = std::max(2 * padding + chipPitchX * float(columns) - (chipPitchX - chipWidth), 760.0f);
    const float height = 40 + 72 + 32 + chipPitchY * float(rows) - (chipPitchY - chipHeight) + padding;
    LookScreens::PopupPanel(root, width, height);
    TextStyle title = TextStyle::Heading();
    title.size = 56;
    Look::Text(root.transform(), {padding, 40, width - 2 * padding, 72}, Title(kind), title);
    const float gridWidth = chipPitchX * float(columns) - (chipPitchX - chipWidth);
    for (int i = 0; i < n; ++i)
        Chip(option, i, values[std::size_t(i)], (width - gridWidth) / 2 + chipPitchX * float(i % perRow),
             144 + chipPitchY * float(i / perRow));
}

// Carries the kind as a template argument, so each prefab gets a plain function that takes only
// the root.
template <Kind K> void Build(GameObject& root) {
    BuildOption(root, K);
}

const platform::Prefab& OptionTemplate(Kind kind) {
    // The entries must stand in the order of Kind's enumerators, because the lookup below is by
    // the enumerator's number, not by the prefab's name.
    static const std::array<platform::Prefab, kindCount> prefabs{
        platform::Prefab("Blur", Build<Kind::Blur>, &MakeUi),
        platform::Prefab("BrakingAssistance", Build<Kind::BrakingAssistance>, &MakeUi),
        platform::Prefab("Camera", Build<Kind::Camera>, &MakeUi),
        platform::Prefab("CarGhost", Build<Kind::CarGhost>, &MakeUi),
        platform::Prefab("Control", Build<Kind::Control>, &MakeUi),
        platform::Prefab("MeasureUnit", Build<Kind::MeasureUnit>, &MakeUi),
        platform::Prefab("Music", Build<Kind::Music>, &MakeUi),
        platform::Prefab("FPSLimit", Build<Kind::FPSLimit>, &MakeUi),
        platform::Prefab("Quality", Build<Kind::Quality>, &MakeUi),
        platform::Prefab("LiveDeltas", Build<Kind::LiveDeltas>, &MakeUi),
    };
    return prefabs[std::size_t(kind)];
}

/// A hub: a column of buttons, each opening an option window (or another hub) on the menu's stack.
struct HubEntry {
    // Only the pointer is kept, so the text must outlive the entry; the hubs here pass literals.
    const char* label;
    std::function<void()> open;
};
// The height follows the number of entries: the five of Options give 144 + 640 - 16 + 56 = 824,
// with the last button from 656 to 768 and the padding below it.
void BuildHub(GameObject& root, const char* title, const std::vector<HubEntry>& entries) {
    root.AddComponent<Popup>();
    constexpr float width = 920, rowHeight = 112, pitch = 128;
    const float height = 40 + 72 + 32 + pitch * float(entries.size()) - (pitch - rowHeight) + padding;
    LookScreens::PopupPanel(root, width, height);
    TextStyle heading = TextStyle::Heading();
    heading.size = 56;
    Look::Text(root.transform(), {padding, 40, width - 2 * padding, 72}, title, heading);
    float y = 144;
    for (const HubEntry& entry : entries) {
        Look::Button(root.transform(), {padding, y, width - 2 * padding, rowHeight}, entry.label,
                     Look::ButtonStyle::Secondary, entry.open, {std::nullopt, false, TypeSize::dialogButton});
        y += pitch;
    }
}

std::function<void()> OpenOption(Kind kind) {
    return Act([kind](MainMenu& m) { Open(*m.windowsController, kind); });
}

void BuildOptions(GameObject& root) {
    BuildHub(root, "Options",
             {{"Gameplay", Act([](MainMenu& m) { m.ShowGameplayWindow(); })},
              {"Graphics", Act([](MainMenu& m) { m.ShowGraphicWindow(); })},
              {"Speed unit", OpenOption(Kind::MeasureUnit)},
              {"Motion blur", OpenOption(Kind::Blur)},
              {"Keys and buttons", Act([](MainMenu& m) { m.windowsController->Create(BindingsWindow::Template()); })}});
}

void BuildGameplay(GameObject& root) {
    BuildHub(root, "Gameplay",
             {{"Controls", OpenOption(Kind::Control)},
              {"Camera", OpenOption(Kind::Camera)},
              {"Car ghost", OpenOption(Kind::CarGhost)},
              {"Braking assistance", OpenOption(Kind::BrakingAssistance)},
              {"Music", OpenOption(Kind::Music)},
              {"Live deltas", OpenOption(Kind::LiveDeltas)}});
}

void BuildGraphic(GameObject& root) {
    BuildHub(root, "Graphics",
             {{"Quality", OpenOption(Kind::Quality)}, {"Frame rate limit", OpenOption(Kind::FPSLimit)}});
}

} // namespace

const char* Title(Kind kind) {
    switch (kind) {
    case Kind::Blur: return "Motion blur";
    case Kind::BrakingAssistance: return "Braking assistance";
    case Kind::Camera: return "Camera";
    case Kind::CarGhost: return "Car ghost";
    case Kind::Control: return "Controls";
    case Kind::MeasureUnit: return "Speed unit";
    case Kind::Music: return "Music";
    case Kind::FPSLimit: return "Frame rate limit";
    case Kind::Quality: return "Quality";
    case Kind::LiveDeltas: return "Live deltas";
    }
    return "";
}

// The position of a label is the id that gets stored, so reordering or inserting labels changes
// what already saved settings mean. New values belong at the end, in step with the matching
// Preference enum.
std::vector<std::string> Values(Kind kind) {
    switch (kind) {
    case Kind::Blur: return {"Off", "Weak", "Strong"};
    case Kind::BrakingAssistance: return {"Off", "On"};
    case Kind::Camera: return {"Behind", "Bonnet", "Bumper"};
    case Kind::CarGhost: return {"Off", "Your", "Fastest", "Silver", "Gold", "Platinum"};
    // The steering-wheel scheme (7) is not offered.
    case Kind::Control: return {"Recommend", "Simple", "Arrows", "Wheel", "Accelerometer", "Joystick", "Keyboard"};
    case Kind::MeasureUnit: return {"KM/H", "MPH"};
    case Kind::Music: return {"Off", "On"};
    case Kind::FPSLimit: return {"Off", "On"};
    case Kind::Quality: return {"Low", "Medium", "High"};
    case Kind::LiveDeltas: return {"Off", "On"};
    }
    return {};
}

// Gives the setting in force on the same scale as the tile indices; the two on/off settings held
// as booleans become 0 or 1.
int Option::CurrentId() const {
    switch (kind) {
    case Kind::Blur: return int(Preference::blur);
    case Kind::BrakingAssistance: return int(Preference::brakingAssistance);
    case Kind::Camera: return int(Preference::camera);
    case Kind::CarGhost: return int(Preference::carGhost);
    case Kind::Control: return int(Preference::control);
    case Kind::MeasureUnit: return int(Preference::measureUnit);
    case Kind::Music: return int(Preference::music);
    case Kind::FPSLimit: return Preference::fpsLimit ? 1 : 0;
    case Kind::Quality: return QualityValue();
    case Kind::LiveDeltas: return ::LiveDeltas::Enabled() ? 1 : 0;
    }
    return 0;
}

// Marks the tile whose index equals the current id. An id without a tile, such as control scheme
// 7, leaves them all unmarked.
void Option::OnCreate() {
    const int current = CurrentId();
    for (std::size_t i = 0; i < tiles.size(); ++i)
        Look::SetSelected(tiles[i], int(i) == current);
}

// Runs on a chip press: ids without a tile are ignored, then the highlight moves, the value is
// applied, and the window closes if ReturnAfterChange says so. Closing comes last, so nothing
// touches the window afterwards.
void Option::Change(int id) {
    if (id < 0 || id >= int(tiles.size())) return;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        Look::SetSelected(tiles[i], int(i) == id);
    Apply(kind, id);
    if (!ReturnAfterChange()) return;
    // On a main menu's stack the menu completes the window, which lets onReturn keep it open.
    // Elsewhere, as in a race, there is no such menu and the window quits by itself.
    if (MainMenu* menu = Menu())
        menu->CompleteAction(*this);
    else
        Quit();
}

// Stores the value and puts it into effect where that can happen at once. The id is cast without a
// range check; Change does that beforehand, and any other caller must do the same.
void Option::Apply(Kind kind, int id) {
    switch (kind) {
    case Kind::Blur: Preference::Save(Preference::Blur(id)); break;
    case Kind::BrakingAssistance: Preference::Save(Preference::BrakingAssistance(id)); break;
    case Kind::Camera: Preference::Save(Preference::Camera(id)); break;
    case Kind::CarGhost: Preference::Save(Preference::CarGhost(id)); break;
    case Kind::Control: {
        const auto control = Preference::Control(id);
        const bool touch = control != Preference::Control::Joystick && control != Preference::Control::Keyboard &&
                           control != Preference::Control::SteeringWheel;
        // Schemes 0 to 4 count as touch and lock the event controller. Joystick and keyboard
        // unlock it on the menu's current window, or through Lock(false) when there is no menu or
        // no window to name.
        if (touch)
            InputUI::EventController::Lock();
        else if (MainMenu* menu = MainMenu::Instance(); menu && menu->GetCurrentWindow())
            InputUI::EventController::Unlock(*menu->GetCurrentWindow());
        else
            InputUI::EventController::Lock(false);
        Preference::Save(control);
        break;
    }
    case Kind::MeasureUnit:
        Preference::Save(Preference::MeasureUnit(id));
        // Takes no argument, so the new unit has to be saved first.
        Region::SetMeasure();
        break;
    case Kind::Music:
        Preference::Save(Preference::Music(id));
        // Reads the preference back, so it must follow Save. Without a sound controller the choice
        // is only stored.
        if (Library::sound) Library::sound->EnableMusic(Preference::music != Preference::Music::Disabled);
        break;
    case Kind::FPSLimit: Preference::SaveFPSLimit(id != 0); break; // takes effect when the next race loads
    case Kind::LiveDeltas:
        // Storing can fail; that is logged and the window carries on as usual.
        if (platform::Status stored = ::LiveDeltas::SetEnabled(id != 0); !stored)
            platform::Log::Warning("live deltas: " + stored.error());
        break;
    case Kind::Quality:
        // Must precede ApplyQuality, which reads the level from storage rather than from id.
        Storage::Set(ByteCell::QualitySettings, std::uint8_t(id));
        ApplyQuality();
        break;
    }
}

// Works on any stack, the menu's or a race's; Change later finds out which one it is when closing.
Option& Open(WindowsController& stack, Kind kind) {
    return stack.Create<Option>(OptionTemplate(kind));
}

const platform::Prefab& OptionsTemplate() {
    static const platform::Prefab prefab("Options", BuildOptions, &MakeUi);
    return prefab;
}
const platform::Prefab& GameplayTemplate() {
    static const platform::Prefab prefab("Gameplay", BuildGameplay, &MakeUi);
    return prefab;
}
const platform::Prefab& GraphicTemplate() {
    static const platform::Prefab prefab("GraphicSettings", BuildGraphic, &MakeUi);
    return prefab;
}

// The stored level is 0 to 2, in the order of the labels; with nothing stored it is 1, Medium.
int QualityValue() {
    return Storage::Get(ByteCell::QualitySettings, std::uint8_t(1));
}

// Shifts the stored 0 to 2 up to 1 to 3, so Medium, stored as 1, becomes level 2.
void ApplyQuality() {
    platform::Application::qualityLevel = QualityValue() + 1;
}

// Expects the shifted scale that starts at 1. Anything outside 1 to 3 gives the full factor, so
// passing the stored 0 of Low would yield 1.0 instead of 0.3.
float ResolutionFactor(int value) {
    switch (value) {
    case 1: return 0.3f;
    case 2: return 0.45f;
    case 3: return 0.6f;
    default: return 1.0f;
    }
}

} // namespace MainMenu::Options
