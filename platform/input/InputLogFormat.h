// InputLogFormat: the bytes of an input log file (docs/input-logs.md): the header, one record per frame
// (its clock time, its input events, its game channels) and the footer.
#pragma once

#include "platform/core/Result.h"
#include "platform/input/InputLogEvent.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// One frame of a log: everything needed to run the frame again the same way.
struct InputLogFrame {
    /// The frame's unscaled time in nanoseconds: the unit the game clock counts in, so the same whole
    /// number gives the same scaled time, the same accumulator and the same fixed steps.
    std::int64_t deltaNs = 0;
    std::vector<InputLogEvent> events;
    /// Named blobs the game wrote in the frame, in the order first written.
    std::vector<std::pair<std::string, std::vector<std::byte>>> channels;
};

namespace InputLogFormat {

inline constexpr char magic[8] = {'Z', 'A', 'R', 'N', 'I', 'L', 'O', 'G'};
inline constexpr std::uint32_t version = 1;
/// Magic, version, and four bytes kept for flags (written as zero).
inline constexpr std::size_t headerSize = 16;
/// The record tags.
inline constexpr std::uint8_t frameTag = 'F';
inline constexpr std::uint8_t endTag = 'E';
/// A tag and the body's length.
inline constexpr std::size_t frameHeadSize = 5;
/// A tag and the number of frames.
inline constexpr std::size_t footerSize = 9;
/// The largest frame body a log may hold (far above any real frame: a frame of input is a few bytes).
inline constexpr std::uint32_t maxFrameBody = 64u << 20;
inline constexpr std::size_t maxChannelName = 255;

std::vector<std::byte> Header();
/// The header's fault ("not an input log", "version 7 (this game reads version 1)"), or ok.
Status CheckHeader(std::span<const std::byte> header);

/// Appends frame record `frame` (tag, length, body) to `out`.
void AppendFrame(std::vector<std::byte>& out, const InputLogFrame& frame);
/// Appends the footer saying the log holds `frames` frames.
void AppendFooter(std::vector<std::byte>& out, std::uint64_t frames);

/// The frame in `body` (the bytes after its tag and length), or what is wrong with it ("truncated event",
/// "unknown event kind 99", "4000000000 events cannot fit in 12 bytes", ...).
Result<InputLogFrame> DecodeFrameBody(std::span<const std::byte> body);

} // namespace InputLogFormat

} // namespace platform
