// Paintwork: the materials of a car model that take a colour variant's three colours.
#pragma once

#include "game/catalogue/ColorPack.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

#include <memory>

namespace platform {
class Renderable;
}

struct Paintwork {
    /// Shared materials: painting them recolours every model that uses them. `primary` is always set;
    /// `secondary` and `tertiary` may be null.
    std::shared_ptr<platform::Material> primary;
    std::shared_ptr<platform::Material> secondary;
    std::shared_ptr<platform::Material> tertiary;

    /// Paints the shared materials with the pack's primary, secondary and tertiary colours.
    void Set(const ColorPack& pack) const;
    /// Sets the material's main colour; a null material is left alone.
    static void SetColor(platform::Material* material, const platform::Color& color);
    /// Paints the renderer's own slots instead of the shared materials: the first slot named like
    /// `primary`, then the next slots for the secondary and tertiary materials that exist, in that
    /// order. A renderer without such a slot (or too few slots after it) is painted as far as it goes
    /// and a warning is logged.
    void SetTemporary(platform::Renderable& renderer, const ColorPack& pack) const;
};
