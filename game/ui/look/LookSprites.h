// LookSprites: every sprite of the menus' look, painted in code on first use and kept on the atlas of
// the current GL device (a new device starts afresh). Names are stable: tile looks are found by them.
#pragma once

#include "game/ui/UIEffect.h"
#include "game/ui/look/IconArt.h"
#include "game/ui/look/LandArt.h"
#include "game/ui/look/MedalTier.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LookSprites {
public:
    using SpritePtr = std::shared_ptr<const platform::Sprite>;

    enum class ButtonStyle {
        Primary,   ///< accent face: the main action of a screen
        Secondary, ///< blue face with its dark lip
        Locked,    ///< grey face, no shadow
    };

    /// The normal and highlighted pictures of a tile or button look, and how far they reach beyond the
    /// element's box (units).
    struct FrameLook {
        SpritePtr normal, highlighted;
        float margin = 0;
        /// Nothing but shadow in the middle (tile frames, under their picture): draw the 9-slice without it.
        bool hollow = false;
        /// Buttons: the lip's height along the bottom of the face (units), and the face's gradient over the
        /// lip's rows on the same 9-slice, which a press draws over the top of the lip (FramedImage::press).
        float lip = 0;
        SpritePtr lipCover;
    };

    /// A button face: 9-slice, chamfer 20, an 8-unit lip, named "button-primary" ("...:hi" highlighted,
    /// "...:lip" the lip's cover).
    static const FrameLook& Button(ButtonStyle style);
    /// A tile frame (shadow under the box; the highlighted one adds the ring and glow), named after the
    /// tile's size as the menus name their tile pictures, "512x256" ("512x256:hi"). The chamfer follows the
    /// size: 24 for map tiles, 20 for section rows, 32 for big tiles.
    static const FrameLook& Tile(int width, int height);
    /// A tile that takes no input: no shadow, no highlight (only `normal`).
    static const FrameLook& DisabledTile(int width, int height);
    /// The chamfer of tiles of that size.
    static float TileChamfer(int width, int height);

    /// The dialog and screen panel: gradient, hairline and a soft shadow, chamfer 32 (margin 56).
    static const FrameLook& Panel();
    /// The toast's and small boxes' dark face, chamfer 16 (margin 32).
    static const FrameLook& DarkBox();
    /// The letter badge of section rows (96 units, chamfer 12), dark or in the accent.
    static const FrameLook& Badge(bool accent);
    /// A plain chamfered face in the panel's gradient, no margin (rows, info boxes under a picture).
    static SpritePtr Face(float chamfer);
    /// A plain chamfered plate in white, no margin: its image colour gives it its look (table rows).
    static SpritePtr Plate(float chamfer);
    /// The 2-unit hairline inside a tile's edge, drawn over its picture (9-slice, no margin).
    static SpritePtr Hairline(float chamfer);
    /// The selected look: a 6-unit accent frame inside the edge (9-slice, no margin).
    static SpritePtr SelectedFrame(float chamfer);
    /// The 56-unit accent disc with a check mark of the selected look.
    static SpritePtr CheckDisc();
    /// A plain disc (counters, the daily-reward count, dialog icons), 64 texels.
    static SpritePtr Disc(platform::Rgba8 color);
    /// A rounded pill (counters), 9-slice with radius 32 texels.
    static SpritePtr Pill();

    /// A medal on a square of `texels`: 24-72 texels give the small variant (thick outline, big letter),
    /// larger ones the full art. Pick about the size it is shown at: pictures are not mipmapped.
    static SpritePtr Medal(MedalTier tier, int texels);
    /// The rays behind a big medal (the summary's), in the tier's light tone.
    static SpritePtr MedalRays(MedalTier tier, int texels);
    /// A white icon (tint it with its image's colour) on a square of `texels`.
    static SpritePtr IconSprite(Icon icon, int texels = 96);
    /// A land picture for a tile or preview of `width` x `height`, chamfered.
    static SpritePtr Land(LandStyle style, int width, int height, float chamfer);
    static SpritePtr Locked(int width, int height, float chamfer);
    /// The preview of map `map`'s section `section` (0 to 3), downhill or `uphill`, from its generated
    /// road (MapRoads::Build must have run), 768 x 432 texels.
    static SpritePtr SectionPreview(int map, int section, bool uphill = false);
    /// A picture of the game's own painted once by `paint` (w x h texels) and cached under `name`.
    static SpritePtr Painted(const std::string& name, int width, int height,
                             const std::function<platform::Bitmap()>& paint);
    /// The shade over the lower 62 % of a tile's picture (to background 0 at 88 % at the bottom). `height`
    /// is the tile's.
    static SpritePtr Shade(int width, int height, float chamfer);
    /// How much of a tile's height its shade covers, from the bottom.
    static constexpr float shadeShare = 0.62f;
    /// The menus' backdrop: a land picture softened and darkened under the background colours.
    static SpritePtr Backdrop(LandStyle style);
    /// The main screen's picture: a land over the whole screen, dark on the left where the buttons are.
    static SpritePtr Hero(LandStyle style);
    /// The logo's two leaning bars (accent and accent hi), 96 x 200 texels.
    static SpritePtr LogoBars();

    /// The enter/exit pairs of every tile and button look made so far plus the standard ones (buttons,
    /// map, section and big tiles), for the scene's UIEffect.
    static std::vector<UIEffect::TileImage> TileImages();

    /// Atlas pages in use (benchmarks, tests).
    static int PageCount();
    /// Drops every sprite and page; the next use paints them again.
    static void Reset();
};
