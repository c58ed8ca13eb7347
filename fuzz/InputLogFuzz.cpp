// The input log a replay plays (a file of frames: times, events, game channels): every frame up to the end
// or the first bad one; an error is an answer, never a crash, and the reader never reads past the file.
#include "fuzz/FuzzCommon.h"
#include "platform/input/InputLogReader.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/zarn-fuzz-input-log-" + std::to_string(getpid()) + ".log";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    platform::InputLogReader reader;
    if (!reader.Open(path)) return 0;
    // A frame holds at least its time: no file has more frames than bytes.
    for (std::size_t frames = 0; frames <= size; ++frames) {
        auto next = reader.Next();
        if (!next || !*next) break;
    }
    return 0;
}
