// The ghost file: the object-file records read from memory, then the file read as the race reads it (the
// reader's own in-memory step, so no file is written per input). A run that reads is stored again and must
// read back the same, bit for bit.
#include "fuzz/FuzzCommon.h"
#include "game/race/Ghost.h"
#include "platform/serialization/Nrbf.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = "ghosts/fuzzed.ghost";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const platform::Result<platform::nrbf::Graph> graph = platform::nrbf::NrbfRead(bytes);
    if (graph) zarn_fuzz::Check(graph->Find(graph->rootId) != nullptr, "a read graph holds its root");
    else zarn_fuzz::Check(graph.error().rfind("at byte ", 0) == 0, "a refused object file says where");

    const platform::Result<Ghost::File> read = Ghost::File::Parse(file, bytes);
    if (!read) {
        zarn_fuzz::Check(read.error().rfind(file + ": ", 0) == 0, "a refused ghost file is named");
        return 0;
    }
    zarn_fuzz::Check(graph.ok(), "a ghost file that reads is an object file that reads");
    const platform::Result<std::string> stored = read->Bytes();
    if (!stored) zarn_fuzz::Fail("storing the run again");
    const platform::Result<Ghost::File> back = Ghost::File::Parse(file, *stored);
    zarn_fuzz::Check(back.ok(), "a stored run reads");
    zarn_fuzz::Check(back->route.size() == read->route.size(), "the samples come back");
    for (std::size_t i = 0; i < read->route.size(); ++i)
        zarn_fuzz::Check(std::memcmp(&back->route[i], &read->route[i], sizeof(Ghost::Data)) == 0,
                         "every sample comes back bit for bit");
    zarn_fuzz::Check(std::memcmp(&back->timeScale, &read->timeScale, sizeof(float)) == 0, "the time scale comes back");
    return 0;
}
