// Paintwork: painting the shared materials or one renderer's own slots.
#include "game/catalogue/Paintwork.h"

#include "platform/os/Log.h"
#include "platform/render/Renderable.h"

#include <cstddef>

void Paintwork::Set(const ColorPack& pack) const {
    SetColor(primary.get(), pack.primary);
    SetColor(secondary.get(), pack.secondary);
    SetColor(tertiary.get(), pack.tertiary);
}

void Paintwork::SetColor(platform::Material* material, const platform::Color& color) {
    if (material) material->color = color;
}

void Paintwork::SetTemporary(platform::Renderable& renderer, const ColorPack& pack) const {
    if (!primary) return;
    // Slots are matched by material name, not by pointer, so a separate material object with the
    // same name counts. Empty slots are passed over, and without a match `slot` ends at
    // slots.size(), which the loop below reports.
    const auto& slots = renderer.materials();
    std::size_t slot = 0;
    while (slot < slots.size() && !(slots[slot] && slots[slot]->name == primary->name))
        ++slot;
    // Slots of one paintwork are consecutive: primary, then secondary and tertiary when they exist.
    const platform::Color* colors[3] = {&pack.primary, secondary ? &pack.secondary : nullptr,
                                        tertiary ? &pack.tertiary : nullptr};
    for (const platform::Color* color : colors) {
        // A material the paintwork lacks uses up no slot: with the primary in slot 2 and no
        // secondary, the tertiary colour goes to slot 3.
        if (!color) continue;
        // Colours painted before the slots ran out stay. The warning names the primary material
        // even when a later slot is the missing one.
        if (slot >= slots.size()) {
            platform::Log::Warning("Paintwork: renderer has no slot for material " + primary->name);
            return;
        }
        SetColor(slots[slot].get(), *color);
        ++slot;
    }
}
