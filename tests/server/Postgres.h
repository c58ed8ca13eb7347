// Postgres: a real PostgreSQL server of Debian's package for a test, in a scratch folder, reached only
// through its socket there, stopped when the test program ends.
#pragma once

#include <string>
#include <sys/types.h>

namespace servertest {

class PostgresInstance {
public:
    ~PostgresInstance();
    /// Makes a cluster in `folder` and starts its server, as the user nobody when the test runs as root
    /// (PostgreSQL refuses to run as root); false, with the reason in `why`, when it cannot.
    bool Start(const std::string& folder, std::string& why);
    /// Whether commits wait for the disk (off by default: tests need no durability, benches do).
    bool durable = false;
    /// The zarn-server --db address of database `name` (the cluster's "postgres" database by default).
    std::string Address(const std::string& name = "postgres") const;
    /// A fresh empty database; its address.
    std::string CreateDatabase();
    /// Runs SQL on database `name`; the first column of every row, one line each; "<error: ...>" on failure.
    std::string Query(const std::string& name, const std::string& sql) const;

private:
    pid_t pid = -1;
    std::string socketDir;
    int databases = 0;
};

/// The one instance of this program, started at its first use (`durable` as then given); nullptr with
/// `why` when PostgreSQL cannot run here.
PostgresInstance* SharedPostgres(std::string& why, bool durable = false);

} // namespace servertest
