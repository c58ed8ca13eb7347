// Canvas: root canvases sized to the screen, their registry and the per-frame layout pass.
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {
// Keeps a shared list of enabled canvases and, on request, fits the root ones to the screen and
// lays out their children. OnEnable adds a canvas to the list, while OnDisable and the destructor
// remove it. ForceUpdateCanvases takes the roots in drawing order and sizes each one before
// running the grid groups beneath it, since those depend on the size of their parents.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

/// Applies the layout groups under `t`, parents first, so nested groups see their final size.
void ApplyLayoutGroups(Transform& t) {
    GameObject& object = t.gameObject();
    // An inactive object ends the walk for its whole subtree, so groups below it keep their old
    // layout until a pass after it is activated.
    if (!object.activeInHierarchy()) return;
    for (int i = 0; i < object.componentCount(); ++i)
        if (auto* grid = dynamic_cast<GridLayoutGroup*>(&object.GetComponentAt(i));
            grid && grid->isActiveAndEnabled())
            grid->SetLayout();
    for (int i = 0; i < t.childCount(); ++i)
        ApplyLayoutGroups(t.GetChild(i));
}
} // namespace

Canvas::Canvas() = default;

Canvas::~Canvas() {
    // The list holds raw pointers, so a canvas must leave it before its memory goes, even if
    // OnDisable has not run.
    std::erase(Enabled(), this);
}

RectTransform& Canvas::rectTransform() const {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    assert(rt && "Canvas: the GameObject must be created with a RectTransform");
    return *rt;
}

bool Canvas::isRootCanvas() const {
    // The search begins at the parent because one begun at this object would find this canvas
    // itself.
    const Transform* p = transform().parent();
    return !p || !p->gameObject().GetComponentInParent<Canvas>(true);
}

Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Goes all the way to the top and keeps the last canvas found, which is the outermost. Of, in
    // contrast, stops at the nearest.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return const_cast<Canvas&>(*root);
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    const auto* scaler = root.GetComponent<CanvasScaler>();
    return scaler ? scaler->ComputeScaleFactor(Vector2(float(Screen::width), float(Screen::height))) : 1.0f;
}

void Canvas::UpdateRootLayout() {
    if (!isRootCanvas()) return;
    RectTransform& rt = rectTransform();
    const Vector2 screen(float(Screen::width), float(Screen::height));
    const float scale = scaleFactor();
    // World space of an overlay canvas is the screen in pixels: the canvas stands at the screen centre,
    // scaled so that one canvas unit is `scale` pixels.
    if (rt.anchorMin() != Vector2::zero || rt.anchorMax() != Vector2::zero)
        rt.SetAnchors(Vector2::zero, Vector2::zero);
    if (rt.pivot() != Vector2(0.5f, 0.5f)) rt.SetPivot(Vector2(0.5f, 0.5f));
    const Vector3 wantedScale(scale, scale, scale);
    // Here and below, values are written only when they differ, so an unchanged screen causes no
    // setter calls.
    if (!(rt.localScale() == wantedScale)) rt.SetLocalScale(wantedScale);
    // Size times scale gives back the screen: 1280x720 at scale 2/3 makes a rect of 1920x1080
    // units, centred at pixel (640, 360). The test avoids dividing by a zero scale.
    const Vector2 size = scale > 0 ? screen / scale : screen;
    if (rt.sizeDelta().x != size.x || rt.sizeDelta().y != size.y) rt.SetSizeDelta(size);
    const Vector2 centre = screen * 0.5f;
    if (rt.anchoredPosition().x != centre.x || rt.anchoredPosition().y != centre.y)
        rt.SetAnchoredPosition(centre);
}

void Canvas::Awake() {
    UpdateRootLayout();
}

void Canvas::OnEnable() {
    // The search keeps a canvas from being listed twice, which would lay it out twice per pass.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
    UpdateRootLayout();
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Enabled())
        if (c->isActiveAndEnabled() && !c->destroyRequested() && c->isRootCanvas()) roots.push_back(c);
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        // std::sort does not preserve the order of equal elements, so the instance id settles ties
        // and keeps the drawing order the same from frame to frame.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    // The loop runs over a separate vector, so a canvas enabled or disabled during layout alters
    // the shared list without upsetting the iteration.
    for (Canvas* c : RootCanvasesInOrder()) {
        c->UpdateRootLayout();
        ApplyLayoutGroups(c->transform());
    }
}

Canvas* Canvas::Of(const GameObject& object) {
    return object.GetComponentInParent<Canvas>(true);
}

} // namespace platform
