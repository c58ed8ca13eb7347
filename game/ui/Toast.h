// Toast: the scene's self-fading one-line message: fully shown for 2 s of real time, then faded out
// over 1 s; a newer message restarts the whole hold and fade.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class CanvasGroup;
class Text;
} // namespace platform

class Toast : public platform::Component {
public:
    /// What a message tells the player; the toast's icon shows it.
    enum class Kind {
        Error,       ///< something failed ("Your progress could not be saved: ...", service errors)
        Information, ///< a plain notice
        Success,     ///< something the player did worked ("Settings saved")
    };

    /// Real seconds a message stays fully opaque, and real seconds of its fade.
    static constexpr float holdSeconds = 2.0f;
    static constexpr float fadeSeconds = 1.0f;

    /// Set when the toast is built: the group whose opacity fades, and the message's text.
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::Text> text;

    /// The scene's toast (registered when created), or null.
    static Toast* Main() { return main.get(); }
    /// Called with the toast when a message begins, after its text and kind are set (the look sizes the
    /// box to the text and picks the kind's icon).
    std::function<void(Toast&)> onBegin;

    /// Shows the message on the scene's toast; nothing in a scene without one.
    static void Show(const std::string& message, Kind kind = Kind::Information);
    /// Shows the message on this toast (its object must be active).
    void Begin(const std::string& message, Kind kind = Kind::Information);

    std::uint32_t ToastId() const { return toastId; }
    /// The kind of the message shown last.
    Kind CurrentKind() const { return kind; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Routine Fade(std::uint32_t id);

    static inline platform::Ref<Toast> main;
    std::uint32_t toastId = 0;
    Kind kind = Kind::Information;
};
