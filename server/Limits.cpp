// Limits: back-off of failed attempts and token buckets, per key.
#include "server/Limits.h"

#include <algorithm>
#include <arpa/inet.h>

namespace server {

int Backoff::Wait(const std::string& key, LimitClock::time_point now) {
    std::lock_guard lock(mutex);
    auto found = entries.find(key);
    if (found == entries.end() || found->second.blockedUntil <= now) return 0;
    auto left = std::chrono::ceil<std::chrono::seconds>(found->second.blockedUntil - now);
    return static_cast<int>(std::max<std::int64_t>(1, left.count()));
}

void Backoff::Failed(const std::string& key, LimitClock::time_point now) {
    std::lock_guard lock(mutex);
    if (entries.size() >= maxKeys && !entries.count(key)) Prune(now);
    Entry& e = entries[key];
    if (e.failures > 0 && now - e.last > rule.forgetAfter) e = Entry{};
    e.last = now;
    ++e.failures;
    // The last free failure already makes the next attempt wait.
    int over = e.failures - rule.freeFailures + 1;
    if (over > 0) {
        auto wait = rule.firstWait * (std::int64_t{1} << std::min(over - 1, 20));
        e.blockedUntil = now + std::min<std::chrono::seconds>(wait, rule.longestWait);
    }
}

void Backoff::Succeeded(const std::string& key) {
    std::lock_guard lock(mutex);
    entries.erase(key);
}

void Backoff::Prune(LimitClock::time_point now) {
    std::erase_if(entries, [&](const auto& item) {
        return now - item.second.last > rule.forgetAfter && item.second.blockedUntil <= now;
    });
    // Still full: the keys that are not blocked go first; a blocked key stays blocked.
    if (entries.size() >= maxKeys)
        std::erase_if(entries, [&](const auto& item) { return item.second.blockedUntil <= now; });
}

bool RateLimit::Take(const std::string& key, LimitClock::time_point now) {
    std::lock_guard lock(mutex);
    auto found = buckets.find(key);
    if (found == buckets.end()) {
        if (buckets.size() >= maxKeys) {
            // Full buckets hold nothing worth keeping: a key that comes back starts full again.
            std::erase_if(buckets, [&](const auto& item) {
                const Bucket& b = item.second;
                return b.tokens + std::chrono::duration<double>(now - b.last).count() * perSecond >= burst;
            });
            if (buckets.size() >= maxKeys) return false;
        }
        found = buckets.emplace(key, Bucket{burst, now}).first;
    }
    Bucket& b = found->second;
    b.tokens = std::min(burst, b.tokens + std::chrono::duration<double>(now - b.last).count() * perSecond);
    b.last = now;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

std::string AddressKey(std::string_view address) {
    std::string text(address);
    in6_addr v6{};
    if (text.find(':') == std::string::npos || inet_pton(AF_INET6, text.c_str(), &v6) != 1) return text;
    // An IPv4 address mapped into IPv6 is that IPv4 address.
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    char out[INET6_ADDRSTRLEN] = {};
    if (std::equal(mapped, mapped + 12, v6.s6_addr)) {
        inet_ntop(AF_INET, v6.s6_addr + 12, out, sizeof out);
        return out;
    }
    std::fill(v6.s6_addr + 8, v6.s6_addr + 16, 0);
    inet_ntop(AF_INET6, &v6, out, sizeof out);
    return std::string(out) + "/64";
}

} // namespace server
