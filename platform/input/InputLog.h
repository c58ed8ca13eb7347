// InputLog: records a run's every frame (its clock time, its input events, the game's channels) into a
// file, and plays such a file back so that the same frames run the same fixed steps with the same input.
// The file's layout is in docs/input-logs.md.
#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// The process's one input log, recording or replaying (never both). The main loop drives it:
///   pollEvents: Input::BeginFrame(); replaying ? InjectFrame() : live events; Input::EndFrame(...);
///   clock:      delta = FrameDelta(measured);
///   frame end:  if (!EndFrame()) quit;
/// and the game writes and reads its channels during the frame. Main thread only.
class InputLog {
public:
    /// Starts writing `path`: from now on every event Input takes between BeginFrame and EndFrame, every
    /// frame's time and every Put go into it, one flushed record per frame.
    static Status StartRecording(const std::string& path);
    /// Starts playing `path` back: checks its header and reads its first frame, so a log that cannot be
    /// played fails here. With `quitAtEnd` the run ends after the log's last frame; without, live input
    /// and the real (or virtual) clock take over from there.
    static Status StartReplay(const std::string& path, bool quitAtEnd = true);
    /// Ends the recording (writes the footer) or the replay. Safe to call when neither runs.
    static Status Stop();

    static bool recording();
    /// A frame of the log is being played (false once the log is done).
    static bool replaying();

    /// Recording: stores `bytes` as this frame's blob named `channel` (1 to 255 bytes of name; a second
    /// Put in the same frame replaces the first). Otherwise nothing.
    static void Put(std::string_view channel, std::span<const std::byte> bytes);
    /// Replaying: this frame's blob named `channel`, if the recorded frame had one; otherwise nothing. The
    /// span is good until the frame ends.
    static std::optional<std::span<const std::byte>> Get(std::string_view channel);

    // ---- the main loop's side ----
    /// Replaying: feeds this frame's recorded events into Input, in their order (call between
    /// Input::BeginFrame and Input::EndFrame, in place of the live events).
    static void InjectFrame();
    /// The frame's unscaled time in nanoseconds: the recorded one while replaying; while recording,
    /// `measuredNs` (noted for the frame); otherwise `measuredNs`.
    static std::int64_t FrameDelta(std::int64_t measuredNs);
    /// The frame is over: a recording writes it, a replay moves to the next. False when the run must end
    /// now: the replayed log is done (with quitAtEnd) or its next frame is bad (see error()).
    static bool EndFrame();
    /// What stopped the log ("PATH: frame 12: truncated event"), or "".
    static const std::string& error();
    /// Frames recorded or replayed so far.
    static std::uint64_t frames();
};

} // namespace platform
