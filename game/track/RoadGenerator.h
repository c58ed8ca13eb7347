// RoadGenerator: a map's road from its design: grown from the land's grammar, smoothed into clothoid-like
// transitions, cut to the land's full-route time, given its climb and banking, and cut into sections at
// thirds of the downhill time. The same design gives the same road on every machine.
#pragma once

#include "game/track/RoadDesign.h"
#include "game/track/RoadLine.h"
#include "platform/core/Result.h"

#include <optional>
#include <string>

namespace RoadGenerator {

/// A seed's attempts (each an independent stream of the seed) tried in order until one passes every check.
inline constexpr int maxAttempts = 50;
inline constexpr double maxGrade = 0.12;
inline constexpr double maxBank = 6; ///< degrees

/// The first attempt of `design` that grows, cuts and passes RoadChecks::Check; otherwise an error
/// saying what the last attempts failed on.
platform::Result<RoadLine> Generate(const TrackDesign& design);

/// Attempt number `attempt` of `design`, checked or not; nothing when it did not grow or reach the
/// land's full-route time (`why` says which).
std::optional<RoadLine> Attempt(const TrackDesign& design, int attempt, std::string* why = nullptr);

} // namespace RoadGenerator
