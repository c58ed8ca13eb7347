// RecordRecovery: the salvage rule for stored records and the backups of what it sets aside.
#include "game/persistence/RecordRecovery.h"

#include "game/persistence/DataWriter.h"
#include "game/persistence/IConvertibleToText.h"
#include "game/persistence/Parser.h"
#include "game/persistence/ProfileWrites.h"
#include "game/persistence/Storage.h"
#include "game/util/DateUtils.h"
#include "platform/os/Log.h"

#include <exception>

// Every failure of the record's own loader ends here as an outcome, not an exception. The DataEnd
// handler comes first so that running out of text gets its own wording, while other std::exception
// errors pass on their message. After either, `record` may be half filled, which is why Load
// resets it.
RecordReading RecordRecovery::Read(IConvertibleToText& record, std::string_view text) {
    RecordReading reading;
    Parser parser{std::string(text)};
    try {
        record.LoadFromText(parser);
    } catch (const Parser::DataEnd&) {
        reading.outcome = RecordReading::Outcome::Unreadable;
        // Load passes an empty view for a missing cell as well as for an empty stored text, so
        // both get the first wording.
        reading.reason = text.empty() ? "the record is missing" : "the text ends before the record does";
        return reading;
    } catch (const std::exception& error) {
        reading.outcome = RecordReading::Outcome::Unreadable;
        reading.reason = error.what();
        return reading;
    }
    reading.repairs = record.Repairs();
    // Leftover text doesn't fail the read. Its note goes to the front of the repairs, so it leads
    // the reason that Load joins together.
    if (!parser.IsEnd()) {
        const std::string rest = parser.GetTheRest();
        reading.repairs.insert(reading.repairs.begin(),
                               std::to_string(rest.size()) +
                                   " characters of text after the record were left out");
    }
    reading.outcome =
        reading.repairs.empty() ? RecordReading::Outcome::Clean : RecordReading::Outcome::Salvaged;
    return reading;
}

std::string RecordRecovery::KeepAside(StringCell cell, const platform::StoredValue& value) {
    const std::string base = Storage::Key(cell) + ".unreadable." + TodayDate();
    std::string key = base;
    // With the base key taken by a different value, the loop tries ".2", then ".3", until a key is
    // free or already holds this value. Loading the same damaged value twice in a day therefore
    // gives one backup.
    for (int n = 2; ProfileWrites::HasKey(key); ++n) {
        if (ProfileWrites::GetStored(key) == value) return key;
        key = base + "." + std::to_string(n);
    }
    // A refused write is kept and written before anything that comes after it (the cell's new text).
    ProfileWrites::SetStored(key, value);
    return key;
}

std::string RecordRecovery::KeepAside(StringCell cell, std::string_view text) {
    platform::StoredValue value;
    value.type = platform::StoredValue::Type::Text;
    value.bytes = std::string(text);
    return KeepAside(cell, value);
}

LoadReport RecordRecovery::Load(StringCell cell, IConvertibleToText& record,
                                const std::function<void()>& reset, std::string_view what) {
    const std::optional<platform::StoredValue> stored = ProfileWrites::GetStored(Storage::Key(cell));
    // A missing cell counts as text, so the record itself decides whether empty input is
    // acceptable. Only a stored value of another type skips Read.
    const bool text = !stored || stored->type == platform::StoredValue::Type::Text;
    RecordReading reading;
    if (text) {
        reading = Read(record, stored ? std::string_view(stored->bytes) : std::string_view());
        if (reading.outcome == RecordReading::Outcome::Clean) return {};
    } else {
        reading.outcome = RecordReading::Outcome::Unreadable;
        reading.reason = std::string("the cell holds a ") + stored->TypeName() + " value, not a text";
    }

    // A missing cell or an empty text leaves nothing worth backing up. The backup is made here,
    // before the cell is rewritten below, because that write replaces the original.
    const bool keep = stored && !(text && stored->bytes.empty());
    LoadReport::Entry entry{Storage::Key(cell), keep ? KeepAside(cell, *stored) : std::string(),
                            reading.reason};
    LoadReport report;
    std::string message = "Profile: the " + std::string(what) + " (" + entry.cellKey + ")";
    if (reading.outcome == RecordReading::Outcome::Salvaged) {
        // Read leaves `reason` empty for a salvaged record, so the first repair gets no separator:
        // two repairs join as "a; b".
        for (const std::string& repair : reading.repairs)
            entry.reason += (entry.reason.empty() ? "" : "; ") + repair;
        message += " was read with repairs (" + entry.reason + "); the stored text was kept under \"" +
                   entry.backupKey + "\"";
        report.salvaged.push_back(entry);
    } else {
        // Clears whatever a failed read left in `record` before the Set below stores it.
        reset();
        message += " could not be read (" + entry.reason + "); ";
        message += entry.backupKey.empty()
                       ? "a new one was started"
                       : "it was kept under \"" + entry.backupKey + "\" and a new one was started";
        report.unreadable.push_back(entry);
    }
    Storage::Set(cell, record);
    platform::Log::Warning(message);
    return report;
}
