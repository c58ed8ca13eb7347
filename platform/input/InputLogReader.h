// InputLogReader: reads an input log file frame by frame, refusing what does not hold together: a bad
// header, a frame cut short, sizes or counts the file cannot hold, an unknown event kind. Every size is
// checked against the bytes the file has, so no file makes it read or allocate past them.
#pragma once

#include "platform/core/Result.h"
#include "platform/input/InputLogFormat.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

class InputLogReader {
public:
    InputLogReader() = default;
    InputLogReader(const InputLogReader&) = delete;
    InputLogReader& operator=(const InputLogReader&) = delete;
    ~InputLogReader();

    /// Opens `path` and checks its header. Errors read "PATH: not an input log (bad magic)" and the like.
    Status Open(const std::string& path);
    /// Opens the log already open as `stream`, named `name` in errors (the reader closes it, even when this
    /// fails): what Open(path) does after opening the file, for a log held in memory (fmemopen).
    Status Open(std::FILE* stream, const std::string& name);
    /// The next frame, or nothing at the end of the log (its footer, or the end of a file whose writer
    /// stopped without one). Errors read "PATH: frame N: truncated event" (frames count from 1).
    Result<std::optional<InputLogFrame>> Next();

    /// Frames read so far.
    std::uint64_t frames() const { return read; }

private:
    Error Fault(const std::string& what) const;

    std::FILE* file = nullptr;
    std::string path;
    std::uint64_t size = 0; ///< the file's length
    std::uint64_t at = 0;   ///< where the next record starts
    std::uint64_t read = 0;
    bool ended = false;
    std::vector<std::byte> body;
};

} // namespace platform
