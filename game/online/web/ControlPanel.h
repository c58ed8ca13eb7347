// ControlPanel: the header fields every request carries after its own.
#pragma once

#include "game/online/web/Arguments.h"

#include <string>

namespace Common::Server::Web {

struct ControlPanel {
    static constexpr const char* game = "game";
    static constexpr const char* minVersion = "min_version";
    static constexpr const char* platform = "MOB";

    /// "min_version" = 0, "game" = "Zarn", "platform" = "MOB", "serverAction" = serverAction.
    static ArgumentList GetHeader(const std::string& serverAction) {
        return {Arg(minVersion, 0), Arg(game, "Zarn"), Arg("platform", platform),
                Arg("serverAction", serverAction)};
    }
};

} // namespace Common::Server::Web
