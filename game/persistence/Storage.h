// Storage: the only way the game keeps anything between runs — typed, bit-packed profile cells in the
// preferences store, and text and object files under the data folder.
#pragma once

#include "game/persistence/Cells.h"
#include "game/persistence/ObjectFileFormat.h"
#include "game/persistence/Parser.h"
#include "platform/core/Result.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class DataWriter;
class IConvertibleToText;
class IWritableData;

/// Cells live in platform::PlayerPrefs, which must be open. Missing keys are never errors (integers read
/// 0, strings "", packed cells 0/false, flags unset). A write the store cannot carry out does not reach
/// the caller: ProfileWrites keeps the value (reads see it), tells the player once and writes it later.
/// Main thread only.
///
/// Key scheme: bool cells "b<n>" with flags "ib<n>", byte cells "y<n>" with flags "iy<n>", integer cells
/// "i<id>", string cells "s<id>". Other keys in the store ("mantoaccount", the "<cell>.unreadable.<date>"
/// backups of RecordRecovery) are outside the scheme.
class Storage {
public:
    /// One packed kind: keys begin with `prefix`, each cell is `size` bits of a stored integer.
    struct Cell {
        std::string_view prefix;
        int size;
    };
    static constexpr Cell boolCell{"b", 1};
    static constexpr Cell byteCell{"y", 8};
    static constexpr std::string_view integer = "i";
    static constexpr std::string_view string = "s";
    static constexpr std::string_view isset = "i"; ///< first letter of the is-set flag keys

    template <class T>
    static constexpr bool isByteValue = std::is_enum_v<T> ||
                                        (std::is_integral_v<T> && !std::same_as<T, bool>);

    // Bool cells.
    static bool Get(BoolCell cell);
    /// The stored bit when its flag is set (an explicit false included), else `defaultValue`.
    static bool Get(BoolCell cell, bool defaultValue);
    static void Set(BoolCell cell, bool value);
    static bool IsSet(BoolCell cell);

    // Byte cells.
    static std::uint8_t Get(ByteCell cell);
    /// The stored byte when its flag is set (an explicit 0 included), else `defaultValue`.
    static std::uint8_t Get(ByteCell cell, std::uint8_t defaultValue);
    /// The byte as a T (an enumeration or integer stored as its value).
    template <class T>
    requires isByteValue<T>
    static T Get(ByteCell cell) { return static_cast<T>(Get(cell)); }
    template <class T>
    requires isByteValue<T>
    static T Get(ByteCell cell, T defaultValue) {
        return IsSet(cell) ? static_cast<T>(Get(cell)) : defaultValue;
    }
    /// Stores the low 8 bits of `value` and sets the flag.
    template <class T>
    requires isByteValue<T>
    static void Set(ByteCell cell, T value) {
        Set(byteCell, static_cast<int>(value), static_cast<int>(cell));
    }
    static bool IsSet(ByteCell cell);

    // Integer cells.
    static int Get(IntCell cell);
    static int Get(IntCell cell, int defaultValue);
    static void Set(IntCell cell, int value);
    /// Stores the value (0 when missing) + 1 and returns it.
    static int Increment(IntCell cell);
    static bool IsSet(IntCell cell);

    // String cells.
    static std::string Get(StringCell cell);
    static std::string Get(StringCell cell, std::string_view defaultValue);
    static void Set(StringCell cell, std::string_view value);
    /// Lets `record` read itself from a Parser over the stored text ("" when missing). The record's own
    /// errors (Parser::DataEnd, RecordError) reach the caller.
    static void Get(StringCell cell, IConvertibleToText& record);
    /// Stores the text `record` writes (line break "\n").
    static void Set(StringCell cell, const IWritableData& record);
    static void Set(StringCell cell, const DataWriter& writer);
    static bool IsSet(StringCell cell);

    /// True when the cell already holds `value`; otherwise stores it and returns false.
    static bool ExpectValue(BoolCell cell, bool value);
    static bool ExpectValue(StringCell cell, std::string_view value);

    /// The stored keys: "i<id>", "s<id>".
    static std::string Key(IntCell cell);
    static std::string Key(StringCell cell);

    // The packed kinds rest on these.
    /// The cell's `size` bits as an integer.
    static int Get(Cell cell, int id);
    /// Replaces the cell's bits with the low `size` bits of `value`, then sets its flag.
    static void Set(Cell cell, int value, int id);
    static bool IsSet(Cell cell, int id);
    static void SetAsSet(Cell cell, int id);
    /// The flag integer under "i" + `name`.
    static int GetIsValueSet(std::string_view name);
    static bool HasKey(std::string_view key);

    // Files. A name may hold sub-folders ("CarGhost/Your/...") but never "..".
    /// The persistent data folder + "/Data/".
    static std::string DataPath();
    /// The streaming-assets folder + "/".
    static std::string StreamingPath();
    /// Creates the data folder if it does not exist.
    static platform::Status CreateStructure();
    /// Creates DataPath() + `value` with any missing parents.
    static platform::Status CreatePath(std::string_view value);
    /// The whole text of DataPath() + name + ".txt".
    static platform::Result<std::string> GetFileContent(std::string_view name);
    static platform::Result<Parser> LoadFile(std::string_view name);
    /// Creates or replaces the text file atomically (UTF-8, no byte order mark).
    static platform::Status SaveFile(std::string_view name, std::string_view content);
    static platform::Status SaveFile(std::string_view name, const DataWriter& writer);

    /// Writes `object` as DataPath() + name + ".bin" (atomically: a temporary file renamed into place).
    template <class T> static platform::Status SerializeToFile(std::string_view name, const T& object) {
        return WriteObjectFile(name, ObjectFileFormat<T>::Write(object));
    }
    /// Reads the object file `name`; when it is not in the data folder the streaming asset of the same
    /// name is copied there first. Fails when neither exists or the bytes do not hold a T.
    template <class T> static platform::Result<T> DeserializeFile(std::string_view name) {
        auto bytes = ReadObjectFile(name);
        if (!bytes) return platform::Error{bytes.error()};
        return ObjectFileFormat<T>::Read(*bytes);
    }
    /// All bytes of the object file `name` in the data folder.
    static platform::Result<std::string> ConvertFileToBytesArray(std::string_view name);
    /// Copies the streaming asset `name` to `path` and returns `path`.
    static platform::Result<std::string> GetStreamingAssetPath(const std::string& path,
                                                               std::string_view name);
    /// Copies StreamingPath() + fileName to `destinationPath` (creating its folder). A missing asset
    /// fails and leaves nothing at `destinationPath` that a later read could take for it.
    static platform::Status UnpackStreamingAsset(const std::string& destinationPath,
                                                 std::string_view fileName);

private:
    static std::string ObjectFilePath(std::string_view name);
    static platform::Status WriteObjectFile(std::string_view name, std::string_view bytes);
    static platform::Result<std::string> ReadObjectFile(std::string_view name);
};
