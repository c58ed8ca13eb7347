// SandboxScenes: the sandbox's screens and popups, their demo progress and the way to a start screen.
#include "game/scenes/SandboxScenes.h"

#include "game/input/AxisInput.h"
#include "game/input/EventController.h"
#include "game/sandbox/CarSandbox.h"
#include "game/ui/BlockerController.h"
#include "game/ui/ConfirmDialog.h"
#include "game/ui/CursorController.h"
#include "game/ui/ScreenScaler.h"
#include "game/ui/Tile.h"
#include "game/ui/Toast.h"
#include "game/ui/Window.h"
#include "game/ui/WindowsController.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/Palette.h"
#include "game/ui/look/TileMotion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using platform::GameObject;
using platform::Transform;

constexpr int sandboxBuildIndex = 1000;
constexpr const char* sandboxSceneName = "sandbox-ui";

// ---- demo progress ----------------------------------------------------------------------------------------

struct DemoLand {
    LandStyle style;
    const char* name;
    Icon icon;
};
constexpr DemoLand lands[3] = {{LandStyle::Pines, "High Pines", Icon::Sun},
                               {LandStyle::Canyon, "Red Canyons", Icon::Sun},
                               {LandStyle::Night, "Moon Ridge", Icon::Moon}};
constexpr bool mapOpen[9] = {true, true, true, true, true, false, true, false, false};

constexpr MedalTier N = MedalTier::None, B = MedalTier::Bronze, S = MedalTier::Silver, G = MedalTier::Gold,
                    P = MedalTier::Platinum;
/// The best medal of every section: [type][map][section A, B, C, full route].
constexpr MedalTier best[2][9][4] = {{{P, G, S, G},
                                      {G, S, B, N},
                                      {S, B, G, B},
                                      {G, G, S, N},
                                      {B, S, N, N},
                                      {N, N, N, N},
                                      {B, N, N, N},
                                      {N, N, N, N},
                                      {N, N, N, N}},
                                     {{G, S, B, N},
                                      {S, S, N, N},
                                      {B, B, N, N},
                                      {S, B, N, N},
                                      {B, N, N, N},
                                      {N, N, N, N},
                                      {N, N, N, N},
                                      {N, N, N, N},
                                      {N, N, N, N}}};

const char* const sectionNames[4] = {"Section A", "Section B", "Section C", "Full route"};
const char* const typeNames[2] = {"Downhill", "Uphill"};

const DemoLand& LandOf(int map) {
    return lands[map / 3];
}
std::string MapTitle(int map) {
    return "Map " + std::to_string(map % 3 + 1);
}

/// A demo record in milliseconds, or -1 for a section never finished.
int RecordOf(int type, int map, int section) {
    const MedalTier tier = best[type][map][section];
    if (tier == MedalTier::None) return -1;
    constexpr int base[4] = {83450, 91080, 107900, 262300};
    return base[section] + map * 1370 + type * 2210 - int(tier) * 850;
}

/// "01:23.45" (minutes, seconds, hundredths; hundredths rounded halves to even), "--:--.--" without one.
std::string FormatTime(int milliseconds) {
    if (milliseconds < 0) return "--:--.--";
    const long hundredths = std::lrint(double(milliseconds) / 10.0);
    char text[48];
    std::snprintf(text, sizeof text, "%02ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return text;
}

/// P G S B counts of sections that earned at least each tier, over the given maps and types.
std::array<int, 4> Counts(int typeFrom, int typeTo, int mapFrom, int mapTo) {
    std::array<int, 4> counts{};
    for (int type = typeFrom; type <= typeTo; ++type)
        for (int map = mapFrom; map <= mapTo; ++map)
            for (int section = 0; section < 4; ++section)
                for (std::size_t i = 0; i < 4; ++i)
                    counts[i] += int(best[type][map][section]) >= int(counterOrder[i]) ? 1 : 0;
    return counts;
}

// ---- windows ----------------------------------------------------------------------------------------------

/// A full-screen window of the screens' stack; the deeper screens are made afresh each time, from the
/// selection of the moment.
class SandboxScreen : public Window {
public:
    bool destroyable = false;
    /// The picture over the whole screen behind this one (the softened land by default). One full-screen
    /// picture per frame: software GL pays for every layer that covers the screen.
    LookSprites::SpritePtr backdrop;
    bool Destroyable() const override { return destroyable; }
};

/// A popup lifted onto the blocker layer.
class SandboxPopup : public Window {
public:
    Attribute Attributes() const override { return Attribute::Popup; }
};

/// The tutorial offer, shown over the blocker.
class TutorialDialog : public ConfirmDialog {
public:
    Attribute Attributes() const override { return Attribute::Popup; }
};

/// The section screen: hovering a section row shows it in the info box.
class SectionsScreen : public SandboxScreen {
public:
    int type = 0, map = 0;
    platform::Ref<platform::Text> infoTitle;
    std::array<platform::Ref<platform::Image>, 4> infoMedals;
    std::vector<Look::TileParts> rows;

    void Preview(int section) {
        if (platform::Text* title = infoTitle.get()) title->text = sectionNames[section];
        // The earned medals, B S G P, right-aligned in the box.
        const int earned = int(best[type][map][section]);
        for (int i = 0; i < 4; ++i) {
            platform::Image* medal = infoMedals[std::size_t(i)].get();
            if (!medal) continue;
            medal->gameObject().SetActive(i < earned);
            Look::Place(static_cast<platform::RectTransform&>(medal->transform()),
                        {768 - 32 - 80.0f * float(earned - i) + 8, 28, 72, 72});
        }
    }
};

/// Tiles of which one at a time is selected (the highscore tables, an option's choices).
class Choice : public platform::Component {
public:
    std::vector<Look::TileParts> tiles;
    int selected = -1;
    void Select(int index) {
        selected = index;
        for (std::size_t i = 0; i < tiles.size(); ++i)
            Look::SetSelected(tiles[i], int(i) == index);
    }
};

/// Focuses a field when its tile is pressed. A press by the Return key waits for the next frame, or the
/// field would take that same Return as the end of its edit. (While the field is edited, the navigator
/// leaves the keys to it.)
class FieldFocus : public platform::Component {
public:
    platform::Ref<platform::InputField> field;

    void Request() { pending = true; }

    void Update() override {
        platform::InputField* f = field.get();
        if (!f || !pending || platform::Input::GetKeyDown(platform::KeyCode::Return) ||
            platform::Input::GetKeyDown(platform::KeyCode::KeypadEnter))
            return;
        pending = false;
        f->ActivateInputField();
    }
    void OnDisable() override { pending = false; }

private:
    bool pending = false;
};

class SandboxController;
SandboxController* Sandbox();

// ---- the controller ---------------------------------------------------------------------------------------

class SandboxController : public platform::Component {
public:
    static inline platform::Ref<SandboxController> instance;
    /// Where the scene starts ("" = the main window).
    static inline std::string startScreen;

    platform::Ref<Transform> windows;
    platform::Ref<platform::Image> backdrop;
    std::unique_ptr<WindowsController> screens;
    std::unique_ptr<WindowsController> dialogs;
    bool freeRide = false;
    int type = 0, map = 0;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (screens) screens->Dispose();
        if (dialogs) dialogs->Dispose();
        if (instance.get() == this) instance.reset();
    }

    void Start() override;

    // Actions of the sandbox's buttons and tiles.
    void OpenMapType(bool asFreeRide);
    void OpenMaps(int mapType);
    void OpenSections(int mapIndex);
    void OpenHighscores();
    void OpenOptions();
    void OpenAccount();
    void OpenTutorial(int section);
    void Back() {
        if (screens && !screens->IsEmpty()) screens->Return();
    }
    void CloseDialog() {
        if (dialogs) dialogs->TryCloseLastOne();
    }
    static void ShowToast(const std::string& message, Toast::Kind kind = Toast::Kind::Information) {
        Toast::Show(message, kind);
    }

private:
    /// The navigator follows the window on top: the top popup, else the top screen.
    void FollowTop();
};

SandboxController* Sandbox() {
    return SandboxController::instance.get();
}

template <class F> std::function<void()> Act(F f) {
    return [f] {
        if (SandboxController* c = Sandbox()) f(*c);
    };
}

platform::RectTransform& RectOf(GameObject& object) {
    return static_cast<platform::RectTransform&>(object.transform());
}

/// A plain image under everything else of `object` (a row's face under its picture).
platform::Image& Underlay(GameObject& object, LookSprites::SpritePtr sprite) {
    GameObject& layer = Look::Stretched("Face", object.transform());
    layer.transform().SetAsFirstSibling();
    auto& image = layer.AddComponent<platform::Image>();
    image.sprite = std::move(sprite);
    image.type = platform::Image::Type::Sliced;
    image.raycastTarget = false;
    return image;
}

// ---- screens ----------------------------------------------------------------------------------------------

void BuildMain(GameObject& root) {
    RectOf(root).Stretch();
    root.AddComponent<SandboxScreen>();
    root.GetComponent<SandboxScreen>()->backdrop = LookSprites::Hero(LandStyle::Canyon);
    Transform& t = root.transform();

    // The logo.
    auto& bars = Look::Object("Bars", t, {92, 108, 80, 168}).AddComponent<platform::Image>();
    bars.sprite = LookSprites::LogoBars();
    bars.raycastTarget = false;
    TextStyle tagline = TextStyle::Label();
    tagline.color = Palette::Float(Palette::accentHi);
    Look::Text(t, {184, 104, 560, 34}, "Arcade drift", tagline);
    TextStyle logo = TextStyle::Title();
    logo.size = 120;
    platform::Text& name = Look::Text(t, {176, 126, 560, 140}, "ZARN", logo);
    name.shear = -10;
    TextStyle subtitle = TextStyle::Heading();
    subtitle.color = Palette::Float(Palette::text2);
    Look::Text(t, {186, 258, 560, 56}, "UI SANDBOX", subtitle).shear = -10;

    Look::Button(t, {96, 420, 720, 152}, "Campaign", Look::ButtonStyle::Primary,
                 Act([](SandboxController& c) { c.OpenMapType(false); }),
                 {Icon::Flag, false, TypeSize::heroButton});
    Look::Button(t, {96, 596, 720, 120}, "Free ride", Look::ButtonStyle::Secondary,
                 Act([](SandboxController& c) { c.OpenMapType(true); }),
                 {Icon::Wheel, false, TypeSize::heading});
    const Look::ButtonOptions small[3] = {{Icon::Trophy, true, TypeSize::iconButton},
                                          {Icon::Gear, true, TypeSize::iconButton},
                                          {Icon::User, true, TypeSize::iconButton}};
    Look::Button(t, {96, 740, 224, 176}, "Highscores", Look::ButtonStyle::Secondary,
                 Act([](SandboxController& c) { c.OpenHighscores(); }), small[0]);
    Look::Button(t, {344, 740, 224, 176}, "Options", Look::ButtonStyle::Secondary,
                 Act([](SandboxController& c) { c.OpenOptions(); }), small[1]);
    Look::Button(t, {592, 740, 224, 176}, "Account", Look::ButtonStyle::Secondary,
                 Act([](SandboxController& c) { c.OpenAccount(); }), small[2]);

    // The daily-reward chip: gift, text and the count in an accent disc.
    const int rewards = 3;
    Look::ButtonParts chip = Look::Button(t, {1416, 48, 440, 96}, "", Look::ButtonStyle::Secondary,
                                          [] { SandboxController::ShowToast("Daily rewards: 3"); });
    chip.object->name = "Button Daily rewards";
    Transform& c = chip.object->transform();
    Look::IconImage(c, {28, 24, 40, 40}, Icon::Gift, Palette::Float(Palette::accentHi));
    TextStyle chipText = TextStyle::ButtonLabel(TypeSize::headerCounter);
    chipText.alignment = platform::TextAnchor::MiddleLeft;
    Look::Text(c, {80, 0, 280, 88}, "Daily rewards:", chipText);
    Look::Disc(c, {368, 18, 52, 52}, Palette::accent);
    Look::Text(c, {368, 18, 52, 52}, std::to_string(rewards),
               TextStyle::ButtonLabel(TypeSize::headerCounter));
}

void BuildMapType(GameObject& root) {
    RectOf(root).Stretch();
    root.AddComponent<SandboxScreen>().destroyable = true;
    SandboxController* c = Sandbox();
    const bool freeRide = c && c->freeRide;
    Transform& t = root.transform();
    LookScreens::Header(t, "", freeRide ? "Free ride" : "Campaign",
                        Act([](SandboxController& s) { s.Back(); }),
                        freeRide ? std::nullopt : std::optional(Counts(0, 1, 0, 8)));
    for (int type = 0; type < 2; ++type) {
        const LandStyle style = type == 0 ? LandStyle::Pines : LandStyle::Canyon;
        Look::TileParts tile =
            Look::Tile(t, {160 + 832.0f * float(type), 296, 768, 600}, LookSprites::Land(style, 768, 600, 32),
                       Act([type](SandboxController& s) { s.OpenMaps(type); }));
        tile.object->name = typeNames[type];
        Transform& content = *tile.content;
        if (!freeRide) Look::MedalCounter(content, 752, 16, Counts(type, type, 0, 8));
        Look::Disc(content, {32, 480, 88, 88}, Palette::hudBox);
        Look::IconImage(content, {52, 500, 48, 48}, type == 0 ? Icon::Downhill : Icon::Uphill);
        TextStyle title = TextStyle::Title();
        title.size = TypeSize::mapTypeTitle;
        title.overPicture = true;
        Look::Text(content, {140, 472, 600, 104}, typeNames[type], title);
    }
}

void BuildMaps(GameObject& root) {
    RectOf(root).Stretch();
    root.AddComponent<SandboxScreen>().destroyable = true;
    SandboxController* c = Sandbox();
    const bool freeRide = c && c->freeRide;
    const int type = c ? c->type : 0;
    Transform& t = root.transform();
    LookScreens::Header(t, freeRide ? "Free ride" : "Campaign", typeNames[type],
                        Act([](SandboxController& s) { s.Back(); }),
                        freeRide ? std::nullopt : std::optional(Counts(type, type, 0, 8)));
    for (int map = 0; map < 9; ++map) {
        const bool open = mapOpen[map];
        const DemoLand& land = LandOf(map);
        const LookRect at{160 + 544.0f * float(map % 3), 168 + 288.0f * float(map / 3), 512, 256};
        Look::TileParts tile = Look::Tile(
            t, at, open ? LookSprites::Land(land.style, 512, 256, 24) : LookSprites::Locked(512, 256, 24),
            Act([map](SandboxController& s) { s.OpenSections(map); }), !open);
        tile.object->name = "Map " + std::to_string(map + 1); // the maps are numbered across the lands
        Transform& content = *tile.content;
        if (open && !freeRide) Look::MedalCounter(content, 496, 16, Counts(type, type, map, map));
        const platform::Color sun = land.icon == Icon::Moon ? Palette::Float(platform::Rgba8::Hex(0xCDD6FF))
                                                            : Palette::Float(platform::Rgba8::Hex(0xFFD27A));
        Look::IconImage(content, {32, 160, 30, 30}, land.icon, open ? sun : Palette::Float(Palette::text3));
        platform::Text& label = Look::Text(content, {70, 158, 420, 34}, land.name, TextStyle::PictureLabel());
        TextStyle title = TextStyle::TileTitle();
        if (!open) {
            title.color = Palette::Float(Palette::text3);
            label.color = Palette::Float(Palette::text3);
        }
        Look::Text(content, {32, 190, 440, 52}, MapTitle(map), title);
    }
}

void BuildSections(GameObject& root) {
    RectOf(root).Stretch();
    SectionsScreen& screen = root.AddComponent<SectionsScreen>();
    screen.destroyable = true;
    SandboxController* c = Sandbox();
    screen.type = c ? c->type : 0;
    screen.map = c ? c->map : 0;
    const DemoLand& land = LandOf(screen.map);
    Transform& t = root.transform();
    LookScreens::Header(t, std::string(typeNames[screen.type]) + " \xC2\xB7 " + land.name,
                        MapTitle(screen.map), Act([](SandboxController& s) { s.Back(); }));

    SectionsScreen* owner = &screen;
    for (int section = 0; section < 4; ++section) {
        const LookRect at{160, 300 + 152.0f * float(section), 768, 128};
        Look::TileParts row = Look::Tile(t, at, LookSprites::Land(land.style, 768, 128, 20),
                                         Act([section](SandboxController& s) { s.OpenTutorial(section); }));
        row.object->name = sectionNames[section];
        Underlay(*row.object, LookSprites::Face(20));
        row.picture->color.a = 0.35f;
        Transform& content = *row.content;
        FramedImage& badge = Look::DarkBox(content, {16, 16, 96, 96});
        badge.sprite = LookSprites::Badge(false).normal;
        badge.margin = LookSprites::Badge(false).margin;
        row.motion->badge = &badge;
        row.motion->badgeNormal = LookSprites::Badge(false).normal;
        row.motion->badgeAccent = LookSprites::Badge(true).normal;
        if (section < 3)
            Look::Text(content, {16, 16, 96, 96}, std::string(1, char('A' + section)),
                       TextStyle::ButtonLabel(56));
        else
            Look::IconImage(content, {32, 32, 64, 64}, Icon::Route);
        Look::Text(content, {140, 0, 380, 120}, sectionNames[section], TextStyle::TileTitle());
        const int earned = int(best[screen.type][screen.map][section]);
        for (int k = 0; k < earned; ++k)
            Look::MedalImage(
                content, {768 - 24 - 64.0f * float(earned - k) - 8.0f * float(earned - 1 - k), 28, 64, 64},
                MedalTier(k + 1));
        row.tile->onEnter = [owner, section](Tile& tile) {
            tile.OnPointerEnter();
            owner->Preview(section);
        };
        screen.rows.push_back(row);
    }

    // The preview and the info box of the section under the pointer or the keyboard focus.
    auto& preview = Look::Object("Preview", t, {992, 300, 768, 432}).AddComponent<platform::Image>();
    preview.sprite = LookSprites::Land(land.style, 768, 432, 32);
    preview.raycastTarget = false;
    auto& previewLine = Look::Stretched("Hairline", preview.transform()).AddComponent<platform::Image>();
    previewLine.sprite = LookSprites::Hairline(32);
    previewLine.type = platform::Image::Type::Sliced;
    previewLine.raycastTarget = false;
    Look::DarkBox(preview.transform(), {24, 24, 188, 56});
    TextStyle chip = TextStyle::Label();
    chip.color = Palette::Float(Palette::text);
    chip.alignment = platform::TextAnchor::MiddleCenter;
    Look::Text(preview.transform(), {24, 24, 188, 56}, "Preview", chip);

    GameObject& info = Look::Object("Info", t, {992, 756, 768, 128});
    auto& face = info.AddComponent<platform::Image>();
    face.sprite = LookSprites::Face(20);
    face.type = platform::Image::Type::Sliced;
    face.raycastTarget = false;
    auto& infoLine = Look::Stretched("Hairline", info.transform()).AddComponent<platform::Image>();
    infoLine.sprite = LookSprites::Hairline(20);
    infoLine.type = platform::Image::Type::Sliced;
    infoLine.raycastTarget = false;
    screen.infoTitle = &Look::Text(info.transform(), {40, 0, 420, 128}, "", TextStyle::Heading());
    for (int k = 0; k < 4; ++k)
        screen.infoMedals[std::size_t(k)] = &Look::MedalImage(
            info.transform(), {768 - 32 - 80.0f * float(4 - k) + 8, 28, 72, 72}, MedalTier(k + 1));
    screen.Preview(0);
}

void BuildHighscores(GameObject& root) {
    RectOf(root).Stretch();
    root.AddComponent<SandboxScreen>().destroyable = true;
    SandboxController* c = Sandbox();
    const int type = c ? c->type : 0, map = c ? c->map : 0;
    const DemoLand& land = LandOf(map);
    Transform& t = root.transform();
    LookScreens::Header(t, std::string("Highscores \xC2\xB7 ") + typeNames[type] + " \xC2\xB7 " + land.name,
                        MapTitle(map), Act([](SandboxController& s) { s.Back(); }));
    Choice& choice = root.AddComponent<Choice>();
    for (int section = 0; section < 4; ++section) {
        const LookRect at{160 + 832.0f * float(section % 2), 176 + 416.0f * float(section / 2), 768, 384};
        const int record = RecordOf(type, map, section);
        Choice* owner = &choice;
        Look::TileParts tile =
            Look::Tile(t, at, LookSprites::Land(land.style, 768, 384, 32), [owner, section, record] {
                owner->Select(section);
                SandboxController::ShowToast(std::string(sectionNames[section]) + ": " + FormatTime(record));
            });
        tile.object->name = std::string("Table ") + sectionNames[section];
        Transform& content = *tile.content;
        FramedImage& chip = Look::DarkBox(content, {24, 24, 400, 72});
        FramedImage& badge = Look::DarkBox(content, {24, 24, 72, 72});
        badge.sprite = LookSprites::Badge(false).normal;
        badge.margin = LookSprites::Badge(false).margin;
        if (section < 3)
            Look::Text(content, {24, 24, 72, 72}, std::string(1, char('A' + section)),
                       TextStyle::ButtonLabel(44));
        else
            Look::IconImage(content, {36, 36, 48, 48}, Icon::Route);
        platform::Text& name =
            Look::Text(content, {112, 24, 380, 72}, sectionNames[section], TextStyle::TileTitle());
        const float chipWidth = 88 + name.preferredWidth() + 28;
        Look::Place(static_cast<platform::RectTransform&>(chip.transform()), {24, 24, chipWidth, 72});
        Look::Place(static_cast<platform::RectTransform&>(name.transform()),
                    {112, 24, chipWidth - 88 - 16, 72});
        const MedalTier tier = best[type][map][section];
        Look::MedalImage(content, {632, 24, 112, 112}, tier); // the dashed none medal without a record
        Look::Text(content, {32, 236, 400, 34}, "Best time", TextStyle::PictureLabel());
        TextStyle time = TextStyle::Title();
        time.size = TypeSize::bestTime;
        time.overPicture = true;
        if (record < 0) time.color = Palette::Float(Palette::text3);
        Look::Text(content, {28, 266, 720, 104}, FormatTime(record), time);
        choice.tiles.push_back(tile);
    }
}

// ---- popups -----------------------------------------------------------------------------------------------

/// A row of chips of which one is chosen.
Choice& ChipRow(Transform& parent, float y, std::initializer_list<const char*> labels, int chosen) {
    GameObject& holder = Look::Object("Choices", parent, {0, 0, 920, 1});
    Choice& choice = holder.AddComponent<Choice>();
    int index = 0;
    for (const char* text : labels) {
        Choice* owner = &choice;
        const int i = index;
        Look::TileParts chip = Look::Tile(parent, {56 + 276.0f * float(index), y, 256, 96}, nullptr,
                                          [owner, i] { owner->Select(i); });
        chip.object->name = text;
        Underlay(*chip.object, LookSprites::Face(20));
        Look::Text(*chip.content, {28, 0, 150, 88}, text, TextStyle::ButtonLabel(36)).alignment =
            platform::TextAnchor::MiddleLeft;
        choice.tiles.push_back(chip);
        ++index;
    }
    choice.Select(chosen);
    return choice;
}

void BuildOptions(GameObject& root) {
    root.AddComponent<SandboxPopup>();
    LookScreens::PopupPanel(root, 920, 640);
    Transform& t = root.transform();
    TextStyle title = TextStyle::Heading();
    title.size = 56;
    Look::Text(t, {56, 40, 600, 72}, "Options", title);
    Look::Label(t, {56, 134, 500, 34}, "Speed unit");
    ChipRow(t, 178, {"KM/H", "MPH"}, 0);
    Look::Label(t, {56, 306, 500, 34}, "Graphics");
    ChipRow(t, 350, {"Low", "Mid", "High"}, 2);
    Look::Button(t, {56, 492, 380, 112}, "Cancel", Look::ButtonStyle::Secondary,
                 Act([](SandboxController& s) { s.CloseDialog(); }),
                 {std::nullopt, false, TypeSize::dialogButton});
    Look::Button(t, {484, 492, 380, 112}, "Save", Look::ButtonStyle::Primary, Act([](SandboxController& s) {
                     s.CloseDialog();
                     SandboxController::ShowToast("Settings saved", Toast::Kind::Success);
                 }),
                 {Icon::Check, false, TypeSize::dialogButton});
}

void BuildAccount(GameObject& root) {
    root.AddComponent<SandboxPopup>();
    LookScreens::PopupPanel(root, 920, 696);
    Transform& t = root.transform();
    TextStyle title = TextStyle::Heading();
    title.size = 56;
    Look::Text(t, {56, 40, 600, 72}, "Account", title);
    Look::Label(t, {56, 134, 500, 34}, "Nickname");

    // The nickname field: a tile (so it highlights and the navigator reaches it) holding the input field.
    Look::TileParts box = Look::Tile(t, {56, 178, 808, 96}, nullptr, nullptr);
    box.object->name = "Nickname";
    Underlay(*box.object, LookSprites::Face(20));
    TextStyle typed = TextStyle::ButtonLabel(TypeSize::dialogButton);
    typed.alignment = platform::TextAnchor::MiddleLeft;
    platform::Text& text = Look::Text(*box.content, {28, 0, 752, 88}, "", typed);
    TextStyle hint = TextStyle::Body();
    hint.size = TypeSize::dialogButton;
    hint.color = Palette::Float(Palette::text3);
    hint.alignment = platform::TextAnchor::MiddleLeft;
    platform::Text& placeholder = Look::Text(*box.content, {28, 0, 752, 88}, "Type a nickname", hint);
    auto& field = box.object->AddComponent<platform::InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    field.characterLimit = 16;
    platform::InputField* input = &field;
    FieldFocus& focus = box.object->AddComponent<FieldFocus>();
    focus.field = &field;
    FieldFocus* request = &focus;
    box.button->onClick.AddListener(*box.object, [request] { request->Request(); });

    Look::Text(t, {56, 300, 808, 80}, "Your nickname is shown in the online score tables.",
               TextStyle::Body());
    // Signing in needs the web service: locked here, it shakes when pressed.
    Look::ButtonOptions lockIcon;
    lockIcon.icon = Icon::Lock;
    lockIcon.fontSize = TypeSize::dialogButton;
    Look::Button(t, {56, 400, 808, 112}, "Sign in", Look::ButtonStyle::Locked, nullptr, lockIcon);
    Look::Button(t, {56, 548, 380, 112}, "Cancel", Look::ButtonStyle::Secondary,
                 Act([](SandboxController& s) { s.CloseDialog(); }),
                 {std::nullopt, false, TypeSize::dialogButton});
    Look::Button(t, {484, 548, 380, 112}, "Save", Look::ButtonStyle::Primary,
                 [input] {
                     const std::string name = input->text();
                     if (name.empty()) {
                         SandboxController::ShowToast("Type a nickname first", Toast::Kind::Error);
                         return;
                     }
                     if (SandboxController* s = Sandbox()) s->CloseDialog();
                     SandboxController::ShowToast("Nickname saved: " + name, Toast::Kind::Success);
                 },
                 {Icon::Check, false, TypeSize::dialogButton});
}

void BuildTutorial(GameObject& root) {
    LookScreens::ConfirmContent(root.AddComponent<TutorialDialog>(), Icon::Video);
}

platform::GameObject& MakeUi(std::string name, Transform* parent) {
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

// Window templates (a template's address is its identity on a stack).
const platform::Prefab mainTemplate("Main", BuildMain, &MakeUi);
const platform::Prefab mapTypeTemplate("MapType", BuildMapType, &MakeUi);
const platform::Prefab mapsTemplate("Maps", BuildMaps, &MakeUi);
const platform::Prefab sectionsTemplate("Sections", BuildSections, &MakeUi);
const platform::Prefab highscoresTemplate("Highscores", BuildHighscores, &MakeUi);
const platform::Prefab optionsTemplate("Options", BuildOptions, &MakeUi);
const platform::Prefab accountTemplate("Account", BuildAccount, &MakeUi);
const platform::Prefab tutorialTemplate("Tutorial", BuildTutorial, &MakeUi);

// ---- controller actions -----------------------------------------------------------------------------------

void SandboxController::Start() {
    platform::Time::targetFrameRate = 30; // as the menu runs: its screens change rarely
    screens = std::make_unique<WindowsController>(*this, *windows, BlockerController::main, true);
    dialogs = std::make_unique<WindowsController>(*this, *windows, BlockerController::main, false);
    screens->events.onOpen = [this](Window&) { FollowTop(); };
    dialogs->events.onOpen = [this](Window&) { FollowTop(); };
    dialogs->events.onClose = [this](Window&) { FollowTop(); };

    screens->Create(mainTemplate);
    // The navigator starts on the main action (the daily-reward chip above it is one step up).
    if (InputUI::AxisInput* navigator = InputUI::EventController::GetAxisInput()) navigator->currentY = 1;

    const std::string start = startScreen;
    if (start == "maptype" || start == "maps" || start == "sections") OpenMapType(false);
    if (start == "maps" || start == "sections") OpenMaps(0);
    if (start == "sections") OpenSections(1);
    if (start == "highscores") OpenHighscores();
    if (start == "options") OpenOptions();
    if (start == "account") OpenAccount();
    if (start == "confirm") OpenTutorial(1);
    if (start == "toast") ShowToast("Settings saved", Toast::Kind::Success);
}

void SandboxController::FollowTop() {
    Window* top = dialogs && !dialogs->IsEmpty() ? dialogs->LastWindow() : nullptr;
    if (top) {
        InputUI::EventController::SwitchPage(top->gameObject());
        InputUI::EventController::OnCancel(Act([](SandboxController& s) { s.CloseDialog(); }));
        return;
    }
    if (screens && !screens->IsEmpty()) {
        if (platform::Image* image = backdrop.get()) {
            auto* screen = dynamic_cast<SandboxScreen*>(screens->LastWindow());
            image->sprite =
                screen && screen->backdrop ? screen->backdrop : LookSprites::Backdrop(LandStyle::Night);
            image->SetEnabled(true);
        }
        InputUI::EventController::SwitchPage(screens->LastWindow()->gameObject());
        InputUI::EventController::OnCancel(Act([](SandboxController& s) { s.Back(); }));
    }
}

void SandboxController::OpenMapType(bool asFreeRide) {
    freeRide = asFreeRide;
    screens->Create(mapTypeTemplate);
}

void SandboxController::OpenMaps(int mapType) {
    type = mapType;
    screens->Create(mapsTemplate);
}

void SandboxController::OpenSections(int mapIndex) {
    map = mapIndex;
    screens->Create(sectionsTemplate);
}

void SandboxController::OpenHighscores() {
    // The tables of a map with a section never finished: its time reads "--:--.--" by a dashed medal.
    type = 0;
    map = 1;
    screens->Create(highscoresTemplate);
}

void SandboxController::OpenOptions() {
    dialogs->Create(optionsTemplate);
}

void SandboxController::OpenAccount() {
    dialogs->Create(accountTemplate);
}

void SandboxController::OpenTutorial(int section) {
    auto& dialog = dialogs->Create<TutorialDialog>(tutorialTemplate);
    const std::string name = sectionNames[section];
    dialog.SetAction(ConfirmDialog::Data(
        "Tutorial",
        "Would you like to watch a video tutorial?\n(Available anytime on youtube and highly recommended)",
        [] { ShowToast("The tutorial opens in your browser"); },
        [name] { ShowToast(name + " would start now"); }));
}

// ---- the scene --------------------------------------------------------------------------------------------

void BuildSandbox(platform::Scene&) {
    GameObject& root = GameObject::Create("Sandbox");
    root.AddComponent<platform::EventSystem>();
    root.AddComponent<CursorController>();
    GameObject::Create("Navigator").AddComponent<InputUI::EventController>();

    GameObject& canvasObject = GameObject::Create<platform::RectTransform>("Canvas");
    canvasObject.AddComponent<platform::Canvas>();
    canvasObject.AddComponent<platform::CanvasScaler>().matchWidthOrHeight =
        1;                                     // wide screens: fit the height
    canvasObject.AddComponent<ScreenScaler>(); // narrow ones: fit the width
    Transform& canvas = canvasObject.transform();

    // The backdrop's picture comes with the first screen (painted when a screen first needs it).
    auto& backdrop = Look::Stretched("Backdrop", canvas).AddComponent<platform::Image>();
    backdrop.raycastTarget = false;
    backdrop.SetEnabled(false);

    // The 1920 x 1080 sheet the screens are laid out on, centred on any screen shape.
    const auto sheet = [&](const char* name) -> Transform& {
        GameObject& object = GameObject::Create<platform::RectTransform>(name, &canvas);
        auto& rect = static_cast<platform::RectTransform&>(object.transform());
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({1920, 1080});
        rect.SetAnchoredPosition({0, 0});
        return object.transform();
    };
    Transform& windows = sheet("Windows");
    LookScreens::Blocker(canvas);
    LookScreens::ToastBox(sheet("Overlay"));

    // Every tile size the sandbox uses has its look before the effect indexes them.
    for (auto [w, h] : {std::pair{512, 256}, {768, 600}, {768, 128}, {768, 384}, {256, 96}, {808, 96}})
        LookSprites::Tile(w, h);
    Look::Effect(canvas);

    SandboxController& controller = root.AddComponent<SandboxController>();
    controller.windows = &windows;
    controller.backdrop = &backdrop;
}

constexpr const char* screenNames[] = {"maptype", "maps",    "sections", "highscores",
                                       "options", "account", "confirm",  "toast"};

} // namespace

void RegisterSandboxScenes() {
    platform::SceneManager::RegisterScene(sandboxBuildIndex, sandboxSceneName, BuildSandbox);
}

std::vector<std::string> SandboxNames() {
    std::vector<std::string> names{"ui"};
    for (const char* screen : screenNames)
        names.push_back(std::string("ui/") + screen);
    for (std::string& name : CarSandboxNames())
        names.push_back(std::move(name));
    return names;
}

platform::Status LoadSandbox(std::string_view name, std::string_view car) {
    if (name.starts_with("car")) return LoadCarSandbox(name, car);
    std::string start;
    bool known = name == "ui";
    for (const char* screen : screenNames)
        if (name == std::string("ui/") + screen) {
            known = true;
            start = screen;
        }
    if (!known) {
        std::string list;
        for (const std::string& n : SandboxNames())
            list += (list.empty() ? "" : ", ") + n;
        return platform::Error{"no sandbox named '" + std::string(name) + "' (known: " + list + ")"};
    }
    RegisterSandboxScenes(); // registering again replaces the same builder
    SandboxController::startScreen = start;
    return platform::SceneManager::LoadScene(sandboxBuildIndex);
}
