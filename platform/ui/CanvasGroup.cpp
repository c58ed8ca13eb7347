// CanvasGroup: the combined alpha, interaction and raycast flags of the groups above an object.
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace platform {

namespace {
/// Visits the enabled groups that apply to `object`, nearest first, until `visit` returns false or a group
/// ignores its parents.
template <class F> void ForEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        for (int i = 0; i < g.componentCount(); ++i) {
            auto* group = dynamic_cast<const CanvasGroup*>(&g.GetComponentAt(i));
            if (!group || !group->enabled() || group->destroyRequested()) continue;
            if (!visit(*group) || group->ignoreParentGroups) return;
        }
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return result = result && g.interactable; });
    return result;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return result = result && g.blocksRaycasts; });
    return result;
}

} // namespace platform
