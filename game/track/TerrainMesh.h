// TerrainMesh: the ground's triangles drawn flat-shaded (grass on the gentle slopes, rock on the steep
// ones, the canyon's strata by height), each cell in the chunk of the road sample nearest to it; and the
// same triangles with shared corners for the physics.
#pragma once

#include "game/track/FlatMeshBuilder.h"
#include "game/track/TrackChunks.h"

#include <vector>

class TerrainField;
struct LandPalette;

namespace TerrainMesh {
/// Adds every ground cell to the builder of its chunk (`perChunk` has one builder per chunk).
void Build(const TerrainField& field, const std::vector<TrackChunk>& chunks, int land,
           const LandPalette& palette, std::vector<FlatMeshBuilder>& perChunk);
ColliderMesh Collider(const TerrainField& field);
} // namespace TerrainMesh
