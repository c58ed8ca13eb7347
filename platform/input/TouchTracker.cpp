// TouchTracker: phases, deltas, stable finger ids and tap counts of touches, frame by frame.
#include "platform/input/TouchTracker.h"

#include <algorithm>

namespace platform {

// Turns finger events that arrive between frames into per-frame touches. Down, Move and Up only
// update records; EndFrame then advances the clock and derives phases and deltas, and the next
// BeginFrame drops records whose end was reported. The expected order is BeginFrame, the events,
// EndFrame.
void TouchTracker::BeginFrame() {
    std::erase_if(records, [](const Record& r) { return r.reportedEnd; });
}

// Skips lifted records, so a source that lands again before its old touch was reported ended gets
// a new record instead of reviving the old one.
int TouchTracker::FindLive(long long sourceId, bool fromMouse) const {
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (!r.lifted && r.sourceId == sourceId && r.fromMouse == fromMouse) return static_cast<int>(i);
    }
    return -1;
}

// Picks the lowest id no record holds: with 0 and 2 taken it returns 1. Lifted records still count
// until BeginFrame drops them.
int TouchTracker::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(records.begin(), records.end(),
                                      [id](const Record& r) { return r.touch.fingerId == id; });
        if (!used) return id;
    }
}

void TouchTracker::Down(long long sourceId, bool fromMouse, Vector2 position) {
    if (FindLive(sourceId, fromMouse) >= 0) {
        Move(sourceId, fromMouse, position);
        return;
    }
    Record r;
    r.sourceId = sourceId;
    r.fromMouse = fromMouse;
    r.touch.fingerId = FreeFingerId();
    r.position = r.framePosition = position;
    // The clock moves only in EndFrame, so events between two frames share one time. A lift at 1.0
    // s and a landing at 1.4 s are 0.4 s apart, within 0.5; if also near, a count of 1 becomes 2.
    const bool quick = clock - lastLiftTime <= tapInterval;
    const bool near = Vector2::Distance(position, lastLiftPosition) <= tapRadius;
    r.touch.tapCount = quick && near ? lastTapCount + 1 : 1;
    records.push_back(r);
}

void TouchTracker::Move(long long sourceId, bool fromMouse, Vector2 position) {
    const int i = FindLive(sourceId, fromMouse);
    if (i >= 0) records[i].position = position;
}

void TouchTracker::Up(long long sourceId, bool fromMouse, Vector2 position, bool canceled) {
    const int i = FindLive(sourceId, fromMouse);
    if (i < 0) return;
    Record& r = records[i];
    r.position = position;
    r.lifted = true;
    r.canceled = canceled;
    // A canceled touch is no tap, so it leaves the last lift as it was.
    if (!canceled) {
        lastLiftTime = clock;
        lastLiftPosition = position;
        lastTapCount = r.touch.tapCount;
    }
}

void TouchTracker::CancelAll() {
    for (Record& r : records)
        if (!r.lifted) r.lifted = r.canceled = true;
}

void TouchTracker::EndFrame(float seconds) {
    clock += seconds;
    frame.clear();
    for (Record& r : records) {
        Touch& t = r.touch;
        if (r.first) {
            // The Began frame shows where the finger is now; a lift in the same frame waits a frame.
            r.first = false;
            t.phase = TouchPhase::Began;
            t.deltaPosition = Vector2::zero;
        } else {
            // Several moves within a frame collapse into one delta: x going 10, 14, 20 reports 10.
            t.deltaPosition = r.position - r.framePosition;
            const bool moved = r.position.x != r.framePosition.x || r.position.y != r.framePosition.y;
            if (r.lifted) {
                t.phase = r.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
                r.reportedEnd = true;
            } else {
                t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        t.position = r.position;
        r.framePosition = r.position;
        frame.push_back(t);
    }
}

} // namespace platform
