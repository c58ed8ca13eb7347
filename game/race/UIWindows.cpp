// UI and Controller: opening the race's own windows (the race menu, the summary, the account window).
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/input/AxisInput.h"
#include "game/input/EventController.h"
#include "game/menu/AccountWindows.h"
#include "game/persistence/Exp.h"
#include "game/race/Controller.h"
#include "game/race/Menu.h"
#include "game/race/Summary.h"
#include "game/race/UI.h"

void UI::ShowMenu() {
    if (windowsController) windowsController->Create(Menu::Template());
}

void UI::ShowSummary() {
    if (windowsController) windowsController->Create(Summary::Template());
}

void UI::ShowAccount(const Exp& exp) {
    if (!windowsController) return;
    if (!Info::freeRide && dynamic_cast<Summary*>(windowsController->LastWindow()))
        windowsController->Close(*windowsController->LastWindow());
    windowsController->Create(Menu::Template());
    auto& account = windowsController->Create<MainMenu::Account>(MainMenu::Account::Template());
    account.display = static_cast<Common::Server::Web::IConnectionController*>(this);
    account.ShowAccount(true, exp);
    // The main action has the focus: Continue, right of the score table's button.
    if (InputUI::AxisInput* navigator = InputUI::EventController::GetAxisInput()) {
        navigator->currentX = Info::freeRide ? 0 : 1; // a free ride has no table to offer
        navigator->currentY = 0;
    }
    InputUI::EventController::OnCancel([this] {
        if (windowsController && windowsController->IsReturnable()) windowsController->CloseLastOne();
    });
}

void Controller::FinishedWindows() {
    if (!Library::ui) return;
    if (Info::freeRide) {
        const Exp before = Exp::Get();
        Summary::AddPrimaryMedals();
        Summary::SaveRecord();
        Library::ui->ShowAccount(before);
    } else {
        Library::ui->ShowSummary();
    }
}
