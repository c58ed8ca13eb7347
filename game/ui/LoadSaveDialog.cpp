// LoadSaveDialog: taking over the service's progress record.
#include "game/ui/LoadSaveDialog.h"

#include "game/persistence/Progress.h"
#include "game/persistence/RecordError.h"
#include "game/persistence/Storage.h"
#include "platform/core/GameObject.h"
#include "platform/os/Log.h"

#include <string>

// Both buttons end in Quit; only LoadSave touches the progress. It merges the record held by the
// parser, and drops the parser after a merge or a logged failure, so one reply is not applied
// twice.
void LoadSaveDialog::LoadSave() {
    if (parser) {
        try {
            Progress::Synchronize(*parser);
            // Reached only when Synchronize returned without throwing, so an unreadable reply
            // leaves this flag as it was.
            Storage::Set(BoolCell::OnlineProgress, true);
        } catch (const Parser::DataEnd& e) {
            platform::Log::Warning(std::string("online progress not taken over: ") + e.what());
        } catch (const Parser::FormatError& e) {
            platform::Log::Warning(std::string("online progress not taken over: ") + e.what());
        } catch (const RecordError& e) {
            platform::Log::Warning(std::string("online progress not taken over: ") + e.what());
        }
        parser.reset();
    }
    Quit();
}

void LoadSaveDialog::KeepLocalSave() {
    Quit();
}
