/*
 * Builds a text report of the stored profile. PrintProfile opens the store, has ProfileReportText
 * build the whole text while the store is open, closes it and only then writes the text out. The
 * report goes through the cells by kind, then Records decodes three of the string cells field by
 * field, and last come the keys that no earlier part has covered. Read and Records add to the same
 * stream, so the order of the calls is the order of the lines.
 */
#include "game/core/ProfileReport.h"

#include "game/persistence/Cells.h"
#include "game/persistence/IConvertibleToText.h"
#include "game/persistence/Parser.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/persistence/RecordRecovery.h"
#include "game/persistence/Storage.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"

#include <array>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string_view>

namespace {

// The position of a name is the id of its cell, because ProfileReportText casts the index to
// BoolCell: index 2, "VideoTutorialShown", is read as cell 2. The order must therefore follow the
// enum.
constexpr std::array<const char*, 4> boolNames{"OnlineProgress", "Desynchornization", "VideoTutorialShown",
                                               "FPSLimit"};
// Indexed by ByteCell value in the same way, so a name put in the middle would relabel the cells
// after it.
constexpr std::array<const char*, 11> byteNames{
    "LeftDailyRewards", "Camera", "CarGhost",   "Control",         "Music",
    "MeasureUnit",      "Blur",   "AppVersion", "QualitySettings", "ScreenResolution",
    "BrakingAssistance"};
// Indexed by IntCell value.
constexpr std::array<const char*, 4> intNames{"RunId", "UserId", "RecordVersion", "UnsynchronizedExp"};
// These carry their ids explicitly because the ids have a gap: 2 is not listed, so a position
// would not give the right cell from "Progress" on.
constexpr std::array<std::pair<int, const char*>, 6> stringNames{{{0, "Login"},
                                                                   {1, "CarCustomisation"},
                                                                   {3, "Progress"},
                                                                   {4, "LastPlayed"},
                                                                   {5, "GhostTime"},
                                                                   {6, "PendingScores"}}};
// Indexed by section number, 0 to 3, as in Info::mapSection.
constexpr std::array<const char*, 4> sectionNames{"A", "B", "C", "full route"};
// Indexed by the number passed to medal.Get, 0 to 3.
constexpr std::array<const char*, 4> medalNames{"bronze", "silver", "gold", "platinum"};

/// A stored text as a terminal can show it: control characters (C0, DEL and C1) and the backslash are
/// written as escapes (\n, \r, \t, \\, \xNN, \u0085), so a damaged or crafted text can neither
/// move the cursor nor pass for lines of the report; a double quote becomes \" inside the quotes.
std::string Escape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because where char is signed a UTF-8 byte such as 0xC3 would be negative, pass
        // the test for c < 0x20 and index hex out of range.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            // The high half of the byte gives the first digit and the low half the second: 0x1B
            // becomes \x1B.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            const auto code = static_cast<unsigned char>(text[++i]); // U+0080-U+009F in UTF-8
            out += "\\u00";
            out += hex[code >> 4];
            out += hex[code & 0xF];
        } else {
            out += char(c);
        }
    }
    return out;
}

// Fills up to width with blanks, counted in bytes: "VideoTutorialShown" has 18, so a width of 22
// adds 4. A text of width or more is written whole with no blank after it.
void Pad(std::ostringstream& o, const std::string& s, size_t width) {
    o << s;
    for (size_t i = s.size(); i < width; ++i)
        o << ' ';
}

// The meaning of a stored preference byte, where the byte names a choice.
std::string ByteMeaning(ByteCell cell, int value) {
    // Takes the names in the order of the stored values, starting at 0: for Camera, 1 gives "
    // (Bonnet)". The range check must come before the indexing, since a stored byte can hold a
    // number beyond the list.
    auto pick = [value](std::initializer_list<const char*> names) -> std::string {
        if (value < 0 || value >= int(names.size())) return " (not a known choice)";
        return std::string(" (") + names.begin()[value] + ")";
    };
    switch (cell) {
    case ByteCell::Camera:
        return pick({"Behind", "Bonnet", "Bumper"});
    case ByteCell::CarGhost:
        return pick({"Disabled", "Your", "Fastest", "Silver", "Gold", "Platinum"});
    case ByteCell::Control:
        return pick({"Recommend", "Simple", "Arrows", "Wheel", "Accelerometer", "Joystick", "Keyboard",
                     "SteeringWheel"});
    case ByteCell::Music:
        return pick({"Disabled", "Enabled"});
    case ByteCell::MeasureUnit:
        return pick({"KM", "Mile"});
    case ByteCell::Blur:
        return pick({"Disabled", "Weak", "Strong"});
    case ByteCell::BrakingAssistance:
        return pick({"Disabled", "Enabled"});
    // The remaining cells get no meaning, and their line shows the bare number.
    default:
        return "";
    }
}

// The leading blanks belong to the mark, so the line of a set cell ends right after its value.
std::string SetMark(bool set) {
    return set ? "" : "   (never set: the game uses its default)";
}

/// Reads a stored record with the game's own reader (the same salvage rule), so the report says what
/// the game will make of it. False when the game would replace it; the reason is in `why`. Mended parts
/// are listed under the record's line.
bool Read(std::ostringstream& o, const char* name, IConvertibleToText& record, StringCell cell,
          std::string& why) {
    // Fetches the value with its stored type, so that a cell of another type can be reported by
    // type name instead of being parsed as a text.
    const std::optional<platform::StoredValue> stored = platform::PlayerPrefs::GetStored(Storage::Key(cell));
    if (stored && stored->type != platform::StoredValue::Type::Text) {
        why = std::string("the cell holds a ") + stored->TypeName() + " value, not a text";
        return false;
    }
    // A cell with no stored value goes to the reader as an empty text.
    const RecordReading reading = RecordRecovery::Read(record, stored ? stored->bytes : std::string());
    if (reading.outcome == RecordReading::Outcome::Unreadable) {
        why = reading.reason;
        return false;
    }
    // Written as soon as the read succeeds, so these lines come before those the caller then adds
    // for the record.
    for (const std::string& repair : reading.repairs)
        o << "  " << name << ": mended when read: " << Escape(repair) << "\n";
    return true;
}

// A record whose cell is not set is left out. One that cannot be read gets a single line with the
// reason, and the records after it are still tried.
void Records(std::ostringstream& o) {
    o << "\nRecords\n";
    if (Storage::IsSet(StringCell::Progress)) {
        Progress::Record record;
        std::string why;
        if (!Read(o, "Progress", record, StringCell::Progress, why)) {
            o << "  Progress: cannot be read (" << Escape(why) << ")\n";
        } else {
            o << "  Progress: experience " << record.exp << "\n";
            int played = 0;
            for (int map = 0; map < 9; ++map)
                for (int type = 0; type < 2; ++type)
                    for (int section = 0; section < 4; ++section) {
                        // The grid is indexed by direction first, while the loops run over maps
                        // first, so that both directions of a map stand together in the report.
                        const Progress::Map& entry = record.maps[type][map][section];
                        // An entry is left out only if it has neither a run nor a medal bit. One
                        // with medals but no run is still listed and counted.
                        if (!entry.IsPlayed() && entry.medal.RawContent() == 0) continue;
                        ++played;
                        o << "    map " << map << ' ' << (type == 0 ? "downhill" : "uphill") << ' '
                          << sectionNames[section] << ": best " << entry.Record()
                          << " ms of game time, medals";
                        // Tells whether a medal name was written, so that an entry without medals
                        // reads "medals none".
                        bool any = false;
                        for (int m = 0; m < 4; ++m)
                            if (entry.medal.Get(m)) {
                                o << ' ' << medalNames[m];
                                any = true;
                            }
                        o << (any ? "" : " none") << "\n";
                    }
            if (played == 0) o << "    no section finished yet\n";
        }
    }
    if (Storage::IsSet(StringCell::GhostTime)) {
        Progress::GhostTime ghosts;
        std::string why;
        if (!Read(o, "GhostTime", ghosts, StringCell::GhostTime, why)) {
            o << "  GhostTime: cannot be read (" << Escape(why) << ")\n";
        } else {
            int saved = 0;
            o << "  GhostTime: own ghosts\n";
            for (int map = 0; map < 9; ++map)
                for (int type = 0; type < 2; ++type)
                    for (int section = 0; section < 4; ++section)
                        if (int score = ghosts.value[type][map][section]; score > 0) {
                            // Only scores above 0 count as a saved ghost, so a grid of zeros ends
                            // in "none saved yet".
                            ++saved;
                            o << "    map " << map << ' ' << (type == 0 ? "downhill" : "uphill") << ' '
                              << sectionNames[section] << ": " << score << " ms of game time\n";
                        }
            if (saved == 0) o << "    none saved yet\n";
        }
    }
    if (Storage::IsSet(StringCell::CarCustomisation)) {
        Preference::Record cars;
        std::string why;
        if (!Read(o, "CarCustomisation", cars, StringCell::CarCustomisation, why)) {
            o << "  CarCustomisation: cannot be read (" << Escape(why) << ")\n";
        } else {
            o << "  CarCustomisation:" << (cars.Entries().empty() ? " no car customised yet" : "") << "\n";
            // The value packs the colour in its lowest byte and the skin in the next: 770, which
            // is 0x0302, prints colour 2 and skin 3. Higher bits are not shown.
            for (const auto& [car, value] : cars.Entries())
                o << "    " << Escape(car) << ": colour " << (value & 0xFF) << ", skin "
                  << ((value >> 8) & 0xFF) << "\n";
        }
    }
}

} // namespace

// Needs an open store, because the cells and keys are read from it directly.
std::string ProfileReportText() {
    std::ostringstream o;
    // Collects the keys of the integer and string cells printed by name, so that the last part can
    // leave them out.
    std::set<std::string> shown;
    o << "Profile " << platform::PlayerPrefs::File() << "\n\nBool cells (b0, is-set flags in ib0)\n";
    for (size_t id = 0; id < boolNames.size(); ++id) {
        const auto cell = static_cast<BoolCell>(id);
        o << "  ";
        Pad(o, boolNames[id], 22);
        o << (Storage::Get(cell) ? "true" : "false") << SetMark(Storage::IsSet(cell)) << "\n";
    }
    o << "\nByte cells (y0-y2, is-set flags in iy0)\n";
    for (size_t id = 0; id < byteNames.size(); ++id) {
        const auto cell = static_cast<ByteCell>(id);
        o << "  ";
        Pad(o, byteNames[id], 22);
        const int value = Storage::Get(cell);
        // The meaning is added only for a set cell. An unset one shows the number Storage::Get
        // returns, followed by the mark.
        o << value << (Storage::IsSet(cell) ? ByteMeaning(cell, value) : "") << SetMark(Storage::IsSet(cell))
          << "\n";
    }
    o << "\nInteger cells\n";
    for (size_t id = 0; id < intNames.size(); ++id) {
        const auto cell = static_cast<IntCell>(id);
        o << "  ";
        Pad(o, std::string(intNames[id]) + " (" + Storage::Key(cell) + ")", 26);
        // The value is asked for only when the cell is set, so a missing integer is not shown as a
        // number.
        o << (Storage::IsSet(cell) ? std::to_string(Storage::Get(cell)) : "missing") << "\n";
        shown.insert(Storage::Key(cell));
    }
    o << "\nString cells\n";
    for (const auto& [id, name] : stringNames) {
        const auto cell = static_cast<StringCell>(id);
        o << "  ";
        Pad(o, std::string(name) + " (" + Storage::Key(cell) + ")", 26);
        const std::optional<platform::StoredValue> stored =
            platform::PlayerPrefs::GetStored(Storage::Key(cell));
        // The test for a missing value comes first because the later branches dereference it. The
        // size counts the stored bytes before escaping, so a text of one line feed shows as \n
        // with a size of 1.
        if (!stored)
            o << "missing\n";
        else if (stored->type != platform::StoredValue::Type::Text)
            o << "a " << stored->TypeName() << " value, not a text (not shown)\n";
        else
            o << '"' << Escape(stored->bytes) << "\" (" << stored->bytes.size() << " characters)\n";
        shown.insert(Storage::Key(cell));
    }
    Records(o);

    // Anything else in the store (backups of unreadable records, the saved sign-in): named, with secrets
    // never printed.
    static const std::set<std::string> packed{"b0", "ib0", "y0", "y1", "y2", "iy0"};
    // Gathered apart from the main text, so that the heading is written only if at least one key
    // is left over.
    std::ostringstream other;
    for (const std::string& key : platform::PlayerPrefs::Keys()) {
        // The packed keys hold the bool and byte cells, which are already listed by name above.
        if (shown.count(key) || packed.count(key)) continue;
        other << "  " << Escape(key) << ": ";
        const std::optional<platform::StoredValue> value = platform::PlayerPrefs::GetStored(key);
        // Must stay the first branch: the later ones would print the value of this key.
        if (key == "mantoaccount")
            other << "(saved sign-in, not shown)";
        else if (!value)
            other << "(gone)";
        else if (value->type == platform::StoredValue::Type::Integer)
            other << value->integer;
        else if (value->type == platform::StoredValue::Type::Text)
            other << '"' << Escape(value->bytes) << '"';
        else
            other << "a " << value->TypeName() << " value of " << value->bytes.size() << " bytes (not shown)";
        other << "\n";
    }
    if (!other.str().empty()) o << "\nOther keys\n" << other.str();
    return o.str();
}

// A missing file counts as success, and the check comes before Open, so Open is not called for it.
bool PrintProfile(const std::string& storeFile, std::FILE* out) {
    if (!platform::Files::Exists(storeFile)) {
        std::fprintf(out, "No profile at %s yet (the game makes it at its first start).\n",
                     storeFile.c_str());
        return true;
    }
    if (platform::Status open = platform::PlayerPrefs::Open(storeFile, platform::PlayerPrefs::Mode::ReadOnly);
        !open) {
        std::fprintf(stderr, "zarn: %s\n", open.error().c_str());
        return false;
    }
    // The text must be complete before Close, since building it reads the open store.
    const std::string text = ProfileReportText();
    platform::PlayerPrefs::Close();
    std::fputs(text.c_str(), out);
    return true;
}
