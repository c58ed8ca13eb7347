// ConfirmDialog: the shared two-button dialog. It closes itself before its confirm or cancel action
// runs, so an action that opens a window opens it on the dialog's owner.
#pragma once

#include "game/ui/Window.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace platform {
class Text;
}

class ConfirmDialog : public Window {
public:
    /// What the dialog asks and what its two buttons do; fixed when made.
    class Data {
    public:
        Data(std::string title, std::string description, std::function<void()> onConfirm,
             std::function<void()> onCancel)
            : title(std::move(title)), description(std::move(description)), onConfirm(std::move(onConfirm)),
              onCancel(std::move(onCancel)) {}

        const std::string title;
        const std::string description;
        const std::function<void()> onConfirm; ///< may be empty
        const std::function<void()> onCancel;  ///< may be empty
    };

    /// Set when the dialog is built.
    platform::Ref<platform::Text> titleText;
    platform::Ref<platform::Text> descriptionText;

    /// Shows the texts and keeps the record for the buttons.
    void SetAction(Data data);
    /// Button actions: the dialog quits, then the record's action runs. Closing the dialog with the back
    /// action runs neither.
    void OnConfirm();
    void OnCancel();

private:
    std::shared_ptr<const Data> data;
};
