// ConfirmDialog: texts and the order of quitting and acting.
#include "game/ui/ConfirmDialog.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void ConfirmDialog::SetAction(Data newData) {
    data = std::make_shared<const Data>(std::move(newData));
    if (titleText) titleText->text = data->title;
    if (descriptionText) descriptionText->text = data->description;
}

void ConfirmDialog::OnConfirm() {
    // Held here: the action may reuse the dialog and give it a new record.
    std::shared_ptr<const Data> current = data;
    Quit();
    if (current && current->onConfirm) current->onConfirm();
}

void ConfirmDialog::OnCancel() {
    std::shared_ptr<const Data> current = data;
    Quit();
    if (current && current->onCancel) current->onCancel();
}
