// Tile: enabling, naming, colours and the pointer forwarding of menu tiles.
#include "game/ui/Tile.h"

#include "game/ui/UIEffect.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

// A tile keeps its enabled state in its image: raycastTarget is the flag and alpha shows it.
// Pointer events go to onEnter when it is set, otherwise to the scene's UIEffect, and are ignored
// without one. The picture setters differ in what they do to the cached name.
Tile::Color Tile::Color::Of(const Tile& tile) {
    Color color{platform::Color::white, platform::Color::white};
    if (tile.image) color.image = tile.image->color;
    if (const platform::Text* text = tile.Text()) color.text = text->color;
    return color;
}

void Tile::Awake() {
    if (!image) image = GetComponent<platform::Image>();
}

platform::Text* Tile::Text() const {
    return GetComponentInChildren<platform::Text>();
}

bool Tile::Enabled() const {
    return image && image->raycastTarget;
}

void Tile::Enable() {
    if (!image) return;
    image->raycastTarget = true;
    image->color.a = 1.0f;
}

void Tile::Disable() {
    if (!image) return;
    image->raycastTarget = false;
    // Alpha is part of the image colour, so a Color taken now carries 0.5 and SetColor would bring
    // that back on an enabled tile.
    image->color.a = 0.5f;
}

int Tile::GetIndex(const std::vector<Tile*>& tiles) const {
    auto it = std::find(tiles.begin(), tiles.end(), this);
    return it == tiles.end() ? -1 : static_cast<int>(it - tiles.begin());
}

void Tile::OnPointerEnter() {
    if (UIEffect* effect = UIEffect::effect.get()) effect->OnPointerEnter(*this);
}

void Tile::OnPointerExit() {
    if (UIEffect* effect = UIEffect::effect.get()) effect->OnPointerExit(*this);
}

void Tile::OnPointerEnter(platform::PointerEventData&) {
    if (onEnter) {
        auto hook = onEnter; // the hook may replace itself
        hook(*this);
    } else {
        OnPointerEnter();
    }
}

void Tile::OnPointerExit(platform::PointerEventData&) {
    // Leaving has no hook: UIEffect is told even when onEnter handled the entering.
    OnPointerExit();
}

const std::string& Tile::GetName() {
    if (tileName.empty() && image && image->sprite) tileName = image->sprite->name;
    return tileName;
}

void Tile::SetColor(const Color& color) {
    if (image) image->color = color.image;
    if (platform::Text* text = Text()) text->color = color.text;
}

void Tile::ChangeImage(std::shared_ptr<const platform::Sprite> picture) {
    // Emptied so that the next GetName reads the new picture's name.
    tileName.clear();
    if (image) image->sprite = std::move(picture);
}

void Tile::SetImage(std::shared_ptr<const platform::Sprite> picture) {
    // The old name survives only if it was already cached; with an empty cache the next GetName
    // takes this picture's name.
    if (image) image->sprite = std::move(picture);
}

void Tile::UpdateSize(platform::Vector2 size, std::string newName,
                      std::shared_ptr<const platform::Sprite> picture) {
    // An empty newName acts like a cleared cache: GetName then falls back to the picture's name.
    tileName = std::move(newName);
    if (image) image->sprite = std::move(picture);
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&transform())) rect->SetSizeDelta(size);
}

void Tile::PlayClick() {
    if (clickSound) clickSound();
}
