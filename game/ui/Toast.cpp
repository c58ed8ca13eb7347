// Toast: the hold-and-fade routine of messages.
#include "game/ui/Toast.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

// Show hands a message to the registered toast's Begin, which sets text and kind, runs the hook
// and starts a Fade under a new id, so that an earlier Fade still waiting ends itself instead of
// being stopped.
void Toast::Awake() {
    main = this;
}

void Toast::OnDestroy() {
    // A toast destroyed after another has registered must not unregister that one.
    if (main.get() == this) main.reset();
}

void Toast::Show(const std::string& message, Kind kind) {
    if (Toast* toast = main.get()) toast->Begin(message, kind);
}

void Toast::Begin(const std::string& message, Kind messageKind) {
    if (text) text->text = message;
    kind = messageKind;
    if (onBegin) {
        auto hook = onBegin; // the hook may replace itself
        hook(*this);
    }
    ++toastId;
    StartRoutine(Fade(toastId));
}

platform::Routine Toast::Fade(std::uint32_t id) {
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    co_await platform::WaitForSecondsRealtime{holdSeconds};
    float remaining = fadeSeconds;
    while (true) {
        if (toastId != id) co_return; // a newer message took over; it owns the opacity now
        if (remaining > 0) {
            // Seconds left serve directly as opacity, since the fade lasts 1 s: 0.25 s left gives
            // 0.25.
            if (canvasGroup) canvasGroup->alpha = remaining;
            remaining -= platform::Time::unscaledDeltaTime();
        } else {
            if (canvasGroup) canvasGroup->alpha = 0.0f;
            co_return;
        }
        co_await platform::WaitForNextFrame{};
    }
}
