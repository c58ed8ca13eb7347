// NrbfRead: a whole file into an object graph. Every count and length is checked against the bytes left
// before anything is read or kept for it, so no input makes it read out of bounds, allocate without
// bound or recurse without bound.
#include "platform/serialization/Nrbf.h"

#include <algorithm>
#include <bit>

namespace platform::nrbf {

namespace {

// Walks the bytes once with a single cursor, filling a graph, then checks the references in the
// finished graph. ReadAll takes the header and the top-level records; ReadObject, ReadArray,
// ReadClassValues and ReadValueRecord call one another for objects given inline and pass the
// nesting depth along. An inline object is entered in the graph under its own id and its parent's
// value holds just that id, so inline and referenced objects are followed the same way afterwards.
// The bool helpers return false once Fail has stored a message, and callers hand that false
// straight up.
constexpr int kMaxNesting = 64;

std::string Num(long long value) { return std::to_string(value); }

// Wider than what ReadPrimitive can read: Double passes here as a declared type, and is refused
// when a value of it is met. An empty array of Double is therefore accepted.
bool KnownPrimitive(std::uint8_t value) { return value >= 1 && value <= 18 && value != 4; }

// Good for one Run, which moves the graph out. The input is viewed, not copied, so it must outlive
// the parser.
class NrbfParser {
public:
    explicit NrbfParser(std::string_view input) : bytes(input) {}

    Result<Graph> Run() {
        if (!ReadAll()) return Error{error};
        return std::move(graph);
    }

private:
    std::string_view bytes;
    std::size_t pos = 0;
    Graph graph;
    std::string error;

    // Keeps the first message, the one nearest the fault. The constant false lets a caller report
    // and leave in one statement.
    bool Fail(std::size_t at, const std::string& what) {
        if (error.empty()) error = "at byte " + Num(static_cast<long long>(at)) + ": " + what;
        return false;
    }
    // The subtraction cannot wrap, because pos is advanced only after a check that the bytes are
    // there.
    std::size_t Left() const { return bytes.size() - pos; }

    bool U8(std::uint8_t& out, const char* what) {
        if (Left() < 1) return Fail(pos, std::string("the file ends before ") + what);
        out = static_cast<std::uint8_t>(bytes[pos++]);
        return true;
    }
    // Puts the value together byte by byte, lowest first, so the result does not depend on the
    // host's byte order or on alignment: 01 02 00 00 gives 513.
    bool U32(std::uint32_t& out, const char* what) {
        if (Left() < 4) return Fail(pos, std::string("the file ends inside ") + what);
        out = 0;
        for (int i = 0; i < 4; ++i)
            out |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[pos + i])) << (8 * i);
        pos += 4;
        return true;
    }
    bool I32(std::int32_t& out, const char* what) {
        std::uint32_t u = 0;
        if (!U32(u, what)) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    // Reads a count of things that take at least bytesEach bytes apiece, so that the caller can
    // size a container by it. Dividing what is left avoids the overflow that multiplying the count
    // could bring: with 11 bytes left and 2 each, 5 passes and 6 is refused.
    bool Count(std::int32_t& out, const char* what, std::size_t bytesEach) {
        const std::size_t at = pos;
        if (!I32(out, what)) return false;
        if (out < 0) return Fail(at, std::string(what) + " " + Num(out) + " is negative");
        if (static_cast<std::size_t>(out) > Left() / bytesEach)
            return Fail(at, std::string(what) + " " + Num(out) + " is more than the " + Num(static_cast<long long>(Left())) +
                                " bytes left can hold");
        return true;
    }
    // The length comes in groups of 7 bits, lowest first, with the top bit of a byte saying that
    // another follows: AC 02 is 44 + (2 << 7) = 300. The text is copied out, so it does not depend
    // on the input afterwards, and its bytes are not checked for valid UTF-8.
    bool Str(std::string& out, const char* what) {
        const std::size_t at = pos;
        std::uint32_t length = 0;
        for (int group = 0;; ++group) {
            std::uint8_t b = 0;
            if (!U8(b, what)) return false;
            // Four groups give 28 bits, so the fifth byte may add 3 more. A continuation bit there
            // also makes it larger than 7, which ends the loop after five bytes at most.
            if (group == 4 && b > 0x07) return Fail(at, std::string("the length of ") + what + " has more than 31 bits");
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * group);
            if ((b & 0x80) == 0) break;
        }
        if (length > Left())
            return Fail(at, std::string("the ") + Num(length) + "-byte " + what + " is longer than the " +
                                Num(static_cast<long long>(Left())) + " bytes left");
        out.assign(bytes.substr(pos, length));
        pos += length;
        return true;
    }
    // Refuses 0 but lets negative ids through, as they are ordinary map keys.
    bool Id(std::int32_t& out, const char* what) {
        const std::size_t at = pos;
        if (!I32(out, what)) return false;
        if (out == 0) return Fail(at, std::string(what) + " is 0");
        return true;
    }

    bool ReadBinaryType(BinaryType& out) {
        const std::size_t at = pos;
        std::uint8_t b = 0;
        if (!U8(b, "a binary type")) return false;
        if (b > 7) return Fail(at, "unknown binary type " + Num(b));
        out = static_cast<BinaryType>(b);
        return true;
    }
    bool ReadPrimitiveType(PrimitiveType& out) {
        const std::size_t at = pos;
        std::uint8_t b = 0;
        if (!U8(b, "a primitive type")) return false;
        if (!KnownPrimitive(b)) return Fail(at, "unknown primitive type " + Num(b));
        out = static_cast<PrimitiveType>(b);
        return true;
    }
    // Needs type.binary to be set already, since that decides which bytes follow. String, Object,
    // ObjectArray and StringArray carry nothing more.
    bool ReadTypeInfo(MemberType& type) {
        switch (type.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: return ReadPrimitiveType(type.primitive);
        case BinaryType::SystemClass: return Str(type.className, "a class name");
        case BinaryType::Class: return Str(type.className, "a class name") && I32(type.libraryId, "a library id");
        default: return true;
        }
    }

    // Sets out.kind along with the number. Both readable types take 4 bytes, which the length
    // check in ReadArray relies on.
    bool ReadPrimitive(PrimitiveType type, Value& out) {
        const std::size_t at = pos;
        switch (type) {
        case PrimitiveType::Int32:
            out.kind = Value::Kind::Int32;
            return I32(out.int32, "an Int32 value");
        case PrimitiveType::Single: {
            std::uint32_t u = 0;
            if (!U32(u, "a Single value")) return false;
            out.kind = Value::Kind::Single;
            // Reinterprets the bits without converting the number: 3F800000 becomes 1.0.
            out.single = std::bit_cast<float>(u);
            return true;
        }
        default:
            return Fail(at, "values of primitive type " + Num(static_cast<int>(type)) +
                                " are not read (only Int32 and Single)");
        }
    }

    bool ReadLibrary() {
        // The record's type byte has already been consumed, so the record starts one byte back.
        const std::size_t at = pos - 1;
        std::int32_t id = 0;
        std::string name;
        if (!Id(id, "the library id") || !Str(name, "the library name")) return false;
        if (!graph.libraries.emplace(id, std::move(name)).second) return Fail(at, "library id " + Num(id) + " repeats");
        return true;
    }

    // A new object's place in the graph; its id must be new and not 0.
    Object* NewObject(std::int32_t id, std::size_t at, RecordType record, Object::Kind kind) {
        if (id == 0) {
            Fail(at, "object id 0");
            return nullptr;
        }
        auto [it, added] = graph.objects.try_emplace(id);
        if (!added) {
            Fail(at, "object id " + Num(id) + " repeats (first at byte " + Num(static_cast<long long>(it->second.offset)) + ")");
            return nullptr;
        }
        it->second.id = id;
        it->second.offset = at;
        it->second.record = record;
        it->second.kind = kind;
        return &it->second;
    }

    // One record in a value's place: a reference, a null (runs only in arrays), a primitive with its type,
    // or an object given inline. Libraries may come first.
    bool ReadValueRecord(int depth, bool inArray, Value& out, std::int32_t& nulls) {
        // Stays 0 unless a null record is read; ReadArray tells nulls from real elements by this
        // count, not by the value's kind.
        nulls = 0;
        for (;;) {
            const std::size_t at = pos;
            std::uint8_t b = 0;
            if (!U8(b, "a value record")) return false;
            switch (static_cast<RecordType>(b)) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary()) return false;
                // Goes round the loop again, as a library record fills no place of its own; the
                // value is still to come.
                continue;
            case RecordType::MemberReference:
                out.kind = Value::Kind::Reference;
                return Id(out.objectId, "the referenced object id");
            case RecordType::ObjectNull:
                out.kind = Value::Kind::Null;
                nulls = 1;
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // A member has room for one value, so a run could not be matched to members here.
                if (!inArray) return Fail(at, "a run of nulls outside an array");
                out.kind = Value::Kind::Null;
                if (b == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                    std::uint8_t count = 0;
                    if (!U8(count, "the null count")) return false;
                    nulls = count;
                } else if (!I32(nulls, "the null count")) {
                    return false;
                }
                // The long form can hold a negative count and both forms can hold 0. Neither would
                // move ReadArray's index forward, and a 0 would be taken there for a real element.
                if (nulls < 1) return Fail(at, "a run of " + Num(nulls) + " nulls");
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                PrimitiveType type{};
                return ReadPrimitiveType(type) && ReadPrimitive(type, out);
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
                out.kind = Value::Kind::Object;
                // The type byte is consumed and `at` still points to it, as ReadObject expects.
                // The id comes back through out.objectId, and this is the step that deepens the
                // nesting.
                return ReadObject(static_cast<RecordType>(b), at, depth + 1, out.objectId);
            default: return Fail(at, RecordName(b) + " where a value belongs");
            }
        }
    }

    static std::string RecordName(std::uint8_t b) {
        if (b > 17) return "unknown record type " + Num(b);
        return "record type " + Num(b) + " (not read here)";
    }

    // Primitive members lie in the file as bare bytes with no record type in front, so the
    // declared type has to choose the path before anything is read.
    bool ReadValue(const MemberType& type, int depth, Value& out) {
        if (type.binary == BinaryType::Primitive) return ReadPrimitive(type.primitive, out);
        std::int32_t nulls = 0;
        return ReadValueRecord(depth, false, out, nulls);
    }

    // Reads one value per member in layout order. The layout lives in graph.layouts, whose nodes
    // stay put while nested classes add their own, so the reference holds through the recursion.
    bool ReadClassValues(std::int32_t id, const ClassLayout& layout, int depth) {
        std::vector<Value> values(layout.members.size());
        for (std::size_t i = 0; i < layout.members.size(); ++i)
            if (!ReadValue(layout.members[i].type, depth, values[i])) return false;
        graph.objects[id].values = std::move(values);
        return true;
    }

    // Expects the type byte to be consumed and `at` to be its offset; the object's id is handed
    // back in `id`.
    bool ReadObject(RecordType type, std::size_t at, int depth, std::int32_t& id) {
        // Bounds the recursion. Top-level objects have depth 0, so an inline object at depth 64 is
        // still read and one at 65 is refused.
        if (depth > kMaxNesting) return Fail(at, "objects nested more than " + Num(kMaxNesting) + " deep");
        switch (type) {
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes: {
            ClassLayout layout;
            std::int32_t count = 0;
            // A member needs at least 2 bytes, one for the length of its name and one for its
            // binary type, which bounds the resize below.
            if (!Id(id, "the object id") || !Str(layout.name, "the class name") || !Count(count, "the member count", 2))
                return false;
            layout.members.resize(static_cast<std::size_t>(count));
            // The file holds the names together, then the binary types, then the additional type
            // information, so three passes are needed; a single loop would misread any class with
            // two or more members.
            for (MemberInfo& member : layout.members)
                if (!Str(member.name, "a member name")) return false;
            for (MemberInfo& member : layout.members)
                if (!ReadBinaryType(member.type.binary)) return false;
            for (MemberInfo& member : layout.members)
                if (!ReadTypeInfo(member.type)) return false;
            // A system class record has no library id, and its layout keeps 0.
            if (type == RecordType::ClassWithMembersAndTypes) {
                const std::size_t libraryAt = pos;
                if (!I32(layout.libraryId, "the library id")) return false;
                if (!graph.libraries.contains(layout.libraryId))
                    return Fail(libraryAt, "class \"" + layout.name + "\" names library " + Num(layout.libraryId) +
                                               " that no earlier record defines");
            }
            Object* object = NewObject(id, at, type, Object::Kind::Class);
            if (!object) return false;
            object->metadataId = id;
            // Stored before the values are read, so that a member can itself be a ClassWithId
            // object of this same class, as in a chain of like nodes.
            const ClassLayout& stored = graph.layouts[id] = std::move(layout);
            return ReadClassValues(id, stored, depth);
        }
        case RecordType::ClassWithId: {
            std::int32_t metadata = 0;
            // The metadata id follows the 4-byte object id; its offset is noted now for the error
            // message.
            const std::size_t metadataAt = pos + 4;
            if (!Id(id, "the object id") || !I32(metadata, "the metadata id")) return false;
            // Layouts are keyed by the id of a full class record, so naming another ClassWithId
            // object fails even if it has the same class.
            auto layout = graph.layouts.find(metadata);
            if (layout == graph.layouts.end())
                return Fail(metadataAt, "ClassWithId names metadata id " + Num(metadata) + " that no earlier class record has");
            Object* object = NewObject(id, at, type, Object::Kind::Class);
            if (!object) return false;
            object->metadataId = metadata;
            return ReadClassValues(id, layout->second, depth);
        }
        case RecordType::BinaryObjectString: {
            std::string text;
            if (!Id(id, "the object id") || !Str(text, "the string")) return false;
            Object* object = NewObject(id, at, type, Object::Kind::String);
            if (!object) return false;
            object->text = std::move(text);
            return true;
        }
        case RecordType::BinaryArray: return ReadArray(at, depth, id);
        default: return Fail(at, RecordName(static_cast<std::uint8_t>(type)) + " where an object belongs");
        }
    }

    // Reads kind, rank, length and element type in file order, then the elements. Nulls are
    // counted but not stored, so `items` may be far shorter than `length`.
    bool ReadArray(std::size_t at, int depth, std::int32_t& id) {
        std::uint8_t kind = 0;
        std::int32_t rank = 0, length = 0;
        MemberType element;
        if (!Id(id, "the object id")) return false;
        const std::size_t kindAt = pos;
        if (!U8(kind, "the array kind")) return false;
        if (kind != 0) return Fail(kindAt, "array kind " + Num(kind) + " (only single-dimension arrays are read)");
        const std::size_t rankAt = pos;
        if (!I32(rank, "the array rank")) return false;
        if (rank != 1) return Fail(rankAt, "array rank " + Num(rank) + " (only rank 1 is read)");
        const std::size_t lengthAt = pos;
        if (!I32(length, "the array length")) return false;
        if (length < 0) return Fail(lengthAt, "array length " + Num(length) + " is negative");
        if (!ReadBinaryType(element.binary) || !ReadTypeInfo(element)) return false;
        // A run of nulls covers many elements in a few bytes, so the length of an array of objects is not
        // bounded by the bytes left; nothing is kept per null, and each element read takes at least a byte.
        if (length > 0 && Left() == 0) return Fail(pos, "the file ends before the array's elements");
        Object* object = NewObject(id, at, RecordType::BinaryArray, Object::Kind::Array);
        if (!object) return false;
        object->length = length;
        object->element = element;
        std::vector<std::pair<std::int32_t, Value>> items;
        if (element.binary == BinaryType::Primitive) {
            // Bare elements have no null runs to shorten them, so here the bytes left do bound the
            // length: 40 bytes hold at most 10 elements.
            if (static_cast<std::size_t>(length) > Left() / 4)
                return Fail(lengthAt, "array length " + Num(length) + " is more than the " +
                                          Num(static_cast<long long>(Left())) + " bytes left can hold");
            for (std::int32_t i = 0; i < length; ++i) {
                Value value;
                if (!ReadPrimitive(element.primitive, value)) return false;
                items.emplace_back(i, value);
            }
        } else {
            std::int32_t index = 0;
            while (index < length) {
                const std::size_t elementAt = pos;
                Value value;
                std::int32_t nulls = 0;
                if (!ReadValueRecord(depth, true, value, nulls)) return false;
                if (nulls > 0) {
                    // Comparing with the room left keeps index from passing length. In an array of
                    // 10 with 3 filled, a run of 7 ends it and a run of 8 is an error.
                    if (nulls > length - index)
                        return Fail(elementAt, "a run of " + Num(nulls) + " nulls where " + Num(length - index) +
                                                   " elements are left in the array");
                    index += nulls;
                } else {
                    // index only grows, so items stay sorted, which the binary search in
                    // Graph::Element needs.
                    items.emplace_back(index++, value);
                }
            }
        }
        graph.objects[id].items = std::move(items);
        return true;
    }

    // Reads the header, then records up to MessageEnd, and checks the root and the references
    // last, since an object may be referred to before its record appears.
    bool ReadAll() {
        std::uint8_t b = 0;
        if (!U8(b, "the header")) return false;
        if (b != static_cast<std::uint8_t>(RecordType::SerializationHeader))
            return Fail(0, "the file does not start with a header record (type " + Num(b) + ")");
        if (!I32(graph.rootId, "the header") || !I32(graph.headerId, "the header") ||
            !I32(graph.majorVersion, "the header") || !I32(graph.minorVersion, "the header"))
            return false;
        if (graph.majorVersion != 1 || graph.minorVersion != 0)
            return Fail(13, "version " + Num(graph.majorVersion) + "." + Num(graph.minorVersion) + " (only 1.0 is read)");
        for (;;) {
            const std::size_t at = pos;
            if (!U8(b, "MessageEnd")) return false;
            const auto type = static_cast<RecordType>(b);
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                if (!ReadLibrary()) return false;
                continue;
            }
            std::int32_t id = 0;
            if (!ReadObject(type, at, 0, id)) return false;
        }
        if (Left() != 0) return Fail(pos, Num(static_cast<long long>(Left())) + " bytes after MessageEnd");
        // The root id is stored at byte 1, just after the header's type byte.
        if (!graph.Find(graph.rootId)) return Fail(1, "the root object " + Num(graph.rootId) + " is not in the file");
        return CheckReferences();
    }

    template <class F>
    static void EachTarget(const Object& object, F&& f) {
        for (const Value& value : object.values)
            if (value.IsObject()) f(value.objectId);
        for (const auto& item : object.items)
            if (item.second.IsObject()) f(item.second.objectId);
    }

    // Works in two passes: first that each target exists, then that no path leads back to itself.
    // The second relies on the first, as it looks targets up with at(). Code that follows
    // references in the returned graph can therefore recurse without looping forever.
    bool CheckReferences() {
        for (const auto& entry : graph.objects) {
            const Object& object = entry.second; // a plain name: lambdas capture no structured bindings in clang
            const std::int32_t id = entry.first;
            bool ok = true;
            EachTarget(object, [&](std::int32_t target) {
                if (ok && !graph.objects.contains(target)) {
                    // Fail returns false, so this also stops later targets from being looked at.
                    ok = Fail(object.offset, "object " + Num(id) + " refers to object " + Num(target) +
                                                 ", which is not in the file");
                }
            });
            if (!ok) return false;
        }
        // Depth-first over the references, without recursion: 1 = on the current path, 2 = done.
        std::map<std::int32_t, int> state;
        for (const auto& [start, unused] : graph.objects) {
            // Already reached from an earlier start, so everything below it has been checked.
            if (state[start] == 2) continue;
            std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> stack;
            auto push = [&](std::int32_t id) {
                std::vector<std::int32_t> targets;
                EachTarget(graph.objects.at(id), [&](std::int32_t t) { targets.push_back(t); });
                // Targets are taken from the back, so reversing them visits them in stored order.
                std::reverse(targets.begin(), targets.end());
                state[id] = 1;
                stack.emplace_back(id, std::move(targets));
            };
            push(start);
            while (!stack.empty()) {
                auto& [id, targets] = stack.back();
                if (targets.empty()) {
                    // The state is set before the pop because id is a reference into the stack
                    // entry being removed.
                    state[id] = 2;
                    stack.pop_back();
                    continue;
                }
                const std::int32_t next = targets.back();
                targets.pop_back();
                const int s = state[next];
                // On the current path means a cycle: with 1 -> 2 -> 1, object 1 is met again while
                // still 1. An object shared by two parents is 2 by the second meeting and passes.
                if (s == 1)
                    return Fail(graph.objects.at(next).offset, "the references run in a cycle through object " + Num(next));
                // push can reallocate the stack and leave id and targets dangling, so it comes
                // last in the round; next is a copy for the same reason.
                if (s == 0) push(next);
            }
        }
        return true;
    }
};

} // namespace

// The pointer is into this graph's map and lasts as long as the object stays there.
const Object* Graph::Find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

const Object* Graph::Target(const Value& value) const { return value.IsObject() ? Find(value.objectId) : nullptr; }

// A full record's object carries its own id as metadataId, so one lookup serves both kinds of
// class record.
const ClassLayout* Graph::Layout(const Object& object) const {
    if (object.kind != Object::Kind::Class) return nullptr;
    auto it = layouts.find(object.metadataId);
    return it == layouts.end() ? nullptr : &it->second;
}

const Value* Graph::Member(const Object& object, std::string_view name) const {
    const ClassLayout* layout = Layout(object);
    if (!layout) return nullptr;
    // Values stand in the same order as the layout's members, so the index of the name is the
    // index of the value. Both sizes are tested in case a graph was not filled by the parser.
    for (std::size_t i = 0; i < layout->members.size() && i < object.values.size(); ++i)
        if (layout->members[i].name == name) return &object.values[i];
    return nullptr;
}

// Finds the first stored item at or after `index`. With items at 2 and 5, asking for 3 lands on 5,
// which does not match, so the default null value is returned.
Value Graph::Element(const Object& array, std::int32_t index) const {
    auto it = std::lower_bound(array.items.begin(), array.items.end(), index,
                               [](const auto& item, std::int32_t i) { return item.first < i; });
    if (it != array.items.end() && it->first == index) return it->second;
    return {};
}

// The parser lasts for this call; names and strings in the graph are copies, so the caller may
// drop `bytes` afterwards.
Result<Graph> NrbfRead(std::string_view bytes) { return NrbfParser(bytes).Run(); }

} // namespace platform::nrbf
