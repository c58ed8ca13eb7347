// Reachability: whether the machine has a network path beyond itself.
#pragma once

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    /// Reachable when an interface other than loopback is up and has an IPv4 or IPv6 address.
    /// It says nothing about whether a given service answers.
    static NetworkReachability Current();
};

} // namespace platform
