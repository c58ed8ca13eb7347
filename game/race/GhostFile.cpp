// Ghost::File: a stored run as an object file. The writer gives the one fixed record sequence the game has
// always written (docs/ghost-files.md); the reader recognises the run, its queue and its samples by their
// members' names, so ghosts written with other library names or a roomier queue array read as well.
#include "game/race/Ghost.h"

#include "platform/io/Files.h"
#include "platform/serialization/Nrbf.h"

#include <array>
#include <cstdint>
#include <limits>

namespace {

namespace nrbf = platform::nrbf;

// Ids are fixed because the record sequence is: samples count up from kFirstSampleId, so a run of
// three samples uses 6, 7 and 8. Decode does not rely on these numbers; it starts at the graph's
// rootId and follows references.
constexpr std::int32_t kGameLibraryId = 2;
constexpr std::int32_t kQueueLibraryId = 3;
constexpr std::int32_t kRunId = 1;
constexpr std::int32_t kQueueId = 4;
constexpr std::int32_t kArrayId = 5;
constexpr std::int32_t kFirstSampleId = 6;

// kQueueClass is built from this string at start-up. Definitions in one source file initialise
// from top to bottom, so this one must stay above it.
const std::string kGameLibrary = "Zarn, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kQueueLibrary = "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kQueueClass = "System.Collections.Generic.Queue`1[[Ghost+Data, " + kGameLibrary + "]]";

// The order is shared with Floats and with the positional initialiser at the end of Decode's
// sample loop. A member moved here alone would put values under the wrong names.
constexpr std::array<const char*, 8> kSampleMembers = {"posX", "posY", "posZ", "rotX", "rotY", "rotZ", "rotW", "wheelY"};
// Decode picks entries by position: 0 is the array reference, 1 the head and 3 the size.
// Everything after entry 0 must be an Int32.
constexpr std::array<const char*, 5> kQueueMembers = {"_array", "_head", "_tail", "_size", "_version"};

std::array<float, 8> Floats(const Ghost::Data& d) {
    return {d.posX, d.posY, d.posZ, d.rotX, d.rotY, d.rotZ, d.rotW, d.wheelY};
}

// Names an object by id and byte offset, so that a fault message leads to the spot in a damaged
// file.
std::string Where(const nrbf::Object& object) {
    return "object " + std::to_string(object.id) + " at byte " + std::to_string(object.offset);
}

// The run's parts, found by member names; each failure sets `fault` to what is wrong and where.
class GhostDecoder {
public:
    // Keeps a reference, so the graph must outlive the decoder.
    explicit GhostDecoder(const nrbf::Graph& g) : graph(g) {}

    // Fills `file` as it goes, so after a false return it may hold the time scale and some of the
    // samples. Parse drops it in that case.
    bool Decode(Ghost::File& file) {
        const nrbf::Object* run = graph.Find(graph.rootId);
        const nrbf::Value* route = run ? graph.Member(*run, "route") : nullptr;
        const nrbf::Value* timeScale = run ? graph.Member(*run, "timeScale") : nullptr;
        if (!route || !timeScale) return Fail("the root object has no \"route\" and \"timeScale\" members");
        if (timeScale->kind != nrbf::Value::Kind::Single) return Fail("\"timeScale\" of " + Where(*run) + " is not a Single");
        file.timeScale = timeScale->single;

        const nrbf::Object* queue = graph.Target(*route);
        if (!queue) return Fail("\"route\" of " + Where(*run) + " is not an object");
        std::array<const nrbf::Value*, 5> fields{};
        // All five members must be present, although the tail and version values are not used
        // afterwards.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            fields[i] = graph.Member(*queue, kQueueMembers[i]);
            if (!fields[i]) return Fail("the route, " + Where(*queue) + ", has no \"" + kQueueMembers[i] + "\" member");
            if (i > 0 && fields[i]->kind != nrbf::Value::Kind::Int32)
                return Fail("\"" + std::string(kQueueMembers[i]) + "\" of " + Where(*queue) + " is not an Int32");
        }
        const nrbf::Object* array = graph.Target(*fields[0]);
        if (!array || array->kind != nrbf::Object::Kind::Array)
            return Fail("\"_array\" of " + Where(*queue) + " is not an array");
        // Widened to 64 bits so that head + k below cannot overflow when both are near the Int32
        // limit.
        const std::int64_t length = array->length, head = fields[1]->int32, size = fields[3]->int32;
        // A size below the length is fine, as a queue's array may have spare room. Together with
        // the head check this also keeps the modulo below from dividing by zero: with length 0 the
        // size must be 0 and the loop does not run.
        if (size < 0 || size > length)
            return Fail("the route's \"_size\" " + std::to_string(size) + " does not fit its array of " +
                        std::to_string(length));
        if (head < 0 || (length > 0 && head >= length) || (length == 0 && head != 0))
            return Fail("the route's \"_head\" " + std::to_string(head) + " is outside its array of " +
                        std::to_string(length));

        file.route.clear();
        for (std::int64_t k = 0; k < size; ++k) {
            // The queue is a ring, so its samples may wrap past the end of the array. With length
            // 8, head 6 and size 4 the elements read are 6, 7, 0 and 1.
            const auto index = static_cast<std::int32_t>((head + k) % length);
            const std::string which = "sample " + std::to_string(k) + " (array element " + std::to_string(index) + ")";
            const nrbf::Object* sample = graph.Target(graph.Element(*array, index));
            if (!sample) return Fail(which + " is missing");
            std::array<float, 8> values{};
            for (std::size_t m = 0; m < values.size(); ++m) {
                const nrbf::Value* value = graph.Member(*sample, kSampleMembers[m]);
                if (!value) return Fail(which + ", " + Where(*sample) + ", has no \"" + kSampleMembers[m] + "\" member");
                if (value->kind != nrbf::Value::Kind::Single)
                    return Fail("\"" + std::string(kSampleMembers[m]) + "\" of " + which + ", " + Where(*sample) +
                                ", is not a Single");
                values[m] = value->single;
            }
            file.route.push_back({values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]});
        }
        return true;
    }

    // Empty until Decode fails; Parse then puts the path in front of it.
    std::string fault;

private:
    const nrbf::Graph& graph;
    // Returns false so that a check can record its fault and leave Decode in one statement.
    bool Fail(std::string what) {
        fault = std::move(what);
        return false;
    }
};

} // namespace

platform::Result<std::string> Ghost::File::Bytes() const {
    // Sample ids run from 6 to n + 5, and the counter below steps once more to n + 6. This bound
    // keeps that last step, and the cast of the size, within an Int32.
    if (route.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - kFirstSampleId))
        return platform::Error{"a run of " + std::to_string(route.size()) + " samples is too long to store"};
    const auto n = static_cast<std::int32_t>(route.size());

    nrbf::NrbfWriter w;
    w.Header(kRunId, -1);
    w.Library(kGameLibraryId, kGameLibrary);
    w.Library(kQueueLibraryId, kQueueLibrary);

    // Values are written without names, so the reference and the Single that follow must keep this
    // member order.
    const std::array<nrbf::MemberInfo, 2> runMembers = {{
        {"route", nrbf::MemberType::Class(kQueueClass, kQueueLibraryId)},
        {"timeScale", nrbf::MemberType::Primitive(nrbf::PrimitiveType::Single)},
    }};
    w.ClassWithMembersAndTypes(kRunId, "Ghost+File", runMembers, kGameLibraryId);
    // Points ahead to the queue, which is written after the run is complete. The array and the
    // samples are referenced ahead of their records in the same way.
    w.Reference(kQueueId);
    w.Single(timeScale);

    std::array<nrbf::MemberInfo, 5> queueMembers;
    queueMembers[0] = {kQueueMembers[0], nrbf::MemberType::Class("Ghost+Data[]", kGameLibraryId)};
    for (std::size_t i = 1; i < queueMembers.size(); ++i)
        queueMembers[i] = {kQueueMembers[i], nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)};
    w.ClassWithMembersAndTypes(kQueueId, kQueueClass, queueMembers, kQueueLibraryId);
    w.Reference(kArrayId);
    w.Int32(0); // _head
    w.Int32(0); // _tail: the array is exactly full, so the next free place wraps to 0
    w.Int32(n); // _size
    w.Int32(0); // _version

    // The array holds n references, not the samples themselves. An empty route gives length 0 with
    // no sample records, which Decode accepts as an empty run.
    w.SingleArray(kArrayId, n, nrbf::MemberType::Class("Ghost+Data", kGameLibraryId));
    for (std::int32_t i = 0; i < n; ++i)
        w.Reference(kFirstSampleId + i);

    std::array<nrbf::MemberInfo, 8> sampleMembers;
    for (std::size_t i = 0; i < sampleMembers.size(); ++i)
        sampleMembers[i] = {kSampleMembers[i], nrbf::MemberType::Primitive(nrbf::PrimitiveType::Single)};
    std::int32_t id = kFirstSampleId;
    // The first sample carries the full class description with its member names and types. Each
    // later one names the first's id as its pattern and adds just its eight values, so the first
    // must be written in full before the others.
    for (const Data& sample : route) {
        if (id == kFirstSampleId)
            w.ClassWithMembersAndTypes(id, "Ghost+Data", sampleMembers, kGameLibraryId);
        else
            w.ClassWithId(id, kFirstSampleId);
        for (float value : Floats(sample))
            w.Single(value);
        ++id;
    }
    w.End();
    return w.Bytes();
}

// The bytes are built in full before the disk is touched, so a run too long to store leaves an
// existing file as it was.
platform::Status Ghost::File::Write(const std::string& path) const {
    const platform::Result<std::string> bytes = Bytes();
    if (!bytes) return platform::Error{path + ": " + bytes.error()};
    return platform::Files::WriteAtomic(path, *bytes);
}

platform::Result<Ghost::File> Ghost::File::Read(const std::string& path) {
    platform::Result<std::string> bytes = platform::Files::ReadAll(path);
    if (!bytes) return platform::Error{bytes.error()};
    return Parse(path, *bytes);
}

// The path serves the error messages alone; nothing is opened here. Malformed records and a
// well-formed graph that is not a run fail with the same prefix, followed by their own detail.
platform::Result<Ghost::File> Ghost::File::Parse(const std::string& path, std::string_view bytes) {
    platform::Result<nrbf::Graph> graph = nrbf::NrbfRead(bytes);
    if (!graph) return platform::Error{path + ": not a ghost file: " + graph.error()};
    GhostDecoder decoder(*graph);
    File file;
    if (!decoder.Decode(file)) return platform::Error{path + ": not a ghost file: " + decoder.fault};
    return file;
}
