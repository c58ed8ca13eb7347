// Reply: marker search and the UTF-8 check.
#include "game/online/web/Reply.h"

namespace Common::Server::Web {

std::string Reply::Extract(std::string_view downloaded) {
    const std::size_t start = downloaded.find(startMarker);
    if (start == std::string_view::npos) return std::string(fallback);
    const std::size_t from = start + startMarker.size();
    // The end marker that counts is the first one after the start marker; an end marker that only comes
    // before it means the reply is broken.
    const std::size_t end = downloaded.find(endMarker, from);
    if (end == std::string_view::npos) return std::string(fallback);
    const std::string_view extract = downloaded.substr(from, end - from);
    if (!IsValidUtf8(extract)) return std::string(fallback);
    return std::string(extract);
}

bool Reply::IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        i += length;
    }
    return true;
}

} // namespace Common::Server::Web
