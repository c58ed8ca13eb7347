/*
 * Divides the road line into consecutive index ranges and finds the range holding a given sample.
 */
#include "game/track/TrackChunks.h"

#include <algorithm>
#include <cmath>

namespace TrackChunks {

std::vector<TrackChunk> Split(const TrackLine& line) {
    std::vector<TrackChunk> chunks;
    const int segments = line.size() - 1;
    if (segments <= 0) return chunks;
    const float length = float(segments) * Road::sampleSpacing;
    const int count = std::max(1, int(std::nearbyint(length / targetLength)));
    for (int k = 0; k < count; ++k) {
        TrackChunk c;
        // Multiplying before dividing spreads the remainder: 290 segments make 145 units, so 3
        // chunks, 0-96, 96-193 and 193-290.
        c.first = segments * k / count;
        c.last = segments * (k + 1) / count;
        chunks.push_back(c);
    }
    return chunks;
}

int ChunkOf(const std::vector<TrackChunk>& chunks, int i) {
    // Chunks are in order; the boundary sample belongs to the later one.
    auto it = std::upper_bound(chunks.begin(), chunks.end(), i,
                               [](int v, const TrackChunk& c) { return v < c.first; });
    // Stepping back from the first chunk that starts after i gives the owner; the clamp covers
    // smaller indices.
    return std::max(0, int(it - chunks.begin()) - 1);
}

} // namespace TrackChunks
