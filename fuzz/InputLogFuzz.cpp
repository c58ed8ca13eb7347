// The input log a replay plays (a file of frames: times, events, game channels): every frame up to the end
// or the first bad one; an error is an answer, never a crash, and the reader never reads past the file.
// The reader takes the input as a stream over memory, where the game gives it the opened file.
#include "fuzz/FuzzCommon.h"
#include "platform/input/InputLogReader.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string name = "replays/fuzzed.log";
    // Read only: the stream never writes to the input.
    std::FILE* stream = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!stream) zarn_fuzz::Fail("a stream over the input");
    platform::InputLogReader reader;
    const platform::Status opened = reader.Open(stream, name);
    if (!opened) {
        zarn_fuzz::Check(opened.error().rfind(name + ": ", 0) == 0, "a refused log is named");
        return 0;
    }
    // A frame holds at least its time: no file has more frames than bytes.
    for (std::size_t frames = 0; frames <= size; ++frames) {
        auto next = reader.Next();
        if (!next) {
            zarn_fuzz::Check(next.error().rfind(name + ": ", 0) == 0, "a refusal names the log");
            return 0;
        }
        if (!*next) return 0;
    }
    zarn_fuzz::Fail("a log of more frames than bytes");
}
