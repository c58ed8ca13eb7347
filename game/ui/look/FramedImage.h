// FramedImage: an Image whose 9-slice picture reaches `margin` units beyond its rect on every side (the
// shadow, highlight ring and glow of the look's frames), while pointers still hit only the rect itself.
#pragma once

#include "platform/ui/Image.h"

class FramedImage : public platform::Image {
public:
    /// Units the picture reaches outside the rect (the frame sprite's margin).
    float margin = 0;

    platform::Rect DrawBounds() const override;
    void OnPopulate(platform::UIDraw& draw) override;
};
