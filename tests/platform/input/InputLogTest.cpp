// Input logs: every kind of event comes back from the file as Input took it and plays back into the same
// input state; channels and frame times are kept to the bit; a log cut off by a crash keeps its whole
// frames; malformed files are refused with the file, the frame and what is wrong.
#include "platform/input/InputLog.h"

#include "platform/input/InputInternal.h"
#include "platform/input/InputLogReader.h"
#include "tests/platform/input/InputFixture.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace platform::test {
namespace {

using Kind = InputLogEvent::Kind;

// Takes ints so that characters and numbers mix in one list without casts; a value keeps its low 8
// bits.
std::vector<std::byte> Bytes(std::initializer_list<int> values) {
    std::vector<std::byte> out;
    for (int v : values)
        out.push_back(std::byte(v));
    return out;
}

// Comparing the bit pattern demands an exact round trip and even tells -0 from 0, which == would
// not.
std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

/// Everything a game can read from Input, floats as bits, in one comparable text.
std::string InputState() {
    // A text is compared and not a struct, so a failing frame prints both states and the
    // difference can be read off.
    std::ostringstream out;
    for (KeyCode key : {KeyCode::A, KeyCode::Space, KeyCode::LeftArrow})
        out << Input::GetKey(key) << Input::GetKeyDown(key) << Input::GetKeyUp(key) << ' ';
    for (int b = 0; b < 3; ++b)
        out << Input::GetMouseButton(b) << Input::GetMouseButtonDown(b) << Input::GetMouseButtonUp(b) << ' ';
    const auto v2 = [&](Vector2 v) { out << Bits(v.x) << ',' << Bits(v.y) << ' '; };
    v2(Input::mousePosition()), v2(Input::mouseDelta()), v2(Input::mouseScrollDelta());
    out << "touches " << Input::touchCount() << Input::touchSupported() << ' ';
    // Touches are written in Input's own order, so a replay that lists the same fingers in another
    // order also differs.
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        out << t.fingerId << ':' << int(t.phase) << ':';
        v2(t.position);
    }
    out << "text '" << Input::inputString() << "' pads " << Input::gamepadCount() << ' ';
    // Pads 0 to 2 cover the script's connected pad 2, its virtual pad 0, and pad 1 of the start-up
    // test.
    for (int pad = 0; pad < 3; ++pad) {
        for (int b = 0; b < gamepadButtonCount; ++b)
            out << Input::GetGamepadButton(pad, b) << Input::GetGamepadButtonDown(pad, b);
        for (int a = 0; a < gamepadAxisCount; ++a)
            out << ' ' << Bits(Input::GetGamepadAxis(pad, a));
        out << ' ';
    }
    out << "joysticks " << Input::joystickCount();
    // Joystick 1 is the one whose axis the script and the start-up test move.
    for (int a = 0; a < 3; ++a)
        out << ' ' << Bits(Input::GetJoystickAxis(1, a));
    const Vector3 g = Input::acceleration();
    out << " tilt " << Bits(g.x) << ',' << Bits(g.y) << ',' << Bits(g.z);
    return out.str();
}

/// Four frames that use every kind of event, each frame's events in one function.
const std::vector<std::function<void()>>& Script() {
    // Built once and shared. Its four entries pair up by index with the four values in deltas, so
    // a frame added here needs a frame time there.
    static const std::vector<std::function<void()>> frames = {
        [] {
            // Nine events. The replay test checks the counts per frame and picks some events by
            // position, so adding or moving a line here changes the numbers there.
            Input::InjectKey(KeyCode::A, true);
            Input::InjectMouseMove({10.25f, 700.5f});
            Input::InjectMouseButton(0, true); // the mouse as touch 0
            Input::InjectMouseScroll({0, -1.5f});
            Input::InjectText("h\u00e9");
            inputinternal::ConnectGamepad(2);
            // -0.3, like most values in this frame, has no exact float, so saving it as rounded
            // text or in fewer bits would show up in the state.
            Input::InjectGamepadAxis(2, int(GamepadAxis::LeftX), -0.3f);
            Input::InjectJoystickAxis(1, 2, 0.7f);
            Input::InjectAcceleration({0.1f, -0.2f, -0.97f});
        },
        [] {
            // Order inside the frame matters: swapped, the key would end up held.
            Input::InjectKey(KeyCode::Space, true);
            Input::InjectKey(KeyCode::Space, false); // down and up inside one frame
            Input::InjectMouseMove({12.0f, 690.0f});
            Input::InjectGamepadButton(2, int(GamepadButton::South), true);
            Input::InjectGamepadButton(0, int(GamepadButton::Start), true); // a virtual pad
            Input::InjectAxisValue("Horizontal", 0.5f);
            inputinternal::ConnectJoystick(3);
        },
        [] {
            // The id needs more than 32 bits, so a log that stored a narrower finger id would
            // fail.
            Input::InjectTouch(0x1234567890LL, {100, 200}, TouchPhase::Began); // the mouse finger goes away
            Input::InjectTouch(77, {300, 400}, TouchPhase::Began);
            Input::InjectMouseButton(1, true);
            inputinternal::SetTouchDevicePresent(true);
            inputinternal::DisconnectJoystick(3);
        },
        [] {
            Input::InjectTouch(0x1234567890LL, {110, 205}, TouchPhase::Moved);
            Input::InjectTouch(77, {300, 400}, TouchPhase::Stationary);
            // The LeftArrow press below comes after this release and stays held. Replayed in
            // another order, it would be released with the rest.
            inputinternal::ReleaseEverything(); // focus lost: touches canceled, everything up
            inputinternal::DisconnectGamepad(2);
            Input::InjectTouch(5, {1, 2}, TouchPhase::Ended);
            Input::InjectKey(KeyCode::LeftArrow, true);
        },
    };
    return frames;
}

/// The frame times of the script: odd nanosecond counts no float holds exactly.
constexpr std::int64_t deltas[] = {16'666'667, 33'333'333, 1, 7'000'000'001};

// Adds recording to the base fixture: Record drives the script through Input and the log together,
// and its returned states are what a replay has to reproduce.
class InputLogFixture : public InputFixture {
protected:
    void TearDown() override {
        (void)InputLog::Stop();
        // The log is stopped before this, because the base class deletes the folder that holds the
        // file. A test may leave a recording open on purpose, or by failing midway.
        InputFixture::TearDown();
    }

    /// Plays the script into Input while recording `path`; gives Input's state after each frame.
    std::vector<std::string> Record(const std::string& path, bool finish = true) {
        std::vector<std::string> states;
        // Recording starts before the first frame, so the script's events are in the log from the
        // beginning.
        EXPECT_TRUE(InputLog::StartRecording(path).ok());
        for (std::size_t i = 0; i < Script().size(); ++i) {
            Frame(Script()[i]);
            // While recording, the given time comes back unchanged and is stored with the frame;
            // in a replay the same call gives the stored time. The last delta, 7,000,000,001 ns,
            // does not fit in 32 bits.
            EXPECT_EQ(InputLog::FrameDelta(deltas[i]), deltas[i]);
            const std::string blob = "frame " + std::to_string(i);
            // The blob differs from frame to frame, so a channel served from the wrong frame would
            // be noticed.
            InputLog::Put("drive", std::as_bytes(std::span(blob)));
            if (i == 1) {
                // An empty payload has to come back as a channel that is present with no bytes,
                // not as a missing one.
                InputLog::Put("extra", {});
                InputLog::Put("drive", Bytes({1, 2, 3})); // replaces this frame's first one
            }
            Input::InjectKey(KeyCode::Z, true); // between frames: not an event of any frame
            // Taken after the stray Z, which InputState does not read, so the state still
            // describes what the frame's own events left.
            states.push_back(InputState());
            // True means that the run goes on; a recording has no last frame of its own.
            EXPECT_TRUE(InputLog::EndFrame());
        }
        // Without the Stop the log stays open and has no footer, the state a crash would leave.
        if (finish) {
            EXPECT_TRUE(InputLog::Stop().ok());
        }
        return states;
    }

    std::string Write(const std::string& name, const std::vector<std::byte>& bytes) {
        // The explicit size is needed because the bytes contain zeros, at which a plain C string
        // would end.
        return WriteFile(name, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};

TEST_F(InputLogFixture, EveryEventReplaysIntoTheSameInputStateWithItsFrameTimeAndChannels) {
    // WriteFile creates the test's folder and gives the full path; the recording then fills the
    // file.
    const std::string path = WriteFile("run.log", "");
    const std::vector<std::string> recorded = Record(path);
    ASSERT_EQ(recorded.size(), Script().size());

    // The file holds the events as Input took them, the Z between frames left out.
    InputLogReader reader;
    ASSERT_TRUE(reader.Open(path).ok());
    std::vector<InputLogFrame> frames;
    // Next has three outcomes: an error, a frame, or an empty optional at the end of the log.
    for (;;) {
        auto next = reader.Next();
        ASSERT_TRUE(next.ok()) << next.error();
        if (!next->has_value()) break;
        // The first * opens the result and the second the optional; the frame is moved out, as
        // next is discarded.
        frames.push_back(std::move(**next));
    }
    ASSERT_EQ(frames.size(), Script().size());
    // The script's frames make 9, 7, 5 and 6 events; a wrong count means that one was lost,
    // doubled or filed under a neighbouring frame.
    EXPECT_EQ(frames[0].events.size(), 9u);
    EXPECT_EQ(frames[1].events.size(), 7u);
    EXPECT_EQ(frames[3].events.size(), 6u);
    const InputLogEvent& touch = frames[2].events[0];
    EXPECT_EQ(touch.kind, Kind::Touch);
    EXPECT_EQ(touch.finger, 0x1234567890LL);
    EXPECT_EQ(frames[0].events[4].text, "h\u00e9");
    EXPECT_EQ(frames[1].events[5].kind, Kind::AxisValue);
    EXPECT_EQ(frames[1].events[5].text, "Horizontal");
    // ReleaseEverything is logged as a single event, not as a release for each key and touch it
    // affects.
    EXPECT_EQ(frames[3].events[2].kind, Kind::FocusLost);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].deltaNs, deltas[i]);
        for (const InputLogEvent& e : frames[i].events)
            EXPECT_FALSE(e.kind == Kind::Key && e.index == int(KeyCode::Z)) << "frame " << i;
    }
    // Two channels from three Puts: the second "drive" took the place of the first and kept its
    // position before "extra".
    ASSERT_EQ(frames[1].channels.size(), 2u);
    EXPECT_EQ(frames[1].channels[0].first, "drive");
    EXPECT_EQ(frames[1].channels[0].second, Bytes({1, 2, 3}));
    EXPECT_EQ(frames[1].channels[1].first, "extra");
    EXPECT_TRUE(frames[1].channels[1].second.empty());

    // Played back on a fresh Input, each frame leaves the state its recording left.
    Input::Reset();
    // Input was reset just before, so nothing left from recording can stand in for an event
    // missing from the log.
    ASSERT_TRUE(InputLog::StartReplay(path).ok());
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_TRUE(InputLog::replaying());
        // The 0 is ignored in a replay, so the clock of the replaying run has no influence.
        EXPECT_EQ(InputLog::FrameDelta(0), deltas[i]);
        // The events are injected between begin and end, as they were when recorded; that is what
        // makes the down and up flags come out alike.
        Frame([] { InputLog::InjectFrame(); });
        EXPECT_EQ(InputState(), recorded[i]);
        // Channels are read before EndFrame, which moves on to the next frame.
        const auto drive = InputLog::Get("drive");
        ASSERT_TRUE(drive.has_value());
        const std::string expected = i == 1 ? "\x01\x02\x03" : "frame " + std::to_string(i);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(drive->data()), drive->size()), expected);
        // "extra" was put in frame 1 alone: a channel does not carry over to later frames.
        EXPECT_EQ(InputLog::Get("extra").has_value(), i == 1);
        EXPECT_FALSE(InputLog::Get("none").has_value());
        // With four frames the calls give true, true, true, false.
        EXPECT_EQ(InputLog::EndFrame(), i + 1 < recorded.size()) << "the run ends with the log's last frame";
    }
    EXPECT_FALSE(InputLog::replaying());
    EXPECT_EQ(InputLog::error(), "");
    EXPECT_EQ(InputLog::frames(), recorded.size());
}

TEST_F(InputLogFixture, ALogCutOffByACrashKeepsItsWholeFrames) {
    const std::string path = WriteFile("run.log", "");
    Record(path, /*finish=*/false); // every frame flushed, no footer yet
    const std::string copy = folder / "crashed.log";
    // The recorder still has the file open, so the copy holds just what it has flushed by now.
    // Frames kept back in a buffer would be missing.
    std::filesystem::copy_file(path, copy);

    ASSERT_TRUE(InputLog::StartReplay(copy, /*quitAtEnd=*/false).ok());
    int played = 0;
    // No events are injected here: EndFrame alone moves through the log, and replaying() turns
    // false after the last frame.
    while (InputLog::replaying()) {
        ++played;
        EXPECT_TRUE(InputLog::EndFrame()) << "without quitAtEnd the run goes on after the log";
    }
    EXPECT_EQ(played, int(Script().size()));
    // The missing footer is not an error, since the log ends on a frame boundary.
    EXPECT_EQ(InputLog::error(), "");
    EXPECT_FALSE(InputLog::Get("drive").has_value()) << "nothing is played once the log is done";
}

TEST_F(InputLogFixture, TheDevicesThereWhenRecordingStartsAreThereInTheReplay) {
    // These calls come before StartRecording, so no frame contains them as the script's events;
    // the log has to carry the state found at its start.
    inputinternal::ConnectGamepad(1); // opened at start-up, before the first frame
    Input::InjectGamepadAxis(1, int(GamepadAxis::RightTrigger), 0.25f);
    inputinternal::ConnectJoystick(1);
    Input::InjectJoystickAxis(1, 2, -1.0f); // a pedal resting at its end
    inputinternal::SetTouchDevicePresent(true);
    Input::InjectAcceleration({0, 0, -1});
    const std::string path = WriteFile("run.log", "");
    const std::vector<std::string> recorded = Record(path);

    Input::Reset();
    ASSERT_TRUE(InputLog::StartReplay(path).ok());
    Frame([] { InputLog::InjectFrame(); });
    // One frame is enough: if the starting state were missing, pad 1, the resting pedal and the
    // touch support would already differ.
    EXPECT_EQ(InputState(), recorded[0]);
    // The script's virtual pad 0 joins in its second frame and does not count yet.
    EXPECT_EQ(Input::gamepadCount(), 2) << "pad 1 and the script's pad 2";
    EXPECT_EQ(Input::GetGamepadAxis(1, int(GamepadAxis::RightTrigger)), 0.25f);
}

/// A frame record with a body of `body` bytes (its length field counting them).
std::vector<std::byte> FrameRecord(const std::vector<std::byte>& body) {
    // The record is the letter F, a four-byte length and the body. The length leaves out those
    // first five bytes.
    std::vector<std::byte> out = Bytes({'F'});
    const std::uint32_t n = std::uint32_t(body.size());
    // Lowest byte first: a body of 300 bytes (0x12C) gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(std::byte((n >> (8 * i)) & 0xFF));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

/// A frame body: 16 ms, then `rest` (the event count and what follows).
std::vector<std::byte> Body(std::initializer_list<int> rest) {
    // Eight bytes, lowest first: 0x00F42400 is 16,000,000 ns.
    std::vector<std::byte> out = Bytes({0x00, 0x24, 0xF4, 0x00, 0, 0, 0, 0});
    const auto tail = Bytes(rest);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// Lets a case be written as the sequence of its parts, whole or damaged, in file order.
std::vector<std::byte> Join(std::initializer_list<std::vector<std::byte>> parts) {
    std::vector<std::byte> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(InputLogFixture, MalformedLogsAreRefusedNamingTheFileTheFrameAndTheFault) {
    const std::vector<std::byte> header = InputLogFormat::Header();
    std::vector<std::byte> version2 = header;
    // Byte 8 holds the version, right after the magic; the rest of the header stays valid so that
    // just this fault is found.
    version2[8] = std::byte(2);
    std::vector<std::byte> magic = header;
    magic[0] = std::byte('X');
    // A good frame: one key down and a "drive" channel of one byte.
    const auto good =
        FrameRecord(Body({1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 5, 'd', 'r', 'i', 'v', 'e', 1, 0, 0, 0, 9}));
    // Four bytes of event count and four of channel count, both 0: the smallest complete frame.
    const auto empty = FrameRecord(Body({0, 0, 0, 0, 0, 0, 0, 0}));
    std::vector<std::byte> cut = good;
    // The length field still promises the full body, so the reader runs out of bytes inside the
    // frame.
    cut.resize(cut.size() - 3);
    // The letter E and an eight-byte count, lowest byte first. Only the lowest byte is filled,
    // which is enough for counts up to 255.
    const auto footer = [](int frames) { return Bytes({'E', frames, 0, 0, 0, 0, 0, 0, 0}); };

    // The message is stored without the file name, because the two loops below put different names
    // in front of it.
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        int framesPlayed; ///< -1: refused before the first frame
        std::string message;
    };
    // Frames are numbered from 1 in messages. A fault in frame 1 already refuses the start, hence
    // -1, while one in frame 3 surfaces after 2 played frames. Counts are checked against the
    // bytes left: the huge event count is followed by 4 bytes, the huge channel count by 1. The
    // unknown record Q is reported by its code, 81.
    const std::vector<Case> cases = {
        {"truncated header", {header.begin(), header.begin() + 10}, -1, "truncated header"},
        {"bad magic", magic, -1, "not an input log (bad magic)"},
        {"wrong version", version2, -1, "version 2 (this game reads version 1)"},
        {"truncated first frame", Join({header, cut}), -1, "frame 1: truncated frame"},
        {"truncated frame", Join({header, good, empty, cut}), 2, "frame 3: truncated frame"},
        {"frame length past the file", Join({header, good, Bytes({'F', 0xF0, 0xFF, 0xFF, 0xFF, 0})}), 1,
         "frame 2: truncated frame"},
        {"huge event count", Join({header, FrameRecord(Body({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}))}), -1,
         "frame 1: 4294967295 events cannot fit in 4 bytes"},
        {"huge channel count", Join({header, good, FrameRecord(Body({0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1}))}), 1,
         "frame 2: 65535 channels cannot fit in 1 bytes"},
        {"unknown event kind", Join({header, good, good, FrameRecord(Body({1, 0, 0, 0, 99, 0, 0, 0, 0}))}), 2,
         "frame 3: unknown event kind 99"},
        {"truncated event", Join({header, FrameRecord(Body({1, 0, 0, 0, 1, 1}))}), -1,
         "frame 1: truncated event"},
        {"text past the frame",
         Join({header, FrameRecord(Body({1, 0, 0, 0, 6, 50, 0, 0, 0, 'a', 0, 0, 0, 0}))}), -1,
         "frame 1: truncated event"},
        {"bad key code", Join({header, FrameRecord(Body({1, 0, 0, 0, 1, 0xFF, 0x7F, 1, 0, 0, 0, 0}))}), -1,
         "frame 1: bad key code"},
        {"channel past the frame",
         Join({header, FrameRecord(Body({0, 0, 0, 0, 1, 0, 0, 0, 1, 'd', 0xFF, 0, 0, 0}))}), -1,
         "frame 1: channel 'd' of 255 bytes runs past the frame"},
        {"unknown record", Join({header, good, Bytes({'Q', 0, 0, 0, 0})}), 1,
         "frame 2: unknown record kind 81"},
        {"footer miscounts", Join({header, good, footer(3)}), 1,
         "the footer counts 3 frames, the log holds 1"},
        {"bytes after the footer", Join({header, good, footer(1), Bytes({0})}), 1,
         "1 stray bytes after the footer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the key that the good frame of an earlier case left held.
        Input::Reset();
        const std::string path = Write("bad.log", c.bytes);
        const Status started = InputLog::StartReplay(path);
        if (c.framesPlayed < 0) {
            ASSERT_FALSE(started.ok());
            // The whole message is compared, so the wording and the path in front of it are part
            // of what is tested.
            EXPECT_EQ(started.error(), path + ": " + c.message);
            EXPECT_FALSE(InputLog::replaying());
            continue;
        }
        ASSERT_TRUE(started.ok()) << started.error();
        int played = 0;
        // No case plays more than 2 frames; the limit of 10 keeps a replay that fails to end from
        // hanging the test.
        while (InputLog::replaying() && played < 10) {
            Frame([] { InputLog::InjectFrame(); });
            ++played;
            // EndFrame gives false both at a normal end and at a fault; the error text below tells
            // them apart.
            if (!InputLog::EndFrame()) break;
        }
        EXPECT_EQ(played, c.framesPlayed);
        EXPECT_FALSE(InputLog::replaying());
        // The error can still be read after the replay has ended.
        EXPECT_EQ(InputLog::error(), path + ": " + c.message);
    }

    // The same bytes held in memory are refused at the same place, with the name given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // fmemopen wants a writable pointer and the case is const, hence the copy. It is declared
        // before the reader, so the buffer outlives it.
        std::vector<std::byte> bytes = c.bytes;
        InputLogReader reader;
        const Status opened = reader.Open(fmemopen(bytes.data(), bytes.size(), "rb"), "held.log");
        std::string fault = opened.error();
        // A failed open leaves its message in fault, and the loop is skipped. Otherwise frames are
        // read until a fault or a regular end; a regular end leaves fault empty and fails the
        // check below.
        while (fault.empty()) {
            auto next = reader.Next();
            if (!next.ok()) fault = next.error();
            else if (!next->has_value()) break;
        }
        EXPECT_EQ(fault, "held.log: " + c.message);
        // The reader counts the good frames before the fault. The -1 of a refused start becomes 0,
        // as no frame was read.
        EXPECT_EQ(int(reader.frames()), std::max(c.framesPlayed, 0));
    }
    InputLogReader none;
    // A null stream, which is what a failed open hands over, gives an ordinary error under the
    // given name.
    EXPECT_EQ(none.Open(nullptr, "held.log").error(), "held.log: cannot read the input log");

    // The good pieces alone are a good log, with or without the footer.
    for (const auto& bytes : {Join({header, good, empty, footer(2)}), Join({header, good, empty})}) {
        Input::Reset();
        const std::string path = Write("good.log", bytes);
        ASSERT_TRUE(InputLog::StartReplay(path).ok());
        Frame([] { InputLog::InjectFrame(); });
        // Key code 1 is the one the good frame presses, so the hand-written bytes are seen to
        // reach Input and not just to parse.
        EXPECT_TRUE(Input::GetKeyDown(KeyCode(1)));
        // Two frames: the first call moves on to the empty frame, the second finds the end of the
        // log. The result is the same with and without the footer.
        EXPECT_TRUE(InputLog::EndFrame());
        EXPECT_FALSE(InputLog::EndFrame());
        EXPECT_EQ(InputLog::error(), "");
    }
}

} // namespace
} // namespace platform::test
