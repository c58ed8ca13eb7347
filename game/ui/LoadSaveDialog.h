// LoadSaveDialog: the menu window that offers to take over the progress record fetched from the account
// service, or to keep the local one.
#pragma once

#include "game/menu/MenuWindow.h"
#include "game/persistence/Parser.h"

#include <optional>

class LoadSaveDialog : public MainMenu::Window {
public:
    /// The parser positioned on the service's reply; handed over before the dialog is shown.
    void SetParser(Parser parser) { this->parser = std::move(parser); }
    /// Button: merges the service's record with the local progress and hands it to the progress upload,
    /// marks the profile as having taken the online progress, and quits. A reply that cannot be read
    /// changes nothing (the local progress stays) and is logged.
    void LoadSave();
    /// Button: quits, keeping the local progress.
    void KeepLocalSave();

private:
    std::optional<Parser> parser;
};
