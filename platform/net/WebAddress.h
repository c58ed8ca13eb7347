// WebAddress: whether a text can serve as the base address of the web service (http or https, a host, an
// optional port and path), and if not, why, in words a player can act on.
#pragma once

#include "platform/core/Result.h"

#include <string_view>

namespace platform {

/// Fine for "http://127.0.0.1:8787", "https://zarn.example.com/Develop", "http://[::1]:8787". The error
/// completes a sentence about the address: "is not a web address (...)", "uses the scheme ftp (...)".
Status CheckWebAddress(std::string_view address);

} // namespace platform
