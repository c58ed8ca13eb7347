// Renderable: the base of every component the 3D pass draws (MeshRenderer, TrailRenderer,
// ParticleSystem): its material slots, its world bounds (for culling) and its draws.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/DrawItem.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace platform {

class Renderable : public Component {
public:
    ~Renderable() override;

    /// The materials as assigned, shared with whoever else uses them: changing one changes every user.
    /// Slot i draws submesh i of a mesh.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// Slot 0 (null when there are no slots).
    std::shared_ptr<Material> sharedMaterial() const { return slots.empty() ? nullptr : slots.front(); }
    /// Makes slot 0 `material` (adding the slot when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    /// This renderer's own materials: a slot still holding a shared material is replaced by a copy of it
    /// first, so changing the result changes this renderer only. Materials given with SetMaterials are
    /// taken as this renderer's own as they are.
    const std::vector<std::shared_ptr<Material>>& materials();
    /// Slot 0 made this renderer's own the same way (null when there are no slots).
    std::shared_ptr<Material> material();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    void SetMaterial(std::shared_ptr<Material> material);

    /// The world-space box around what it draws (the pass culls by it).
    virtual Bounds bounds() const = 0;

    /// Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderable*>& allRenderables();

    void OnEnable() override;
    void OnDisable() override;

    /// Called by the 3D pass for a camera that sees the bounds: appends this renderer's draws.
    /// `order` is passed on in the items.
    virtual void CollectDraws(std::vector<DrawItem>& out, int order) = 0;

protected:
    /// The material trails and particles draw with when they have none: white, alpha blended.
    static const Material& DefaultEffectMaterial();

private:
    std::vector<std::shared_ptr<Material>> slots;
    std::vector<bool> owned; ///< slot is this renderer's own (copied or given through SetMaterials)
};

} // namespace platform
