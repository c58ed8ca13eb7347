// ServerStore: the service's accounts and best scores in one SQLite file (WAL, synchronous=FULL).
#pragma once

#include "platform/core/Result.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

struct Account {
    int id = 0;
    std::string email;
    std::string nick;
    std::string passwordHash; ///< an argon2id string (PasswordHash)
    std::string birthDate;    ///< "yyyy-MM-dd"
};

struct ScoreRow {
    int place = 0; ///< 1 for the best; equal scores share a place
    int value = 0; ///< milliseconds
    std::string nick;
};

/// Every operation is one statement or one transaction, committed (and on disk) when it returns
/// successfully, so a killed server keeps whatever it answered. Safe to call from any thread:
/// a mutex serialises the connection. Only bound parameters reach SQL.
class ServerStore {
public:
    static platform::Result<std::unique_ptr<ServerStore>> Open(const std::string& path);
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    /// The new account's id; fails with a message for the player when the e-mail or nick is taken.
    platform::Result<int> CreateAccount(const Account& account);
    /// The account with this e-mail (compared without letter case), or none.
    platform::Result<std::optional<Account>> FindByEmail(const std::string& email);
    platform::Result<bool> AccountExists(int id);
    platform::Status SetPasswordHash(int id, const std::string& passwordHash);
    platform::Status TouchLogin(int id);

    /// Keeps `value` as the player's score of the section when it is lower than the stored one.
    platform::Status KeepBest(int userId, int mapId, int value);
    /// The best `limit` scores of the section, best first (earlier posts first among equals).
    platform::Result<std::vector<ScoreRow>> Table(int mapId, int limit);

private:
    explicit ServerStore(sqlite3* db);
    platform::Status Prepare();
    std::string LastError() const;

    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* insertAccount = nullptr;
    sqlite3_stmt* selectByEmail = nullptr;
    sqlite3_stmt* selectExists = nullptr;
    sqlite3_stmt* updatePassword = nullptr;
    sqlite3_stmt* updateLogin = nullptr;
    sqlite3_stmt* upsertScore = nullptr;
    sqlite3_stmt* selectTable = nullptr;
};

} // namespace server
