// ServerStore: the service's accounts, sign-ins, pending password resets and best scores. Two kinds:
// one SQLite file (one machine), or a PostgreSQL database (any number of machines), with the same
// schema and behaviour.
#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct Account {
    int id = 0;
    std::string email;
    std::string nick;         ///< as shown (NFKC)
    std::string nickKey;      ///< what makes a nick unique: its case fold (Nick.h)
    std::string passwordHash; ///< an argon2id string (PasswordHash)
    std::string birthDate;    ///< "yyyy-MM-dd"
};

struct ScoreRow {
    int place = 0; ///< 1 for the best; equal scores share a place
    int value = 0; ///< milliseconds
    std::string nick;
};

/// A new password waiting for the confirmation mailed to the account's owner.
struct PendingReset {
    int accountId = 0;
    std::string passwordHash;
};

enum class Creation { Created, EmailTaken, NickTaken };

/// Every operation is one statement or one transaction, committed (and on disk) when it returns
/// successfully, so a killed server keeps whatever it answered. Safe to call from any thread. Only
/// bound parameters reach SQL. A failed result is a passing failure (busy, unreachable, full disk): the
/// caller answers 503 and the client may try again. Times are Unix seconds.
class ServerStore {
public:
    virtual ~ServerStore() = default;

    /// The new account's id in `id`, or which unique value clashed.
    virtual platform::Result<Creation> CreateAccount(const Account& account, int& id) = 0;
    /// The account with this e-mail (compared without letter case), or none.
    virtual platform::Result<std::optional<Account>> FindByEmail(const std::string& email) = 0;
    /// Notes a successful sign-in (or sign-up) of the account from `address`, good until `expires`,
    /// and the account's last login.
    virtual platform::Status RecordSignIn(int id, const std::string& address, std::int64_t now,
                                          std::int64_t expires) = 0;
    /// Whether the account signed in from `address` and that sign-in has not expired at `now`.
    virtual platform::Result<bool> SignedIn(int id, const std::string& address, std::int64_t now) = 0;

    /// Keeps a new password for the account under the digest of its confirmation token.
    virtual platform::Status AddReset(const std::string& tokenDigest, const PendingReset& reset,
                                      std::int64_t expires) = 0;
    virtual platform::Result<std::optional<PendingReset>> FindReset(const std::string& tokenDigest,
                                                                    std::int64_t now) = 0;
    /// Makes the pending password the account's, drops its other pending resets and its sign-ins;
    /// false when the token is unknown or expired (or used by a concurrent confirmation).
    virtual platform::Result<bool> ApplyReset(const std::string& tokenDigest, std::int64_t now) = 0;

    /// Keeps `value` as the player's score of the section when it is lower than the stored one.
    virtual platform::Status KeepBest(int userId, int mapId, int value) = 0;
    /// The best `limit` scores of the section, best first (earlier posts first among equals).
    virtual platform::Result<std::vector<ScoreRow>> Table(int mapId, int limit) = 0;
};

/// `where` is a PostgreSQL address ("postgresql://..." or "postgres://...") or a SQLite file (created
/// when missing).
platform::Result<std::unique_ptr<ServerStore>> OpenStore(const std::string& where);
platform::Result<std::unique_ptr<ServerStore>> OpenSqliteStore(const std::string& path);
platform::Result<std::unique_ptr<ServerStore>> OpenPostgresStore(const std::string& address);

/// Nanoseconds since the epoch: orders equal scores by when they were posted.
std::int64_t PostTime();

} // namespace server
