// Mesh: geometry edits, normals and bounds, and the GPU copy (one interleaved vertex buffer, one index
// buffer holding every submesh).
#include "platform/render/Mesh.h"

#include "platform/os/Log.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <epoxy/gl.h>

namespace platform {
namespace {
/// The vertex the 3D shaders read: locations 0 position, 1 normal, 2 uv, 3 colour.
struct GpuVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    std::uint8_t r, g, b, a;
};
// The attribute setup in Upload takes its stride and offsets from this struct, so it must have no
// padding: 12 + 12 + 8 + 4 bytes make 36. A new or widened field changes this sum and needs a
// matching attribute there.
static_assert(sizeof(GpuVertex) == 36);
} // namespace

Mesh::~Mesh() {
    ReleaseGpu();
}

void Mesh::ReleaseGpu() {
    // Object names belong to the device generation that made them. Under another generation the
    // same numbers could name someone else's objects, so they are deleted only when the
    // generations match. Generation 0 means there is no GPU copy, which makes a second call
    // harmless.
    if (deviceGeneration != 0 && Renderer::DeviceGeneration() == deviceGeneration) {
        GlDevice& device = Renderer::Device();
        device.DeleteVertexArray(vao);
        device.DeleteBuffer(vertexBuffer);
        device.DeleteBuffer(indexBuffer);
    }
    vao = vertexBuffer = indexBuffer = 0;
    deviceGeneration = 0;
}

// Triangles already set are kept and not tested here. Upload compares each submesh's highest index
// with the new count, and marking the indices changed is also what makes it repeat that test.
void Mesh::SetVertices(std::vector<Vector3> p) {
    positions = std::move(p);
    verticesChanged = true;
    indicesChanged = true; // the index width may change with the vertex count
    RecalculateBounds();
}

// The length is not checked here, so the attributes can be set before or after the positions.
// Upload compares the lengths and falls back to the default normal when they differ; uvs and
// colours work the same way.
void Mesh::SetNormals(std::vector<Vector3> n) {
    normalList = std::move(n);
    verticesChanged = true;
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    uvList = std::move(uvs);
    verticesChanged = true;
}

void Mesh::SetColors(std::vector<Color32> c) {
    colorList = std::move(c);
    verticesChanged = true;
}

// Set the vertices first: the indices are tested against the positions held now. All tests come
// before the first change, so a refused list leaves the mesh as it was.
bool Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh) {
    assert(submesh >= 0);
    if (indices.size() % 3 != 0) {
        Log::Error("mesh \"" + name + "\": " + std::to_string(indices.size()) +
                   " indices are not whole triangles");
        return false;
    }
    // The highest index is stored with the submesh, so Upload can test it against a later vertex
    // count without walking the list again.
    std::uint32_t highest = 0;
    for (std::uint32_t i : indices)
        highest = std::max(highest, i);
    // An empty list skips the range test. Its highest stays 0, which would otherwise be refused on
    // a mesh without vertices.
    if (!indices.empty() && highest >= positions.size()) {
        Log::Error("mesh \"" + name + "\": index " + std::to_string(highest) + " is past its " +
                   std::to_string(positions.size()) + " vertices");
        return false;
    }
    // Slots skipped on the way are created empty: with one submesh present, setting submesh 3
    // makes four, of which 1 and 2 have no triangles.
    if (submesh >= subMeshCount()) subMeshes.resize(std::size_t(submesh) + 1);
    subMeshes[std::size_t(submesh)] = {std::move(indices), highest};
    indicesChanged = true;
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    assert(count >= 0);
    subMeshes.resize(std::size_t(count));
    indicesChanged = true;
}

// The GL objects stay allocated. With both flags set, the next Upload refills them with no data
// and returns false.
void Mesh::Clear() {
    positions.clear();
    normalList.clear();
    uvList.clear();
    colorList.clear();
    subMeshes.clear();
    box = {};
    verticesChanged = indicesChanged = true;
}

// The reference points into the submesh list, so it lasts only until that submesh is replaced or
// the list is resized or cleared.
const std::vector<std::uint32_t>& Mesh::GetTriangles(int submesh) const {
    assert(submesh >= 0 && submesh < subMeshCount());
    return subMeshes[std::size_t(submesh)].indices;
}

// Sums the face vectors at each vertex over all submeshes, then normalises, so a vertex used by
// two submeshes is smoothed across them. The triangles must fit the current positions.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(positions.size());
    for (const SubMesh& s : subMeshes)
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            std::uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
            // Front faces run clockwise, so this cross product points out of the front; its length is
            // twice the area, which weights big faces more.
            Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
            n[a] += face, n[b] += face, n[c] += face;
        }
    // A vertex without triangles, or whose faces cancel out, has a zero sum and no direction to
    // normalise. It gets the same up normal that Upload uses as default.
    for (Vector3& v : n)
        v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3::up;
    normalList = std::move(n);
    verticesChanged = true;
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        box = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box unless the
    // mesh reaches it.
    Vector3 lo = positions.front(), hi = lo;
    for (const Vector3& p : positions)
        lo = Vector3::Min(lo, p), hi = Vector3::Max(hi, p);
    box.SetMinMax(lo, hi);
}

// Ranges date from the last Upload, so call that first. An unknown submesh or an undrawable mesh
// gives {0, 0}. firstIndex counts indices, not bytes: the byte offset is 2 or 4 times it,
// depending on uses32BitIndices().
Mesh::IndexRange Mesh::subMeshRange(int submesh) const {
    if (!drawable || submesh < 0 || submesh >= int(ranges.size())) return {};
    return ranges[std::size_t(submesh)];
}

bool Mesh::Upload() {
    assert(Renderer::HasDevice());
    GlDevice& device = Renderer::Device();
    if (deviceGeneration != device.generation()) {
        vao = vertexBuffer = indexBuffer = 0; // names of a gone device mean nothing here
        deviceGeneration = device.generation();
        verticesChanged = indicesChanged = true;
    }
    // The earlier answer still holds, because every change of the vertex or index count sets
    // indicesChanged.
    if (!verticesChanged && !indicesChanged) return drawable;

    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    if (vao == 0) {
        vao = device.GenVertexArray();
        vertexBuffer = device.GenBuffer();
        indexBuffer = device.GenBuffer();
        // The vertex array must be bound first, since it records the index buffer and the
        // attribute pointers. Each pointer also captures the array buffer bound at that moment.
        // The buffers keep their names afterwards, so this setup runs once per device.
        device.BindVertexArray(vao);
        device.BindArrayBuffer(vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        const GLsizei stride = sizeof(GpuVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GpuVertex, px));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GpuVertex, nx));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GpuVertex, u));
        glEnableVertexAttribArray(3);
        // GL_TRUE maps the bytes to 0..1, so 255 reaches the shader as 1.0 and 51 as 0.2.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(GpuVertex, r));
    }
    // The index uploads below never bind their buffer: they write to whichever one the bound
    // vertex array holds.
    device.BindVertexArray(vao);

    const std::size_t count = positions.size();
    if (verticesChanged) {
        const bool hasNormals = normalList.size() == count, hasUv = uvList.size() == count,
                   hasColors = colorList.size() == count;
        if ((!normalList.empty() && !hasNormals) || (!uvList.empty() && !hasUv) ||
            (!colorList.empty() && !hasColors))
            Log::Warning("mesh \"" + name + "\": an attribute array does not match the " +
                         std::to_string(count) + " vertices and is ignored");
        std::vector<GpuVertex> packed(count);
        for (std::size_t i = 0; i < count; ++i) {
            GpuVertex& v = packed[i];
            const Vector3 n = hasNormals ? normalList[i] : Vector3::up;
            const Vector2 t = hasUv ? uvList[i] : Vector2::zero;
            const Color32 c = hasColors ? colorList[i] : Color32(255, 255, 255, 255);
            v = {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a};
        }
        device.BindArrayBuffer(vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size() * sizeof(GpuVertex)), packed.data(), usage);
        verticesChanged = false;
    }
    if (indicesChanged) {
        // Indices end at count - 1, so 65536 vertices still fit 16 bits (highest 65535), while
        // 65537 do not.
        wideIndices = count > 65536;
        ranges.assign(subMeshes.size(), {});
        std::size_t total = 0;
        bool inRange = true;
        for (std::size_t s = 0; s < subMeshes.size(); ++s) {
            // Ranges follow submesh order, as does the copying below. Submeshes of 6, 0 and 3
            // indices get {0, 6}, {6, 0} and {6, 3}.
            ranges[s] = {int(total), int(subMeshes[s].indices.size())};
            total += subMeshes[s].indices.size();
            if (!subMeshes[s].indices.empty() && subMeshes[s].maxIndex >= count) inRange = false;
        }
        if (!inRange) {
            // The vertices shrank under the triangles: drawing would read past the buffer.
            Log::Error("mesh \"" + name + "\": triangles refer to vertices it no longer has; not drawn");
            // One submesh out of range blanks the whole mesh. The slots remain, so lookups still
            // work, and the next change of vertices or triangles repeats the test.
            ranges.assign(subMeshes.size(), {});
            total = 0;
        }
        if (wideIndices) {
            std::vector<std::uint32_t> all;
            all.reserve(total);
            if (inRange)
                for (const SubMesh& s : subMeshes)
                    all.insert(all.end(), s.indices.begin(), s.indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * 4), all.data(), usage);
        } else {
            std::vector<std::uint16_t> all;
            all.reserve(total);
            if (inRange)
                for (const SubMesh& s : subMeshes)
                    for (std::uint32_t i : s.indices)
                        all.push_back(std::uint16_t(i));
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * 2), all.data(), usage);
        }
        drawable = total > 0 && count > 0;
        indicesChanged = false;
    }
    return drawable;
}

} // namespace platform
