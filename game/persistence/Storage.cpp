// Storage: the only way the game keeps anything between runs — typed, bit-packed profile cells in the
// preferences store, and text and object files under the data folder.
#include "game/persistence/Storage.h"

#include "game/persistence/DataWriter.h"
#include "game/persistence/IConvertibleToText.h"
#include "game/persistence/ProfileWrites.h"
#include "game/util/IntUtils.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

#include <cassert>
#include <filesystem>

using MyUtils::IntUtils;

namespace {

// Joins the parts with nothing between them: "i", "b" and 0 give "ib0".
std::string Concat(std::string_view a, std::string_view b, int number) {
    std::string key(a);
    key += b;
    key += std::to_string(number);
    return key;
}

int Id(auto cell) {
    return static_cast<int>(cell);
}

/// Names come from the game (map names, fixed folders): a ".." is a programmer error.
[[maybe_unused]] bool IsSafeName(std::string_view name) {
    // Compares whole path components, so "a..b" passes while "a/../b" does not. An empty name and
    // a leading '/' are refused too. The callers use it only inside assert, so a build with NDEBUG
    // skips the check.
    for (const auto& part : std::filesystem::path(name)) {
        if (part == "..") return false;
    }
    return !name.empty() && name.front() != '/';
}

} // namespace

// Packed cells.

int Storage::Get(Cell cell, int id) {
    // Finds the cell by its bit position in a run of 32-bit integers. Byte cell 5 starts at bit
    // 40, so it lies in "y1" from bit 8. The sizes 1 and 8 divide 32, so no cell straddles two
    // integers; a new size has to keep that.
    const int position = cell.size * id;
    const int stored = ProfileWrites::GetInt(Concat(cell.prefix, "", position / 32));
    return IntUtils::GetBit(stored, position % 32, cell.size);
}

// Reads the whole integer, swaps in this cell's bits and writes it back, because up to 31 other
// cells share the key. The flag is raised after the value, so an explicit 0 can be told from a
// cell that was not written.
void Storage::Set(Cell cell, int value, int id) {
    const int position = cell.size * id;
    const std::string key = Concat(cell.prefix, "", position / 32);
    const int stored = ProfileWrites::GetInt(key);
    ProfileWrites::SetInt(key, IntUtils::SetFixedLengthBitValue(stored, value, cell.size, position % 32));
    SetAsSet(cell, id);
}

// Flags take one bit per id whatever the cell's size, so they are divided differently from the
// values: byte cell 5 has its value in "y1" but its flag in bit 5 of "iy0".
bool Storage::IsSet(Cell cell, int id) {
    return IntUtils::GetBit(GetIsValueSet(Concat(cell.prefix, "", id / 32)), id % 32) != 0;
}

// Only ever raises the bit, keeping the other 31 flags in the integer.
void Storage::SetAsSet(Cell cell, int id) {
    const std::string key = Concat(isset, cell.prefix, id / 32);
    ProfileWrites::SetInt(key, IntUtils::SetBit1(ProfileWrites::GetInt(key), id % 32));
}

// Flag keys and integer cells both start with "i". They stay apart because a flag key goes on with
// the packed prefix's letter ("ib0"), an integer cell with its number ("i0").
int Storage::GetIsValueSet(std::string_view name) {
    return ProfileWrites::GetInt(std::string(isset) + std::string(name));
}

bool Storage::HasKey(std::string_view key) {
    return ProfileWrites::HasKey(key);
}

// Bool and byte cells.

bool Storage::Get(BoolCell cell) {
    return Get(boolCell, Id(cell)) != 0;
}
bool Storage::Get(BoolCell cell, bool defaultValue) {
    return IsSet(cell) ? Get(cell) : defaultValue;
}
void Storage::Set(BoolCell cell, bool value) {
    Set(boolCell, value ? 1 : 0, Id(cell));
}
bool Storage::IsSet(BoolCell cell) {
    return IsSet(boolCell, Id(cell));
}

std::uint8_t Storage::Get(ByteCell cell) {
    return static_cast<std::uint8_t>(Get(byteCell, Id(cell)));
}
std::uint8_t Storage::Get(ByteCell cell, std::uint8_t defaultValue) {
    return IsSet(cell) ? Get(cell) : defaultValue;
}
bool Storage::IsSet(ByteCell cell) {
    return IsSet(byteCell, Id(cell));
}

// Integer and string cells.

std::string Storage::Key(IntCell cell) {
    return Concat(integer, "", Id(cell));
}
std::string Storage::Key(StringCell cell) {
    return Concat(string, "", Id(cell));
}

int Storage::Get(IntCell cell) {
    return ProfileWrites::GetInt(Key(cell));
}
int Storage::Get(IntCell cell, int defaultValue) {
    return ProfileWrites::GetInt(Key(cell), defaultValue);
}
void Storage::Set(IntCell cell, int value) {
    ProfileWrites::SetInt(Key(cell), value);
}
bool Storage::IsSet(IntCell cell) {
    return ProfileWrites::HasKey(Key(cell));
}

// At 2147483647 the next value is -2147483648; adding as unsigned avoids the undefined signed
// overflow.
int Storage::Increment(IntCell cell) {
    // Wraps like the 32-bit counter it is rather than overflowing.
    const int next = static_cast<int>(static_cast<unsigned>(Get(cell)) + 1u);
    Set(cell, next);
    return next;
}

std::string Storage::Get(StringCell cell) {
    return ProfileWrites::GetString(Key(cell));
}
std::string Storage::Get(StringCell cell, std::string_view defaultValue) {
    return ProfileWrites::GetString(Key(cell), defaultValue);
}
void Storage::Set(StringCell cell, std::string_view value) {
    ProfileWrites::SetString(Key(cell), value);
}
bool Storage::IsSet(StringCell cell) {
    return ProfileWrites::HasKey(Key(cell));
}

// Text left over after the record is not looked at here, and an exception can leave `record`
// partly loaded. RecordRecovery::Load is the path that deals with both.
void Storage::Get(StringCell cell, IConvertibleToText& record) {
    Parser parser(Get(cell));
    record.LoadFromText(parser);
}

void Storage::Set(StringCell cell, const IWritableData& record) {
    DataWriter writer("\n");
    Set(cell, writer.GetText(record));
}

void Storage::Set(StringCell cell, const DataWriter& writer) {
    Set(cell, writer.Text());
}

// A missing cell reads as false, so expecting false returns true without storing anything, and the
// is-set flag stays down.
bool Storage::ExpectValue(BoolCell cell, bool value) {
    if (Get(cell) == value) return true;
    Set(cell, value);
    return false;
}

// Likewise, expecting "" from a missing cell returns true and creates no key.
bool Storage::ExpectValue(StringCell cell, std::string_view value) {
    if (Get(cell) == value) return true;
    Set(cell, value);
    return false;
}

// Files.

std::string Storage::DataPath() {
    return platform::Paths::persistentDataPath() + "/Data/";
}
std::string Storage::StreamingPath() {
    return platform::Paths::streamingAssetsPath() + "/";
}

platform::Status Storage::CreateStructure() {
    return platform::Files::CreateDirectories(DataPath());
}

platform::Status Storage::CreatePath(std::string_view value) {
    assert(IsSafeName(value));
    return platform::Files::CreateDirectories(DataPath() + std::string(value));
}

platform::Result<std::string> Storage::GetFileContent(std::string_view name) {
    assert(IsSafeName(name));
    return platform::Files::ReadAll(DataPath() + std::string(name) + ".txt");
}

// Only a failed file read is reported here; errors in the content surface later, when a record
// reads from the parser.
platform::Result<Parser> Storage::LoadFile(std::string_view name) {
    auto content = GetFileContent(name);
    if (!content) return platform::Error{content.error()};
    return Parser(std::move(content).value());
}

platform::Status Storage::SaveFile(std::string_view name, std::string_view content) {
    assert(IsSafeName(name));
    const std::filesystem::path path = DataPath() + std::string(name) + ".txt";
    // The name may contain sub-folders, so the parent folder has to exist before the write. If it
    // cannot be made, that error is returned and no write is tried.
    if (auto made = platform::Files::CreateDirectories(path.parent_path()); !made) return made;
    return platform::Files::WriteAtomic(path, content);
}

platform::Status Storage::SaveFile(std::string_view name, const DataWriter& writer) {
    return SaveFile(name, writer.Text());
}

std::string Storage::ObjectFilePath(std::string_view name) {
    assert(IsSafeName(name));
    return DataPath() + std::string(name) + ".bin";
}

platform::Status Storage::WriteObjectFile(std::string_view name, std::string_view bytes) {
    const std::filesystem::path path = ObjectFilePath(name);
    if (auto made = platform::Files::CreateDirectories(path.parent_path()); !made) return made;
    return platform::Files::WriteAtomic(path, bytes);
}

// The streaming asset serves only as the first copy. Once the file is in the data folder it is the
// one read, so a changed asset does not show while that copy exists.
platform::Result<std::string> Storage::ReadObjectFile(std::string_view name) {
    const std::string path = ObjectFilePath(name);
    if (!platform::Files::Exists(path)) {
        auto copied = GetStreamingAssetPath(path, std::string(name) + ".bin");
        if (!copied) return platform::Error{copied.error()};
    }
    return platform::Files::ReadAll(path);
}

// Unlike ReadObjectFile, this does not fall back to the streaming asset: a file absent from the
// data folder is an error.
platform::Result<std::string> Storage::ConvertFileToBytesArray(std::string_view name) {
    return platform::Files::ReadAll(ObjectFilePath(name));
}

// Hands back the destination it was given, not a path inside the streaming folder, so the caller
// can read the copy straight away.
platform::Result<std::string> Storage::GetStreamingAssetPath(const std::string& path, std::string_view name) {
    if (auto unpacked = UnpackStreamingAsset(path, name); !unpacked) return platform::Error{unpacked.error()};
    return path;
}

platform::Status Storage::UnpackStreamingAsset(const std::string& destinationPath,
                                               std::string_view fileName) {
    assert(IsSafeName(fileName));
    // On this platform the streaming assets are plain files: the copy is a file copy, which fails for a
    // missing asset and then creates nothing at the destination.
    const std::filesystem::path destination = destinationPath;
    // The folder is made before the copy is tried, so a missing asset can still leave an empty
    // folder behind.
    if (auto made = platform::Files::CreateDirectories(destination.parent_path()); !made) return made;
    return platform::Files::CopyAtomic(StreamingPath() + std::string(fileName), destination);
}
