// GroundMeshes: the test ground's geometry built in code: the mowed grass, the road with its lines and
// kerbs, the start line and the traffic cone. Colours are vertex colours under a white material.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

class RoadLoop;

namespace GroundMeshes {

/// A square grid of `cells` x `cells` cells of `cellSize` units centred on `centre` (y = 0), for the
/// physics: shared corners, two up-facing triangles per cell.
struct Grid {
    std::vector<platform::Vector3> vertices;
    std::vector<std::uint32_t> indices;
};
Grid GroundGrid(const platform::Vector3& centre, int cells, float cellSize);

/// The same square drawn as grass in mowed stripes (each cell its own shade).
std::shared_ptr<platform::Mesh> Grass(const platform::Vector3& centre, int cells, float cellSize);

/// The asphalt along `road` with white edge lines, a dashed centre line and red-and-white kerbs on the
/// bends, laid `lift` units above the ground.
std::shared_ptr<platform::Mesh> Road(const RoadLoop& road, float lift);

/// A chequered band across the road at `distance` along it.
std::shared_ptr<platform::Mesh> StartLine(const RoadLoop& road, float distance, float lift);

/// A traffic cone standing on its base at the local origin: `height` tall, orange with a white band.
std::shared_ptr<platform::Mesh> Cone(float height, float baseRadius);

} // namespace GroundMeshes
