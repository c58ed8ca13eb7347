// Storage: the packed cells' keys, bits and flags as they lie in a real preferences file, and the data
// folder's text and object files with the streaming-asset fallback.
#include "game/persistence/Storage.h"

#include "game/persistence/DataWriter.h"
#include "game/persistence/Preference.h"
#include "platform/io/PlayerPrefs.h"
#include "tests/game/persistence/ProfileFixture.h"

#include <fstream>

using platform::PlayerPrefs;

namespace {

/// A trivial object-file format for tests: the bytes "lap:" followed by the number.
struct TestLap {
    int score = 0;
};

} // namespace

// Stands outside the unnamed namespace because a specialisation must be declared in a scope that
// encloses its template. SerializeToFile and DeserializeFile pick it by type, so Read has to
// accept exactly what Write produces.
template <> struct ObjectFileFormat<TestLap> {
    static std::string Write(const TestLap& lap) { return "lap:" + std::to_string(lap.score); }
    static platform::Result<TestLap> Read(std::string_view bytes) {
        // A wrong prefix becomes an error result before std::stoi sees the bytes. The prefix is
        // four characters, so "lap:30000" leaves "30000" for the number.
        if (!bytes.starts_with("lap:")) return platform::Error{"not a lap file"};
        return TestLap{std::stoi(std::string(bytes.substr(4)))};
    }
};

namespace {

// Creates the parent folders first, since std::ofstream does not. The stream is a temporary that
// closes at the end of its statement, so the bytes can be read back as soon as this returns.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

using StorageCells = ProfileFixture;

TEST_F(StorageCells, AFreshStoreReadsZeroUnsetAndDefaults) {
    EXPECT_EQ(Storage::Get(ByteCell::Camera), 0);
    EXPECT_FALSE(Storage::IsSet(ByteCell::Camera));
    EXPECT_EQ(Storage::Get(ByteCell::Music, Preference::Music::Enabled), Preference::Music::Enabled);
    EXPECT_FALSE(Storage::Get(BoolCell::FPSLimit));
    EXPECT_TRUE(Storage::Get(BoolCell::FPSLimit, true));
    EXPECT_EQ(Storage::Get(IntCell::RunId), 0);
    EXPECT_EQ(Storage::Get(IntCell::RunId, 9), 9);
    EXPECT_EQ(Storage::Get(StringCell::Progress), "");
    EXPECT_EQ(Storage::Get(StringCell::Progress, "none"), "none");
    EXPECT_FALSE(Storage::IsSet(StringCell::Progress));
    // Has to follow all the reads above, so that a getter storing its default would show up here.
    EXPECT_TRUE(PlayerPrefs::All().empty()) << "reading writes nothing";
}

// Cell n lies in integer "y" + n / 4, at bit 8 * (n % 4). AppVersion is cell 7, so it takes the
// top byte of y1; BrakingAssistance is cell 10, so it starts at bit 16 of y2.
TEST_F(StorageCells, ByteCellsPackFourToAnIntegerWithOneFlagBitEach) {
    Storage::Set(ByteCell::Camera, Preference::Camera::Bumper);
    Storage::Set(ByteCell::Control, 4);
    Storage::Set(ByteCell::BrakingAssistance, 1);
    Storage::Set(ByteCell::AppVersion, 300); // only the low 8 bits (44) are kept
    Reopen();

    // Raw integers as they lie in the file: y0 holds Camera (bits 8-15) and Control (bits 24-31).
    EXPECT_EQ(PlayerPrefs::GetInt("y0"), (4 << 24) | (2 << 8));
    EXPECT_EQ(static_cast<unsigned>(PlayerPrefs::GetInt("y1")), 44u << 24);
    EXPECT_EQ(PlayerPrefs::GetInt("y2"), 1 << 16);
    // The flag bit of a byte cell is its id, not 8 x id.
    EXPECT_EQ(PlayerPrefs::GetInt("iy0"), (1 << 1) | (1 << 3) | (1 << 7) | (1 << 10));

    EXPECT_EQ(Storage::Get(ByteCell::Camera), 2) << "writing Control left its neighbour alone";
    EXPECT_EQ(Storage::Get(ByteCell::Control), 4);
    EXPECT_EQ(Storage::Get(ByteCell::AppVersion), 44);
    EXPECT_FALSE(Storage::IsSet(ByteCell::Music));

    // Storing 0 clears bits 8-15 of y0 but leaves the cell's flag set, which is how a stored 0
    // differs from an unset cell. Control in the top byte must survive the clearing.
    Storage::Set(ByteCell::Camera, 0);
    EXPECT_EQ(Storage::Get(ByteCell::Camera, 7), 0) << "an explicit 0 wins over the default";
    EXPECT_EQ(Storage::Get(ByteCell::Control), 4);
}

TEST_F(StorageCells, BoolCellsAreBitsOfB0WithFlagsInIb0) {
    // Written past Storage, so the bits are set while "ib0" has no flags. That separates the two
    // getters: without a default the bit is read, with a default the flag decides first.
    PlayerPrefs::SetInt("b0", ~(1 << 1)); // every neighbour of Desynchornization set
    EXPECT_TRUE(Storage::Get(BoolCell::FPSLimit)) << "a set bit reads true whatever its neighbours hold";
    EXPECT_FALSE(Storage::Get(BoolCell::Desynchornization));
    EXPECT_FALSE(Storage::Get(BoolCell::FPSLimit, false)) << "no flag yet: the default, not the bit";

    // Each Set changes one bit of b0 and raises the flag of the same number, even when the value
    // is false. The low byte goes from 0xFD to 0xFF with bit 1 set, then to 0xF7 with bit 3
    // cleared.
    Storage::Set(BoolCell::Desynchornization, true);
    Storage::Set(BoolCell::FPSLimit, false);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("b0"), ~(1 << 3));
    EXPECT_EQ(PlayerPrefs::GetInt("ib0"), (1 << 1) | (1 << 3));
    EXPECT_FALSE(Storage::Get(BoolCell::FPSLimit, true)) << "an explicit false wins over the default";
}

TEST_F(StorageCells, ExpectValueStoresOnlyWhenTheValueDiffers) {
    // The result tells whether the cell already held the value. An unset cell reads false here, so
    // expecting true stores it and returns false.
    EXPECT_FALSE(Storage::ExpectValue(BoolCell::FPSLimit, true));
    EXPECT_TRUE(Storage::Get(BoolCell::FPSLimit));
    PlayerPrefs::DeleteKey("ib0"); // a second call must not write (it would set the flag again)
    EXPECT_TRUE(Storage::ExpectValue(BoolCell::FPSLimit, true));
    EXPECT_FALSE(PlayerPrefs::HasKey("ib0"));

    EXPECT_FALSE(Storage::ExpectValue(StringCell::LastPlayed, "2025-01-02"));
    EXPECT_TRUE(Storage::ExpectValue(StringCell::LastPlayed, "2025-01-02"));
    EXPECT_FALSE(Storage::ExpectValue(StringCell::LastPlayed, "2025-01-03"));
}

TEST_F(StorageCells, IntegerAndStringCellsUseTheirOwnKeys) {
    EXPECT_EQ(Storage::Increment(IntCell::RunId), 1);
    EXPECT_EQ(Storage::Increment(IntCell::RunId), 2);
    Storage::Set(IntCell::UnsynchronizedExp, -5);
    Storage::Set(StringCell::GhostTime, "12 34 ");
    // DataWriter ends a number with a space, so the 7 is stored as "7 ".
    DataWriter writer;
    writer.Write(7);
    Storage::Set(StringCell::Login, writer);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("i0"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("i3"), -5);
    EXPECT_EQ(PlayerPrefs::GetString("s5"), "12 34 ");
    EXPECT_EQ(PlayerPrefs::GetString("s0"), "7 ");
    EXPECT_TRUE(Storage::IsSet(IntCell::RunId));
    EXPECT_FALSE(Storage::IsSet(IntCell::UserId));
    EXPECT_EQ(Storage::Get(IntCell::UserId, 3), 3);
}

using StorageFiles = ProfileFixture;

TEST_F(StorageFiles, FoldersAndTextFilesLieUnderTheDataFolder) {
    EXPECT_EQ(Storage::DataPath(), dir.string() + "/Data/");
    EXPECT_EQ(Storage::StreamingPath(), streamingDir.string() + "/");
    ASSERT_TRUE(Storage::CreateStructure().ok());
    ASSERT_TRUE(Storage::CreatePath("CarGhost/BuildIn").ok());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Data/CarGhost/BuildIn"));

    // The accented letters are two bytes each in UTF-8 and must come back unchanged. The parser
    // reads in order: GetWord stops at the space, which leaves 1 for Int.
    ASSERT_TRUE(Storage::SaveFile("notes", "r\xC3\xA9sum\xC3\xA9 1 ").ok());
    auto parser = Storage::LoadFile("notes");
    ASSERT_TRUE(parser.ok());
    EXPECT_EQ(parser->GetWord(), "r\xC3\xA9sum\xC3\xA9");
    EXPECT_EQ(parser->Int(), 1);
    EXPECT_FALSE(Storage::GetFileContent("missing").ok());
}

TEST_F(StorageFiles, ObjectFilesRoundTripThroughTheirFormat) {
    ASSERT_TRUE(Storage::SerializeToFile("CarGhost/Your/PeakDA", TestLap{30000}).ok());
    // The file holds the format's bytes with nothing added around them. Callers pass names without
    // an extension; on disk the file ends in ".bin", as the hand-written ones below do.
    EXPECT_EQ(Storage::ConvertFileToBytesArray("CarGhost/Your/PeakDA").value(), "lap:30000");
    auto lap = Storage::DeserializeFile<TestLap>("CarGhost/Your/PeakDA");
    ASSERT_TRUE(lap.ok()) << lap.error();
    EXPECT_EQ(lap->score, 30000);

    WriteFile(dir / "Data/CarGhost/Your/Other.bin", "not a lap");
    EXPECT_FALSE(Storage::DeserializeFile<TestLap>("CarGhost/Your/Other").ok()) << "another type is an error";
}

TEST_F(StorageFiles, AMissingObjectFileIsCopiedFromTheStreamingFolderOnce) {
    WriteFile(streamingDir / "CarGhost/BuildIn/PeakUF.bin", "lap:41000");
    auto first = Storage::DeserializeFile<TestLap>("CarGhost/BuildIn/PeakUF");
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(first->score, 41000);
    EXPECT_TRUE(std::filesystem::exists(dir / "Data/CarGhost/BuildIn/PeakUF.bin"));

    // With the source gone, the second load can succeed only from the copy made by the first.
    std::filesystem::remove(streamingDir / "CarGhost/BuildIn/PeakUF.bin");
    auto second = Storage::DeserializeFile<TestLap>("CarGhost/BuildIn/PeakUF");
    ASSERT_TRUE(second.ok()) << "the copy in the data folder is used from now on";
    EXPECT_EQ(second->score, 41000);
}

TEST_F(StorageFiles, AMissingStreamingAssetFailsAndLeavesNothingBehind) {
    auto ghost = Storage::DeserializeFile<TestLap>("CarGhost/BuildIn/NowhereDA");
    EXPECT_FALSE(ghost.ok());
    EXPECT_FALSE(ghost.error().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "Data/CarGhost/BuildIn/NowhereDA.bin"));
    // Walks the whole tree instead of testing one name, so a partly copied file under a temporary
    // name would be found too. Folders may remain.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "Data"))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path() << " left behind";
}
