// Limits: how often one key (an e-mail, a client address, a player) may try something. Both kinds keep
// a bounded number of keys, so that a flood of new keys cannot grow the server's memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

using LimitClock = std::chrono::steady_clock;

/// Failed attempts with back-off: a key has `freeFailures` failures before it must wait; each failure
/// from then on doubles the wait, from `firstWait` up to `longestWait`. A key quiet for `forgetAfter`, or
/// cleared by a success, starts again.
class Backoff {
public:
    struct Rule {
        int freeFailures;
        std::chrono::seconds firstWait;
        std::chrono::seconds longestWait;
        std::chrono::seconds forgetAfter;
    };
    explicit Backoff(Rule rule, std::size_t maxKeys = 200000) : rule(rule), maxKeys(maxKeys) {}

    /// Whole seconds `key` must still wait before its next attempt; 0 when it may try now.
    int Wait(const std::string& key, LimitClock::time_point now);
    void Failed(const std::string& key, LimitClock::time_point now);
    void Succeeded(const std::string& key);

private:
    struct Entry {
        int failures = 0;
        LimitClock::time_point blockedUntil;
        LimitClock::time_point last;
    };
    void Prune(LimitClock::time_point now);

    Rule rule;
    std::size_t maxKeys;
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

/// A token bucket: `perMinute` attempts a minute on average, up to `burst` at once.
class RateLimit {
public:
    RateLimit(double perMinute, double burst, std::size_t maxKeys = 200000)
        : perSecond(perMinute / 60.0), burst(burst), maxKeys(maxKeys) {}

    /// Takes one attempt for `key`; false (nothing taken) when its bucket is empty.
    bool Take(const std::string& key, LimitClock::time_point now);

private:
    struct Bucket {
        double tokens = 0;
        LimitClock::time_point last;
    };

    double perSecond;
    double burst;
    std::size_t maxKeys;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

/// The key of a client address for the limits: an IPv4 address as it is, an IPv6 address by its /64
/// network (one subscriber usually has a whole /64 to pick from).
std::string AddressKey(std::string_view address);

} // namespace server
