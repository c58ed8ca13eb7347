// InputLogWriter: one fwrite and one fflush per frame.
#include "platform/input/InputLogWriter.h"

#include <cerrno>
#include <cstring>

namespace platform {

// Keeps a log on one stdio stream: Open puts the header down, Write serializes a frame into a
// reused buffer and appends it, and Finish adds a footer built from the number of frames written.
// Destroying the writer without Finish closes the file with no footer.
InputLogWriter::~InputLogWriter() {
    if (file) std::fclose(file);
}

Status InputLogWriter::Open(const std::string& target) {
    if (file) std::fclose(file);
    path = target;
    written = 0;
    file = std::fopen(path.c_str(), "wb");
    if (!file) return Error{path + ": cannot write the input log: " + std::strerror(errno)};
    return Put(InputLogFormat::Header());
}

Status InputLogWriter::Write(const InputLogFrame& frame) {
    if (!file) return Error{"no input log is open"};
    buffer.clear();
    InputLogFormat::AppendFrame(buffer, frame);
    Status put = Put(buffer);
    // Counts only frames whose write and flush succeeded, since Finish builds the footer from this
    // number.
    if (put) ++written;
    return put;
}

Status InputLogWriter::Finish() {
    if (!file) return {};
    buffer.clear();
    InputLogFormat::AppendFooter(buffer, written);
    Status put = Put(buffer);
    // Closes before looking at the footer's result, so the handle is released on either outcome.
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!put) return put;
    if (!closed) return Error{path + ": cannot finish the input log: " + std::strerror(errno)};
    return {};
}

Status InputLogWriter::Put(const std::vector<std::byte>& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0)
        return Error{path + ": cannot write the input log: " + std::strerror(errno)};
    return {};
}

} // namespace platform
