// Reachability: whether the machine has a network path beyond itself.
#pragma once

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    /// NotReachable when the `offline` setting is on (ZARN_OFFLINE=1); otherwise reachable when an
    /// interface other than loopback is up and has an IPv4 or IPv6 address. It says nothing about whether a
    /// given service answers.
    static NetworkReachability Current();
};

} // namespace platform
