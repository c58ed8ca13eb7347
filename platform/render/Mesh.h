// Mesh: triangle geometry (positions, normals, uvs, colours; submeshes of indices) with its bounds, kept
// in main memory and uploaded to the GPU when the 3D pass first draws it (again only after a change).
// Meshes are shared (std::shared_ptr) by every MeshFilter that shows them.
#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Winding: a triangle's front face is the side from which its corners run clockwise (the frame is
/// left-handed, so Cross(b - a, c - a) points out of the front). Uvs have (0, 0) at the image's
/// bottom-left. Attribute arrays are either empty (defaults: normal up, uv 0, colour white) or as long as
/// the vertex array.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    /// Replaces the positions (local units) and recomputes the bounds.
    void SetVertices(std::vector<Vector3> positions);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uvs);
    void SetColors(std::vector<Color32> colors);
    /// Three indices per triangle into the vertex array. A count that is not a multiple of 3 or an index
    /// past the vertices is refused: false, an error logged, the submesh unchanged. Grows the submesh
    /// count to hold `submesh`.
    bool SetTriangles(std::vector<std::uint32_t> indices, int submesh = 0);
    /// Drops or adds (empty) submeshes.
    void SetSubMeshCount(int count);
    /// Everything emptied (a dynamic mesh stays dynamic).
    void Clear();

    const std::vector<Vector3>& vertices() const { return positions; }
    const std::vector<Vector3>& normals() const { return normalList; }
    const std::vector<Vector2>& uv() const { return uvList; }
    const std::vector<Color32>& colors() const { return colorList; }
    const std::vector<std::uint32_t>& GetTriangles(int submesh) const;
    int vertexCount() const { return int(positions.size()); }
    int subMeshCount() const { return int(subMeshes.size()); }

    /// Smooth normals from the triangles (area weighted; a vertex shared by faces gets their blend).
    void RecalculateNormals();
    void RecalculateBounds();
    /// The box around the vertices in local units (recomputed by SetVertices).
    const Bounds& bounds() const { return box; }

    /// Marks a mesh that changes often (trails, particles): its buffers are streamed on every change.
    void MarkDynamic() { dynamic = true; }
    bool isDynamic() const { return dynamic; }

    // ---- GPU side (the 3D pass) ----
    struct IndexRange {
        int firstIndex = 0;
        int count = 0;
    };
    /// Makes the GPU copy current on the live device: first upload, or re-upload of what changed. Needs
    /// Renderer::HasDevice(). False when there is nothing to draw.
    bool Upload();
    unsigned glVertexArray() const { return vao; }
    bool uses32BitIndices() const { return wideIndices; }
    IndexRange subMeshRange(int submesh) const;

private:
    void ReleaseGpu();

    std::vector<Vector3> positions, normalList;
    std::vector<Vector2> uvList;
    std::vector<Color32> colorList;
    struct SubMesh {
        std::vector<std::uint32_t> indices;
        std::uint32_t maxIndex = 0;
    };
    std::vector<SubMesh> subMeshes;
    Bounds box;
    bool dynamic = false;

    bool verticesChanged = true, indicesChanged = true;
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
    std::uint32_t deviceGeneration = 0;
    bool wideIndices = false;
    bool drawable = false;
    std::vector<IndexRange> ranges;
};

} // namespace platform
