// UIEffect: highlight and selection looks of tiles.
#include "game/ui/UIEffect.h"

#include "game/input/EventController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Image.h"

// Swaps tile pictures on enter and exit and repaints tiles on selection. Awake turns the
// configured list into a table keyed by picture name; both pointer handlers look the tile's name
// up there and change nothing when it is absent or ShouldBeIgnored says so. lastTile holds the
// highlighted tile, so that a new highlight can undo the previous one.
void UIEffect::Awake() {
    effect = this;
    // Entries without an exit picture have no key and are dropped; for a repeated name, emplace
    // keeps the first.
    for (TileImage& entry : tileImagesArray)
        if (entry.exit) tileImages.emplace(entry.exit->name, std::move(entry));
    tileImagesArray.clear();
    tileImagesArray.shrink_to_fit();
}

void UIEffect::OnDestroy() {
    if (effect.get() == this) effect.reset();
}

bool UIEffect::GetTileImage(Tile& tile, TileImage& tileImage) const {
    auto it = tileImages.find(tile.GetName());
    if (it == tileImages.end()) return false;
    tileImage = it->second;
    return true;
}

void UIEffect::OnPointerEnter(Tile& tile) {
    TileImage look;
    if (ShouldBeIgnored() || !GetTileImage(tile, look)) return;
    PointerExit();
    lastTile = &tile;
    tile.SetImage(look.enter);
    if (MouseInput && tile.image) InputUI::EventController::SwitchImage(*tile.image);
}

void UIEffect::OnPointerExit(Tile& tile) {
    TileImage look;
    if (ShouldBeIgnored() || !GetTileImage(tile, look)) return;
    tile.SetImage(look.exit);
}

void UIEffect::PointerExit() {
    if (Tile* tile = lastTile.get()) tile->OnPointerExit();
    lastTile.reset();
}

void UIEffect::Select(Tile& tile) {
    // Read before SetColor, or the selection colour itself would be stored as the default.
    if (!defaultColor) defaultColor = Tile::Color::Of(tile);
    tile.SetColor(selectionColor);
}

void UIEffect::RestoreColor(Tile& tile) {
    if (defaultColor) tile.SetColor(*defaultColor);
}

std::shared_ptr<const platform::Sprite> UIEffect::GetImage(const std::string& name) const {
    auto it = tileImages.find(name);
    return it == tileImages.end() ? nullptr : it->second.exit;
}

bool UIEffect::ShouldBeIgnored() const {
    return MouseInput && !platform::Cursor::visible();
}
