// TerrainField: the ground around a road as a height field on a square grid: the natural slope of the
// mountain (the road's own fall line tilted across it, with some noise), cut down wherever it would
// cover a road and filled up to meet the shoulders, out to `reach` units from the road. Height() is the
// very surface that is drawn and collided with (the grid's triangles), so tests can sample it.
#pragma once

#include "game/track/TrackLine.h"

#include <cstdint>
#include <limits>
#include <vector>

struct TerrainParams {
    float cell = 2.5f;       ///< grid spacing, units
    float reach = 46;        ///< ground is built this far from the road
    float tilt = 0.5f;       ///< rise across the road toward the hill side, per unit
    float cutSlope = 1.2f;   ///< steepest rise of a cut bank above a road, per unit
    float fillSlope = 1.0f;  ///< steepest fall of an embankment below a road, per unit
    float noise = 1.5f;      ///< height of the bumps, units
    float noiseScale = 11;   ///< size of the bumps, units
    float clearance = 0.15f; ///< the ground stays at least this far under every road surface point

    static TerrainParams ForLand(int land);
};

class TerrainField {
public:
    static constexpr float none = -std::numeric_limits<float>::infinity();

    static TerrainField Build(const TrackLine& line, int land, std::uint64_t seed);

    /// The ground's height at (x, z) on the built triangles, or `none` where no ground was built.
    float Height(float x, float z) const;
    /// The mountain's natural height before the roads cut and fill it (which side is the valley).
    float NaturalHeight(float x, float z) const;
    /// The natural height anywhere, however far from the road (the distant slopes around the stretch):
    /// the same average over every sample, widening with the distance.
    float FarHeight(float x, float z) const;
    /// The box the ground's grid covers (x0, z0, x1, z1).
    void GridBox(float& minX, float& minZ, float& maxX, float& maxZ) const {
        minX = x0, minZ = z0, maxX = x0 + float(cols) * params.cell,
        maxZ = z0 + float(rowCount) * params.cell;
    }

    int columns() const { return cols; }
    int rows() const { return rowCount; }
    float cellSize() const { return params.cell; }
    platform::Vector3 Vertex(int i, int j) const {
        return {x0 + float(i) * params.cell, heights[std::size_t(j * (cols + 1) + i)],
                z0 + float(j) * params.cell};
    }
    /// The road sample nearest to cell (i, j)'s corner, or -1 where the cell holds no ground.
    int CellSample(int i, int j) const { return cellSample[std::size_t(j * cols + i)]; }
    /// Cells (i, j) with ground; the two triangles of a cell are (00, 01, 11) and (00, 11, 10).
    bool CellUsed(int i, int j) const { return CellSample(i, j) >= 0; }
    const TerrainParams& parameters() const { return params; }

private:
    float Noise(float x, float z) const;

    TerrainParams params;
    std::uint64_t seed = 0;
    float x0 = 0, z0 = 0;
    int cols = 0, rowCount = 0;
    std::vector<float> heights;
    std::vector<int> cellSample;
    // The natural slope: the fall across the road and the coarse samples it is averaged over.
    float gradientX = 0, gradientZ = 1;
    std::vector<platform::Vector3> coarse;
    std::vector<int> coarseStarts, coarseItems;
    float coarseX0 = 0, coarseZ0 = 0, coarseCell = 16;
    int coarseCols = 1, coarseRows = 1;
};
