// CanvasGroup: fades, disables and lets pointers through a whole subtree of UI objects at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/AnimationClip.h"

namespace platform {

/// The values multiply (alpha) or combine with AND (interactable, blocksRaycasts) with the groups above,
/// up to a group with ignoreParentGroups. A disabled group component has no effect.
/// alpha does not stop pointers by itself: an invisible group still blocks them unless blocksRaycasts is
/// false (the blocker layer behind popups relies on that).
class CanvasGroup : public Component, public IAnimatedAlpha {
public:
    float alpha = 1;            ///< 0..1, multiplies the alpha of everything below
    bool interactable = true;   ///< false: buttons and fields below take no input and show disabled
    bool blocksRaycasts = true; ///< false: pointers pass through everything below
    bool ignoreParentGroups = false;

    /// The products / conjunctions over the groups that apply to `object` (itself and its ancestors).
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);

    /// Animations fade the group through its alpha.
    void SetAnimatedAlpha(float value) override { alpha = value; }
};

} // namespace platform
