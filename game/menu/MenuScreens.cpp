// MenuScreens: the layouts of the menu's windows on the 1920 x 1080 look sheet.
#include "game/menu/MenuScreens.h"

#include "game/catalogue/LandInfo.h"
#include "game/core/Info.h"
#include "game/menu/AccountMenu.h"
#include "game/menu/Communique.h"
#include "game/menu/Loading.h"
#include "game/menu/MainMenu.h"
#include "game/persistence/Progress.h"
#include "game/ui/Tile.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/Palette.h"
#include "game/ui/look/ScreenMotion.h"
#include "game/ui/look/TileMotion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace MainMenu {

namespace {

using platform::GameObject;
using platform::Transform;
using Goal = MainMenu::MapSelectionGoal;

// Indexed straight by Info::mapType, with no range check, so the map type must be 0 or 1 wherever
// a header is built from it.
const char* const typeNames[2] = {"Downhill", "Uphill"};

// Three maps in a row share a land: 0 to 2 are Pines, 3 to 5 Canyon, 6 to 8 Night. Map 4 gives 4 /
// 3 = 1, so Canyon. The outer remainder wraps larger maps round, but a negative map could still
// give a negative index.
LandStyle StyleOf(int map) {
    constexpr LandStyle styles[3] = {LandStyle::Pines, LandStyle::Canyon, LandStyle::Night};
    return styles[(map / 3) % 3];
}
// Unlike StyleOf this does not wrap: it holds for maps 6 to 8 and for no others.
bool NightLand(int map) {
    return map / 3 == 2;
}

MainMenu* Menu() {
    return MainMenu::Instance();
}
// Without a menu the screens are laid out as for the campaign.
Goal CurrentGoal() {
    MainMenu* menu = Menu();
    return menu ? menu->mapSelectionGoal : Goal::Camapign;
}
// Turns a function on the menu into a click handler. The menu is looked up at the click, not
// captured when the window is built, so a click after the menu is gone does nothing. `f` is kept
// by copy and outlives the builder, so callers must capture loop variables such as the map or
// section by value.
template <class F> std::function<void()> Act(F f) {
    return [f] {
        if (MainMenu* menu = Menu()) f(*menu);
    };
}
std::function<void()> Back() {
    return Act([](MainMenu& m) { m.Return(); });
}

// The cast is unchecked. It holds for window roots because MakeUi creates them with a
// RectTransform.
platform::RectTransform& RectOf(GameObject& object) {
    return static_cast<platform::RectTransform&>(object.transform());
}

/// A full-screen window's root: it fills the sheet, and slides and fades in whenever it is shown.
void ScreenRoot(GameObject& root) {
    RectOf(root).Stretch();
    root.AddComponent<platform::CanvasGroup>();
    root.AddComponent<ScreenMotion>();
}

/// A plain image under everything else of `object` (a row's face under its picture).
platform::Image& Underlay(GameObject& object, LookSprites::SpritePtr sprite) {
    GameObject& layer = Look::Stretched("Face", object.transform());
    // The layer is added after the tile's own children, so it has to be moved to the front of the
    // sibling order to lie beneath them.
    layer.transform().SetAsFirstSibling();
    auto& image = layer.AddComponent<platform::Image>();
    image.sprite = std::move(sprite);
    image.type = platform::Image::Type::Sliced;
    // The face must not take the pointer from the tile it decorates.
    image.raycastTarget = false;
    return image;
}

std::string GoalTitle(Goal goal) {
    switch (goal) {
    case Goal::Highscore:
        return "Highscores";
    case Goal::FreeRide:
        return "Free ride";
    default:
        return "Campaign";
    }
}

/// The daily-reward count's pulse: while rewards are left, the disc and its number swell 1.00 to 1.08 and
/// back, 1.2 s a beat, for a few beats each time the main window shows; then they rest, so an idle main
/// window draws nothing new.
class RewardsPulse : public platform::Component {
public:
    static constexpr float period = 1.2f, swell = 0.08f;
    // Three beats of 1.2 s: the pulse lasts 3.6 s, then the routine ends.
    static constexpr int beats = 3;
    platform::Ref<platform::Transform> disc, count;

    // The number left is checked here and not again inside the routine, so a count that reaches
    // zero during the pulse still lets the remaining beats play out.
    void OnEnable() override {
        if (Progress::leftDailyRewards > 0) pulsing = StartRoutine(Pulse());
    }
    // Hiding the window can cut a beat anywhere, so the scale goes back to 1; otherwise the disc
    // could reappear swollen with no routine running to shrink it.
    void OnDisable() override {
        StopRoutine(pulsing);
        Apply(1);
    }

private:
    // BuildMain fills both refs only after the component has been added, so an unset one is
    // skipped.
    void Apply(float scale) {
        for (platform::Transform* t : {disc.get(), count.get()})
            if (t) t->SetLocalScale({scale, scale, 1});
    }
    // The cosine starts and ends each beat at rest: t = 0 gives 1.00, t = 0.3 gives 1.04, t = 0.6
    // gives the full 1.08, and t = 1.2 is back at 1.00. Unscaled time keeps the beat independent
    // of the game's time scale.
    platform::Routine Pulse() {
        for (float t = 0; t < period * beats; t += platform::Time::unscaledDeltaTime()) {
            Apply(1 + swell * 0.5f * (1 - std::cos(t / period * 2 * std::numbers::pi_v<float>)));
            co_await platform::WaitForNextFrame{};
        }
        // The last frame before the limit seldom falls exactly on the end of a beat, so the
        // resting size is set outright.
        Apply(1);
    }
    platform::RoutineHandle pulsing;
};

// ---- screens ----------------------------------------------------------------------------------------------

void BuildMain(GameObject& root) {
    ScreenRoot(root);
    MainScreen& screen = root.AddComponent<MainScreen>();
    // MainMenu::OnWindowOpen reads this for the picture behind the windows; a screen that leaves
    // it null gets the Night backdrop.
    screen.backdrop = LookSprites::Hero(LandStyle::Canyon);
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

    Look::Button(t, {96, 420, 720, 152}, "Campaign", Look::ButtonStyle::Primary,
                 Act([](MainMenu& m) { m.ShowMapTypes(int(Goal::Camapign)); }),
                 {Icon::Flag, false, TypeSize::heroButton});
    Look::Button(t, {96, 596, 720, 120}, "Free ride", Look::ButtonStyle::Secondary,
                 Act([](MainMenu& m) { m.ShowMapTypes(int(Goal::FreeRide)); }),
                 {Icon::Wheel, false, TypeSize::heading});
    // Options of the three equal buttons in the lower row, in the order Highscores, Options,
    // Account.
    const Look::ButtonOptions small[3] = {{Icon::Trophy, true, TypeSize::iconButton},
                                          {Icon::Gear, true, TypeSize::iconButton},
                                          {Icon::User, true, TypeSize::iconButton}};
    Look::Button(t, {96, 740, 224, 176}, "Highscores", Look::ButtonStyle::Secondary,
                 Act([](MainMenu& m) { m.ShowMapTypes(int(Goal::Highscore)); }), small[0]);
    Look::Button(t, {344, 740, 224, 176}, "Options", Look::ButtonStyle::Secondary,
                 Act([](MainMenu& m) { m.ShowOptions(); }), small[1]);
    // The account button: the nickname or "Sign In"; it opens the small account menu or the sign-in.
    Look::ButtonParts account = Look::Button(t, {592, 740, 224, 176}, "Account", Look::ButtonStyle::Secondary,
                                             nullptr, small[2]);
    // The button was made with a null action because its click belongs to this component, which
    // can be added only once the button's object exists. The listener is attached by hand below.
    auto& accountMenu = account.object->AddComponent<Common::Account::AccountMenu>();
    accountMenu.text = account.label;
    // The button's width of 224 less 16, which leaves 208 for the nickname.
    accountMenu.labelWidth = 224 - 16;
    screen.accountMenu = &accountMenu;
    // The raw pointer captured by the listener refers to a component on the button's own object,
    // so the two share a lifetime.
    Common::Account::AccountMenu* menuButton = &accountMenu;
    account.button->onClick.AddListener(*account.object, [menuButton] { menuButton->OnClick(); });
    // Comes after the label, its width and the listener are in place, so the first refresh finds
    // the component fully set up.
    accountMenu.UpdateMenu();
    Look::Button(t, {96, 940, 224, 96}, "Quit", Look::ButtonStyle::Secondary,
                 Act([](MainMenu& m) { m.Quit(); }), {Icon::Close, false, TypeSize::dialogButton});

    // The daily-reward chip: gift, text and the count in an accent disc.
    Look::ButtonParts chip =
        Look::Button(t, {1416, 48, 440, 96}, "", Look::ButtonStyle::Secondary, Act([](MainMenu& m) {
                         // Read at the click, so the message carries the number last written by
                         // UpdateDailyRewards, not the one from when the chip was built.
                         m.ShowCommunique(m.DailyRewardsText() +
                                          "\n\nEach of the day's first wins of a campaign race earns one.");
                     }));
    // The chip's button label is empty because the text is drawn separately beside the gift, so
    // the object is given a telling name here.
    chip.object->name = "Button Daily rewards";
    Transform& c = chip.object->transform();
    Look::IconImage(c, {28, 24, 40, 40}, Icon::Gift, Palette::Float(Palette::accentHi));
    TextStyle chipText = TextStyle::ButtonLabel(TypeSize::headerCounter);
    chipText.alignment = platform::TextAnchor::MiddleLeft;
    Look::Text(c, {80, 0, 280, 88}, "Daily rewards:", chipText);
    platform::Image& disc = Look::Disc(c, {368, 18, 52, 52}, Palette::accent);
    // The number is a snapshot from building. MainMenu::UpdateDailyRewards finds this window by
    // its template and rewrites the text through `rewardsCount`. The text has the same rectangle
    // as the disc, so the two stay together while they pulse.
    screen.rewardsCount = &Look::Text(c, {368, 18, 52, 52}, std::to_string(Progress::leftDailyRewards),
                                      TextStyle::ButtonLabel(TypeSize::headerCounter));
    RewardsPulse& pulse = chip.object->AddComponent<RewardsPulse>();
    pulse.disc = &disc.transform();
    pulse.count = &screen.rewardsCount->transform();
}

void BuildMapTypes(GameObject& root) {
    ScreenRoot(root);
    root.AddComponent<Screen>().destroyable = true;
    // The goal is read once, while the screen is built. ShowMapTypes therefore stores it before it
    // creates the window; set afterwards, the title and the counters would belong to the previous
    // goal.
    const Goal goal = CurrentGoal();
    const bool campaign = goal == Goal::Camapign;
    Transform& t = root.transform();
    // Medal totals of both map types together, in MedalTotals' order of platinum, gold, silver,
    // bronze. Each type covers maps 0 to 8 with four sections, 36 sections in all, so a counter
    // can reach 72.
    std::array<int, 4> all{};
    for (int type = 0; type < 2; ++type) {
        const std::array<int, 4> counts = MainMenu::MedalTotals(type, 0, 8);
        for (std::size_t i = 0; i < 4; ++i)
            all[i] += counts[i];
    }
    LookScreens::Header(t, "", GoalTitle(goal), Back(), campaign ? std::optional(all) : std::nullopt);
    for (int type = 0; type < 2; ++type) {
        const LandStyle style = type == 0 ? LandStyle::Pines : LandStyle::Canyon;
        // The two tiles start at x = 160 and x = 992. Each is 768 wide, which leaves a gap of 64
        // between them and a margin of 160 on both sides of the 1920 sheet.
        Look::TileParts tile =
            Look::Tile(t, {160 + 832.0f * float(type), 296, 768, 600}, LookSprites::Land(style, 768, 600, 32),
                       Act([type](MainMenu& m) { m.ShowMaps(type); }));
        tile.object->name = typeNames[type];
        Transform& content = *tile.content;
        if (campaign) Look::MedalCounter(content, 752, 16, MainMenu::MedalTotals(type, 0, 8));
        Look::Disc(content, {32, 480, 88, 88}, Palette::hudBox);
        Look::IconImage(content, {52, 500, 48, 48}, type == 0 ? Icon::Downhill : Icon::Uphill);
        TextStyle title = TextStyle::Title();
        title.size = TypeSize::mapTypeTitle;
        title.overPicture = true;
        Look::Text(content, {140, 472, 600, 104}, typeNames[type], title);
    }
}

void BuildMaps(GameObject& root) {
    ScreenRoot(root);
    root.AddComponent<Screen>().destroyable = true;
    const Goal goal = CurrentGoal();
    const bool campaign = goal == Goal::Camapign;
    // ShowMaps stores the type before it creates this window; both the titles and the unlock
    // checks below depend on it.
    const int type = Info::mapType;
    Transform& t = root.transform();
    // Here the header counts the chosen map type alone, while the map-type screen adds up both.
    LookScreens::Header(t, GoalTitle(goal), typeNames[type], Back(),
                        campaign ? std::optional(MainMenu::MedalTotals(type, 0, 8)) : std::nullopt);
    for (int map = 0; map < 9; ++map) {
        const bool open = Progress::IsMapUnlocked(type, map);
        // A grid of three columns and one row per land. Map 5 has column 2 and row 1, so x = 160 +
        // 1088 = 1248 and y = 168 + 288 = 456. The steps of 544 and 288 leave gaps of 32 between
        // the tiles.
        const LookRect at{160 + 544.0f * float(map % 3), 168 + 288.0f * float(map / 3), 512, 256};
        Look::TileParts tile = Look::Tile(
            t, at, open ? LookSprites::Land(StyleOf(map), 512, 256, 24) : LookSprites::Locked(512, 256, 24),
            Act([map](MainMenu& m) { m.ShowMapSections(map); }), !open);
        tile.object->name = MapTitle(map); // the maps are numbered across the lands
        Transform& content = *tile.content;
        // MedalTotals includes both ends of its range, so passing the same map twice counts just
        // that map's four sections. Locked maps show no counter.
        if (open && campaign) Look::MedalCounter(content, 496, 16, MainMenu::MedalTotals(type, map, map));
        const platform::Color sun = NightLand(map) ? Palette::Float(platform::Rgba8::Hex(0xCDD6FF))
                                                   : Palette::Float(platform::Rgba8::Hex(0xFFD27A));
        Look::IconImage(content, {32, 160, 30, 30}, NightLand(map) ? Icon::Moon : Icon::Sun,
                        open ? sun : Palette::Float(Palette::text3));
        platform::Text& label =
            Look::Text(content, {70, 158, 420, 34}, LandName(map / 3), TextStyle::PictureLabel());
        TextStyle title = TextStyle::TileTitle();
        // A locked map is greyed in two ways: the title's style is changed before its text is
        // made, while the land label already exists and is recoloured directly.
        if (!open) {
            title.color = Palette::Float(Palette::text3);
            label.color = Palette::Float(Palette::text3);
        }
        Look::Text(content, {32, 190, 440, 52}, MapTitle(map), title);
    }
}

/// The campaign and free-ride sections: rows on the left, the preview and the info box on the right.
void BuildSectionRows(SectionsScreen& screen, Goal goal) {
    // ShowMapSections stores the map before it creates the window, and the rows keep what is read
    // here. Choosing another map needs a newly built window.
    const int type = Info::mapType, map = Info::map;
    Transform& t = screen.transform();
    SectionsScreen* owner = &screen;
    for (int section = 0; section < 4; ++section) {
        // Rows start at y = 300, 452, 604 and 756. The last one ends at 884, level with the bottom
        // of the info box on the right.
        const LookRect at{160, 300 + 152.0f * float(section), 768, 128};
        Look::TileParts row = Look::Tile(t, at, LookSprites::Land(StyleOf(map), 768, 128, 20),
                                         Act([section](MainMenu& m) { m.SelectMapSection(section); }));
        row.object->name = SectionName(section);
        Underlay(*row.object, LookSprites::Face(20));
        // The picture is mostly transparent so that the face laid under it shows through and the
        // row's texts stay readable.
        row.picture->color.a = 0.35f;
        Transform& content = *row.content;
        FramedImage& badge = Look::DarkBox(content, {16, 16, 96, 96});
        badge.sprite = LookSprites::Badge(false).normal;
        badge.margin = LookSprites::Badge(false).margin;
        row.motion->badge = &badge;
        row.motion->badgeNormal = LookSprites::Badge(false).normal;
        row.motion->badgeAccent = LookSprites::Badge(true).normal;
        // Sections 0 to 2 show their letter, 'A' + 1 being 'B'; the full route, section 3, has an
        // icon instead.
        if (section < 3)
            Look::Text(content, {16, 16, 96, 96}, std::string(1, char('A' + section)),
                       TextStyle::ButtonLabel(56));
        else
            Look::IconImage(content, {32, 32, 64, 64}, Icon::Route);
        Look::Text(content, {140, 0, 380, 128}, SectionName(section), TextStyle::TileTitle());
        if (goal == Goal::Camapign) {
            // The medal strip: the medals held, bronze first, right-aligned.
            const int earned = Progress::GetMap(type, map, section).medal.ToInt();
            for (int k = 0; k < earned; ++k)
                Look::MedalImage(
                    content,
                    {768 - 24 - 64.0f * float(earned - k) - 8.0f * float(earned - 1 - k), 32, 64, 64},
                    MedalTier(k + 1));
        }
        // The screen is captured by raw pointer; the rows are built under the screen's own
        // transform.
        row.tile->onEnter = [owner, section](Tile&) { owner->OnMapSectionEnter(section); };
        // Rows must be added in section order, because OnMapSectionEnter uses the section number
        // as the index into this list.
        screen.mapSections.push_back(row);
    }

    // The preview and the info box of the section under the pointer or the keyboard focus.
    GameObject& frame = Look::Object("Preview", t, {992, 300, 768, 432});
    auto& preview = Look::Stretched("Picture", frame.transform()).AddComponent<platform::Image>();
    preview.raycastTarget = false;
    // Uphill has its own preview: the picture half round, start and finish at the other ends.
    screen.mapPreview = &preview;
    auto& previewLine = Look::Stretched("Hairline", frame.transform()).AddComponent<platform::Image>();
    previewLine.sprite = LookSprites::Hairline(32);
    previewLine.type = platform::Image::Type::Sliced;
    previewLine.raycastTarget = false;

    GameObject& info = Look::Object("Info", t, {992, 756, 768, 128});
    auto& face = info.AddComponent<platform::Image>();
    face.sprite = LookSprites::Face(20);
    face.type = platform::Image::Type::Sliced;
    face.raycastTarget = false;
    auto& infoLine = Look::Stretched("Hairline", info.transform()).AddComponent<platform::Image>();
    infoLine.sprite = LookSprites::Hairline(20);
    infoLine.type = platform::Image::Type::Sliced;
    infoLine.raycastTarget = false;
    // The title, the record and the medal times start empty. OnMapSectionEnter fills them, which
    // BuildSections calls for section 0 as soon as the rows are done.
    screen.infoTitle = &Look::Text(info.transform(), {40, 12, 420, 60}, "", TextStyle::Heading());
    TextStyle record = TextStyle::Label();
    screen.infoRecord = &Look::Text(info.transform(), {40, 72, 420, 40}, "", record);
    // These places are for four medals, from x = 424 to x = 664 in steps of 80. OnMapSectionEnter
    // hides those not held and moves the rest to the right.
    for (int k = 0; k < 4; ++k)
        screen.infoMedals[std::size_t(k)] = &Look::MedalImage(
            info.transform(), {768 - 32 - 80.0f * float(4 - k) + 8, 28, 72, 72}, MedalTier(k + 1));

    // What each medal asks for: the four times under the panel, bronze to platinum.
    GameObject& row = Look::DarkBox(t, {992, 908, 768, 88}).gameObject();
    row.name = "MedalTimes";
    TextStyle time = TextStyle::Counter(26);
    time.color = Palette::Float(Palette::text);
    for (int k = 0; k < 4; ++k) {
        // Slots start at 16, 204, 392 and 580. A time begins 46 into its slot and is 138 wide, so
        // it ends 4 short of the next medal.
        const float x = 16 + 188.0f * float(k);
        Look::MedalImage(row.transform(), {x, 24, 40, 40}, MedalTier(k + 1));
        screen.medalTimes[std::size_t(k)] = &Look::Text(row.transform(), {x + 46, 14, 138, 60}, "", time);
    }
    // Kept so that OnMapSectionEnter can hide the whole row in a free ride.
    screen.medalTimesRow = &row;
}

/// The score-table sections: four big tiles with the player's best times.
void BuildSectionTables(SectionsScreen& screen) {
    const int type = Info::mapType, map = Info::map;
    Transform& t = screen.transform();
    for (int section = 0; section < 4; ++section) {
        // Two by two: section 3 has column 1 and row 1, so it starts at x = 992, y = 592.
        const LookRect at{160 + 832.0f * float(section % 2), 176 + 416.0f * float(section / 2), 768, 384};
        const Progress::Map& entry = Progress::GetMap(type, map, section);
        Look::TileParts tile = Look::Tile(t, at, LookSprites::Land(StyleOf(map), 768, 384, 32),
                                          Act([section](MainMenu& m) { m.SelectMapSection(section); }));
        tile.object->name = std::string("Table ") + SectionName(section);
        Transform& content = *tile.content;
        // The width of 400 is provisional. The chip has to be made before the badge and the name
        // to lie beneath them, but its final width depends on the name's text, which is measured
        // further down.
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
            Look::Text(content, {112, 24, 380, 72}, SectionName(section), TextStyle::TileTitle());
        // The name starts 88 into the chip, past the badge. For a text 200 wide the chip becomes
        // 88 + 200 + 28 = 316 and the name's box 316 - 88 - 16 = 212, a little wider than the text
        // and 16 short of the chip's end.
        const float chipWidth = 88 + name.preferredWidth() + 28;
        Look::Place(static_cast<platform::RectTransform&>(chip.transform()), {24, 24, chipWidth, 72});
        Look::Place(static_cast<platform::RectTransform&>(name.transform()),
                    {112, 24, chipWidth - 88 - 16, 72});
        // Tiers run from bronze at 0 to platinum at 3 and the last one held wins, so a gold
        // section ends with 3. MedalTier takes this number, with 0 for no medal.
        int best = 0;
        for (int k = 0; k < 4; ++k)
            if (entry.medal.Get(k)) best = k + 1;
        Look::MedalImage(content, {632, 24, 112, 112}, MedalTier(best)); // the dashed none medal without one
        // The best time, only for a section the player has finished.
        if (entry.IsPlayed()) {
            // A holder as large as the tile, so the texts inside keep the tile's coordinates.
            GameObject& label = Look::Object("Best time", content, {0, 0, 768, 384});
            Look::Text(label.transform(), {32, 236, 400, 34}, "Best time", TextStyle::PictureLabel());
            TextStyle time = TextStyle::Title();
            time.size = TypeSize::bestTime;
            time.overPicture = true;
            Look::Text(label.transform(), {28, 266, 720, 104}, MainMenu::ClockText(entry.Record()), time);
        }
        screen.mapSections.push_back(tile);
    }
}

void BuildSections(GameObject& root) {
    ScreenRoot(root);
    SectionsScreen& screen = root.AddComponent<SectionsScreen>();
    screen.destroyable = true;
    const Goal goal = CurrentGoal();
    const int type = Info::mapType, map = Info::map;
    Transform& t = root.transform();
    // The escaped bytes are a middle dot in UTF-8. The std::string in the first branch gives the
    // whole choice that type, so the additions join strings; with two plain literals they would
    // not compile. Uphill in the score tables reads "Highscores", "Uphill" and the land's name,
    // parted by dots.
    const std::string breadcrumb = (goal == Goal::Highscore ? std::string("Highscores \xC2\xB7 ") : "") +
                                   typeNames[type] + " \xC2\xB7 " + LandName(map / 3);
    LookScreens::Header(t, breadcrumb, MapTitle(map), Back());
    if (goal == Goal::Highscore)
        BuildSectionTables(screen);
    else {
        BuildSectionRows(screen, goal);
        // Has to follow BuildSectionRows, which fills the row list and the refs this call writes
        // to. It also makes section 0 the current one in Info, whatever was selected before. The
        // score tables have no info box and skip it.
        screen.OnMapSectionEnter(0);
    }
}

// ---- popups -----------------------------------------------------------------------------------------------

class MessageWindow : public Communique {
public:
    // As a popup the message leaves the screen below it visible: MainMenu::OnWindowOpen passes
    // over popups and shows the first full window under them again.
    Attribute Attributes() const override { return Attribute::Popup; }
};

// The back action cannot dismiss this window, so MainMenu::CloseConnectionStatus has to find it by
// its template and close it when the request ends.
class LoadingWindow : public Loading {
public:
    Attribute Attributes() const override { return Attribute::Popup | Attribute::NonCancellable; }
};

void BuildCommunique(GameObject& root) {
    MessageWindow& window = root.AddComponent<MessageWindow>();
    LookScreens::PopupPanel(root, 920, 480);
    Transform& t = root.transform();
    // Left empty here; MainMenu::ShowCommunique sets the message right after creating the window.
    platform::Text& body = Look::Text(t, {56, 48, 808, 256}, "", TextStyle::Body());
    body.alignment = platform::TextAnchor::MiddleCenter;
    body.lineSpacing = 1.1f;
    window.text = &body;
    Window* self = &window;
    // Calls Quit on this window, not MainMenu::Quit, which ends the application. The button is
    // centred: 270 + 380 / 2 = 460, half the panel's 920.
    Look::Button(t, {270, 328, 380, 112}, "OK", Look::ButtonStyle::Primary, [self] { self->Quit(); },
                 {Icon::Check, false, TypeSize::dialogButton});
}

void BuildLoading(GameObject& root) {
    LoadingWindow& window = root.AddComponent<LoadingWindow>();
    LookScreens::PopupPanel(root, 620, 224);
    TextStyle style = TextStyle::Heading();
    style.alignment = platform::TextAnchor::MiddleCenter;
    // Starts at "Loading... 0%". Progress arrives later through UpdateConnectionStatus, which
    // finds the window by its template and casts it to Loading.
    window.text = &Look::Text(root.transform(), {40, 0, 540, 224}, Loading::StatusText(0), style);
}

void BuildConfirm(GameObject& root) {
    // Builds the frame of the dialog; the question and its actions come from SetAction, called by
    // MainMenu::ShowConfirmDialog once the window exists.
    LookScreens::ConfirmContent(root.AddComponent<PopupDialog>(), Icon::Video);
}

// Passed to each template as the maker of its root object. It gives the root a RectTransform,
// which RectOf and the full-screen stretch rely on.
platform::GameObject& MakeUi(std::string name, Transform* parent) {
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

} // namespace

void SectionsScreen::OnMapSectionEnter(int section) {
    // A section without a tile is ignored, which also covers a call before the tiles are built.
    if (section < 0 || section >= int(mapSections.size())) return;
    mapSections[std::size_t(section)].tile->OnPointerEnter();
    // The score tables stop after the tile's own reaction: BuildSectionTables sets none of the
    // info refs, and the section is stored by SelectMapSection at the click.
    if (CurrentGoal() == Goal::Highscore) return;
    // Must come before Info::Section() below, which takes no argument and so depends on the
    // selection already stored.
    Info::mapSection = section;
    if (platform::Image* preview = mapPreview.get())
        preview->sprite = LookSprites::SectionPreview(Info::map, section, !Info::IsDownhill());
    const Progress::Map& entry = Progress::GetMap(Info::mapType, Info::map, section);
    if (platform::Text* title = infoTitle.get()) title->text = SectionName(section);
    if (platform::Text* record = infoRecord.get())
        record->text = Look::Upper(entry.IsPlayed() ? "Record " + MainMenu::ClockText(entry.Record())
                                                    : std::string("No record yet"));
    // The medals held, bronze to platinum, right-aligned in the box; none in a free ride.
    const int earned = CurrentGoal() == Goal::Camapign ? entry.medal.ToInt() : 0;
    if (platform::GameObject* row = medalTimesRow.get()) row->SetActive(CurrentGoal() == Goal::Camapign);
    const std::array<int, 4>& times = Info::Section().times;
    for (std::size_t i = 0; i < 4; ++i)
        if (platform::Text* text = medalTimes[i].get()) text->text = MainMenu::ClockText(times[i]);
    for (int i = 0; i < 4; ++i) {
        platform::Image* medal = infoMedals[std::size_t(i)].get();
        if (!medal) continue;
        // Medals beyond the number held are hidden. With two held, bronze moves to 768 - 32 - 160
        // + 8 = 584 and silver to 664, ending at 736; the hidden ones are placed further right,
        // where they do not show.
        medal->gameObject().SetActive(i < earned);
        Look::Place(static_cast<platform::RectTransform&>(medal->transform()),
                    {768 - 32 - 80.0f * float(earned - i) + 8, 28, 72, 72});
    }
}

// In C++ a remainder keeps the sign of the left side, so 3 is added before the second one: land -1
// gives 2 and land 3 gives 0. The index therefore always lies within 0 to 2.
const char* LandName(int land) {
    return landNames[std::size_t((land % 3 + 3) % 3)];
}

// Wraps in the same way over four names: 3 is the full route, 4 is Section A again and -1 is the
// full route.
const char* SectionName(int section) {
    constexpr const char* names[4] = {"Section A", "Section B", "Section C", "Full route"};
    return names[(section % 4 + 4) % 4];
}

// Maps are counted from 0 in the code and from 1 on screen, so map 8 reads "Map 9".
std::string MapTitle(int map) {
    return "Map " + std::to_string(map + 1);
}

// Window templates (a template's address is its identity on a stack).
const platform::Prefab& MenuTemplates::Main() {
    // The static is built on the first call and keeps one address from then on. UpdateDailyRewards
    // depends on this to find the open main window; the other templates follow the same pattern.
    static const platform::Prefab prefab("Main", BuildMain, &MakeUi);
    return prefab;
}
const platform::Prefab& MenuTemplates::MapTypes() {
    static const platform::Prefab prefab("MapType", BuildMapTypes, &MakeUi);
    return prefab;
}
const platform::Prefab& MenuTemplates::Maps() {
    static const platform::Prefab prefab("Maps", BuildMaps, &MakeUi);
    return prefab;
}
const platform::Prefab& MenuTemplates::Sections() {
    static const platform::Prefab prefab("Sections", BuildSections, &MakeUi);
    return prefab;
}
const platform::Prefab& MenuTemplates::Communique() {
    static const platform::Prefab prefab("Communique", BuildCommunique, &MakeUi);
    return prefab;
}
const platform::Prefab& MenuTemplates::Loading() {
    static const platform::Prefab prefab("Loading", BuildLoading, &MakeUi);
    return prefab;
}
const platform::Prefab& MenuTemplates::ConfirmDialog() {
    static const platform::Prefab prefab("Confirm", BuildConfirm, &MakeUi);
    return prefab;
}

} // namespace MainMenu
