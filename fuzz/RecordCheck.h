// RecordCheck: the properties every compact text record keeps, whatever text it is read from.
#pragma once

#include "fuzz/FuzzCommon.h"
#include "game/persistence/DataWriter.h"
#include "game/persistence/RecordRecovery.h"

#include <string>
#include <string_view>

namespace zarn_fuzz {

inline std::string RecordText(const IWritableData& record) {
    DataWriter writer("\n");
    return writer.GetText(record);
}

/// Reads `text` into a fresh `Record` with the salvage rule. A record that was read (cleanly or mended)
/// writes a text that reads back cleanly into the same record: what the game stores after a repair is
/// never itself damaged. Returns the reading and leaves the record in `record`.
template <class Record> RecordReading ReadAndCheckRecord(Record& record, std::string_view text) {
    RecordReading reading = RecordRecovery::Read(record, text);
    if (reading.outcome == RecordReading::Outcome::Unreadable) {
        Check(!reading.reason.empty(), "an unreadable record names its reason");
        return reading;
    }
    Check((reading.outcome == RecordReading::Outcome::Clean) == reading.repairs.empty(),
          "a record is clean exactly when nothing was mended");
    const std::string written = RecordText(record);
    Record again;
    const RecordReading second = RecordRecovery::Read(again, written);
    Check(second.outcome == RecordReading::Outcome::Clean, "a written record reads back cleanly");
    Check(RecordText(again) == written, "a written record reads back to the same text");
    return reading;
}

} // namespace zarn_fuzz
