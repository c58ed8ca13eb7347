// Highscore: the online score table of the selected section: ten rows (place, nick, time) read from the
// score page's reply, the signed-in player's row in the selection colour. Opened from the menu's
// highscore flow and, at the end of a race, from the account window on the race's own stack.
#pragma once

#include "game/menu/MenuScreens.h"
#include "game/online/scores/ServerHelper.h"
#include "game/online/web/IConnectionController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

#include <memory>
#include <string>

namespace Common::Server::Web {
class Request;
class Response;
} // namespace Common::Server::Web

namespace platform {
class GameObject;
class Image;
class Prefab;
class Text;
class Transform;
} // namespace platform

namespace MainMenu {

/// One row of the table: place, nick and time, on its background plate.
class TableRowScore : public platform::Component {
public:
    platform::Ref<platform::Text> place, name, time;
    /// The plate on the row itself.
    platform::Ref<platform::Image> Background;

    /// The plate's colour of a row that is not the player's, in the menu: the neutral white plate, faint
    /// over the panel.
    static platform::Color NeutralColor();
    /// The row's plate and texts in `plate` / `text`.
    void Paint(const platform::Color& plate, const platform::Color& text);

    /// The row's look sheet rectangle width and height, and the pitch between rows.
    static constexpr float width = 1072, height = 52, pitch = 60;
    /// The template of one row.
    static const platform::Prefab& Template();
};

class Highscore : public Screen {
public:
    static constexpr int rows = 10;

    /// The parent of the table rows: its first child is the column captions; the rows follow it.
    platform::Ref<platform::Transform> container;
    /// The template of one row (a TableRowScore).
    const platform::Prefab* row = nullptr;
    /// The back control, shown when the window is opened in a race.
    platform::Ref<platform::GameObject> returnField;
    /// The menu's screen header (back, breadcrumb, title), shown in the menu.
    platform::Ref<platform::GameObject> menuHeader;
    platform::Ref<platform::Text> title, subtitle;
    /// "Loading" or why the table is empty, over the rows.
    platform::Ref<platform::Text> status;

    /// The progress display of the requests when the window is shown in a race (the race's); null takes
    /// the main menu's.
    platform::Ref<Common::Server::Web::IConnectionController> display;
    /// The window is shown in a race (set by whoever opens it there; a stack not owned by a main menu
    /// counts as a race as well).
    bool inRace = false;

    /// Makes the ten rows the first time, then writes the reply into them.
    void Show(const Common::Server::Web::Response& response);
    /// Fills the ten rows from the reply: missing lines leave their rows empty.
    void Write(const Common::Server::Web::Response& response);
    bool TableLoaded() const { return highscoreTableLoaded; }
    /// The row `i` (0 to 9) once the rows are made, else null.
    TableRowScore* Row(int i) const;
    /// The connection of the last opening (its form can be read back); null without a web component.
    const ::ServerHelper::Connection& LastConnection() const { return lastConnection; }

    static const platform::Prefab& Template();

protected:
    void OnOpen() override;

private:
    bool InRace() const;
    bool highscoreTableLoaded = false;
    ::ServerHelper::Connection lastConnection;
};

} // namespace MainMenu
