#include "game/core/Device.h"

#include "platform/os/Reachability.h"

bool Device::InternetConnection() {
    return platform::Reachability::Current() != platform::NetworkReachability::NotReachable;
}
