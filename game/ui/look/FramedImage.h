// FramedImage: an Image whose 9-slice picture reaches `margin` units beyond its rect on every side (the
// shadow, highlight ring and glow of the look's frames), while pointers still hit only the rect itself.
// A button's face can be pressed onto its lip: the face goes down with the rect while the lip's bottom
// edge stays where it was, so the lip shows that much less.
#pragma once

#include "platform/ui/Image.h"

#include <memory>

class FramedImage : public platform::Image {
public:
    /// Units the picture reaches outside the rect (the frame sprite's margin).
    float margin = 0;
    /// Buttons: the lip's height along the bottom of the face (units) and the face's gradient over the
    /// lip's rows (LookSprites::FrameLook::lipCover), on the same 9-slice as the sprite.
    float lip = 0;
    std::shared_ptr<const platform::Sprite> lipCover;
    /// How far (units, 0 to the lip's height) the rect has been moved down by a press: the picture's bottom
    /// is drawn that much higher, where it was before the press, and the face covers as much of the lip.
    float press = 0;

    /// The pressed depth actually drawn (press within 0 and the lip; 0 without a lip cover).
    float Sink() const;

    platform::Rect DrawBounds() const override;
    void OnPopulate(platform::UIDraw& draw) override;
};
