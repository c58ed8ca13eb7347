// The stored grid of own-ghost scores (one int per section).
#include "fuzz/RecordCheck.h"
#include "game/persistence/Progress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Progress::GhostTime ghostTime;
    zarn_fuzz::ReadAndCheckRecord(ghostTime, zarn_fuzz::AsText(data, size));
    return 0;
}
