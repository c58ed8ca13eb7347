// Device: facts about the machine the game runs on.
#pragma once

struct Device {
    /// The game was designed for phones: touch layouts, the 30 fps menu and the time scale follow from it.
    static constexpr bool phone = true;
    /// The network is reachable by any means (the platform's reachability flag) and the server address
    /// is one requests can go to.
    static bool InternetConnection();
};
