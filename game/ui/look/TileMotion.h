// TileMotion: the motion of a tile or button of the look: it grows to 1.03 while highlighted (eased in
// 0.15 s), its picture's shade lightens from 88 % to 78 %, an optional badge turns to the accent, and a
// press on a button dips its face 4 units onto its lip (0.08 s down, 0.12 s up: the 8-unit lip shows 4 at
// the bottom, its lower edge staying put), and a press on something locked shakes it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace platform {
class Image;
}

class TileMotion : public platform::Component {
public:
    static constexpr float highlightScale = 1.03f;
    static constexpr float easeSeconds = 0.15f;
    static constexpr float shakeSeconds = 0.3f;
    static constexpr float shakeUnits = 8;
    static constexpr float pressUnits = 4;
    static constexpr float pressDownSeconds = 0.08f, pressUpSeconds = 0.12f;

    /// The tile's image: it shows `highlighted` while the tile is highlighted.
    platform::Ref<platform::Image> frame;
    std::shared_ptr<const platform::Sprite> highlighted;
    /// Optional: the shade over the tile's picture.
    platform::Ref<platform::Image> shade;
    /// Optional: a badge that shows `badgeAccent` while highlighted and `badgeNormal` otherwise.
    platform::Ref<platform::Image> badge;
    std::shared_ptr<const platform::Sprite> badgeNormal, badgeAccent;

    bool IsHighlighted() const;
    /// 0 (normal) to 1 (fully highlighted), eased.
    float Progress() const { return progress; }
    /// Shakes the element sideways, +-8 units three times over 0.3 s of real time.
    void Shake();
    /// The press: the element goes 4 units down and comes back up (nothing while it shakes); a button's
    /// face (a FramedImage with a lip) sinks onto its lip meanwhile, the lip's lower edge staying put.
    void Press();

    void Update() override;
    /// A shake cut short (the tile hidden) puts the tile back where it was.
    void OnDisable() override;

private:
    platform::Routine Shaking();
    platform::Routine Pressing();
    void EndShake();
    void SinkFace(float depth);
    bool shakingNow = false;
    bool pressingNow = false;
    platform::Vector2 home;
    float progress = 0;
    float applied = -1;
    platform::RoutineHandle shaking;
};
