// InputLog: the session around the reader and writer, and the playback of events into Input.
#include "platform/input/InputLog.h"

#include "platform/input/Input.h"
#include "platform/input/InputInternal.h"
#include "platform/input/InputLogReader.h"
#include "platform/input/InputLogWriter.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace platform {

namespace {

// Keeps the process's one log session in a static and moves a single InputLogFrame through it.
// While recording, the event sink, Put and FrameDelta fill that frame, and EndFrame hands it to
// the writer and empties it. While replaying, the frame has been read ahead: InjectFrame,
// FrameDelta and Get read from it, and EndFrame replaces it with the next one. So the calls for
// one frame must all come before its EndFrame. Starting either mode stops the other first, so the
// writer and the reader are never both set.
struct InputLogSession {
    std::unique_ptr<InputLogWriter> writer;
    std::unique_ptr<InputLogReader> reader;
    bool quitAtEnd = true;
    InputLogFrame frame; ///< being recorded, or being played
    bool playing = false;
    std::string fault;
    std::uint64_t done = 0;
};

InputLogSession& L() {
    static InputLogSession session;
    return session;
}

// Appends, so the frame keeps its events in the order Input took them, which is the order
// InjectFrame plays them in.
void Capture(const InputLogEvent& event) {
    L().frame.events.push_back(event);
}

/// Reads the next frame to play; false at the end or on a fault.
bool LoadNext() {
    InputLogSession& s = L();
    Result<std::optional<InputLogFrame>> next = s.reader->Next();
    if (!next) {
        s.fault = next.error();
        s.playing = false;
        return false;
    }
    if (!next->has_value()) {
        s.playing = false;
        return false;
    }
    // The old frame's blobs are given up here, which is why a span from Get lasts only until
    // EndFrame.
    s.frame = std::move(**next);
    s.playing = true;
    return true;
}

void Play(const InputLogEvent& e) {
    using Kind = InputLogEvent::Kind;
    switch (e.kind) {
    case Kind::Key:
        Input::InjectKey(KeyCode(e.index), e.down);
        break;
    case Kind::MouseButton:
        Input::InjectMouseButton(e.index, e.down);
        break;
    case Kind::MouseMove:
        Input::InjectMouseMove({e.value.x, e.value.y});
        break;
    case Kind::MouseScroll:
        Input::InjectMouseScroll({e.value.x, e.value.y});
        break;
    case Kind::Touch:
        Input::InjectTouch(e.finger, {e.value.x, e.value.y}, e.phase);
        break;
    case Kind::Text:
        Input::InjectText(e.text);
        break;
    case Kind::GamepadButton:
        Input::InjectGamepadButton(e.index, e.sub, e.down);
        break;
    case Kind::GamepadAxis:
        Input::InjectGamepadAxis(e.index, e.sub, e.value.x);
        break;
    case Kind::JoystickAxis:
        Input::InjectJoystickAxis(e.index, e.sub, e.value.x);
        break;
    case Kind::AxisValue:
        Input::InjectAxisValue(e.text, e.value.x);
        break;
    case Kind::Acceleration:
        Input::InjectAcceleration(e.value);
        break;
    case Kind::GamepadConnect:
        // The recorded slot is used as it is, not a newly chosen free one, since the pad's later
        // button and axis events name it by that number.
        inputinternal::ConnectGamepad(e.index);
        break;
    case Kind::GamepadDisconnect:
        inputinternal::DisconnectGamepad(e.index);
        break;
    case Kind::JoystickConnect:
        inputinternal::ConnectJoystick(e.index);
        break;
    case Kind::JoystickDisconnect:
        inputinternal::DisconnectJoystick(e.index);
        break;
    case Kind::TouchDevice:
        inputinternal::SetTouchDevicePresent(e.down);
        break;
    case Kind::FocusLost:
        inputinternal::ReleaseEverything();
        break;
    }
}

} // namespace

Status InputLog::StartRecording(const std::string& path) {
    // A failed end of the earlier session is only logged, so it can't keep the new one from
    // starting.
    if (Status stopped = Stop(); !stopped) Log::Error(stopped.error());
    InputLogSession& s = L();
    s = InputLogSession{};
    auto writer = std::make_unique<InputLogWriter>();
    // The writer joins the session only once its file is open, so a failed start leaves
    // recording() false.
    if (Status opened = writer->Open(path); !opened) return opened;
    s.writer = std::move(writer);
    // The first frame starts with the devices there now (pads and joysticks opened at start-up).
    inputinternal::DescribeDevices(&Capture);
    inputinternal::SetEventSink(&Capture);
    return {};
}

Status InputLog::StartReplay(const std::string& path, bool quitAtEnd) {
    if (Status stopped = Stop(); !stopped) Log::Error(stopped.error());
    InputLogSession& s = L();
    s = InputLogSession{};
    s.reader = std::make_unique<InputLogReader>();
    s.quitAtEnd = quitAtEnd;
    if (Status opened = s.reader->Open(path); !opened) {
        s.reader.reset();
        return opened;
    }
    // Reads the first frame now, so FrameDelta, InjectFrame and Get have it before the first
    // EndFrame.
    LoadNext();
    if (!s.fault.empty()) {
        // Copied out first, because resetting the session wipes the fault.
        Error fault{s.fault};
        s = InputLogSession{};
        return fault;
    }
    return {};
}

// Drops the frame in progress: what was captured since the last EndFrame is not written. The frame
// count and the fault stay until the next start, so frames() and error() still answer.
Status InputLog::Stop() {
    InputLogSession& s = L();
    inputinternal::SetEventSink(nullptr);
    Status finished;
    if (s.writer) finished = s.writer->Finish();
    s.writer.reset();
    s.reader.reset();
    s.playing = false;
    s.frame = InputLogFrame{};
    return finished;
}

bool InputLog::recording() {
    return L().writer != nullptr;
}

bool InputLog::replaying() {
    return L().playing;
}

void InputLog::Put(std::string_view channel, std::span<const std::byte> bytes) {
    assert(!channel.empty() && channel.size() <= InputLogFormat::maxChannelName && "bad channel name");
    InputLogSession& s = L();
    // With asserts off, a bad name is dropped here; the file has a single byte for the name's
    // length.
    if (!s.writer || channel.empty() || channel.size() > InputLogFormat::maxChannelName) return;
    auto& channels = s.frame.channels;
    const auto it =
        std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.first == channel; });
    // Replacing the blob in place keeps the channel at the position where it was first written.
    if (it != channels.end())
        it->second.assign(bytes.begin(), bytes.end());
    else
        channels.emplace_back(std::string(channel), std::vector<std::byte>(bytes.begin(), bytes.end()));
}

std::optional<std::span<const std::byte>> InputLog::Get(std::string_view channel) {
    const InputLogSession& s = L();
    if (!s.playing) return std::nullopt;
    for (const auto& [name, blob] : s.frame.channels)
        if (name == channel) return std::span<const std::byte>(blob);
    return std::nullopt;
}

void InputLog::InjectFrame() {
    const InputLogSession& s = L();
    if (!s.playing) return;
    for (const InputLogEvent& e : s.frame.events)
        Play(e);
}

std::int64_t InputLog::FrameDelta(std::int64_t measuredNs) {
    InputLogSession& s = L();
    if (s.playing) return s.frame.deltaNs;
    if (s.writer) s.frame.deltaNs = measuredNs;
    return measuredNs;
}

bool InputLog::EndFrame() {
    InputLogSession& s = L();
    if (s.writer) {
        Status written = s.writer->Write(s.frame);
        s.frame = InputLogFrame{};
        if (written) {
            ++s.done;
        } else {
            // The game goes on; what was written so far stays readable.
            Log::Error(written.error() + "; recording stops");
            s.writer.reset();
            inputinternal::SetEventSink(nullptr);
        }
        return true;
    }
    if (!s.playing) return true;
    // Counts the frame just played, then reads the next. For a log of three frames, the third call
    // makes the count 3, LoadNext finds no fourth, and the result is false with quitAtEnd and true
    // without.
    ++s.done;
    if (LoadNext()) return true;
    s.reader.reset();
    // A fault ends the run even without quitAtEnd.
    return s.fault.empty() && !s.quitAtEnd;
}

const std::string& InputLog::error() {
    return L().fault;
}

std::uint64_t InputLog::frames() {
    return L().done;
}

} // namespace platform
