// OtherUtils: the MD5 text of the web service's "hash" field.
#include "game/util/OtherUtils.h"

#include "platform/os/Digest.h"

namespace MyUtils {

std::string OtherUtils::Md5Sum(std::string_view text) {
    return platform::Md5Hex(text);
}

} // namespace MyUtils
