// Nrbf: the binary object-file format, at the level of its records. NrbfWriter emits records one after
// another (the caller keeps to the format's order: a class record is followed by its member values, an
// array by its elements); NrbfRead parses a whole file into an object graph. Neither knows game types.
#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::nrbf {

enum class RecordType : std::uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// A member's (or an array element's) type: the binary type and its additional information, a primitive
/// type (Primitive, PrimitiveArray), a class name (SystemClass) or a class name and library (Class).
struct MemberType {
    BinaryType binary = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
    std::int32_t libraryId = 0;

    static MemberType Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
    static MemberType Class(std::string name, std::int32_t library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), library};
    }
    bool operator==(const MemberType&) const = default;
};

struct MemberInfo {
    std::string name;
    MemberType type;
    bool operator==(const MemberInfo&) const = default;
};

/// Appends records to a byte string. Integers and floats are little-endian; strings are UTF-8 with a
/// 7-bit-encoded length in front.
class NrbfWriter {
public:
    void Header(std::int32_t rootId, std::int32_t headerId, std::int32_t major = 1, std::int32_t minor = 0);
    void Library(std::int32_t libraryId, std::string_view name);
    /// The full class record; its member values follow (primitives raw, the others as records).
    void ClassWithMembersAndTypes(std::int32_t objectId, std::string_view name, std::span<const MemberInfo> members,
                                  std::int32_t libraryId);
    /// Another object of the class whose full record had object id `metadataId`; its values follow.
    void ClassWithId(std::int32_t objectId, std::int32_t metadataId);
    /// A single-dimension array (kind Single, rank 1) of `length` elements of `element`; the elements follow.
    void SingleArray(std::int32_t objectId, std::int32_t length, const MemberType& element);
    void Reference(std::int32_t objectId);
    void Int32(std::int32_t value);
    void Single(float value);
    void Null();
    /// `count` nulls in a row, in the short form below 256 and the long form otherwise.
    void Nulls(std::int32_t count);
    void End();

    const std::string& Bytes() const { return bytes; }

    // The raw pieces, for records not covered above.
    void Byte(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void String(std::string_view text);

private:
    void Type(const MemberType& type);
    std::string bytes;
};

/// A member's value or an array element as read.
struct Value {
    enum class Kind : std::uint8_t { Null, Int32, Single, Reference, Object };
    Kind kind = Kind::Null;
    std::int32_t int32 = 0;
    float single = 0;
    /// The object referred to (Reference) or the object given inline in this place (Object).
    std::int32_t objectId = 0;

    bool IsObject() const { return kind == Kind::Reference || kind == Kind::Object; }
};

/// A class's layout, as its full class record gives it; objects of ClassWithId records share it.
struct ClassLayout {
    std::string name;
    std::int32_t libraryId = 0; ///< 0 for system classes, which name no library
    std::vector<MemberInfo> members;
};

struct Object {
    enum class Kind : std::uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    RecordType record = RecordType::ClassWithMembersAndTypes;
    std::int32_t id = 0;
    std::size_t offset = 0; ///< where its record starts in the file

    // Kind::Class: the object id of the full record holding its layout (its own id for a full record),
    // and one value per member.
    std::int32_t metadataId = 0;
    std::vector<Value> values;

    // Kind::Array: its length, element type and the elements that are not null, by index in rising order
    // (null runs take no room, however long).
    std::int32_t length = 0;
    MemberType element;
    std::vector<std::pair<std::int32_t, Value>> items;

    // Kind::String.
    std::string text;
};

struct Graph {
    std::int32_t rootId = 0;
    std::int32_t headerId = 0;
    std::int32_t majorVersion = 0;
    std::int32_t minorVersion = 0;
    std::map<std::int32_t, std::string> libraries;
    std::map<std::int32_t, Object> objects;
    std::map<std::int32_t, ClassLayout> layouts; ///< by the object id of the full class record

    const Object* Find(std::int32_t id) const;
    /// The object a value refers to or holds inline; nullptr for anything else.
    const Object* Target(const Value& value) const;
    const ClassLayout* Layout(const Object& object) const;
    /// The value of the member called `name` (the first, should a name repeat); nullptr when there is none.
    const Value* Member(const Object& object, std::string_view name) const;
    /// The array element at `index` (null where the array holds none); `index` must be below its length.
    Value Element(const Object& array, std::int32_t index) const;
};

/// Reads a whole file. Never crashes on any input; a malformed file is an error giving the fault and its
/// byte offset. Refused: unknown or unsupported records and primitive types, lengths and counts beyond the
/// bytes left, repeated or zero object ids, ClassWithId naming no earlier class, references to missing
/// objects, reference cycles, nesting deeper than 64 inline objects, bytes after MessageEnd.
Result<Graph> NrbfRead(std::string_view bytes);

} // namespace platform::nrbf
