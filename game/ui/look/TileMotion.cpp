// TileMotion: easing the highlight scale and shade, swapping the badge, shaking.
#include "game/ui/look/TileMotion.h"

#include "game/ui/look/FramedImage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The highlight is read from the sprite the frame currently shows, compared by pointer, so
// whatever swaps that sprite drives the easing in Update. With no frame or no highlighted sprite
// set, the answer is false.
bool TileMotion::IsHighlighted() const {
    const platform::Image* image = frame.get();
    return image && highlighted && image->sprite == highlighted;
}

void TileMotion::Update() {
    const float target = IsHighlighted() ? 1.0f : 0.0f;
    // The -1 that `applied` starts with makes the first Update write its values even though
    // progress already equals the target.
    if (progress == target && applied == progress) return; // idle: nothing changes
    const float step = platform::Time::unscaledDeltaTime() / easeSeconds;
    // Progress is linear in time and clamped to the target, which lets the idle test above compare
    // floats exactly. A 0.03 s frame moves it by 0.2.
    progress = target > progress ? std::min(target, progress + step) : std::max(target, progress - step);
    applied = progress;
    const float eased = 1 - (1 - progress) * (1 - progress); // ease-out
    const float s = 1 + (highlightScale - 1) * eased;
    transform().SetLocalScale({s, s, 1});
    // Fully highlighted, alpha is 78 / 88, about 0.886, which brings a shade that is 88 % opaque
    // at alpha 1 to 78 %.
    if (platform::Image* image = shade.get()) image->color.a = 1 - (1 - 78.0f / 88.0f) * eased;
    if (platform::Image* image = badge.get()) image->sprite = progress > 0.5f ? badgeAccent : badgeNormal;
}

void TileMotion::Shake() {
    // Shake and Press share one handle, so neither starts while the other runs. Both move the tile
    // from `home`, and a second start would record a displaced position as the resting one.
    if (IsRoutineRunning(shaking)) return;
    shaking = StartRoutine(Shaking());
}

void TileMotion::Press() {
    if (IsRoutineRunning(shaking) || !gameObject().activeInHierarchy()) return;
    shaking = StartRoutine(Pressing());
}

void TileMotion::OnDisable() {
    EndShake();
}

void TileMotion::EndShake() {
    // The flags tell that a motion was cut short and `home` holds its starting point. Without this
    // test, hiding a tile that never moved would send it to the default `home`.
    if (!shakingNow && !pressingNow) return;
    shakingNow = pressingNow = false;
    StopRoutine(shaking);
    SinkFace(0);
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&transform())) rect->SetAnchoredPosition(home);
}

platform::Routine TileMotion::Shaking() {
    auto* rect = dynamic_cast<platform::RectTransform*>(&transform());
    if (!rect) co_return;
    home = rect->anchoredPosition();
    shakingNow = true;
    for (float t = 0; t < shakeSeconds; t += platform::Time::unscaledDeltaTime()) {
        const float k = t / shakeSeconds;
        // Three full sine swings whose reach fades linearly to zero: the first peak, at k = 1/12,
        // is about 7.3 units rather than 8.
        const float dx = shakeUnits * std::sin(k * 3 * 2 * std::numbers::pi_v<float>) * (1 - k);
        rect->SetAnchoredPosition({home.x + dx, home.y});
        co_await platform::WaitForNextFrame{};
    }
    shakingNow = false;
    rect->SetAnchoredPosition(home);
}

platform::Routine TileMotion::Pressing() {
    auto* rect = dynamic_cast<platform::RectTransform*>(&transform());
    if (!rect) co_return;
    home = rect->anchoredPosition();
    pressingNow = true;
    const float total = pressDownSeconds + pressUpSeconds;
    for (float t = 0; t < total; t += platform::Time::unscaledDeltaTime()) {
        // Ease-out both ways: quickly down, then back up.
        const float k = t < pressDownSeconds ? t / pressDownSeconds : 1 - (t - pressDownSeconds) / pressUpSeconds;
        // At 0.04 s, k is 0.5 and the depth 3 units; on the way up the same depth is passed at
        // 0.14 s.
        const float depth = pressUnits * (1 - (1 - k) * (1 - k));
        rect->SetAnchoredPosition({home.x, home.y - depth}); // y up: down the sheet
        SinkFace(depth);
        co_await platform::WaitForNextFrame{};
    }
    pressingNow = false;
    rect->SetAnchoredPosition(home);
    SinkFace(0);
}

void TileMotion::SinkFace(float depth) {
    // A frame that is unset or not a FramedImage is skipped, so such a tile only moves as a whole.
    if (auto* face = dynamic_cast<FramedImage*>(frame.get())) face->press = depth;
}
