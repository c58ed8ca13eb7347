// UI: opening the race's own windows (the race menu, the summary, the account window).
#include "game/race/UI.h"

void UI::ShowMenu() {}
void UI::ShowSummary() {}
void UI::ShowAccount(const Exp&) {}

#include "game/race/Controller.h"
void Controller::FinishedWindows() {}
