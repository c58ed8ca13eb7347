// LookScreens: header, blocker, toast and dialog layouts of the look sheet.
#include "game/ui/look/LookScreens.h"

#include "game/ui/BlockerWindow.h"
#include "game/ui/ConfirmDialog.h"
#include "game/ui/Toast.h"
#include "game/ui/Window.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/LookSprites.h"
#include "game/ui/look/Palette.h"
#include "game/ui/look/PopupMotion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdint>

namespace {

/// The modal scrim: it fades in over 0.2 s whenever the layer is shown, and a tap on the scrim itself
/// (not on the popup above it) closes the popup on the layer, unless the popup is not cancellable.
class Scrim : public platform::Component, public platform::IPointerClickHandler {
public:
    static constexpr float fadeSeconds = 0.2f;

    // Starts at each enabling, so a layer hidden and shown again fades in anew.
    void OnEnable() override { fading = StartRoutine(FadeIn()); }

    void OnPointerClick(platform::PointerEventData& eventData) override {
        // A click on something inside the layer can be handed up to this component.
        // rawPointerPress names the object that was really hit, so only presses on the scrim
        // itself pass.
        if (eventData.rawPointerPress.get() != &gameObject()) return;
        BlockerWindow* blocker = GetComponent<BlockerWindow>();
        Window* popup = blocker ? blocker->CurrentWindow() : nullptr;
        // The return goes through the blocker, which owns the current popup. With no blocker or no
        // popup open the tap does nothing.
        if (popup && popup->IsCancellable()) blocker->Return();
    }

private:
    platform::Routine FadeIn() {
        auto* image = GetComponent<platform::Image>();
        if (!image) co_return;
        // Read from the palette and not from the image, whose alpha may still be partway from an
        // interrupted fade.
        const float full = Palette::Float(Palette::scrim).a;
        // Unscaled time keeps the fade running while the game's time is stopped. The first pass
        // writes alpha 0, and at 0.1 s the scrim is at half its full alpha.
        for (float t = 0; t < fadeSeconds; t += platform::Time::unscaledDeltaTime()) {
            image->color.a = full * t / fadeSeconds;
            co_await platform::WaitForNextFrame{};
        }
        // The loop ends without writing the last step, so the exact final alpha is set here.
        image->color.a = full;
    }
    platform::RoutineHandle fading;
};

/// Slides each new message of the scene's toast down into place over 0.2 s.
class ToastSlide : public platform::Component {
public:
    static constexpr float seconds = 0.2f;
    static constexpr float distance = 40;

    void Update() override {
        Toast* toast = GetComponent<Toast>();
        auto* rect = dynamic_cast<platform::RectTransform*>(&transform());
        if (!toast || !rect) return;
        if (!placed) {
            // Read once, before this component has added any offset. It stays right for later
            // messages because onBegin centres every width on the same x and uses a fixed top and
            // height.
            home = rect->anchoredPosition();
            placed = true;
        }
        // A new id, not a new text, restarts the slide, so the same words shown again slide again.
        if (toast->ToastId() != shownId) {
            shownId = toast->ToastId();
            time = 0;
        }
        // `time` starts at 1, past the end, so nothing moves until an id differs from the initial
        // 0. After a slide the position is no longer written.
        if (time > seconds) return;
        time += platform::Time::unscaledDeltaTime();
        // Eases out: at 0.1 s t is 0.5 and eased 0.75, which leaves the box 10 units above its
        // place. The clamp makes the last step land exactly on `home`.
        const float t = std::min(1.0f, time / seconds), eased = 1 - (1 - t) * (1 - t);
        rect->SetAnchoredPosition({home.x, home.y + distance * (1 - eased)});
    }

private:
    std::uint32_t shownId = 0;
    float time = 1;
    bool placed = false;
    platform::Vector2 home;
};

} // namespace

LookScreens::HeaderParts LookScreens::Header(platform::Transform& window, std::string_view breadcrumb,
                                             std::string_view title, std::function<void()> onBack,
                                             const std::optional<std::array<int, 4>>& counts) {
    HeaderParts parts;
    Look::ButtonOptions back;
    back.icon = Icon::Back;
    back.navigable = false;
    // With an empty label, Button puts the icon in the middle of the face.
    parts.back =
        Look::Button(window, {48, 36, 104, 104}, "", Look::ButtonStyle::Secondary, std::move(onBack), back);
    if (!breadcrumb.empty()) {
        parts.breadcrumb = &Look::Label(window, {184, 40, 1180, 34}, breadcrumb);
        parts.title = &Look::Text(window, {184, 70, 1180, 76}, title, TextStyle::Title());
    } else {
        // Without a breadcrumb the title moves up 20 units, and its box centre, 50 + 38 = 88,
        // matches the back button's, 36 + 52.
        parts.title = &Look::Text(window, {184, 50, 1180, 76}, title, TextStyle::Title());
    }
    // 1760 is the pill's right edge, so longer counts make it grow to the left.
    if (counts) parts.counter = &Look::MedalCounter(window, 1760, 60, *counts, true);
    return parts;
}

platform::GameObject& LookScreens::Blocker(platform::Transform& canvas) {
    platform::GameObject& layer = Look::Stretched("Blocker", canvas);
    // The image goes in before Scrim, whose fade ends at once if it finds none. BlockerWindow may
    // follow, since Scrim looks it up only on a click.
    auto& scrim = layer.AddComponent<platform::Image>();
    scrim.color = Palette::Float(Palette::scrim);
    layer.AddComponent<Scrim>();
    layer.AddComponent<BlockerWindow>();
    return layer;
}

LookScreens::ToastLook LookScreens::ToastKindLook(Toast::Kind kind) {
    switch (kind) {
    case Toast::Kind::Error:
        return {Icon::Alert, Palette::Float(Palette::accent)};
    case Toast::Kind::Success:
        return {Icon::Check, Palette::Float(Palette::focus)};
    case Toast::Kind::Information:
        // Information shares the return below the switch, which also covers a value outside the
        // enum.
        break;
    }
    return {Icon::Info, Palette::Float(Palette::text2)};
}

Toast& LookScreens::ToastBox(platform::Transform& sheet) {
    platform::GameObject& object =
        Look::Object("Toast", sheet, {(1920 - toastMinWidth) / 2, 48, toastMinWidth, toastHeight});
    auto& group = object.AddComponent<platform::CanvasGroup>();
    // The box starts invisible and lets pointers through to the screen under it.
    group.alpha = 0;
    group.blocksRaycasts = false;
    FramedImage& box = object.AddComponent<FramedImage>();
    box.sprite = LookSprites::DarkBox().normal;
    box.type = platform::Image::Type::Sliced;
    box.margin = LookSprites::DarkBox().margin;
    box.raycastTarget = false;
    // Only a starting look: onBegin replaces the sprite and the colour for each message.
    const ToastLook first = ToastKindLook(Toast::Kind::Information);
    platform::Image& icon = Look::IconImage(object.transform(), {40, 24, 40, 40}, first.icon, first.color);
    // IconImage names the object after its icon, which would be wrong once another kind is shown.
    icon.gameObject().name = "Icon";
    TextStyle style = TextStyle::ButtonLabel(toastTextSize);
    style.alignment = platform::TextAnchor::MiddleLeft;
    platform::Text& text =
        Look::Text(object.transform(),
                   {toastTextLeft, 0, toastMinWidth - toastTextLeft - toastPadding, toastHeight}, "", style);
    Toast& toast = object.AddComponent<Toast>();
    toast.canvasGroup = &group;
    toast.text = &text;
    // Each message sizes the box to its text (never under the minimum, never wider than the sheet's
    // margins), keeps it centred and shows the icon of its kind.
    platform::Ref<platform::Image> iconRef = &icon;
    toast.onBegin = [iconRef](Toast& shown) {
        auto& rect = static_cast<platform::RectTransform&>(shown.transform());
        platform::Text* label = shown.text.get();
        constexpr float widest = 1920 - 2 * toastPadding;
        // What the widest box leaves for text after the icon's space on the left and the padding
        // on the right.
        constexpr float room = widest - toastTextLeft - toastPadding; // for the text of the widest box
        float textWidth = 0;
        if (label) {
            // A text too long for the widest box is set smaller (down to the smallest type size), then
            // cut with an ellipsis: the toast stays one line.
            label->fontSize = toastTextSize;
            textWidth = label->preferredWidth();
            if (textWidth > room) {
                // Scales the size by the share that fits, rounding down: a text of 2000 units with
                // room for 1600 goes from size 40 to 32. It is measured again because glyph widths
                // need not scale exactly and the minimum may have stopped the shrinking.
                label->fontSize = std::max(TypeSize::minimum, int(float(toastTextSize) * room / textWidth));
                textWidth = label->preferredWidth();
            }
            while (textWidth > room && label->text.size() > 1) {
                std::string& t = label->text;
                if (t.ends_with("\u2026")) t.resize(t.size() - 3);
                t.pop_back();
                while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80)
                    t.pop_back(); // never half a character
                t += "\u2026";
                textWidth = label->preferredWidth();
            }
        }
        const float width = std::clamp(toastTextLeft + textWidth + toastPadding, toastMinWidth, widest);
        // A width of 800 puts the left edge at 560. This also returns the box to its resting
        // height, from which ToastSlide offsets it.
        Look::Place(rect, {(1920 - width) / 2, 48, width, toastHeight});
        if (label)
            Look::Place(static_cast<platform::RectTransform&>(label->transform()),
                        {toastTextLeft, 0, width - toastTextLeft - toastPadding, toastHeight});
        if (platform::Image* image = iconRef.get()) {
            const ToastLook look = ToastKindLook(shown.CurrentKind());
            // 48 texels is what IconImage picks for this 40-unit box, so the icon stays as sharp
            // after a change of kind.
            image->sprite = LookSprites::IconSprite(look.icon, 48);
            image->color = look.color;
        }
    };
    object.AddComponent<ToastSlide>();
    return toast;
}

// The root must already have a RectTransform, as the cast is unchecked. Being anchored to its
// parent's centre, the popup stays in the middle whatever the parent's size.
void LookScreens::PopupPanel(platform::GameObject& root, float width, float height) {
    auto& rect = static_cast<platform::RectTransform&>(root.transform());
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({0, 0});
    // Built here instead of through Look::Panel because the frame must sit on the root itself, and
    // its raycastTarget is left as it is, not switched off.
    FramedImage& panel = root.AddComponent<FramedImage>();
    panel.sprite = LookSprites::Panel().normal;
    panel.type = platform::Image::Type::Sliced;
    panel.margin = LookSprites::Panel().margin;
    root.AddComponent<platform::CanvasGroup>();
    root.AddComponent<PopupMotion>();
}

void LookScreens::ConfirmContent(ConfirmDialog& dialog, Icon icon, std::string_view cancelLabel,
                                 std::string_view confirmLabel) {
    platform::GameObject& root = dialog.gameObject();
    PopupPanel(root, 920, 480);
    platform::Transform& t = root.transform();
    // Disc and icon share the centre (100, 96): 56 + 44 and 74 + 26 across, 52 + 44 and 70 + 26
    // down.
    Look::Disc(t, {56, 52, 88, 88}, platform::Rgba8::Hex(0x1B3560));
    Look::IconImage(t, {74, 70, 52, 52}, icon, Palette::Float(Palette::focus));
    TextStyle title = TextStyle::Heading();
    title.size = 56;
    // Title and body start empty; the dialog reaches them through these two pointers. The title's
    // box has the disc's top and height, so its middle-aligned text lines up with the disc.
    dialog.titleText = &Look::Text(t, {172, 52, 700, 88}, "", title);
    platform::Text& body = Look::Text(t, {56, 172, 808, 120}, "", TextStyle::Body());
    body.lineSpacing = 1.1f;
    dialog.descriptionText = &body;
    // The buttons are children of the dialog's own object, so the raw pointer in their actions
    // refers to the object that holds them.
    ConfirmDialog* d = &dialog;
    // Two 380-wide buttons with a 48-unit gap fill the panel between its 56-unit side margins: 56
    // to 436 and 484 to 864 of 920. They end at 424, 56 above the bottom edge.
    Look::Button(t, {56, 312, 380, 112}, cancelLabel, Look::ButtonStyle::Secondary, [d] { d->OnCancel(); },
                 {std::nullopt, false, TypeSize::dialogButton});
    Look::Button(t, {484, 312, 380, 112}, confirmLabel, Look::ButtonStyle::Primary, [d] { d->OnConfirm(); },
                 {Icon::Play, false, TypeSize::dialogButton});
}
