// CanvasWalk: depth-first walk of a canvas's objects carrying CanvasGroup alpha and raycast blocking.
#include "platform/ui/CanvasWalk.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform {

namespace {
// Flattens the objects under a canvas into a list of graphics, pairing each with the alpha and
// blocking flag its groups give it. CollectGraphics starts from what the groups above the canvas
// contribute, and Walk folds in each object's own groups on the way down. Both values are passed
// by copy, so one branch cannot affect its siblings. An object is listed before its children, the
// order the event system reverses to find the top-most hit.
void Walk(const Transform& t, float alpha, bool blocks, std::vector<GraphicEntry>& out) {
    const GameObject& object = t.gameObject();
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    const int n = object.componentCount();
    for (int i = 0; i < n; ++i)
        if (auto* group = dynamic_cast<const CanvasGroup*>(&object.GetComponentAt(i));
            group && group->enabled() && !group->destroyRequested()) {
            // Under an inherited alpha of 0.5, a group with alpha 0.4 gives 0.2, or 0.4 when it
            // ignores its parents.
            if (group->ignoreParentGroups) {
                alpha = group->alpha;
                blocks = group->blocksRaycasts;
            } else {
                alpha *= group->alpha;
                blocks = blocks && group->blocksRaycasts;
            }
        }
    // A separate pass, so that a group placed after a graphic on the same object still applies to
    // it.
    for (int i = 0; i < n; ++i)
        if (auto* graphic = dynamic_cast<Graphic*>(&object.GetComponentAt(i));
            graphic && graphic->isActiveAndEnabled() && !graphic->destroyRequested())
            out.push_back({graphic, alpha, blocks});
    for (int i = 0; i < t.childCount(); ++i)
        Walk(t.GetChild(i), alpha, blocks, out);
}
} // namespace

void CollectGraphics(const Canvas& canvas, std::vector<GraphicEntry>& out) {
    // Groups above the canvas count too (a canvas inside a faded window).
    const GameObject& root = canvas.gameObject();
    const Transform* parent = root.transform().parent();
    const float alpha = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
    const bool blocks = parent ? CanvasGroup::EffectiveBlocksRaycasts(parent->gameObject()) : true;
    Walk(root.transform(), alpha, blocks, out);
}

} // namespace platform
