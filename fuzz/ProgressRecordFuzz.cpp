// The stored progress record (exp, then a record and a medal letter per section), read as the game reads
// its cell and as it reads the service's copy before merging it with the local one.
#include "fuzz/RecordCheck.h"
#include "game/persistence/Progress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Progress::Record record;
    const RecordReading reading = zarn_fuzz::ReadAndCheckRecord(record, zarn_fuzz::AsText(data, size));
    if (reading.outcome != RecordReading::Outcome::Unreadable) {
        // Either side of the synchronisation may be the text just read.
        const Progress::Record fresh;
        const Progress::Record asService = Progress::Record::Merge(record, fresh);
        const Progress::Record asLocal = Progress::Record::Merge(fresh, record);
        zarn_fuzz::Check(Progress::Record::Merge(record, record).exp == record.exp,
                         "a record merged with itself keeps its exp");
        (void)zarn_fuzz::RecordText(asService);
        (void)zarn_fuzz::RecordText(asLocal);
    }
    return 0;
}
