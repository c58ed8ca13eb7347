// Look: builders of the menus' pieces in the game's look (panels, buttons, tiles, labels, medals,
// counters), placed by rectangles of the 1920 x 1080 look sheet and wired to the window stack's tiles,
// the UI effect and the keyboard navigator.
#pragma once

#include "game/ui/look/IconArt.h"
#include "game/ui/look/LookSprites.h"
#include "game/ui/look/MedalTier.h"
#include "platform/math/Color.h"
#include "platform/ui/TextAnchor.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace platform
class FramedImage;
class Tile;
class TileMotion;
class UIEffect;

/// A rectangle of the look sheet: x and y from the parent's top-left corner (y down), canvas units.
struct LookRect {
    float x = 0, y = 0, w = 0, h = 0;
};

/// How a text looks: size (canvas units), face, colour, alignment, the label treatment (UPPERCASE with
/// tracking) and a drop shadow for text over pictures.
struct TextStyle {
    int size = 44;
    bool bold = true;
    platform::Color color;
    platform::TextAnchor alignment = platform::TextAnchor::MiddleLeft;
    bool upper = false;
    float tracking = 0;
    bool overPicture = false;

    /// 26 B UPPERCASE, +2 tracking, secondary colour: breadcrumbs, stat names, land names.
    static TextStyle Label();
    /// A label over a picture: the label treatment in a lighter colour, with the drop shadow.
    static TextStyle PictureLabel();
    /// 64 B in the text colour: screen titles.
    static TextStyle Title();
    /// 48 B: headings.
    static TextStyle Heading();
    /// 32 Book in the secondary colour: dialog bodies.
    static TextStyle Body();
    /// 44 B centred: button labels.
    static TextStyle ButtonLabel(int size = 44);
    /// 40 B: tile titles.
    static TextStyle TileTitle();
    /// 28 B: counter numbers.
    static TextStyle Counter(int size = 28);
};

class Look {
public:
    using ButtonStyle = LookSprites::ButtonStyle;

    // ---- placement --------------------------------------------------------------------------------------

    /// Places the rect at `at` of its parent's rect: anchored at the parent's top-left, pivot in the middle
    /// (tiles grow about their centre and the navigator sorts them by their centres).
    static platform::RectTransform& Place(platform::RectTransform& rect, LookRect at);
    /// A new UI object at `at` under `parent`.
    static platform::GameObject& Object(const std::string& name, platform::Transform& parent, LookRect at);
    /// A new UI object filling `parent`.
    static platform::GameObject& Stretched(const std::string& name, platform::Transform& parent);
    /// Where `rect` lies in `sheet` (an ancestor), in the sheet's units, top-left origin, scale included.
    static LookRect RectOnSheet(const platform::RectTransform& rect, const platform::RectTransform& sheet);

    // ---- pieces -----------------------------------------------------------------------------------------

    /// A dialog or screen panel (takes no pointer input).
    static FramedImage& Panel(platform::Transform& parent, LookRect at);
    /// A dark box with a hairline (toasts, chips that are not buttons).
    static FramedImage& DarkBox(platform::Transform& parent, LookRect at);
    /// A text in `style`; labels are upper-cased here (ASCII letters).
    static platform::Text& Text(platform::Transform& parent, LookRect at, std::string_view text,
                                const TextStyle& style);
    static platform::Text& Label(platform::Transform& parent, LookRect at, std::string_view text) {
        return Text(parent, at, text, TextStyle::Label());
    }
    static platform::Image& IconImage(platform::Transform& parent, LookRect at, Icon icon,
                                      platform::Color color = platform::Color::white);
    /// A medal picture sized to `at` (the small art up to 72 units).
    static platform::Image& MedalImage(platform::Transform& parent, LookRect at, MedalTier tier);
    /// A plain disc (badges, the daily-reward count).
    static platform::Image& Disc(platform::Transform& parent, LookRect at, platform::Rgba8 color);

    /// The medal counter pill, P G S B: `counts` in that order (a 0 shows in the tertiary colour). Its
    /// right edge at `right`, its top at `top`; tiles use 52-unit pills with 36-unit medals and 28 B
    /// numbers, the header 64 / 44 / 34.
    static platform::GameObject& MedalCounter(platform::Transform& parent, float right, float top,
                                              const std::array<int, 4>& counts, bool header = false);

    struct ButtonOptions {
        std::optional<Icon> icon;
        bool iconAbove = false; ///< the icon over the label (the menu's small square buttons)
        int fontSize = 44;
        /// False: pointers and touches only, left out of the keyboard navigator (the header's back
        /// button, which Return already reaches).
        bool navigable = true;
    };
    struct ButtonParts {
        platform::GameObject* object = nullptr;
        platform::Button* button = nullptr;
        ::Tile* tile = nullptr;
        FramedImage* face = nullptr;
        TileMotion* motion = nullptr;
        platform::Text* label = nullptr;
        platform::Image* icon = nullptr;
    };
    /// A button: its face (the highlight ring through the tile look), icon and label. `onClick` runs on
    /// a click, a tap or Submit. A Locked button shakes instead.
    static ButtonParts Button(platform::Transform& parent, LookRect at, std::string_view label,
                              ButtonStyle style, std::function<void()> onClick, const ButtonOptions& options);
    static ButtonParts Button(platform::Transform& parent, LookRect at, std::string_view label,
                              ButtonStyle style, std::function<void()> onClick);

    struct TileParts {
        platform::GameObject* object = nullptr;
        ::Tile* tile = nullptr;
        FramedImage* frame = nullptr;
        platform::Button* button = nullptr;
        TileMotion* motion = nullptr;
        platform::Image* picture = nullptr;
        platform::Image* shade = nullptr;
        /// Where the tile's texts, counters and icons go (fills the box, under the hairline).
        platform::Transform* content = nullptr;
        /// The selected look (frame and check disc), hidden until SetSelected.
        platform::GameObject* selected = nullptr;
    };
    /// A tile of the look: its frame (named after its size, "512x256"), an optional picture with the lower
    /// shade, the hairline, the content layer and the hidden selected look. A locked tile takes no input,
    /// casts no shadow and shows `picture` as given (the locked picture).
    static TileParts Tile(platform::Transform& parent, LookRect at, LookSprites::SpritePtr picture,
                          std::function<void()> onClick, bool locked = false);
    /// Shows or hides the selected look (it combines with the highlight).
    static void SetSelected(const TileParts& tile, bool selected);

    /// The scene's UI effect (on a new child of `parent`) with every tile look of the look sprites.
    static UIEffect& Effect(platform::Transform& parent);

    /// ASCII letters upper-cased (other bytes, UTF-8 sequences included, are kept).
    static std::string Upper(std::string_view text);
};
