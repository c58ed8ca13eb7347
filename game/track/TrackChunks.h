// TrackChunks: the stretch cut into pieces of about 50 units of road; each piece's road, ground,
// barriers and scenery are drawn by renderers of their own, so the camera culls whole pieces.
#pragma once

#include "game/track/TrackLine.h"

#include <vector>

struct TrackChunk {
    int first = 0; ///< first sample of the road line (apron included) in this chunk
    int last = 0;  ///< last sample; the next chunk starts here
};

namespace TrackChunks {
inline constexpr float targetLength = 50;
/// Chunks of equal length as near 50 units as the road's length allows; together they cover every
/// sample of `line`, neighbours share their boundary sample.
std::vector<TrackChunk> Split(const TrackLine& line);
/// The chunk that holds sample `i`.
int ChunkOf(const std::vector<TrackChunk>& chunks, int i);
} // namespace TrackChunks
