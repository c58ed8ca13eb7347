// InputLogFormat: little-endian records, every size checked against the bytes that are there.
#include "platform/input/InputLogFormat.h"

#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"

#include <bit>
#include <cstring>

namespace platform::InputLogFormat {

namespace {

using Kind = InputLogEvent::Kind;

// Turns frames into bytes and back. AppendFrame walks a frame's events and channels through
// ByteWriter, then fills in the body's length; DecodeFrameBody reads the same fields in the same
// order through ByteReader and returns an error for the first thing that doesn't fit. WriteEvent
// and ReadEvent mirror each other kind by kind, so a change to one needs the same change in the
// other, and a changed layout needs a new version. Counts and lengths from the file are compared
// with the bytes left before memory is taken for them.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::byte>& out) : out(out) {}
    // Keeps only the low byte, so a value must already fit its field: 300 would be stored as 44.
    void U8(std::uint64_t v) { out.push_back(std::byte(v & 0xFF)); }
    void U16(std::uint64_t v) { Le(v, 2); }
    void U32(std::uint64_t v) { Le(v, 4); }
    void U64(std::uint64_t v) { Le(v, 8); }
    // Stores the float's exact bits, so a replay gets the very value recorded, with no rounding.
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Bytes(std::span<const std::byte> b) { out.insert(out.end(), b.begin(), b.end()); }
    void Bytes(std::string_view s) { Bytes(std::as_bytes(std::span(s.data(), s.size()))); }
    std::size_t size() const { return out.size(); }
    // Overwrites four bytes already written. It takes an offset, not a pointer, because appending
    // may move the vector's storage.
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = std::byte((v >> (8 * i)) & 0xFF);
    }

private:
    // Lowest byte first, whatever the machine's own order: 300 in two bytes is 2C 01.
    void Le(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(std::byte((v >> (8 * i)) & 0xFF));
    }
    std::vector<std::byte>& out;
};

/// Reads from a span; any read past its end leaves `failed` set and returns zeros.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::byte> in) : in(in) {}
    bool failed = false;
    std::size_t left() const { return in.size() - at; }
    std::uint64_t U8() { return Le(1); }
    std::uint64_t U16() { return Le(2); }
    std::uint64_t U32() { return Le(4); }
    std::uint64_t U64() { return Le(8); }
    float F32() { return std::bit_cast<float>(static_cast<std::uint32_t>(U32())); }
    // The one place that moves the position. A read that doesn't fit jumps to the end, so later
    // reads of one byte or more fail too, and a caller can check the flag once after several
    // reads. With 3 bytes left, U32 gives 0 and left() becomes 0. The test compares n with left()
    // instead of adding it to the position, so a huge n cannot wrap around.
    std::span<const std::byte> Bytes(std::size_t n) {
        if (n > left()) {
            failed = true;
            at = in.size();
            return {};
        }
        auto s = in.subspan(at, n);
        at += n;
        return s;
    }

private:
    std::uint64_t Le(int bytes) {
        const auto b = Bytes(std::size_t(bytes));
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < b.size(); ++i)
            v |= std::uint64_t(b[i]) << (8 * i);
        return v;
    }
    std::span<const std::byte> in;
    std::size_t at = 0;
};

std::string AsText(std::span<const std::byte> b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Writes the kind byte, then only the fields that kind uses. Key 300 going down becomes 01 2C 01
// 01: the kind, two bytes of index, the state.
void WriteEvent(ByteWriter& w, const InputLogEvent& e) {
    w.U8(std::uint8_t(e.kind));
    switch (e.kind) {
    case Kind::Key:
        w.U16(std::uint32_t(e.index));
        w.U8(e.down);
        break;
    case Kind::MouseButton:
        w.U8(std::uint32_t(e.index));
        w.U8(e.down);
        break;
    case Kind::MouseMove:
    case Kind::MouseScroll:
        w.F32(e.value.x);
        w.F32(e.value.y);
        break;
    case Kind::Touch:
        w.U64(std::uint64_t(e.finger));
        w.F32(e.value.x);
        w.F32(e.value.y);
        w.U8(std::uint8_t(e.phase));
        break;
    case Kind::Text:
        w.U32(e.text.size());
        w.Bytes(e.text);
        break;
    case Kind::GamepadButton:
        w.U8(std::uint32_t(e.index));
        w.U8(std::uint32_t(e.sub));
        w.U8(e.down);
        break;
    case Kind::GamepadAxis:
    case Kind::JoystickAxis:
        w.U8(std::uint32_t(e.index));
        w.U8(std::uint32_t(e.sub));
        w.F32(e.value.x);
        break;
    case Kind::AxisValue:
        w.U8(e.text.size());
        w.Bytes(e.text);
        w.F32(e.value.x);
        break;
    case Kind::Acceleration:
        w.F32(e.value.x);
        w.F32(e.value.y);
        w.F32(e.value.z);
        break;
    case Kind::GamepadConnect:
    case Kind::GamepadDisconnect:
    case Kind::JoystickConnect:
    case Kind::JoystickDisconnect:
        w.U8(std::uint32_t(e.index));
        break;
    case Kind::TouchDevice:
        w.U8(e.down);
        break;
    case Kind::FocusLost:
        break;
    }
}

/// Reads one event after its kind byte; the error names what is out of range.
Result<InputLogEvent> ReadEvent(ByteReader& r, std::uint64_t kindByte) {
    if (kindByte < 1 || kindByte > std::uint64_t(InputLogEvent::lastKind))
        return Error{"unknown event kind " + std::to_string(kindByte)};
    InputLogEvent e;
    e.kind = Kind(kindByte);
    // A state byte must be 0 or 1; a 2 is refused rather than taken as true.
    const auto flag = [&](bool& out) -> bool {
        const std::uint64_t v = r.U8();
        out = v == 1;
        return v <= 1;
    };
    // The count is one past the highest value allowed. The callers pass numbers of one or two
    // bytes, at most 65535, so the conversion to int loses nothing.
    const auto inRange = [&](int& out, std::uint64_t v, int count) {
        out = int(v);
        return v < std::uint64_t(count);
    };
    std::string fault;
    switch (e.kind) {
    case Kind::Key:
        if (!inRange(e.index, r.U16(), keyCodeCount) || e.index == int(KeyCode::None)) fault = "bad key code";
        // The state byte is read before the fault is looked at, so the position moves on even
        // after a bad key, and the first fault found is the one reported.
        if (!flag(e.down) && fault.empty()) fault = "bad key state";
        break;
    case Kind::MouseButton:
        if (!inRange(e.index, r.U8(), 5)) fault = "bad mouse button";
        if (!flag(e.down) && fault.empty()) fault = "bad button state";
        break;
    case Kind::MouseMove:
    case Kind::MouseScroll:
        e.value.x = r.F32();
        e.value.y = r.F32();
        break;
    case Kind::Touch: {
        e.finger = static_cast<long long>(r.U64());
        e.value.x = r.F32();
        e.value.y = r.F32();
        const std::uint64_t phase = r.U8();
        // Canceled is taken as the highest phase; a phase added after it would be refused until
        // this bound moves.
        if (phase > std::uint64_t(TouchPhase::Canceled)) fault = "bad touch phase";
        e.phase = TouchPhase(phase);
        break;
    }
    case Kind::Text: {
        const std::uint64_t n = r.U32();
        e.text = AsText(r.Bytes(n));
        break;
    }
    case Kind::GamepadButton:
        if (!inRange(e.index, r.U8(), maxGamepads)) fault = "bad pad number";
        if (!inRange(e.sub, r.U8(), gamepadButtonCount) && fault.empty()) fault = "bad pad button";
        if (!flag(e.down) && fault.empty()) fault = "bad button state";
        break;
    case Kind::GamepadAxis:
        if (!inRange(e.index, r.U8(), maxGamepads)) fault = "bad pad number";
        if (!inRange(e.sub, r.U8(), gamepadAxisCount) && fault.empty()) fault = "bad pad axis";
        e.value.x = r.F32();
        break;
    case Kind::JoystickAxis:
        if (!inRange(e.index, r.U8(), maxJoysticks)) fault = "bad joystick number";
        if (!inRange(e.sub, r.U8(), maxJoystickAxes) && fault.empty()) fault = "bad joystick axis";
        e.value.x = r.F32();
        break;
    case Kind::AxisValue: {
        const std::uint64_t n = r.U8();
        e.text = AsText(r.Bytes(n));
        e.value.x = r.F32();
        break;
    }
    case Kind::Acceleration:
        e.value.x = r.F32();
        e.value.y = r.F32();
        e.value.z = r.F32();
        break;
    case Kind::GamepadConnect:
    case Kind::GamepadDisconnect:
        if (!inRange(e.index, r.U8(), maxGamepads)) fault = "bad pad number";
        break;
    case Kind::JoystickConnect:
    case Kind::JoystickDisconnect:
        if (!inRange(e.index, r.U8(), maxJoysticks)) fault = "bad joystick number";
        break;
    case Kind::TouchDevice:
        if (!flag(e.down)) fault = "bad touch device state";
        break;
    case Kind::FocusLost:
        break;
    }
    // Comes before the range faults, because the zeros of a cut-off read could pass as a value or
    // raise a misleading fault.
    if (r.failed) return Error{"truncated event"};
    if (!fault.empty()) return Error{fault};
    return e;
}

/// The fewest bytes an event takes (a focus loss: its kind alone).
constexpr std::size_t minEventSize = 1;
/// The fewest bytes a channel takes: a one-byte name's length and name, and an empty blob's size.
constexpr std::size_t minChannelSize = 6;

} // namespace

// Eight bytes of magic, four of version and four of flags make the 16 of headerSize. CheckHeader
// does not look at the flags.
std::vector<std::byte> Header() {
    std::vector<std::byte> out;
    ByteWriter w(out);
    w.Bytes(std::string_view(magic, sizeof magic));
    w.U32(version);
    w.U32(0);
    return out;
}

Status CheckHeader(std::span<const std::byte> header) {
    // Must come first, since the comparison below reads eight bytes.
    if (header.size() < headerSize) return Error{"truncated header"};
    if (std::memcmp(header.data(), magic, sizeof magic) != 0) return Error{"not an input log (bad magic)"};
    ByteReader r(header.subspan(sizeof magic));
    const std::uint64_t v = r.U32();
    if (v != version)
        return Error{"version " + std::to_string(v) + " (this game reads version " + std::to_string(version) +
                     ")"};
    return {};
}

void AppendFrame(std::vector<std::byte>& out, const InputLogFrame& frame) {
    ByteWriter w(out);
    w.U8(frameTag);
    // An offset into the output, which may already hold other bytes. The length isn't known until
    // the body is written, so four zero bytes hold its place.
    const std::size_t lengthAt = w.size();
    w.U32(0);
    const std::size_t bodyAt = w.size();
    w.U64(std::uint64_t(frame.deltaNs));
    w.U32(frame.events.size());
    for (const InputLogEvent& e : frame.events)
        WriteEvent(w, e);
    w.U32(frame.channels.size());
    for (const auto& [name, blob] : frame.channels) {
        w.U8(name.size());
        w.Bytes(name);
        w.U32(blob.size());
        w.Bytes(blob);
    }
    // A frame with no events or channels has a body of 8 + 4 + 4 = 16 bytes, so 16 is patched in
    // and the whole record takes 21 bytes with its head.
    w.PatchU32(lengthAt, std::uint32_t(w.size() - bodyAt));
}

void AppendFooter(std::vector<std::byte>& out, std::uint64_t frames) {
    ByteWriter w(out);
    w.U8(endTag);
    w.U64(frames);
}

Result<InputLogFrame> DecodeFrameBody(std::span<const std::byte> body) {
    ByteReader r(body);
    InputLogFrame frame;
    const std::uint64_t delta = r.U64();
    if (r.failed) return Error{"truncated frame time"};
    // A negative time is stored with its top bit set, so it shows up here as a number above
    // INT64_MAX.
    if (delta > std::uint64_t(INT64_MAX)) return Error{"negative frame time"};
    frame.deltaNs = std::int64_t(delta);

    const std::uint64_t events = r.U32();
    if (r.failed) return Error{"truncated event count"};
    // Bounds the count before reserve uses it. With 12 bytes left at most 12 events can follow, so
    // a count of 4000000000 is refused without asking for memory.
    if (events > r.left() / minEventSize)
        return Error{std::to_string(events) + " events cannot fit in " + std::to_string(r.left()) + " bytes"};
    frame.events.reserve(events);
    for (std::uint64_t i = 0; i < events; ++i) {
        const std::uint64_t kind = r.U8();
        if (r.failed) return Error{"truncated event"};
        Result<InputLogEvent> e = ReadEvent(r, kind);
        if (!e) return Error{e.error()};
        frame.events.push_back(std::move(e).value());
    }

    const std::uint64_t channels = r.U32();
    if (r.failed) return Error{"truncated channel count"};
    // With 20 bytes left, 20 / 6 allows at most 3 channels.
    if (channels > r.left() / minChannelSize)
        return Error{std::to_string(channels) + " channels cannot fit in " + std::to_string(r.left()) +
                     " bytes"};
    for (std::uint64_t i = 0; i < channels; ++i) {
        const std::uint64_t nameLength = r.U8();
        std::string name = AsText(r.Bytes(nameLength));
        const std::uint64_t size = r.U32();
        // One check serves the three reads above, as the flag stays set once a read has failed.
        if (r.failed) return Error{"truncated channel"};
        if (nameLength == 0) return Error{"channel without a name"};
        // Checked here and not left to Bytes, so the error can name the channel and its size.
        if (size > r.left())
            return Error{"channel '" + name + "' of " + std::to_string(size) + " bytes runs past the frame"};
        const auto blob = r.Bytes(size);
        frame.channels.emplace_back(std::move(name), std::vector<std::byte>(blob.begin(), blob.end()));
    }
    // The body must be used up exactly; bytes left over mean that its length and its contents
    // disagree.
    if (r.left() != 0) return Error{std::to_string(r.left()) + " stray bytes after the frame's channels"};
    return frame;
}

} // namespace platform::InputLogFormat
