// Gates: the start and finish arches over the ends of a stretch: two posts outside the barriers, a
// beam above the road and a banner (orange for the start, chequered for the finish) well over a car's
// roof, so the 4-unit road and its 2-unit-high trigger boxes stay free.
#pragma once

#include <memory>

namespace platform {
class Mesh;
}

namespace Gates {
inline constexpr float postOffset = 3.55f;  ///< posts' centres from the road's centre line
inline constexpr float bannerBottom = 3.4f; ///< above the road
inline constexpr float top = 4.9f;
/// The arch in its own frame: the road's centre at the origin, travel along +Z.
std::shared_ptr<platform::Mesh> Arch(bool finish);
} // namespace Gates
