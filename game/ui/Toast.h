// Toast: the scene's self-fading one-line message: fully shown for 2 s of real time, then faded out
// over 1 s; a newer message restarts the whole hold and fade.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>

namespace platform {
class CanvasGroup;
class Text;
} // namespace platform

class Toast : public platform::Component {
public:
    /// Real seconds a message stays fully opaque, and real seconds of its fade.
    static constexpr float holdSeconds = 2.0f;
    static constexpr float fadeSeconds = 1.0f;

    /// Set when the toast is built: the group whose opacity fades, and the message's text.
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::Text> text;

    /// The scene's toast (registered when created), or null.
    static Toast* Main() { return main.get(); }
    /// Shows the message on the scene's toast; nothing in a scene without one.
    static void Show(const std::string& message);
    /// Shows the message on this toast (its object must be active).
    void Begin(const std::string& message);

    std::uint32_t ToastId() const { return toastId; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Routine Fade(std::uint32_t id);

    static inline platform::Ref<Toast> main;
    std::uint32_t toastId = 0;
};
