// Graphic: the base of everything a canvas draws.
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cassert>

namespace platform {

// Supplies what a graphic inherits by default: its bounds and hit test are read from the
// RectTransform of its GameObject, and its drawing is one flat rectangle in the tinted colour.
Graphic::Graphic() = default;
Graphic::~Graphic() = default;

RectTransform& Graphic::rectTransform() const {
    // The cast gives null for a plain Transform, so bounds and hit tests depend on the object
    // having a RectTransform.
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    assert(rt && "Graphic: the GameObject must be created with a RectTransform");
    return *rt;
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

Rect Graphic::DrawBounds() const {
    return rectTransform().rect();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    return rectTransform().ContainsScreenPoint(screenPoint);
}

void Graphic::OnPopulate(UIDraw& draw) {
    draw.batch.FillRect(0, 0, draw.width, draw.height, draw.ToRgba(drawColor()));
}

} // namespace platform
