// Progress: the player's standing — total experience, best time and medals of each of the 72 sections,
// own-ghost scores, daily rewards — with map unlocking and the merge of the web service's copy.
#include "game/persistence/Progress.h"

#include "game/core/Info.h"
#include "game/persistence/Award.h"
#include "game/persistence/DataWriter.h"
#include "game/persistence/Parser.h"
#include "game/persistence/ProfileWrites.h"
#include "game/persistence/RecordError.h"
#include "game/persistence/RecordRecovery.h"
#include "game/persistence/Storage.h"
#include "game/util/ByteUtils.h"
#include "game/util/DateUtils.h"
#include "game/util/MathUtils.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

using MyUtils::ByteUtils;
using MyUtils::MathUtils;

std::uint8_t Progress::leftDailyRewards = 0;
Progress::UploadEndpoint Progress::uploadEndpoint;
Progress::Record Progress::record;
Progress::GhostTime Progress::ghostTime;

namespace {

constexpr int typeCount = Engine::Map::typeAmount;
constexpr int mapCount = Engine::Map::amount;
constexpr int sectionCount = Engine::Map::sectionAmount;
constexpr int fullRoute = sectionCount - 1;

/// Calls visit(type, map, section) in the order of the record texts: map, then type, then section.
template <class Visit> void ForEachInTextOrder(Visit&& visit) {
    for (int map = 0; map < mapCount; ++map)
        for (int type = 0; type < typeCount; ++type)
            for (int section = 0; section < sectionCount; ++section)
                visit(type, map, section);
}

bool InRange(int mapType, int map, int section) {
    return mapType >= 0 && mapType < typeCount && map >= 0 && map < mapCount && section >= 0 &&
           section < sectionCount;
}

} // namespace

// Medal.

int Progress::Medal::Get(int index) const {
    assert(index >= 0 && index < Engine::medalsAmount);
    return ByteUtils::GetBit(content, index);
}

void Progress::Medal::Set(int index, int value) {
    assert(index >= 0 && index < Engine::medalsAmount);
    content = ByteUtils::SetBit(content, index, value);
}

std::array<int, 4> Progress::Medal::ToArray() const {
    return {Get(0), Get(1), Get(2), Get(3)};
}

int Progress::Medal::ToInt() const {
    return Get(0) + Get(1) + Get(2) + Get(3);
}

// Record and ghost-time texts.

void Progress::Record::ToText(DataWriter& writer) const {
    writer.Write(exp);
    ForEachInTextOrder([&](int type, int map, int section) {
        const Map& entry = maps[type][map][section];
        writer.Write(entry.Record());
        writer.Write(static_cast<char>('A' + entry.medal.RawContent()));
    });
}

void Progress::Record::LoadFromText(Parser& parser) {
    repairs.clear();
    exp = parser.Int();
    ForEachInTextOrder([&](int type, int map, int section) {
        Map& entry = maps[type][map][section];
        entry.SetRecord(parser.Int());
        if (parser.IsEnd()) throw Parser::DataEnd(); // the medal letter is missing
        const char32_t letter = parser.Char();
        if (letter < U'A' || letter > U'P') {
            // One stray letter costs that section's medals, never the whole profile.
            entry.medal = Medal();
            static constexpr const char* sectionNames[] = {"A", "B", "C", "full route"};
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(letter));
            repairs.push_back(std::string("the medal letter ") + code + " of map " + std::to_string(map + 1) +
                              (type == 0 ? " downhill " : " uphill ") + sectionNames[section] +
                              " was read as no medal");
            return;
        }
        entry.medal = Medal(static_cast<std::uint8_t>(letter - U'A'));
    });
}

Progress::Record Progress::Record::Merge(const Record& service, const Record& local) {
    Record merged;
    merged.exp = service.exp;
    for (int type = 0; type < typeCount; ++type) {
        for (int map = 0; map < mapCount; ++map) {
            for (int section = 0; section < sectionCount; ++section) {
                const Map& mine = local.maps[type][map][section];
                const Map& theirs = service.maps[type][map][section];
                Map& result = merged.maps[type][map][section];
                if (mine.Record() <= 0 || (theirs.Record() > 0 && mine.Record() >= theirs.Record())) {
                    result = theirs;
                    continue;
                }
                result = mine;
                const int factor = section == fullRoute ? Engine::Account::fullMapExpMultilier : 1;
                for (int medal = 0; medal < Engine::medalsAmount; ++medal) {
                    if (mine.medal.Get(medal) && !theirs.medal.Get(medal))
                        merged.exp = MathUtils::SaturatingAdd(merged.exp, Award::medalsExp[medal] * factor);
                }
            }
        }
    }
    return merged;
}

void Progress::GhostTime::ToText(DataWriter& writer) const {
    ForEachInTextOrder([&](int type, int map, int section) { writer.Write(value[type][map][section]); });
}

void Progress::GhostTime::LoadFromText(Parser& parser) {
    ForEachInTextOrder([&](int type, int map, int section) { value[type][map][section] = parser.Int(); });
}

// Properties.

int Progress::Exp() {
    return record.exp;
}
void Progress::SetExp(int value) {
    record.exp = value;
}
void Progress::AddExp(int amount) {
    record.exp = MathUtils::SaturatingAdd(record.exp, amount);
}
Progress::Grid<Progress::Map>& Progress::Maps() {
    return record.maps;
}

Progress::Map& Progress::GetMap(int mapType, int map, int section) {
    assert(InRange(mapType, map, section));
    return record.maps[mapType][map][section];
}

bool Progress::Desynchronization() {
    return Storage::Get(BoolCell::Desynchornization);
}
void Progress::SetDesynchronization(bool value) {
    Storage::Set(BoolCell::Desynchornization, value);
}

int Progress::GhostScore() {
    assert(InRange(Info::mapType, Info::map, Info::mapSection));
    return ghostTime.value[Info::mapType][Info::map][Info::mapSection];
}

// Profile.

void Progress::CreateProfile() {
    record = Record();
    ghostTime = GhostTime();
    // A profile created over stored data (a first run that ended without an orderly quit) keeps the
    // stored texts aside rather than overwriting them.
    for (const auto& [cell, fresh] :
         {std::pair<StringCell, const IWritableData*>{StringCell::GhostTime, &ghostTime},
          {StringCell::Progress, &record}}) {
        const std::optional<platform::StoredValue> stored = ProfileWrites::GetStored(Storage::Key(cell));
        DataWriter writer("\n");
        const bool isText = stored && stored->type == platform::StoredValue::Type::Text;
        if (stored && (!isText || (!stored->bytes.empty() && stored->bytes != writer.GetText(*fresh)))) {
            const std::string backup = RecordRecovery::KeepAside(cell, *stored);
            platform::Log::Warning("Profile: a new profile was created over a stored one; the old " +
                                   Storage::Key(cell) + " was kept under \"" + backup + "\"");
        }
        Storage::Set(cell, *fresh);
    }
}

LoadReport Progress::Load() {
    record = Record();
    ghostTime = GhostTime();
    LoadReport report = RecordRecovery::Load(
        StringCell::Progress, record, [] { record = Record(); }, "progress record");
    report.Append(RecordRecovery::Load(
        StringCell::GhostTime, ghostTime, [] { ghostTime = GhostTime(); }, "ghost-time record"));
    return report;
}

bool Progress::HasStoredProfile() {
    return Storage::IsSet(StringCell::Progress);
}

void Progress::SaveRecord() {
    Storage::Set(StringCell::Progress, record);
    // The count goes with the experience its award just added: a game that dies before its quit must not
    // hand out the same daily reward again at the next start.
    Storage::Set(ByteCell::LeftDailyRewards, leftDailyRewards);
}

void Progress::SaveGhostScore(int score) {
    assert(InRange(Info::mapType, Info::map, Info::mapSection));
    ghostTime.value[Info::mapType][Info::map][Info::mapSection] = score;
    Storage::Set(StringCell::GhostTime, ghostTime);
}

// Daily rewards.

void Progress::LoadLeftDailyRewards() {
    // The count is only ever 0 to 3; a stored byte above that (edited or damaged) would hand out that
    // many awards today.
    leftDailyRewards = std::min(Storage::Get(ByteCell::LeftDailyRewards), Engine::Account::dailyRewards);
}

void Progress::AddDailyRewards(const std::function<void()>& updateText) {
    leftDailyRewards = Engine::Account::dailyRewards;
    if (updateText) updateText();
}

void Progress::SetLeftDailyRewards(std::string_view date, const std::function<void()>& updateText) {
    const std::string today = TodayDate();
    if (date == today) return;
    AddDailyRewards(updateText);
    // The new count is stored before the day is marked renewed: a game that dies after this start (before
    // its quit writes the count) keeps today's rewards instead of finding yesterday's count under today's date.
    Storage::Set(ByteCell::LeftDailyRewards, leftDailyRewards);
    Storage::Set(StringCell::LastPlayed, today);
}

void Progress::GetDailyReward() {
    if (leftDailyRewards == 0) return;
    Award::FirstFewWins(leftDailyRewards);
    --leftDailyRewards;
}

// Unlocking.

bool Progress::IsMapCompleted(int mapType, int mapId) {
    if (!InRange(mapType, mapId, 0)) return false;
    for (int section = 0; section < fullRoute; ++section) {
        if (!record.maps[mapType][mapId][section].medal.Bronze()) return false;
    }
    return true;
}

bool Progress::IsMapUnlocked(int mapType, int mapId) {
    return mapId == 0 || IsMapCompleted(mapType, mapId - 1) ||
           IsMapCompleted(mapType, mapId - Engine::Map::amountPerLand);
}

bool Progress::IsNextMapUnlocked() {
    if (Info::mapSection != fullRoute) return true;
    return IsMapUnlocked(Info::mapType, Info::map + 1);
}

// The web service's copy.

void Progress::Synchronize(Parser& parser) {
    const int version = parser.Int();
    Record merged = record;
    if (version != 0) {
        Record service;
        service.LoadFromText(parser);
        // A stored record is mended where it can be; the service's copy is taken as it is or not at all,
        // since its entries replace local ones (with their medals) in the merge.
        if (!service.Repairs().empty())
            throw RecordError("the service's record: " + service.Repairs().front());
        merged = Record::Merge(service, record);
        merged.exp = MathUtils::SaturatingAdd(merged.exp, Storage::Get(IntCell::UnsynchronizedExp));
    }
    DataWriter writer("\n");
    const std::string text = writer.GetText(merged);
    auto apply = [merged] {
        record = merged;
        SaveRecord();
        SetDesynchronization(false);
        Storage::Set(IntCell::UnsynchronizedExp, 0);
    };
    Upload(version, text, apply, nullptr);
}

void Progress::Upload(std::function<void()> onSuccess, std::function<void()> onFail) {
    DataWriter writer("\n");
    Upload(Storage::Get(IntCell::RecordVersion), writer.GetText(record), std::move(onSuccess),
           std::move(onFail));
}

void Progress::Upload(int recordVersion, const std::string& text, std::function<void()> onSuccess,
                      std::function<void()> onFail) {
    if (uploadEndpoint) uploadEndpoint(recordVersion, text, std::move(onSuccess), std::move(onFail));
}
