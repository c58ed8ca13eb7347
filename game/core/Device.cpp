#include "game/core/Device.h"

#include "platform/net/WebAddress.h"
#include "platform/os/Reachability.h"
#include "platform/os/Settings.h"

bool Device::InternetConnection() {
    // A server address that cannot serve (told at start) leaves the game offline, as no network would.
    if (!platform::CheckWebAddress(platform::Settings::GetString("webBaseAddress"))) return false;
    return platform::Reachability::Current() != platform::NetworkReachability::NotReachable;
}
