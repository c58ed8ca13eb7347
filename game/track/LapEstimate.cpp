/*
 * Estimates speeds and times in three sweeps over evenly spaced samples: a forward one limited by
 * drive, a backward one limited by braking, then a sum of interval times. The moving average
 * beside it works on plain numbers and shares no state with the estimate.
 */
#include "game/track/LapEstimate.h"

#include "game/track/RoadSample.h"

#include <algorithm>
#include <cmath>

namespace LapEstimate {

Profile Run(const std::vector<double>& k, const std::vector<double>& slope) {
    const double ds = Road::sampleSpacing;
    const std::size_t n = k.size();
    Profile p;
    if (n == 0) return p;
    std::vector<double> vmax(n), v(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        vmax[i] =
            std::abs(k[i]) > 1e-6 ? std::min(topSpeed, std::sqrt(lateralGrip / std::abs(k[i]))) : topSpeed;
    // Downhill slopes are negative, so gravity adds to the drive here and takes from the braking
    // in the backward sweep.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double a = drive * (1 - v[i] / topSpeed) - gravity * slope[i];
        v[i + 1] = std::min(vmax[i + 1], std::sqrt(std::max(0.01, v[i] * v[i] + 2 * a * ds)));
    }
    for (std::size_t i = n - 1; i-- > 0;) {
        const double dec = braking + gravity * slope[i];
        v[i] = std::min(v[i], std::sqrt(std::max(0.0, v[i + 1] * v[i + 1] + 2 * dec * ds)));
    }
    p.time.assign(n, 0.0);
    // The first flat interval from rest reaches sqrt(3) = 1.73 and takes 0.5 / 0.87 = 0.58 s.
    for (std::size_t i = 0; i + 1 < n; ++i)
        p.time[i + 1] = p.time[i] + ds / std::max(0.3, 0.5 * (v[i] + v[i + 1]));
    p.speed = std::move(v);
    return p;
}

std::vector<double> BoxFilter(const std::vector<double>& a, int window) {
    const long n = long(a.size()), h = window / 2;
    std::vector<double> out(a.size());
    if (n == 0) return out;
    std::vector<double> prefix(a.size() + 1, 0.0);
    for (long i = 0; i < n; ++i)
        prefix[std::size_t(i + 1)] = prefix[std::size_t(i)] + a[std::size_t(i)];
    for (long i = 0; i < n; ++i) {
        // A window of 12 averages 13 values: at i = 0, six copies of the front and seven real
        // ones.
        const long lo = i - h, hi = i + h + 1;
        const long l2 = std::max(0L, lo), h2 = std::min(n, hi);
        const double total = prefix[std::size_t(h2)] - prefix[std::size_t(l2)] +
                             a.front() * double(std::max(0L, -lo)) + a.back() * double(std::max(0L, hi - n));
        out[std::size_t(i)] = total / double(hi - lo);
    }
    return out;
}

} // namespace LapEstimate
