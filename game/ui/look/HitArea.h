// HitArea: an invisible graphic that takes pointer hits for its object (a control reachable by pointer
// and touch but left out of the keyboard navigator's grid, which is made of images).
#pragma once

#include "platform/ui/Graphic.h"

class HitArea : public platform::Graphic {
public:
    void OnPopulate(platform::UIDraw&) override {}
};
