// TouchTracker: turns finger downs, moves and ups between frames into per-frame touches with phases.
#pragma once

#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace platform {

/// The touches of one frame in touch order (order of landing; an ended touch leaves its place in the frame
/// after it was reported). Sources are named by (id, fromMouse) so the mouse acting as a finger never
/// meets a device finger id.
class TouchTracker {
public:
    /// Drops the touches that were reported Ended or Canceled in the frame before.
    void BeginFrame();
    /// A finger landed. A finger already down under the same source moves instead.
    void Down(long long sourceId, bool fromMouse, Vector2 position);
    /// A finger that is down moved (an unknown source is ignored).
    void Move(long long sourceId, bool fromMouse, Vector2 position);
    /// A finger was lifted (or taken away, `canceled`); an unknown source is ignored.
    void Up(long long sourceId, bool fromMouse, Vector2 position, bool canceled);
    /// Takes every finger away (focus lost).
    void CancelAll();
    /// Derives this frame's phases and deltas; `seconds` is the real time since the previous frame.
    /// A touch that landed and lifted in one frame is reported Began now and Ended in the next frame.
    void EndFrame(float seconds);
    /// Forgets everything.
    void Clear() { *this = TouchTracker(); }

    /// Valid after EndFrame, until the next BeginFrame changes the list.
    const std::vector<Touch>& touches() const { return frame; }
    /// Whether a finger of this source is down (not lifted yet).
    bool IsDown(long long sourceId, bool fromMouse) const { return FindLive(sourceId, fromMouse) >= 0; }

    /// Two landings closer than this in time and space make a double tap.
    static constexpr float tapInterval = 0.5f; ///< seconds from the lift of the previous tap
    static constexpr float tapRadius = 40.0f;  ///< pixels

private:
    struct Record {
        long long sourceId = 0;
        bool fromMouse = false;
        Touch touch;
        Vector2 position;         ///< latest reported position
        Vector2 framePosition;    ///< position at the end of the previous frame
        bool first = true;        ///< its Began frame has not been derived yet
        bool lifted = false;      ///< Up arrived
        bool canceled = false;    ///< the Up was a cancel
        bool reportedEnd = false; ///< its Ended/Canceled frame has been derived
    };
    int FindLive(long long sourceId, bool fromMouse) const;
    int FreeFingerId() const;

    std::vector<Record> records;
    std::vector<Touch> frame;
    double clock = 0;           ///< real seconds summed over EndFrame calls
    double lastLiftTime = -1e9; ///< when the last touch was lifted
    Vector2 lastLiftPosition;
    int lastTapCount = 0;
};

} // namespace platform
