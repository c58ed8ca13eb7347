// Tile: a selectable menu tile: its image, the name its looks are found by, enabling and colours. Pointer
// enter and exit (from the mouse or the keyboard navigator) go to the scene's UIEffect.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Image;
class Sprite;
class Text;
} // namespace platform

class Tile : public platform::Component,
             public platform::IPointerEnterHandler,
             public platform::IPointerExitHandler {
public:
    /// The look of a tile: its image colour and the colour of its first text.
    struct Color {
        platform::Color image;
        platform::Color text;

        /// From the tile's current image colour and the colour of the first text under it (white without
        /// one).
        static Color Of(const Tile& tile);
    };

    /// The shared click sound (installed by the scene's sound controller, which clears it when it goes).
    static inline std::function<void()> clickSound;

    /// The tile's image (set when the tile is built).
    platform::Ref<platform::Image> image;
    /// When set, a pointer entering the tile calls this instead of OnPointerEnter() (a screen that does
    /// more on hover, such as previewing a section, and highlights the tile itself).
    std::function<void(Tile&)> onEnter;

    /// The first text element under the tile, or null.
    platform::Text* Text() const;
    /// The tile's image takes pointer input.
    bool Enabled() const;
    /// Pointer input back and full opacity.
    void Enable();
    /// No pointer input and half opacity (red, green and blue kept).
    void Disable();
    void ChangeState(bool enable) { enable ? Enable() : Disable(); }
    /// Position of this tile in `tiles`, -1 if absent.
    int GetIndex(const std::vector<Tile*>& tiles) const;

    /// Forwarded to the scene's UIEffect.
    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerEnter(platform::PointerEventData& eventData) override;
    void OnPointerExit(platform::PointerEventData& eventData) override;

    /// The cached name; without one, the name of the image's current picture (cached), or "" (not cached)
    /// when there is no picture.
    const std::string& GetName();
    /// The image takes color.image and the first text color.text.
    void SetColor(const Color& color);
    /// A new picture with its own name: the cache is cleared.
    void ChangeImage(std::shared_ptr<const platform::Sprite> picture);
    /// A new picture under the old name: the tile keeps highlighting with the looks of that name.
    void SetImage(std::shared_ptr<const platform::Sprite> picture);
    /// The cache takes `newName`, the image the picture and the tile's rectangle the size.
    void UpdateSize(platform::Vector2 size, std::string newName,
                    std::shared_ptr<const platform::Sprite> picture);
    /// Plays the shared click sound (nothing without a sound controller).
    void PlayClick();

protected:
    /// Takes the Image on the tile's own object when none was set.
    void Awake() override;

private:
    std::string tileName; ///< the cached look name (empty until first needed)
};
