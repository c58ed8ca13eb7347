// Ghost files: the bytes the game writes (pinned against a file laid out by hand), samples that come back
// bit for bit, queues that start mid-array and wrap, and the malformed files that are refused.
#include "game/race/Ghost.h"

#include "platform/io/Files.h"
#include "platform/serialization/Nrbf.h"
#include "tests/platform/os/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>

namespace {

namespace nrbf = platform::nrbf;
using Data = Ghost::Data;

// These names go into the file byte for byte, so a changed character breaks the comparison with
// the game's output. kQueue is built from kGame and must stay below it, since globals in one file
// are initialised in order. At 109 characters it still fits a single length byte.
const std::string kGame = "Zarn, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kSystem = "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kQueue = "System.Collections.Generic.Queue`1[[Ghost+Data, " + kGame + "]]";

// Bytes put together by hand, independently of the game's writer.
struct HandBytes {
    std::string s;
    HandBytes& u8(int v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    HandBytes& i32(std::int32_t v) {
        // Lowest byte first, so 2 becomes 02 00 00 00. The cast to unsigned keeps the shift well
        // behaved for negative values; -1 gives four FF bytes.
        for (int i = 0; i < 4; ++i) u8((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    // Copies the bit pattern instead of converting the value, so -0.0 keeps its sign.
    HandBytes& f32(float v) { return i32(std::bit_cast<std::int32_t>(v)); }
    HandBytes& str(const std::string& text) {
        // The format spreads longer lengths over several bytes, seven bits in each. This helper
        // writes one byte, which is right up to 127.
        EXPECT_LT(text.size(), 128u) << "one length byte";
        u8(static_cast<int>(text.size()));
        s += text;
        return *this;
    }
    HandBytes& sample(const Data& d) {
        for (float v : {d.posX, d.posY, d.posZ, d.rotX, d.rotY, d.rotZ, d.rotW, d.wheelY}) f32(v);
        return *this;
    }
};

// Changes to the hand-made two-sample file, each making one fault; the defaults give the game's own file.
struct Tweaks {
    std::string routeName = "route";
    // 11 is the format's code for Single and 8 for Int32. Both take four bytes, so swapping them
    // makes the declared type wrong without shifting anything that follows.
    int timeScaleType = 11;
    std::int32_t arrayRef = 5;
    std::string lastQueueMember = "_version";
    // arrayLength changes the declared length alone; two elements are written whatever it says.
    std::int32_t head = 0, size = 2, arrayLength = 2;
    std::int32_t firstElement = 6;
    bool secondElementNull = false;
    int posXType = 11;
    std::string lastSampleMember = "wheelY";
    int end = 0x0B;
};

// Objects follow in id order: 1 the run, 4 the queue, 5 its array, 6 and 7 the samples. Ids 2 and
// 3 belong to the two libraries. References point forward, so a reader can resolve them only after
// it has seen the later records.
std::string TwoSampleFile(const Data& a, const Data& b, const Tweaks& t = {}) {
    HandBytes f;
    // The header record: root object 1, header id -1, format version 1.0.
    f.u8(0).i32(1).i32(-1).i32(1).i32(0);
    f.u8(12).i32(2).str(kGame);
    f.u8(12).i32(3).str(kSystem);
    // object 1, the run
    f.u8(5).i32(1).str("Ghost+File").i32(2).str(t.routeName).str("timeScale");
    // A class record lists the kinds of all its members first, then the extra details of each,
    // then its library id. Here 4 and 0 are the kinds (class, primitive), the queue's name and
    // library 3 belong to the first, the primitive code to the second, and the last 2 is the run's
    // own library.
    f.u8(4).u8(0).str(kQueue).i32(3).u8(t.timeScaleType).i32(2);
    f.u8(9).i32(4).f32(0.7f);
    // object 4, the queue
    f.u8(5).i32(4).str(kQueue).i32(5).str("_array").str("_head").str("_tail").str("_size").str(t.lastQueueMember);
    f.u8(4).u8(0).u8(0).u8(0).u8(0).str("Ghost+Data[]").i32(2).u8(8).u8(8).u8(8).u8(8).i32(3);
    // Values in the order of the names above. _tail is 0 because two samples fill the array of two
    // and the next free place wraps round: (0 + 2) % 2.
    f.u8(9).i32(t.arrayRef).i32(t.head).i32(0).i32(t.size).i32(0);
    // object 5, the array
    f.u8(7).i32(5).u8(0).i32(1).i32(t.arrayLength).u8(4).str("Ghost+Data").i32(2);
    f.u8(9).i32(t.firstElement);
    // The null replaces the second reference only. Object 7 is still written below, so the missing
    // element is the single fault.
    if (t.secondElementNull) f.u8(10);
    else f.u8(9).i32(7);
    // object 6, the first sample with the class's layout, and 7 sharing it
    f.u8(5).i32(6).str("Ghost+Data").i32(8);
    for (const char* name : {"posX", "posY", "posZ", "rotX", "rotY", "rotZ", "rotW"}) f.str(name);
    f.str(t.lastSampleMember);
    // Eight kinds, all primitive, and then eight primitive codes. The code of posX is written
    // apart from the others so that a tweak can change it alone.
    for (int i = 0; i < 8; ++i) f.u8(0);
    f.u8(t.posXType);
    for (int i = 1; i < 8; ++i) f.u8(11);
    f.i32(2).sample(a);
    // Names object 6 as the source of its layout, so the eight values follow with no member names
    // or types.
    f.u8(1).i32(7).i32(6).sample(b);
    f.u8(t.end);
    return f.s;
}

Data Sample(int i) {
    // Gives each index its own values, so swapped samples or members show up. Sample(1) is {1.5,
    // -0.75, 1/3, 0.1, -0.2, 0.3, 0.9, -19}.
    const float x = static_cast<float>(i);
    return {x * 1.5f, 0.25f - x, x / 3, 0.1f * x, -0.2f, 0.3f, 0.9f, x - 20};
}

std::deque<Data> Samples(int n) {
    std::deque<Data> route;
    for (int i = 0; i < n; ++i) route.push_back(Sample(i));
    return route;
}

// Compares bytes because == would accept 0.0 for -0.0.
bool SameBits(const Data& x, const Data& y) { return std::memcmp(&x, &y, sizeof(Data)) == 0; }

class GhostFileTest : public testing::Test {
protected:
    // Must be declared before path, whose initialiser uses it.
    TempDir dir;
    std::string path = dir / "CarGhost.bin";

    std::string Bytes() const { return platform::Files::ReadAll(path).value(); }
    // Sends the same bytes through both ways of reading, from disk and from memory, and returns
    // the result from disk. Parse is given the path as well, so that its messages can name the
    // same file.
    platform::Result<Ghost::File> ReadBytes(const std::string& bytes) {
        EXPECT_TRUE(platform::Files::WriteAtomic(path, bytes).ok());
        platform::Result<Ghost::File> read = Ghost::File::Read(path);
        // The same bytes held in memory read the same, a refusal word for word.
        const platform::Result<Ghost::File> parsed = Ghost::File::Parse(path, bytes);
        EXPECT_EQ(parsed.ok(), read.ok());
        EXPECT_EQ(parsed.error(), read.error());
        // The routes exist only when both reads succeeded; after a refusal there is nothing to
        // dereference.
        if (parsed.ok() && read.ok()) {
            EXPECT_EQ(parsed->route, read->route);
        }
        return read;
    }
};

TEST_F(GhostFileTest, TwoSamplesGiveExactlyTheHandMadeLayout) {
    Ghost::File file;
    // timeScale is left at its default, which has to be the 0.7 written by TwoSampleFile for the
    // bytes to match.
    file.route = {Sample(1), Sample(2)};
    ASSERT_TRUE(file.Write(path).ok());
    EXPECT_EQ(Bytes(), TwoSampleFile(Sample(1), Sample(2)));
    EXPECT_EQ(file.Bytes().value(), Bytes()) << "the bytes in memory are the file's";
}

TEST_F(GhostFileTest, ARunFinishedInStep1000HasOneFullSampleRecordAndAHundredReferringToIt) {
    Ghost::File file;
    file.route = Samples(101);
    ASSERT_TRUE(file.Write(path).ok());

    platform::Result<nrbf::Graph> graph = nrbf::NrbfRead(Bytes());
    ASSERT_TRUE(graph.ok()) << graph.error();
    // The run, the queue and the array, plus one object per sample. The libraries take ids 2 and 3
    // but are not counted as objects.
    EXPECT_EQ(graph->objects.size(), 3u + 101u);
    const nrbf::Object& array = graph->objects.at(5);
    ASSERT_EQ(array.length, 101);
    for (std::int32_t i = 0; i < 101; ++i) {
        // Elements are references, so each is followed to the sample's record. The ids run on from
        // 6 without gaps, and each sample, the first included, gives 6 as the source of its
        // layout.
        const nrbf::Object* sample = graph->Target(graph->Element(array, i));
        ASSERT_NE(sample, nullptr) << i;
        EXPECT_EQ(sample->id, 6 + i);
        EXPECT_EQ(sample->record, i == 0 ? nrbf::RecordType::ClassWithMembersAndTypes : nrbf::RecordType::ClassWithId);
        EXPECT_EQ(sample->metadataId, 6);
        EXPECT_EQ(graph->Member(*sample, "posX")->single, Sample(i).posX);
    }
    EXPECT_EQ(graph->Member(graph->objects.at(4), "_size")->int32, 101);

    platform::Result<Ghost::File> read = Ghost::File::Read(path);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->route, file.route);
    EXPECT_EQ(read->timeScale, 0.7f);
    EXPECT_EQ(read->Duration(), 14140);
}

TEST_F(GhostFileTest, OddFloatsComeBackBitForBit) {
    using L = std::numeric_limits<float>;
    Ghost::File file;
    // Signed zero, denormals, the limits and the infinities: values that a conversion through text
    // or a flush of denormals to zero could change.
    file.route.push_back({-0.0f, L::denorm_min(), -L::denorm_min(), L::min(), L::max(), L::lowest(), L::infinity(),
                          -L::infinity()});
    file.route.push_back({0.7f, 1e-40f, -3.4e-39f, 1.0f / 3, 16777217.0f, -1e-45f, L::epsilon(), 0.0f});
    file.timeScale = -0.0f;
    ASSERT_TRUE(file.Write(path).ok());
    platform::Result<Ghost::File> read = Ghost::File::Read(path);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read->route.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(SameBits(read->route[i], file.route[i])) << i;
    // An equality check would pass for +0.0 as well, so the sign is tested by itself.
    EXPECT_TRUE(std::signbit(read->timeScale));
}

TEST_F(GhostFileTest, AnEmptyRunIsWrittenAndRead) {
    Ghost::File file;
    ASSERT_TRUE(file.Write(path).ok());
    platform::Result<nrbf::Graph> graph = nrbf::NrbfRead(Bytes());
    ASSERT_TRUE(graph.ok()) << graph.error();
    EXPECT_EQ(graph->objects.size(), 3u) << "the run, the queue and its empty array";
    // No index lies inside an array of length 0, so the rule that refuses _head 2 in an array of 2
    // must not reject this file.
    EXPECT_EQ(graph->objects.at(5).length, 0);
    platform::Result<Ghost::File> read = Ghost::File::Read(path);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(read->route.empty());
    EXPECT_EQ(read->timeScale, 0.7f);
}

TEST_F(GhostFileTest, WritingReplacesTheEarlierFileAndLeavesNothingElse) {
    Ghost::File longer;
    longer.route = Samples(50);
    ASSERT_TRUE(longer.Write(path).ok());
    Ghost::File shorter;
    shorter.route = Samples(3);
    // The second file is shorter, so writing over the first without truncating it would leave old
    // samples at the end.
    ASSERT_TRUE(shorter.Write(path).ok());
    EXPECT_EQ(Ghost::File::Read(path)->route, shorter.route);
    int entries = 0;
    // Counting the folder's entries catches a temporary file left under any name.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) ++entries, (void)entry;
    EXPECT_EQ(entries, 1);

    // Write does not create missing folders; it returns an error that contains the path.
    platform::Status failed = shorter.Write(dir / "no-such-folder/ghost.bin");
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("no-such-folder"), std::string::npos) << failed.error();
}

// A queue after dequeues: other library names, members and classes in another order, an array longer than
// the queue, starting at 4 and wrapping to 0, nulls in the unused places, and samples given inline in
// both class-record forms as well as by reference.
TEST_F(GhostFileTest, AQueueStartingMidArrayWrapsAndSkipsTheNullsAfterIt) {
    const Data a = Sample(10), b = Sample(11), c = Sample(12);
    nrbf::NrbfWriter w;
    w.Header(1, -1);
    w.Library(10, "Other, Version=1.2.3.4, Culture=neutral, PublicKeyToken=0123456789abcdef");
    w.Library(11, "Elsewhere");
    using T = nrbf::MemberType;
    // timeScale comes before route here, the reverse of the game's order, so members have to be
    // found by name.
    const std::array<nrbf::MemberInfo, 2> run = {{{"timeScale", T::Primitive(nrbf::PrimitiveType::Single)},
                                                  {"route", T::Class("Q", 11)}}};
    w.ClassWithMembersAndTypes(1, "Run", run, 10);
    w.Single(0.5f);
    w.Reference(2);
    const auto int32 = T::Primitive(nrbf::PrimitiveType::Int32);
    const std::array<nrbf::MemberInfo, 5> queue = {{{"_size", int32},
                                                    {"_array", T::Class("S[]", 10)},
                                                    {"_head", int32},
                                                    {"_version", int32},
                                                    {"_tail", int32}}};
    w.ClassWithMembersAndTypes(2, "Q", queue, 11);
    // In the order of the names above: _size 3, _array object 3, _head 4, _version 9, _tail 1.
    // Sample i lies at place (4 + i) % 6, which gives places 4, 5 and 0, and the next free one is
    // 1.
    w.Int32(3);
    w.Reference(3);
    w.Int32(4);
    w.Int32(9);
    w.Int32(1);
    // Has an extra Int32 member, "id", in front. The reader must pass over it without shifting the
    // floats.
    std::array<nrbf::MemberInfo, 9> sample;
    const char* names[] = {"id", "posX", "posY", "posZ", "rotX", "rotY", "rotZ", "rotW", "wheelY"};
    for (int i = 0; i < 9; ++i) sample[i] = {names[i], i == 0 ? int32 : T::Primitive(nrbf::PrimitiveType::Single)};
    // Writes the values that belong to the class record just before it, so each call has to follow
    // its record directly. The leading 0 fills "id".
    const auto values = [&](const Data& d) {
        w.Int32(0);
        for (float v : {d.posX, d.posY, d.posZ, d.rotX, d.rotY, d.rotZ, d.rotW, d.wheelY}) w.Single(v);
    };
    w.SingleArray(3, 6, T::Class("S", 10));
    w.ClassWithMembersAndTypes(30, "S", sample, 10); // place 0: the third sample
    values(c);
    w.Null(); // places 1 to 3: free
    w.Nulls(2);
    w.Reference(40); // place 4: the first sample
    w.ClassWithId(50, 30); // place 5: the second
    values(b);
    // Object 40 comes after the array that refers to it, and its id is lower than that of the
    // earlier object 50. Neither order may matter to the reader.
    w.ClassWithId(40, 30);
    values(a);
    w.End();

    platform::Result<Ghost::File> read = ReadBytes(w.Bytes());
    ASSERT_TRUE(read.ok()) << read.error();
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(read->route, (std::deque<Data>{a, b, c}));
    EXPECT_EQ(read->timeScale, 0.5f);
}

TEST_F(GhostFileTest, EveryShortenedFileIsAnErrorNamingTheFile) {
    const std::string whole = TwoSampleFile(Sample(1), Sample(2));
    // The whole file has to read first; otherwise the failures below would prove nothing about the
    // cut.
    ASSERT_TRUE(ReadBytes(whole).ok());
    // Runs from no bytes at all to all but the last. Even losing the final end record is an error,
    // although both samples are complete by then.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        platform::Result<Ghost::File> read = ReadBytes(whole.substr(0, length));
        ASSERT_FALSE(read.ok()) << length;
        // rfind with position 0 matches only at the start of the text, so the message must begin
        // with the path.
        EXPECT_EQ(read.error().rfind(path + ": not a ghost file: at byte ", 0), 0u) << read.error();
    }
    EXPECT_FALSE(Ghost::File::Read(dir / "missing.bin").ok());
}

TEST_F(GhostFileTest, MalformedFilesAreRefusedWithTheFault) {
    struct Case {
        const char* name;
        Tweaks tweaks;
        const char* fault;
    };
    // Starts from the defaults, which give a valid file, and applies one change, so a refusal can
    // be put down to that change.
    const auto with = [](auto change) {
        Tweaks t;
        change(t);
        return t;
    };
    // Some faults come from pointing at the wrong object: _array at 6 names a sample, and at 1 it
    // leads back to the run, which closes a cycle. The huge length declares far more elements than
    // follow, so the reader meets a record that cannot be one.
    const Case cases[] = {
        {"no route", with([](Tweaks& t) { t.routeName = "roads"; }), "no \"route\""},
        {"time scale not a float", with([](Tweaks& t) { t.timeScaleType = 8; }), "\"timeScale\" of object 1 at byte"},
        {"queue without _version", with([](Tweaks& t) { t.lastQueueMember = "_versiox"; }), "no \"_version\" member"},
        {"_size beyond the array", with([](Tweaks& t) { t.size = 3; }), "\"_size\" 3 does not fit its array of 2"},
        {"negative _size", with([](Tweaks& t) { t.size = -1; }), "\"_size\" -1"},
        {"_head beyond the array", with([](Tweaks& t) { t.head = 2; }), "\"_head\" 2 is outside"},
        {"a null inside the queue", with([](Tweaks& t) { t.secondElementNull = true; }), "sample 1 (array element 1) is missing"},
        {"a float member stored as Int32", with([](Tweaks& t) { t.posXType = 8; }), "\"posX\" of sample 0"},
        {"a sample member missing", with([](Tweaks& t) { t.lastSampleMember = "wheelZ"; }), "no \"wheelY\" member"},
        {"_array is no array", with([](Tweaks& t) { t.arrayRef = 6; }), "\"_array\" of object 4 at byte"},
        {"reference cycle", with([](Tweaks& t) { t.arrayRef = 1; }), "cycle"},
        {"dangling reference", with([](Tweaks& t) { t.firstElement = 99; }), "refers to object 99"},
        {"huge array length", with([](Tweaks& t) { t.arrayLength = 0x7FFFFFFF; }), "where a value belongs"},
        {"unknown record type", with([](Tweaks& t) { t.end = 99; }), "unknown record type 99"},
    };
    for (const Case& c : cases) {
        platform::Result<Ghost::File> read = ReadBytes(TwoSampleFile(Sample(1), Sample(2), c.tweaks));
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(read.error().rfind(path + ": not a ghost file: ", 0), 0u) << c.name << ": " << read.error();
        // Checks for the particular fault, so a case cannot pass by being refused for another
        // reason.
        EXPECT_NE(read.error().find(c.fault), std::string::npos) << c.name << ": " << read.error();
    }
}

// The length counts samples, not the gaps between them: one sample already gives 140, none gives
// 0, and 101 give 14140.
TEST(GhostFileDuration, Is140MillisecondsPerSample) {
    for (int n : {0, 1, 2, 101, 1000}) {
        Ghost::File file;
        file.route = Samples(n);
        EXPECT_EQ(file.Duration(), 140 * n) << n;
    }
}

} // namespace
