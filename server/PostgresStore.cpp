// PostgresStore: the store in a PostgreSQL database, shared by any number of service processes.
#include "server/ServerStore.h"

namespace server {

platform::Result<std::unique_ptr<ServerStore>> OpenPostgresStore(const std::string&) {
    return platform::Error{"this zarn-server is built without PostgreSQL"};
}

} // namespace server
