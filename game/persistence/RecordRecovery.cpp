// RecordRecovery: loads a record from its string cell without letting an unreadable text stop the game or
// be overwritten silently.
#include "game/persistence/RecordRecovery.h"

#include "game/persistence/IConvertibleToText.h"
#include "game/persistence/Parser.h"
#include "game/persistence/Storage.h"
#include "game/util/DateUtils.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/os/Log.h"

#include <exception>

std::string RecordRecovery::KeepAside(StringCell cell, std::string_view text) {
    const std::string base = Storage::Key(cell) + ".unreadable." + TodayDate();
    std::string key = base;
    for (int n = 2; platform::PlayerPrefs::HasKey(key); ++n) {
        if (platform::PlayerPrefs::GetString(key) == text) return key;
        key = base + "." + std::to_string(n);
    }
    platform::PlayerPrefs::SetString(key, text);
    return key;
}

LoadReport RecordRecovery::Load(StringCell cell, IConvertibleToText& record,
                                const std::function<void()>& reset, std::string_view what) {
    const std::string text = Storage::Get(cell);
    std::string reason;
    try {
        Parser parser(text);
        record.LoadFromText(parser);
        if (parser.IsEnd()) return {};
        reason = "unexpected text after the record";
    } catch (const std::exception& error) {
        reason = text.empty() ? std::string("the record is missing") : std::string(error.what());
    }

    LoadReport report;
    LoadReport::Unreadable entry{Storage::Key(cell), text.empty() ? std::string() : KeepAside(cell, text),
                                 reason};
    reset();
    Storage::Set(cell, record);
    std::string message =
        "Profile: the " + std::string(what) + " (" + entry.cellKey + ") could not be read (" + reason + "); ";
    message += entry.backupKey.empty()
                   ? "a new one was started"
                   : "it was kept under \"" + entry.backupKey + "\" and a new one was started";
    platform::Log::Warning(message);
    report.unreadable.push_back(std::move(entry));
    return report;
}
