#include "game/core/ProfileReport.h"

#include "game/persistence/Cells.h"
#include "game/persistence/Parser.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"

#include <array>
#include <initializer_list>
#include <set>
#include <sstream>

namespace {

constexpr std::array<const char*, 4> boolNames{"OnlineProgress", "Desynchornization", "VideoTutorialShown",
                                               "FPSLimit"};
constexpr std::array<const char*, 11> byteNames{
    "LeftDailyRewards", "Camera", "CarGhost",   "Control",         "Music",
    "MeasureUnit",      "Blur",   "AppVersion", "QualitySettings", "ScreenResolution",
    "BrakingAssistance"};
constexpr std::array<const char*, 4> intNames{"RunId", "UserId", "RecordVersion", "UnsynchronizedExp"};
constexpr std::array<std::pair<int, const char*>, 6> stringNames{{{0, "Login"},
                                                                   {1, "CarCustomisation"},
                                                                   {3, "Progress"},
                                                                   {4, "LastPlayed"},
                                                                   {5, "GhostTime"},
                                                                   {6, "PendingScores"}}};
constexpr std::array<const char*, 4> sectionNames{"A", "B", "C", "full route"};
constexpr std::array<const char*, 4> medalNames{"bronze", "silver", "gold", "platinum"};

void Pad(std::ostringstream& o, const std::string& s, size_t width) {
    o << s;
    for (size_t i = s.size(); i < width; ++i)
        o << ' ';
}

// The meaning of a stored preference byte, where the byte names a choice.
std::string ByteMeaning(ByteCell cell, int value) {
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
    default:
        return "";
    }
}

std::string SetMark(bool set) {
    return set ? "" : "   (never set: the game uses its default)";
}

template <class Record> bool Read(Record& record, const std::string& text, std::string& why) {
    Parser parser(text);
    try {
        record.LoadFromText(parser);
        return true;
    } catch (const Parser::DataEnd&) {
        why = "the text ends too early";
    } catch (const std::exception& e) {
        why = e.what();
    }
    return false;
}

void Records(std::ostringstream& o) {
    o << "\nRecords\n";
    if (Storage::IsSet(StringCell::Progress)) {
        Progress::Record record;
        std::string why;
        if (!Read(record, Storage::Get(StringCell::Progress), why)) {
            o << "  Progress: cannot be read (" << why << ")\n";
        } else {
            o << "  Progress: experience " << record.exp << "\n";
            int played = 0;
            for (int map = 0; map < 9; ++map)
                for (int type = 0; type < 2; ++type)
                    for (int section = 0; section < 4; ++section) {
                        const Progress::Map& entry = record.maps[type][map][section];
                        if (!entry.IsPlayed() && entry.medal.RawContent() == 0) continue;
                        ++played;
                        o << "    map " << map << ' ' << (type == 0 ? "downhill" : "uphill") << ' '
                          << sectionNames[section] << ": best " << entry.Record()
                          << " ms of game time, medals";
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
        if (!Read(ghosts, Storage::Get(StringCell::GhostTime), why)) {
            o << "  GhostTime: cannot be read (" << why << ")\n";
        } else {
            int saved = 0;
            o << "  GhostTime: own ghosts\n";
            for (int map = 0; map < 9; ++map)
                for (int type = 0; type < 2; ++type)
                    for (int section = 0; section < 4; ++section)
                        if (int score = ghosts.value[type][map][section]; score > 0) {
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
        if (!Read(cars, Storage::Get(StringCell::CarCustomisation), why)) {
            o << "  CarCustomisation: cannot be read (" << why << ")\n";
        } else {
            o << "  CarCustomisation:" << (cars.Entries().empty() ? " no car customised yet" : "") << "\n";
            for (const auto& [car, value] : cars.Entries())
                o << "    " << car << ": colour " << (value & 0xFF) << ", skin " << ((value >> 8) & 0xFF)
                  << "\n";
        }
    }
}

} // namespace

std::string ProfileReportText() {
    std::ostringstream o;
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
        o << value << (Storage::IsSet(cell) ? ByteMeaning(cell, value) : "") << SetMark(Storage::IsSet(cell))
          << "\n";
    }
    o << "\nInteger cells\n";
    for (size_t id = 0; id < intNames.size(); ++id) {
        const auto cell = static_cast<IntCell>(id);
        o << "  ";
        Pad(o, std::string(intNames[id]) + " (" + Storage::Key(cell) + ")", 26);
        o << (Storage::IsSet(cell) ? std::to_string(Storage::Get(cell)) : "missing") << "\n";
        shown.insert(Storage::Key(cell));
    }
    o << "\nString cells\n";
    for (const auto& [id, name] : stringNames) {
        const auto cell = static_cast<StringCell>(id);
        o << "  ";
        Pad(o, std::string(name) + " (" + Storage::Key(cell) + ")", 26);
        if (!Storage::IsSet(cell))
            o << "missing\n";
        else {
            const std::string text = Storage::Get(cell);
            o << '"' << text << "\" (" << text.size() << " characters)\n";
        }
        shown.insert(Storage::Key(cell));
    }
    Records(o);

    // Anything else in the store (backups of unreadable records, the saved sign-in): named, with secrets
    // never printed.
    static const std::set<std::string> packed{"b0", "ib0", "y0", "y1", "y2", "iy0"};
    std::ostringstream other;
    for (const platform::PrefEntry& e : platform::PlayerPrefs::All()) {
        if (shown.count(e.key) || packed.count(e.key)) continue;
        other << "  " << e.key << ": ";
        if (e.key == "mantoaccount")
            other << "(saved sign-in, not shown)";
        else if (const int* i = std::get_if<int>(&e.value))
            other << *i;
        else
            other << '"' << std::get<std::string>(e.value) << '"';
        other << "\n";
    }
    if (!other.str().empty()) o << "\nOther keys\n" << other.str();
    return o.str();
}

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
    const std::string text = ProfileReportText();
    platform::PlayerPrefs::Close();
    std::fputs(text.c_str(), out);
    return true;
}
