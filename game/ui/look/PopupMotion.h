// PopupMotion: how a popup comes in: its panel grows from 0.92 to full size and fades in over 0.2 s of
// real time (ease-out), each time it is shown.
#pragma once

#include "platform/core/Component.h"

class PopupMotion : public platform::Component {
public:
    static constexpr float seconds = 0.2f;
    static constexpr float startScale = 0.92f;

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine Enter();
    platform::RoutineHandle entering;
    void Apply(float t);
};
