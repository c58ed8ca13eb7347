// Progress: the player's standing — total experience, best time and medals of each of the 72 sections,
// own-ghost scores, daily rewards — with map unlocking and the merge of the web service's copy.
#pragma once

#include "game/core/Engine.h"
#include "game/persistence/IConvertibleToText.h"
#include "game/persistence/LoadReport.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Progress {
public:
    /// The medals of one section, one bit each: bronze 0, silver 1, gold 2, platinum 3. Written in the
    /// record text as the letter 'A' + content ('A' no medal ... 'P' all four).
    class Medal {
    public:
        Medal() = default;
        explicit Medal(std::uint8_t rawContent) : content(rawContent) {}

        int Bronze() const { return Get(0); }
        int Silver() const { return Get(1); }
        int Gold() const { return Get(2); }
        int Platinum() const { return Get(3); }
        /// 0 clears the medal, anything else sets it.
        void SetBronze(int value) { Set(0, value); }
        void SetSilver(int value) { Set(1, value); }
        void SetGold(int value) { Set(2, value); }
        void SetPlatinum(int value) { Set(3, value); }
        /// Medal `index` (0 bronze ... 3 platinum) as 0 or 1.
        int Get(int index) const;
        void Set(int index, int value);

        /// The four bits as ints: bronze, silver, gold, platinum.
        std::array<int, 4> ToArray() const;
        /// The number of medals won, 0 to 4.
        int ToInt() const;
        std::uint8_t RawContent() const { return content; }

    private:
        std::uint8_t content = 0;
    };

    /// One section's entry: best score (milliseconds of game time, 0 = never finished) and medals.
    class Map {
    public:
        Medal medal;

        bool IsPlayed() const { return record > 0; }
        int Record() const { return record; }
        void SetRecord(int value) { record = value; }

    private:
        int record = 0;
    };

    /// A value per section, indexed [mapType][map][section].
    template <class T>
    using Grid = std::array<std::array<std::array<T, Engine::Map::sectionAmount>, Engine::Map::amount>,
                            Engine::Map::typeAmount>;

    /// Experience and the per-section entries. Text: exp, then for map 0-8, type 0-1, section 0-3 the
    /// entry's record as an int and its medal letter ("0 " + 72 x "0 A" when new: 218 characters).
    class Record : public IConvertibleToText {
    public:
        int exp = 0;
        Grid<Map> maps{};

        void ToText(DataWriter& writer) const override;
        /// Raises Parser::DataEnd when the text is shorter than the layout. A medal letter outside
        /// 'A'-'P' counts as no medal for that section alone and is listed in Repairs().
        void LoadFromText(Parser& parser) override;
        std::vector<std::string> Repairs() const override { return repairs; }
        /// The service's copy merged with the local record: the service's exp; per section the local
        /// entry when it has a record and the service's has none or a slower one, with the experience of
        /// every medal the local entry adds (x4 on the full route); otherwise the service's entry.
        static Record Merge(const Record& service, const Record& local);

    private:
        std::vector<std::string> repairs;
    };

    /// Own-ghost scores per section (0 = no own ghost). Text: 72 ints, same order as the record.
    class GhostTime : public IConvertibleToText {
    public:
        Grid<int> value{};

        void ToText(DataWriter& writer) const override;
        void LoadFromText(Parser& parser) override;
    };

    /// The upload of a record text to the web service, with what to do on success and on failure.
    using UploadEndpoint = std::function<void(int recordVersion, const std::string& text,
                                              std::function<void()> onSuccess, std::function<void()> onFail)>;

    /// Daily rewards still to be granted today, 0 to 3 (ByteCell::LeftDailyRewards): stored at the renewal,
    /// with each saved record and at quit.
    static std::uint8_t leftDailyRewards;

    /// The web service defines no endpoint that receives progress, so none is installed: Upload sends
    /// nothing and calls neither action, and a merge is never applied. A service that gains one
    /// installs it here.
    static UploadEndpoint uploadEndpoint;

    static int Exp();
    static void SetExp(int value);
    /// Adds experience from any source (awards, merges), held at the int range rather than wrapping.
    static void AddExp(int amount);
    static Grid<Map>& Maps();
    /// The entry of one section; the indices must be in range.
    static Map& GetMap(int mapType, int map, int section);
    /// Profile cell BoolCell::Desynchornization: the service has not received the local changes.
    static bool Desynchronization();
    static void SetDesynchronization(bool value);
    /// Own-ghost score of the selected section (Info); 0 = no own ghost.
    static int GhostScore();
    static bool HaveGhostScore() { return GhostScore() > 0; }

    /// First run: an empty record and an all-zero ghost grid, both saved (ghost times first). A record
    /// already stored is kept aside first (see Load), never overwritten silently.
    static void CreateProfile();
    /// Reads the record and the ghost grid from their cells. A text that cannot be read (too short,
    /// malformed, trailing data) is kept aside under a backup key, replaced by a fresh one in memory and
    /// in its cell, reported once with Log::Warning and listed in the report; the game goes on.
    [[nodiscard]] static LoadReport Load();
    /// Whether a progress record is stored (the cell exists): the start-up's sign of an existing profile.
    static bool HasStoredProfile();
    static void SaveRecord();
    /// Sets the selected section's ghost score and saves the ghost grid at once.
    static void SaveGhostScore(int score);
    /// Reads the daily rewards left from their cell, held to 0-3 whatever the stored byte says.
    static void LoadLeftDailyRewards();
    static void AddDailyRewards(const std::function<void()>& updateText);
    /// Refills the daily rewards unless `date` (the stored StringCell::LastPlayed) is today.
    static void SetLeftDailyRewards(std::string_view date, const std::function<void()>& updateText);
    /// Grants the daily award for the count left (First, Second, Third win) while any is left.
    static void GetDailyReward();
    /// Sections A, B and C of the map all have bronze (false for a map out of range).
    static bool IsMapCompleted(int mapType, int mapId);
    /// Map 0, or map - 1 or map - 3 of the same type completed.
    static bool IsMapUnlocked(int mapType, int mapId);
    /// For the selection: sections A-C always; the full route when the next map is unlocked.
    static bool IsNextMapUnlocked();
    /// Merges the service's reply (version, then a record when the version is not 0) and hands the
    /// merged text with its apply action to the upload. Raises Parser::DataEnd on a short reply and
    /// RecordError when the service's record needed mending (a medal letter out of range).
    static void Synchronize(Parser& parser);
    static void Upload(std::function<void()> onSuccess, std::function<void()> onFail);
    static void Upload(int recordVersion, const std::string& text, std::function<void()> onSuccess,
                       std::function<void()> onFail);

private:
    static Record record;
    static GhostTime ghostTime;
};
