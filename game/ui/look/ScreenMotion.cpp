// ScreenMotion: the screen root's offset and alpha, and its tiles' staggered alpha, over the entrance.
#include "game/ui/look/ScreenMotion.h"

#include "game/ui/Tile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

// Rebuilds the tile list on each showing, so tiles added or removed while the screen was hidden
// are accounted for. Apply(0) comes before the routine so that the screen starts out shifted and
// transparent.
void ScreenMotion::OnEnable() {
    auto* rect = dynamic_cast<platform::RectTransform*>(&transform());
    // The resting x is read on the first enable only, because Apply itself overwrites the anchored
    // x. An x set elsewhere later is lost at the next Apply.
    if (rect && !placed) {
        homeX = rect->anchoredPosition().x;
        placed = true;
    }
    groups.clear();
    for (Tile* tile : gameObject().GetComponentsInChildren<Tile>()) {
        platform::CanvasGroup* group = tile->GetComponent<platform::CanvasGroup>();
        if (!group) group = &tile->gameObject().AddComponent<platform::CanvasGroup>();
        groups.push_back(group);
    }
    Apply(0);
    entering = StartRoutine(Enter());
}

void ScreenMotion::OnDisable() {
    Apply(seconds + longestStagger); // shown again later, it starts from its resting state
}

void ScreenMotion::Apply(float time) {
    const auto eased = [](float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return 1 - (1 - t) * (1 - t);
    };
    const float e = eased(time / seconds);
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&transform())) {
        // Only x is driven; y is read back each time, so a vertical move made elsewhere survives.
        const platform::Vector2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition({homeX + slide * (1 - e), at.y});
    }
    if (auto* group = GetComponent<platform::CanvasGroup>()) group->alpha = e;
    // Five tiles use the full 0.04 s step; sixteen get 0.32 / 16 = 0.02 s, so the last starts at
    // 0.30 s and is done at 0.55 s, before Enter's end at 0.57 s.
    const float step = groups.size() > 1 ? std::min(stagger, longestStagger / float(groups.size())) : 0;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i]) groups[i]->alpha = eased((time - step * float(i)) / seconds);
}

platform::Routine ScreenMotion::Enter() {
    const float end = seconds + longestStagger;
    for (float t = 0; t < end; t += platform::Time::unscaledDeltaTime()) {
        Apply(t);
        co_await platform::WaitForNextFrame{};
    }
    // The loop leaves once t reaches the end without applying it, so the resting state is set
    // here.
    Apply(end);
}
