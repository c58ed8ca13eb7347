// RecordRecovery: loads a record from its string cell without letting an unreadable text stop the game or
// be overwritten silently.
#pragma once

#include "game/persistence/Cells.h"
#include "game/persistence/LoadReport.h"

#include <functional>
#include <string>
#include <string_view>

class IConvertibleToText;

/// Backups live under "<cell key>.unreadable.<yyyy-MM-dd>" (e.g. "s3.unreadable.2025-03-01"), with ".2",
/// ".3" ... added when that key already holds a different text. The '.' keeps them out of the cell
/// scheme; the game never reads or deletes them (the `zarn profile` command lists them).
struct RecordRecovery {
    /// Reads `record` from `cell`. A text that raises while being read (Parser::DataEnd, a FormatError,
    /// RecordError) or that has text left after the record is kept aside, `reset` makes `record` fresh,
    /// the fresh text is stored in the cell and one Log::Warning names the cell, the reason and the
    /// backup. `what` names the record in that line ("progress record").
    static LoadReport Load(StringCell cell, IConvertibleToText& record, const std::function<void()>& reset,
                           std::string_view what);
    /// Stores `text` under a free backup key of `cell` and returns that key (an existing backup with the
    /// same text is reused rather than duplicated).
    static std::string KeepAside(StringCell cell, std::string_view text);
};
