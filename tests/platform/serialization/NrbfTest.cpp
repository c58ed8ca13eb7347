// The object-file records: what the writer emits byte for byte, the graph the reader builds from it, and
// the reader's refusal of every malformed file (with the fault's byte offset) without crashing.
#include "platform/serialization/Nrbf.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using namespace platform::nrbf;

// A small graph using every record the writer has: object 1 (class "Pair", library 2) with a reference,
// an Int32 and a Single; object 2, an array of 300 places of which 2 are filled; object 3, "Pair" again
// through ClassWithId, with an inline ClassWithId object in its class-typed member.
std::string SmallFile() {
    // Object 1 points at the array before the array is written, and the array points at object 3
    // before that one is written, so the reader has to accept references to later objects.
    NrbfWriter w;
    w.Header(1, -1);
    w.Library(2, "Lib");
    const std::array<MemberInfo, 3> members = {{
        {"next", MemberType::Class("Pair[]", 2)},
        {"count", MemberType::Primitive(PrimitiveType::Int32)},
        {"weight", MemberType::Primitive(PrimitiveType::Single)},
    }};
    // The values follow in member order with nothing to name them: the reference is "next", -7 is
    // "count", 0.5 is "weight".
    w.ClassWithMembersAndTypes(1, "Pair", members, 2);
    w.Reference(2);
    w.Int32(-7);
    w.Single(0.5f);
    w.SingleArray(2, 300, MemberType::Class("Pair", 2));
    w.Reference(3);
    // The 300 places must add up: one reference, 2 nulls, one reference, 296 nulls. A run of 2
    // fits the one-byte count and 296 needs the four-byte one, so both run records are in the
    // file.
    w.Nulls(2);
    w.Reference(3);
    w.Nulls(296);
    w.ClassWithId(3, 1);
    // Values nest depth first: null, 1 and 2.0 fill object 4, and only then do 2 and 3.0 fill the
    // rest of object 3.
    w.ClassWithId(4, 1); // inline as the value of "next"
    w.Null();
    w.Int32(1);
    w.Single(2);
    w.Int32(2);
    w.Single(3);
    w.End();
    return w.Bytes();
}

TEST(Nrbf, WriterEmitsTheRecordLayouts) {
    NrbfWriter w;
    w.Header(1, -1);
    // The length 17 is passed because the text starts with a zero byte; without it the string
    // would end there and be empty.
    EXPECT_EQ(w.Bytes(), std::string("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17));

    const auto bytesOf = [](auto write) {
        NrbfWriter one;
        write(one);
        return one.Bytes();
    };
    using namespace std::string_literals;
    // The literal is split before "ab" since a and b are hex digits and would be taken into the
    // \x02 escape. The same goes for the "C" in the array case below.
    EXPECT_EQ(bytesOf([](NrbfWriter& x) { x.Library(2, "ab"); }), "\x0C\x02\x00\x00\x00\x02"s "ab");
    EXPECT_EQ(bytesOf([](NrbfWriter& x) { x.ClassWithId(7, 6); }), "\x01\x07\x00\x00\x00\x06\x00\x00\x00"s);
    // 258 is 0x102, so the low byte 02 comes first and 01 second, which a number under 256 would
    // not show.
    EXPECT_EQ(bytesOf([](NrbfWriter& x) { x.Reference(258); }), "\x09\x02\x01\x00\x00"s);
    EXPECT_EQ(bytesOf([](NrbfWriter& x) { x.Single(1.0f); }), "\x00\x00\x80\x3F"s);
    EXPECT_EQ(bytesOf([](NrbfWriter& x) { x.Nulls(1); }), "\x0A"s);
    EXPECT_EQ(bytesOf([](NrbfWriter& x) { x.Nulls(255); }), "\x0D\xFF"s);
    // 255 is the largest run a single count byte holds; 256 switches to record 0x0E with a
    // four-byte count.
    EXPECT_EQ(bytesOf([](NrbfWriter& x) { x.Nulls(256); }), "\x0E\x00\x01\x00\x00"s);
    EXPECT_EQ(bytesOf([](NrbfWriter& x) { x.SingleArray(5, 2, MemberType::Class("C", 2)); }),
              "\x07\x05\x00\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x04\x01" "C" "\x02\x00\x00\x00"s);
    // String lengths in 7-bit groups, lowest first: 127 takes one byte, 128 and 200 two, 16384 three.
    const std::array<std::pair<std::size_t, std::string>, 4> lengths = {{
        {127, "\x7F"s}, {128, "\x80\x01"s}, {200, "\xC8\x01"s}, {16384, "\x80\x80\x01"s}}};
    // For 200 the low seven bits are 0x48, written as 0xC8 with the "more follows" bit set, and
    // the remaining 1 goes in the second byte.
    for (const auto& [length, prefix] : lengths) {
        const std::string text(length, 'x');
        EXPECT_EQ(bytesOf([&](NrbfWriter& x) { x.String(text); }), prefix + text) << length;
    }
}

TEST(Nrbf, ReaderBuildsTheGraph) {
    platform::Result<Graph> read = NrbfRead(SmallFile());
    ASSERT_TRUE(read.ok()) << read.error();
    const Graph& g = *read;
    EXPECT_EQ(g.rootId, 1);
    EXPECT_EQ(g.headerId, -1);
    EXPECT_EQ(g.libraries.at(2), "Lib");
    // The inline object 4 counts as an object of its own, beside 1, 2 and 3.
    ASSERT_EQ(g.objects.size(), 4u);

    const Object& pair = g.objects.at(1);
    ASSERT_NE(g.Layout(pair), nullptr);
    EXPECT_EQ(g.Layout(pair)->name, "Pair");
    EXPECT_EQ(g.Layout(pair)->libraryId, 2);
    EXPECT_EQ(g.Layout(pair)->members[0].type, MemberType::Class("Pair[]", 2));
    EXPECT_EQ(g.Member(pair, "count")->int32, -7);
    EXPECT_EQ(g.Member(pair, "weight")->single, 0.5f);
    EXPECT_EQ(g.Member(pair, "nothing"), nullptr);
    const Object* array = g.Target(*g.Member(pair, "next"));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->kind, Object::Kind::Array);
    EXPECT_EQ(array->length, 300);
    EXPECT_EQ(array->items.size(), 2u) << "null runs take no room";
    EXPECT_EQ(g.Element(*array, 0).objectId, 3);
    EXPECT_EQ(g.Element(*array, 1).kind, Value::Kind::Null);
    EXPECT_EQ(g.Element(*array, 3).objectId, 3);
    EXPECT_EQ(g.Element(*array, 299).kind, Value::Kind::Null);

    const Object& again = g.objects.at(3);
    EXPECT_EQ(again.record, RecordType::ClassWithId);
    // The pointers are compared, not the contents: both objects must use one layout in the graph,
    // not equal copies.
    EXPECT_EQ(g.Layout(again), g.Layout(pair)) << "ClassWithId shares the earlier class's layout";
    EXPECT_EQ(g.Member(again, "next")->kind, Value::Kind::Object);
    // Target follows an inline object just as it followed the reference to the array above, so
    // callers need not tell the two apart.
    const Object* inner = g.Target(*g.Member(again, "next"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->id, 4);
    EXPECT_EQ(g.Member(*inner, "next")->kind, Value::Kind::Null);
    EXPECT_EQ(g.Member(*inner, "weight")->single, 2.0f);
    EXPECT_EQ(g.Member(again, "weight")->single, 3.0f);
}

TEST(Nrbf, EveryShortenedFileIsRefused) {
    const std::string whole = SmallFile();
    // The longest prefix lacks just the last byte, so a file with every object whole but no end
    // record is refused too.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        platform::Result<Graph> read = NrbfRead(std::string_view(whole).substr(0, length));
        EXPECT_FALSE(read.ok()) << "prefix of " << length << " bytes";
        EXPECT_NE(read.error().find("at byte "), std::string::npos) << read.error();
    }
}

TEST(Nrbf, AnyChangedByteGivesAGraphOrAnErrorNeverACrash) {
    const std::string whole = SmallFile();
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // The values include record types the file uses (1, 5, 9, 0x0E) and both sides of the
        // string length's continuation bit (0x7F, 0x80).
        for (unsigned value : {0x00u, 0x01u, 0x05u, 0x09u, 0x0Eu, 0x7Fu, 0x80u, 0xFFu}) {
            std::string changed = whole;
            changed[at] = static_cast<char>(value);
            platform::Result<Graph> read = NrbfRead(changed);
            // Some changes still leave a readable file, for instance one in a number's value, so
            // either result passes; but an accepted graph must contain its root.
            if (read.ok()) EXPECT_NE(read->Find(read->rootId), nullptr);
            else EXPECT_FALSE(read.error().empty());
        }
    }
}

// Files that must be refused, each with a piece of the expected message.
struct Malformed {
    const char* name;
    // A std::string, because the files hold zero bytes that a plain char pointer would stop at.
    std::string bytes;
    // Searched for anywhere in the error text, so the rest of the message can change without
    // breaking the case.
    const char* fault;
};

// Takes a plain function pointer, so only lambdas without captures fit. The header names object 1
// as root and library 2 is declared; no end record is added, so each body writes its own where the
// case needs one.
std::string Build(void (*body)(NrbfWriter&)) {
    NrbfWriter w;
    w.Header(1, -1);
    w.Library(2, "L");
    body(w);
    return w.Bytes();
}

// Writes the class record but not the member's value: the caller must write that next, or the
// following record is read in its place.
void OneMember(NrbfWriter& w, std::int32_t id, MemberType type) {
    const std::array<MemberInfo, 1> members = {{{"m", std::move(type)}}};
    w.ClassWithMembersAndTypes(id, "C", members, 2);
}

std::vector<Malformed> MalformedFiles() {
    using namespace std::string_literals;
    std::vector<Malformed> cases;
    // These two files are spelled out by hand because Build starts with a valid header.
    cases.push_back({"no header", "\x0B"s, "header"});
    cases.push_back({"version 2.0", "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x02\x00\x00\x00\x00\x00\x00\x00\x0B"s, "version"});
    cases.push_back({"unknown record type", Build([](NrbfWriter& w) { w.Byte(99); }), "unknown record type 99"});
    cases.push_back({"unread record type", Build([](NrbfWriter& w) { w.Byte(3); }), "record type 3"});
    // Written byte by byte, as ClassWithMembersAndTypes takes real members and so cannot announce
    // a count that they don't match.
    cases.push_back({"huge member count", Build([](NrbfWriter& w) {
                         w.Byte(5), w.Int32(1), w.String("C"), w.Int32(0x7FFFFFFF);
                     }), "member count"});
    cases.push_back({"negative member count", Build([](NrbfWriter& w) {
                         w.Byte(5), w.Int32(1), w.String("C"), w.Int32(-1);
                     }), "negative"});
    // Four groups of seven ones and a final 7 make 2^31 - 1: a legal length, but far more than the
    // file holds. The next case ends in 0x7F, which sets bits above the 31st.
    cases.push_back({"huge string length", Build([](NrbfWriter& w) {
                         w.Byte(12), w.Int32(3), w.Byte(0xFF), w.Byte(0xFF), w.Byte(0xFF), w.Byte(0xFF), w.Byte(0x07);
                     }), "bytes left"});
    cases.push_back({"string length over 31 bits", Build([](NrbfWriter& w) {
                         w.Byte(12), w.Int32(3), w.Byte(0xFF), w.Byte(0xFF), w.Byte(0xFF), w.Byte(0xFF), w.Byte(0x7F);
                     }), "31 bits"});
    // Every Int32 takes four bytes, so this length can be refused against the bytes left before
    // any value is read.
    cases.push_back({"huge primitive array", Build([](NrbfWriter& w) {
                         w.SingleArray(1, 0x7FFFFFFF, MemberType::Primitive(PrimitiveType::Int32)), w.Int32(5), w.End();
                     }), "array length"});
    // A length like this cannot be refused up front, since a null run covers many places in a few
    // bytes. The fault shows only when the end record turns up in place of the second value.
    cases.push_back({"huge object array", Build([](NrbfWriter& w) {
                         w.SingleArray(1, 0x7FFFFFFF, MemberType::Class("C", 2)), w.Null(), w.End();
                     }), "where a value belongs"});
    cases.push_back({"negative array length", Build([](NrbfWriter& w) {
                         w.SingleArray(1, -2, MemberType::Class("C", 2)), w.End();
                     }), "negative"});
    // The single null uses one of the 5 places, which leaves the 4 named in the message.
    cases.push_back({"null run past the array's end", Build([](NrbfWriter& w) {
                         w.SingleArray(1, 5, MemberType::Class("C", 2)), w.Null(), w.Nulls(1000), w.End();
                     }), "run of 1000 nulls where 4"});
    cases.push_back({"null run outside an array", Build([](NrbfWriter& w) {
                         OneMember(w, 1, MemberType::Class("C", 2)), w.Nulls(3), w.End();
                     }), "outside an array"});
    cases.push_back({"rank 2", Build([](NrbfWriter& w) {
                         w.Byte(7), w.Int32(1), w.Byte(0), w.Int32(2);
                     }), "rank 2"});
    // The file stops right after the kind byte, so the kind has to be checked before the rank is
    // read; otherwise the error would be about missing bytes.
    cases.push_back({"rectangular array", Build([](NrbfWriter& w) { w.Byte(7), w.Int32(1), w.Byte(2); }), "array kind 2"});
    cases.push_back({"reference cycle", Build([](NrbfWriter& w) {
                         OneMember(w, 1, MemberType::Class("C", 2)), w.Reference(2);
                         w.ClassWithId(2, 1), w.Reference(1), w.End();
                     }), "cycle"});
    cases.push_back({"self reference", Build([](NrbfWriter& w) {
                         OneMember(w, 1, MemberType::Class("C", 2)), w.Reference(1), w.End();
                     }), "cycle through object 1"});
    // Can be decided only once the whole file is read, because a reference may come before its
    // object.
    cases.push_back({"dangling reference", Build([](NrbfWriter& w) {
                         OneMember(w, 1, MemberType::Class("C", 2)), w.Reference(9), w.End();
                     }), "refers to object 9, which is not in the file"});
    cases.push_back({"missing root", Build([](NrbfWriter& w) {
                         OneMember(w, 2, MemberType::Primitive(PrimitiveType::Int32)), w.Int32(0), w.End();
                     }), "root object 1"});
    cases.push_back({"repeated object id", Build([](NrbfWriter& w) {
                         OneMember(w, 1, MemberType::Primitive(PrimitiveType::Int32)), w.Int32(0);
                         w.ClassWithId(1, 1), w.Int32(0), w.End();
                     }), "object id 1 repeats"});
    cases.push_back({"object id 0", Build([](NrbfWriter& w) {
                         OneMember(w, 0, MemberType::Primitive(PrimitiveType::Int32)), w.Int32(0), w.End();
                     }), "is 0"});
    cases.push_back({"ClassWithId before any class", Build([](NrbfWriter& w) { w.ClassWithId(1, 6), w.End(); }),
                     "metadata id 6"});
    cases.push_back({"unknown library", Build([](NrbfWriter& w) {
                         const std::array<MemberInfo, 0> none{};
                         w.ClassWithMembersAndTypes(1, "C", none, 8), w.End();
                     }), "library 8"});
    // The two Int32 supply the eight bytes an Int64 needs, so the refusal comes from the type and
    // not from a short file.
    cases.push_back({"unread primitive type", Build([](NrbfWriter& w) {
                         OneMember(w, 1, MemberType::Primitive(PrimitiveType::Int64)), w.Int32(0), w.Int32(0), w.End();
                     }), "primitive type 9"});
    cases.push_back({"unknown primitive type", Build([](NrbfWriter& w) {
                         OneMember(w, 1, MemberType::Primitive(static_cast<PrimitiveType>(4))), w.End();
                     }), "unknown primitive type 4"});
    cases.push_back({"unknown binary type", Build([](NrbfWriter& w) {
                         w.Byte(5), w.Int32(1), w.String("C"), w.Int32(1), w.String("m"), w.Byte(9);
                     }), "unknown binary type 9"});
    cases.push_back({"bytes after the end", Build([](NrbfWriter& w) {
                         OneMember(w, 1, MemberType::Primitive(PrimitiveType::Int32)), w.Int32(0), w.End(), w.Byte(0);
                     }), "1 bytes after MessageEnd"});
    cases.push_back({"no end", Build([](NrbfWriter& w) {
                         OneMember(w, 1, MemberType::Primitive(PrimitiveType::Int32)), w.Int32(0);
                     }), "MessageEnd"});
    // 100 objects, each inline in the one before's member.
    cases.push_back({"deep nesting", Build([](NrbfWriter& w) {
                         OneMember(w, 1, MemberType::Class("C", 2));
                         // Each object has one member and the next object fills it, so the single
                         // null after the loop completes all 100.
                         for (int id = 2; id <= 100; ++id) w.ClassWithId(id, 1);
                         w.Null(), w.End();
                     }), "nested more than 64"});
    return cases;
}

TEST(Nrbf, MalformedFilesAreRefusedWithTheFaultAndItsOffset) {
    for (const Malformed& c : MalformedFiles()) {
        platform::Result<Graph> read = NrbfRead(c.bytes);
        // ASSERT ends the test at the first file that is accepted, and the remaining cases are not
        // run.
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_NE(read.error().find(c.fault), std::string::npos) << c.name << ": " << read.error();
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the offset.
        EXPECT_EQ(read.error().rfind("at byte ", 0), 0u) << c.name << ": " << read.error();
    }
}

TEST(Nrbf, TheOffsetIsWhereTheFaultIs) {
    // header 17 bytes, library 1 + 4 + 2: the unknown record starts at byte 24
    platform::Result<Graph> read = NrbfRead(Build([](NrbfWriter& w) { w.Byte(99); }));
    // The whole message is compared here, so a change of wording breaks this test as well as a
    // wrong offset.
    EXPECT_EQ(read.error(), "at byte 24: unknown record type 99 where an object belongs");
}

TEST(Nrbf, NestingUpToTheLimitIsRead) {
    NrbfWriter w;
    w.Header(1, -1);
    w.Library(2, "L");
    OneMember(w, 1, MemberType::Class("C", 2));
    // Objects 2 to 65 are 64 levels inside object 1, which is the deepest nesting the "deep
    // nesting" message allows.
    for (int id = 2; id <= 65; ++id) w.ClassWithId(id, 1);
    w.Null();
    w.End();
    platform::Result<Graph> read = NrbfRead(w.Bytes());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->objects.size(), 65u);
}

} // namespace
