// The stored car customisation record (a key and a 16-bit value per car), then the edits the garage
// makes to what was read.
#include "fuzz/RecordCheck.h"
#include "game/persistence/Preference.h"

#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Preference::Record record;
    const RecordReading reading = zarn_fuzz::ReadAndCheckRecord(record, zarn_fuzz::AsText(data, size));
    if (reading.outcome == RecordReading::Outcome::Unreadable) return 0;
    std::set<std::string> keys;
    for (const auto& [key, value] : record.Entries())
        zarn_fuzz::Check(keys.insert(key).second, "a car is listed once");
    const Preference::Record asRead = record;
    for (const auto& [key, value] : asRead.Entries()) {
        record.SetCarCustomisation(key, value + 1, Preference::colorBits, 0);
        record.SetCarCustomisation(key, -1, Preference::skinBits, Preference::colorBits);
        zarn_fuzz::Check(record.GetCarCustomisation(key) == static_cast<std::int16_t>(record.GetCarCustomisation(key)),
                         "a customisation value stays 16 bits");
    }
    Preference::Record again;
    zarn_fuzz::ReadAndCheckRecord(again, zarn_fuzz::RecordText(record));
    return 0;
}
