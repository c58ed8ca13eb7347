// InputLogReader: the file's length bounds every record before it is read.
#include "platform/input/InputLogReader.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Reads a log file record by record, from the header to the footer or the file's end. Open
// measures the file once and checks the header; after that Next compares each record with the
// bytes left, passes a frame's body to DecodeFrameBody and counts the frame. Next gives a frame,
// an empty optional when the log is over, or an error. Open must succeed before Next is called,
// since it sets the position that Next works from.
bool ReadExactly(std::FILE* file, std::byte* out, std::size_t n) {
    return std::fread(out, 1, n, file) == n;
}

std::uint64_t Le(const std::byte* b, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint64_t(b[i]) << (8 * i);
    return v;
}

} // namespace

InputLogReader::~InputLogReader() {
    if (file) std::fclose(file);
}

Status InputLogReader::Open(const std::string& target) {
    std::FILE* opened = std::fopen(target.c_str(), "rb");
    // Saved at once, because the calls that follow may change errno.
    const int error = errno;
    // Called even with a null stream, so that the earlier file is closed and the counters are
    // reset; the system's reason then replaces its plainer message.
    Status status = Open(opened, target);
    if (!opened) return Error{target + ": cannot read the input log: " + std::strerror(error)};
    return status;
}

// Takes ownership of the stream, on failure too: the next Open or the destructor closes it. The
// stream must be able to seek, since its length is found by going to the end.
Status InputLogReader::Open(std::FILE* stream, const std::string& name) {
    if (file) std::fclose(file);
    path = name;
    at = read = size = 0;
    ended = false;
    file = stream;
    if (!file) return Error{path + ": cannot read the input log"};
    if (std::fseek(file, 0, SEEK_END) != 0) return Error{path + ": cannot read the input log"};
    const long length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return Error{path + ": cannot read the input log"};
    size = std::uint64_t(length);

    std::byte header[InputLogFormat::headerSize];
    const std::size_t got = std::fread(header, 1, sizeof header, file);
    if (Status ok = InputLogFormat::CheckHeader(std::span(header, got)); !ok)
        return Error{path + ": " + ok.error()};
    at = got;
    return {};
}

Result<std::optional<InputLogFrame>> InputLogReader::Next() {
    if (!file) return Error{path + ": no input log is open"};
    if (ended) return std::optional<InputLogFrame>{};
    // A log of two empty frames is 16 + 21 + 21 + 9 = 67 bytes; after both frames the position is
    // 58 and 9 bytes are left, just the footer.
    const std::uint64_t left = size - at;
    if (left == 0) { // the writer stopped without a footer (a crash): every whole frame counts
        ended = true;
        return std::optional<InputLogFrame>{};
    }
    std::byte tag{};
    if (!ReadExactly(file, &tag, 1)) return Fault("cannot be read");
    if (std::uint8_t(tag) == InputLogFormat::endTag) {
        std::byte count[8];
        if (left < InputLogFormat::footerSize || !ReadExactly(file, count, sizeof count))
            return Error{path + ": truncated footer after frame " + std::to_string(read)};
        const std::uint64_t said = Le(count, 8);
        if (said != read)
            return Error{path + ": the footer counts " + std::to_string(said) + " frames, the log holds " +
                         std::to_string(read)};
        if (left > InputLogFormat::footerSize)
            return Error{path + ": " + std::to_string(left - InputLogFormat::footerSize) +
                         " stray bytes after the footer"};
        ended = true;
        return std::optional<InputLogFrame>{};
    }
    if (std::uint8_t(tag) != InputLogFormat::frameTag)
        return Fault("unknown record kind " + std::to_string(unsigned(tag)));
    std::byte length[4];
    if (left < InputLogFormat::frameHeadSize || !ReadExactly(file, length, sizeof length))
        return Fault("truncated frame");
    const std::uint64_t bodySize = Le(length, 4);
    // The subtraction can't wrap, since at least 5 bytes were found to be left above. Both size
    // checks come before the resize, so a length the file cannot hold takes no memory.
    if (bodySize > left - InputLogFormat::frameHeadSize) return Fault("truncated frame");
    if (bodySize > InputLogFormat::maxFrameBody)
        return Fault("frame of " + std::to_string(bodySize) + " bytes is too large");
    body.resize(bodySize);
    if (!ReadExactly(file, body.data(), bodySize)) return Fault("truncated frame");
    at += InputLogFormat::frameHeadSize + bodySize;
    // The decoded frame holds copies of its text and blobs, so the next call may reuse the body
    // buffer.
    Result<InputLogFrame> frame = InputLogFormat::DecodeFrameBody(body);
    if (!frame) return Fault(frame.error());
    ++read;
    return std::optional<InputLogFrame>(std::move(frame).value());
}

// The counter holds the frames read whole, so the bad one is the next: after 11 good frames the
// message says frame 12.
Error InputLogReader::Fault(const std::string& what) const {
    return Error{path + ": frame " + std::to_string(read + 1) + ": " + what};
}

} // namespace platform
