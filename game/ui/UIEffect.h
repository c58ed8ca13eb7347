// UIEffect: the scene's tile effects: the highlighted and normal pictures of tiles by name, the
// selection colours, and whether real pointer movements count while the player navigates with keys.
#pragma once

#include "game/ui/Tile.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Sprite;
}

class UIEffect : public platform::Component {
public:
    /// The highlighted (`enter`) and normal (`exit`) pictures of one tile look, keyed by the exit picture's
    /// name. Menus name tile pictures after their size, "512x256".
    struct TileImage {
        std::shared_ptr<const platform::Sprite> enter;
        std::shared_ptr<const platform::Sprite> exit;
    };

    /// The scene's effect (registered when created), or null.
    static inline platform::Ref<UIEffect> effect;
    /// True except while the keyboard navigator sends its own events (it clears and sets it back).
    static inline bool MouseInput = true;

    /// Set when the scene is built; made into the name table (then dropped) when the component is created.
    Tile::Color selectionColor{platform::Color::white, platform::Color::white};
    std::vector<TileImage> tileImagesArray;

    /// Highlights the tile (unless ignored or its name has no look): the previous highlight goes back to
    /// its normal look first, the tile shows its enter picture and, for real pointer input, the keyboard
    /// selection moves to it.
    void OnPointerEnter(Tile& tile);
    /// The tile's normal picture (unless ignored or its name has no look).
    void OnPointerExit(Tile& tile);
    /// Returns the highlighted tile to its normal look and forgets it.
    void PointerExit();
    /// Paints the tile in the selection colours; the first tile ever selected gives the default colours.
    void Select(Tile& tile);
    /// Paints the tile in the default colours (nothing before the first Select).
    void RestoreColor(Tile& tile);
    /// The normal picture of the named look, or null.
    std::shared_ptr<const platform::Sprite> GetImage(const std::string& name) const;
    /// Real pointer movement while the cursor is hidden (the player navigates with keys or a pad).
    bool ShouldBeIgnored() const;
    /// The look of the tile's name, if there is one.
    bool GetTileImage(Tile& tile, TileImage& tileImage) const;

    Tile* LastTile() const { return lastTile.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<Tile::Color> defaultColor;
    std::unordered_map<std::string, TileImage> tileImages;
    platform::Ref<Tile> lastTile;
};
