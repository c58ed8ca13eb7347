// RecordRecovery: loads a record from its string cell without letting a damaged text stop the game or be
// overwritten silently. The game and `zarn profile` read stored records with the same reader.
#pragma once

#include "game/persistence/Cells.h"
#include "game/persistence/LoadReport.h"
#include "platform/io/PlayerPrefs.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class IConvertibleToText;

/// What reading one stored record text found.
struct RecordReading {
    enum class Outcome {
        Clean,      ///< the text is exactly a record
        Salvaged,   ///< the layout read completely; something around it was mended (see repairs)
        Unreadable, ///< the layout cannot be read: the text ends before the record does
    };
    Outcome outcome = Outcome::Clean;
    std::string reason;               ///< Unreadable: why
    std::vector<std::string> repairs; ///< Salvaged: what was mended, one line each
};

/// Backups live under "<cell key>.unreadable.<yyyy-MM-dd>" (e.g. "s3.unreadable.2025-03-01"), with ".2",
/// ".3" ... added when that key already holds a different value. The '.' keeps them out of the cell
/// scheme; the game never reads or deletes them (the `zarn profile` command lists them).
///
/// The salvage rule: a record whose layout reads completely is kept, even with text after it (left out)
/// or a token it mends (a bad medal letter counts as no medal for its section alone); the stored original
/// is kept aside and the cell rewritten with the mended record. Only a record whose layout cannot be
/// read, or a cell that holds something other than text (a number, a BLOB), is replaced by a fresh one,
/// its stored value kept aside as it was.
struct RecordRecovery {
    /// Reads `record` from `text` with the salvage rule; `record` holds what was read (mended) unless the
    /// outcome is Unreadable.
    static RecordReading Read(IConvertibleToText& record, std::string_view text);
    /// Reads `record` from `cell`. Salvaged or unreadable texts, and values of other types, are kept aside
    /// first; an unreadable one is then replaced (`reset` makes `record` fresh). The cell is rewritten
    /// with the record, and one Log::Warning names the cell, the reason and the backup. `what` names the
    /// record in that line ("progress record").
    static LoadReport Load(StringCell cell, IConvertibleToText& record, const std::function<void()>& reset,
                           std::string_view what);
    /// Stores `value` under a free backup key of `cell` and returns that key (an existing backup with the
    /// same value is reused rather than duplicated).
    static std::string KeepAside(StringCell cell, const platform::StoredValue& value);
    static std::string KeepAside(StringCell cell, std::string_view text);
};
