// ScreenMotion: how a menu screen comes in: the whole screen slides 48 units from the right and fades in
// over 0.25 s of real time (ease-out), and its tiles and buttons follow one after another, 0.04 s apart.
// The screen's root moves, never a tile within it, so the navigator's grid stays whole.
#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace platform {
class CanvasGroup;
}

class ScreenMotion : public platform::Component {
public:
    static constexpr float seconds = 0.25f;
    static constexpr float slide = 48;
    static constexpr float stagger = 0.04f;
    /// The staggered groups never take longer than this all together.
    static constexpr float longestStagger = 0.32f;

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine Enter();
    void Apply(float time);
    platform::RoutineHandle entering;
    std::vector<platform::CanvasGroup*> groups; ///< one per tile or button, in hierarchy order
    bool placed = false;
    float homeX = 0;
};
