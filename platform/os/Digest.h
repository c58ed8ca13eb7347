// Digest: message digests of byte strings.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The MD5 digest (RFC 1321) of `bytes` as 32 lower-case hexadecimal digits, high nibble first.
std::string Md5Hex(std::string_view bytes);

} // namespace platform
