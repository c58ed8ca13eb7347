// Highscore: the score table window's request, its rows and its layout on the look sheet.
#include "game/menu/Highscore.h"

#include "game/core/Info.h"
#include "game/menu/MainMenu.h"
#include "game/online/account/MantoAccount.h"
#include "game/online/scores/ScoreTable.h"
#include "game/online/scores/ServerHelper.h"
#include "game/online/web/Request.h"
#include "game/persistence/Progress.h"
#include "game/race/Timer.h"
#include "game/ui/UIEffect.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace MainMenu {

namespace {

using platform::GameObject;
using platform::Transform;
namespace Web = Common::Server::Web;

// The panel on the sheet, and the table inside it.
constexpr LookRect panelRect{360, 160, 1200, 872};
// The table is 48 + 10 * 60 = 648 tall, so from y 160 it ends at 808 inside the 872 high panel.
// With rows 1072 wide it leaves the same 64 margin on the left and the right.
constexpr float tableLeft = 64, tableTop = 160, captionHeight = 48;
// The columns of a row.
constexpr LookRect placeColumn{16, 0, 88, TableRowScore::height};
// The name column ends at 136 + 600 = 736, exactly where the time column starts. The time column
// ends at 1040, 32 short of the row's right edge.
constexpr LookRect nameColumn{136, 0, 600, TableRowScore::height};
constexpr LookRect timeColumn{736, 0, 304, TableRowScore::height};

const char* const typeNames[2] = {"Downhill", "Uphill"};

// The cast is unchecked, so the object must have been created with a RectTransform, as MakeUi
// does.
platform::RectTransform& RectOf(GameObject& object) {
    return static_cast<platform::RectTransform&>(object.transform());
}

// Both templates below are given this as their maker, because their builders call RectOf on the
// root straight away.
GameObject& MakeUi(std::string name, Transform* parent) {
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

/// The selection colour of the scene's effect (plate and text), the look's highlight without one.
Tile::Color SelectionColor() {
    if (UIEffect* effect = UIEffect::effect.get()) return effect->selectionColor;
    return {Palette::Float(Palette::focus), Palette::Float(Palette::background0)};
}

void BuildRow(GameObject& root) {
    TableRowScore& row = root.AddComponent<TableRowScore>();
    RectOf(root).SetSizeDelta({TableRowScore::width, TableRowScore::height});
    auto& plate = root.AddComponent<platform::Image>();
    plate.sprite = LookSprites::Plate(12);
    plate.type = platform::Image::Type::Sliced;
    plate.raycastTarget = false;
    // The row keeps references to its plate and texts, so Write and Paint reach them without
    // searching the children.
    row.Background = &plate;
    Transform& t = root.transform();
    TextStyle place = TextStyle::ButtonLabel(32);
    row.place = &Look::Text(t, placeColumn, "", place);
    TextStyle name = TextStyle::ButtonLabel(32);
    name.alignment = platform::TextAnchor::MiddleLeft;
    row.name = &Look::Text(t, nameColumn, "", name);
    // DejaVu digits share one width: the times line up on the right.
    TextStyle time = TextStyle::ButtonLabel(36);
    time.alignment = platform::TextAnchor::MiddleRight;
    row.time = &Look::Text(t, timeColumn, "", time);
    // Rows start out neutral. In a race Write paints only the player's row, so the others depend
    // on this first coat.
    row.Paint(TableRowScore::NeutralColor(), Palette::Float(Palette::text));
}

void BuildHighscore(GameObject& root) {
    RectOf(root).Stretch();
    Highscore& window = root.AddComponent<Highscore>();
    // The template is a function-local static, so this plain pointer stays valid for as long as
    // windows can be opened.
    window.row = &TableRowScore::Template();
    Transform& t = root.transform();

    // The menu's header: back, the flow's name and the map.
    GameObject& header = Look::Stretched("Menu header", t);
    // The menu is looked up when the button is pressed, not when the window is built; without a
    // main menu the press does nothing.
    LookScreens::HeaderParts parts = LookScreens::Header(header.transform(), "Highscores", "", [] {
        if (MainMenu* menu = MainMenu::Instance()) menu->Return();
    });
    window.menuHeader = &header;
    // OnOpen writes the run type and the land into this text, while the map and section go to the
    // panel's own heading.
    window.subtitle = parts.title;

    GameObject& panel = Look::Object("Table", t, panelRect);
    Look::Panel(panel.transform(), {0, 0, panelRect.w, panelRect.h});
    Transform& p = panel.transform();
    Look::Disc(p, {64, 48, 88, 88}, platform::Rgba8::Hex(0x1B3560));
    Look::IconImage(p, {82, 66, 52, 52}, Icon::Trophy, Palette::Float(Palette::focus));
    TextStyle heading = TextStyle::Heading();
    heading.size = 56;
    window.title = &Look::Text(p, {176, 40, 660, 72}, "", heading);
    Look::Label(p, {176, 108, 660, 34}, "Top 10 online");

    GameObject& table = Look::Object("Rows", p, {tableLeft, tableTop, TableRowScore::width,
                                                 captionHeight + TableRowScore::pitch * Highscore::rows});
    window.container = &table.transform();
    // The first child: the column captions; the rows follow it.
    GameObject& captions = Look::Object("Captions", table.transform(), {0, 0, TableRowScore::width, captionHeight});
    TextStyle caption = TextStyle::Label();
    caption.alignment = platform::TextAnchor::MiddleCenter;
    // Captions take x and width from the row's column rectangles, so moving a column moves its
    // caption too.
    Look::Text(captions.transform(), {placeColumn.x, 0, placeColumn.w, captionHeight}, "Place", caption);
    caption.alignment = platform::TextAnchor::MiddleLeft;
    Look::Text(captions.transform(), {nameColumn.x, 0, nameColumn.w, captionHeight}, "Nick", caption);
    caption.alignment = platform::TextAnchor::MiddleRight;
    Look::Text(captions.transform(), {timeColumn.x, 0, timeColumn.w, captionHeight}, "Time", caption);

    TextStyle status = TextStyle::Body();
    status.alignment = platform::TextAnchor::MiddleCenter;
    // The message is centred over the first five rows: it starts just below the captions and is 5
    // * 60 = 300 high.
    window.status = &Look::Text(p, {tableLeft, tableTop + captionHeight, TableRowScore::width, 5 * TableRowScore::pitch},
                                "", status);

    // The back control of a race (the menu has the header's), in the panel's top-right corner.
    Highscore* w = &window;
    // The right edge, 856 + 280 = 1136, lines up with that of the table, 64 + 1072.
    Look::ButtonParts back = Look::Button(p, {856, 48, 280, 96}, "Back", Look::ButtonStyle::Primary,
                                          [w] { w->Quit(); }, {Icon::Back, false, TypeSize::dialogButton});
    window.returnField = back.object;
    // Hidden until OnOpen decides between this control and the menu header.
    back.object->SetActive(false);
}

} // namespace

// ---- a row --------------------------------------------------------------------------------------------------

platform::Color TableRowScore::NeutralColor() {
    return {1, 1, 1, 0.07f};
}

// References that are unset or whose target is gone are skipped, so a partly built row can be
// painted.
void TableRowScore::Paint(const platform::Color& plate, const platform::Color& text) {
    if (platform::Image* image = Background.get()) image->color = plate;
    for (const platform::Ref<platform::Text>& t : {place, name, time})
        if (platform::Text* label = t.get()) label->color = text;
}

const platform::Prefab& TableRowScore::Template() {
    static const platform::Prefab prefab("TableRowScore", BuildRow, &MakeUi);
    return prefab;
}

// ---- the window ---------------------------------------------------------------------------------------------

const platform::Prefab& Highscore::Template() {
    static const platform::Prefab prefab("Highscore", BuildHighscore, &MakeUi);
    return prefab;
}

// Child 0 holds the captions, hence the offset: with ten rows there are 11 children, so i = 9
// reads child 10 and i = 10 gives null. Before Show has made the rows the result is null for any
// index.
TableRowScore* Highscore::Row(int i) const {
    Transform* parent = container.get();
    if (!highscoreTableLoaded || !parent || i < 0 || i + 1 >= parent->childCount()) return nullptr;
    return parent->GetChild(i + 1).gameObject().GetComponent<TableRowScore>();
}

bool Highscore::InRace() const {
    return inRace || IsGame();
}

// Sets up the controls and headings at once, then sends a request whose reply arrives through
// Show. On a later opening the rows of the previous reply stay visible until the new one
// overwrites them.
void Highscore::OnOpen() {
    const bool race = InRace();
    if (GameObject* header = menuHeader.get()) header->SetActive(!race);
    if (GameObject* back = returnField.get()) back->SetActive(race);
    // The mask keeps the index within the two names: even types read "Downhill", odd ones
    // "Uphill".
    const std::string map = MapTitle(Info::map), type = typeNames[Info::mapType & 1];
    if (platform::Text* t = title.get()) t->text = map + " · " + SectionName(Info::mapSection);
    // Integer division puts three consecutive maps in one land: maps 0 to 2 give land 0, map 4
    // gives land 1.
    if (platform::Text* t = subtitle.get()) t->text = std::string(type) + " · " + LandName(Info::map / 3);
    if (platform::Text* s = status.get()) s->text = highscoreTableLoaded ? "" : "Loading...";

    // The progress display: the race's when one is given, else the main menu's loading window.
    platform::Ref<Highscore> self = this;
    // The callbacks hold a Ref instead of a raw pointer because the reply may come after the
    // window is gone; each checks it first. The display is chosen only when the request asks for
    // it.
    auto request = std::make_shared<Web::Request>([self]() -> platform::Ref<Web::IConnectionController> {
        Highscore* window = self.get();
        if (!window) return {};
        if (window->display) return window->display;
        if (MainMenu* menu = window->Menu()) return &menu->OpenConnectionStatus();
        return {};
    });
    request->onComplete = [self](const Web::Response& response) {
        if (Highscore* window = self.get()) window->Show(response);
    };
    request->onFail = [self] {
        // The table keeps what it showed; an empty one says why.
        if (Highscore* window = self.get(); window && !window->highscoreTableLoaded)
            if (platform::Text* s = window->status.get()) s->text = "The table could not be loaded";
    };
    const Progress::Map& entry = Info::Map();
    // Signed in with a record: the record goes out and the table comes back in the same reply.
    lastConnection = MantoAccount::isSignedIn && entry.IsPlayed()
                         ? ServerHelper::SetAndGetHighscore(request, Info::MapId(), entry.Record())
                         : ServerHelper::GetHighscore(request, Info::MapId());
}

// Rows are made on the first reply and reused afterwards. If the container or the row template is
// absent the flag stays false, and the next reply tries again.
void Highscore::Show(const Web::Response& response) {
    if (!highscoreTableLoaded) {
        if (Transform* parent = container.get(); parent && row) {
            for (int i = 0; i < rows; ++i) {
                GameObject& made = platform::Instantiate(*row, parent);
                made.name = "Row " + std::to_string(i + 1);
                // Row 0 sits at y 48 and row 9 at 48 + 60 * 9 = 588, ending at 640 within the
                // container's 648.
                Look::Place(RectOf(made), {0, captionHeight + TableRowScore::pitch * float(i), TableRowScore::width,
                                           TableRowScore::height});
            }
            // Must be set before Write runs, since Row returns null while it is false.
            highscoreTableLoaded = true;
        }
    }
    Write(response);
}

void Highscore::Write(const Web::Response& response) {
    // The loop indexes entries 0 to rows - 1 without a bounds check, so Read has to return at
    // least that many, blank ones included.
    const std::vector<ScoreTableRow> table = ScoreTable::Read(response, rows);
    // Compared with each row index below; a value outside 0 to 9 highlights no row.
    const int player = ScoreTable::PlayerRow(table);
    const bool race = InRace();
    const Tile::Color selection = SelectionColor();
    bool any = false;
    for (int i = 0; i < rows; ++i) {
        TableRowScore* r = Row(i);
        if (!r) continue;
        const ScoreTableRow& entry = table[std::size_t(i)];
        if (platform::Text* t = r->place.get()) t->text = entry.place;
        // An entry without a score clears the text, so no time from an earlier reply is left
        // behind.
        if (platform::Text* t = r->time.get()) t->text = entry.score ? Timer::ConvertScoreToMinutes(*entry.score) : "";
        if (platform::Text* t = r->name.get()) t->text = entry.name;
        // A place or a name is enough to count as content; a score alone is not.
        any = any || !entry.place.empty() || !entry.name.empty();
        if (i == player)
            r->Paint(selection.image, selection.text);
        else if (!race)
            // In the menu every other row is the plain one again (also after the player signed out).
            r->Paint(TableRowScore::NeutralColor(), Palette::Float(Palette::text));
    }
    // Also replaces "Loading..." or the failure message left by an earlier attempt.
    if (platform::Text* s = status.get()) s->text = any ? "" : "No times yet";
}

} // namespace MainMenu
