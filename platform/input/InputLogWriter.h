// InputLogWriter: writes an input log file as the game runs: the header at once, then each frame as it
// ends, flushed, so a crash keeps every frame so far; the footer when the run ends in order.
#pragma once

#include "platform/core/Result.h"
#include "platform/input/InputLogFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class InputLogWriter {
public:
    InputLogWriter() = default;
    InputLogWriter(const InputLogWriter&) = delete;
    InputLogWriter& operator=(const InputLogWriter&) = delete;
    ~InputLogWriter();

    /// Creates (or truncates) `path` and writes the header.
    Status Open(const std::string& path);
    /// Appends one frame and hands it to the system.
    Status Write(const InputLogFrame& frame);
    /// Writes the footer and closes the file.
    Status Finish();

    bool isOpen() const { return file != nullptr; }
    std::uint64_t frames() const { return written; }

private:
    Status Put(const std::vector<std::byte>& bytes);

    std::FILE* file = nullptr;
    std::string path;
    std::uint64_t written = 0;
    std::vector<std::byte> buffer;
};

} // namespace platform
