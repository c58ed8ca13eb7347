// NrbfWriter: the records as bytes, little-endian, in the order the caller gives them.
#include "platform/serialization/Nrbf.h"

#include <bit>
#include <cstring>

namespace platform::nrbf {

namespace {

// Builds a binary record stream by appending to one byte string, `bytes`, which the methods share.
// Record methods put down a type byte and then their fields, while String, Type, Int32 and Single
// append bare values with no type byte. Nothing here checks ids, counts or order, so the caller
// has to start with Header, follow each class or array record with exactly the values it
// announces, and finish with End.
void AppendInt32(std::string& bytes, std::int32_t value) {
    // Going through unsigned keeps the shifts free of sign extension: -2 becomes 0xFFFFFFFE and is
    // written as FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
}

void AppendRecord(std::string& bytes, RecordType type) { bytes.push_back(static_cast<char>(type)); }

} // namespace

void NrbfWriter::String(std::string_view text) {
    // The length in 7-bit groups, lowest first, the high bit set on every group but the last.
    auto length = static_cast<std::uint32_t>(text.size());
    // The loop body runs at least once, so empty text still writes its length, a single zero byte.
    // A length of 300 gives the low group 0x2C with the high bit set, 0xAC, then 0x02.
    do {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) group |= 0x80;
        Byte(group);
    } while (length != 0);
    bytes.append(text);
}

void NrbfWriter::Header(std::int32_t rootId, std::int32_t headerId, std::int32_t major, std::int32_t minor) {
    AppendRecord(bytes, RecordType::SerializationHeader);
    AppendInt32(bytes, rootId);
    AppendInt32(bytes, headerId);
    AppendInt32(bytes, major);
    AppendInt32(bytes, minor);
}

void NrbfWriter::Library(std::int32_t libraryId, std::string_view name) {
    AppendRecord(bytes, RecordType::BinaryLibrary);
    AppendInt32(bytes, libraryId);
    String(name);
}

// Appends only the extra information that belongs to a type. The byte for type.binary must already
// be written by the caller, because a reader needs it to know what follows here.
void NrbfWriter::Type(const MemberType& type) {
    switch (type.binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitive)); break;
    case BinaryType::SystemClass: String(type.className); break;
    case BinaryType::Class:
        String(type.className);
        AppendInt32(bytes, type.libraryId);
        break;
    default: break; // String, Object, ObjectArray and StringArray carry no further information
    }
}

void NrbfWriter::ClassWithMembersAndTypes(std::int32_t objectId, std::string_view name,
                                          std::span<const MemberInfo> members, std::int32_t libraryId) {
    AppendRecord(bytes, RecordType::ClassWithMembersAndTypes);
    AppendInt32(bytes, objectId);
    String(name);
    AppendInt32(bytes, static_cast<std::int32_t>(members.size()));
    // The members are written by column in three passes: all names, then all type bytes, then all
    // extra information. Merging the loops would interleave the columns and make the record
    // unreadable.
    for (const MemberInfo& member : members)
        String(member.name);
    for (const MemberInfo& member : members)
        Byte(static_cast<std::uint8_t>(member.type.binary));
    for (const MemberInfo& member : members)
        Type(member.type);
    AppendInt32(bytes, libraryId);
}

// Reuses the layout of an earlier class record whose object id is metadataId, so names and types
// are not repeated. That record has to come first in the stream.
void NrbfWriter::ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
    AppendRecord(bytes, RecordType::ClassWithId);
    AppendInt32(bytes, objectId);
    AppendInt32(bytes, metadataId);
}

void NrbfWriter::SingleArray(std::int32_t objectId, std::int32_t length, const MemberType& element) {
    AppendRecord(bytes, RecordType::BinaryArray);
    AppendInt32(bytes, objectId);
    Byte(0); // array kind Single: no lower bounds
    // The rank, which is 1 for this array kind, so exactly one length follows.
    AppendInt32(bytes, 1);
    AppendInt32(bytes, length);
    Byte(static_cast<std::uint8_t>(element.binary));
    Type(element);
}

void NrbfWriter::Reference(std::int32_t objectId) {
    AppendRecord(bytes, RecordType::MemberReference);
    AppendInt32(bytes, objectId);
}

void NrbfWriter::Int32(std::int32_t value) { AppendInt32(bytes, value); }

// Writes the bit pattern and not a converted number: 1.0f is 0x3F800000 and comes out as 00 00 80
// 3F.
void NrbfWriter::Single(float value) { AppendInt32(bytes, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value))); }

void NrbfWriter::Null() { AppendRecord(bytes, RecordType::ObjectNull); }

// Picks the shortest record for a run of nulls: 1 takes one byte, 255 takes two, and 256 no longer
// fits a byte count and takes five. Zero or a negative count writes nothing.
void NrbfWriter::Nulls(std::int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        Null();
    } else if (count < 256) {
        AppendRecord(bytes, RecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        AppendRecord(bytes, RecordType::ObjectNullMultiple);
        AppendInt32(bytes, count);
    }
}

void NrbfWriter::End() { AppendRecord(bytes, RecordType::MessageEnd); }

} // namespace platform::nrbf
