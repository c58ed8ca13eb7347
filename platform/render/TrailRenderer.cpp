// TrailRenderer: points over time, and the ribbon built from them (world space, rebuilt once per frame
// while it has points).
#include "platform/render/TrailRenderer.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace platform {

// Keeps a queue of dated points and turns it into a two-vertex-wide strip mesh when draws are
// collected. LateUpdate drops expired points and, while emitting, appends one once the head has
// moved far enough; CollectDraws then has Rebuild run if the points changed or the game clock
// moved. joinNext links the two halves: Add stores its inverse as the new point's startsStrip, and
// Rebuild breaks the ribbon there. Points expire in LateUpdate alone, so drawing without it leaves
// old ones in place.
TrailRenderer::TrailRenderer() : mesh(std::make_shared<Mesh>("Trail")) {
    mesh->MarkDynamic();
}

void TrailRenderer::OnEnable() {
    Renderable::OnEnable();
    joinNext = false; // the object may have jumped while the trail was off
}

void TrailRenderer::Clear() {
    points.clear();
    joinNext = false;
    geometryDirty = true;
}

void TrailRenderer::Add(const Vector3& position, const Vector3& facing, double now) {
    // The flag is taken before joinNext is set, so the first point after a break opens a strip and
    // the next one continues it.
    points.push_back({position, facing, now, !joinNext});
    joinNext = true;
    geometryDirty = true;
}

// Skips the distance test and the emitting flag that LateUpdate applies; the facing is still the
// object's own for this frame.
void TrailRenderer::AddPosition(const Vector3& position) {
    Add(position, HeadForward(), Time::timeAsDouble());
}

void TrailRenderer::SetWorldPose(const Vector3& position, const Vector3& forward) {
    posedPosition = position;
    posedForward = forward;
    posedFrame = Time::frameCount();
}

Vector3 TrailRenderer::HeadPosition() const {
    // A pose set in an earlier frame fails this test, so an owner that stops calling SetWorldPose
    // leaves no stale position behind.
    return posedFrame == Time::frameCount() ? posedPosition : transform().position();
}

Vector3 TrailRenderer::HeadForward() const {
    return posedFrame == Time::frameCount() ? posedForward : transform().forward();
}

void TrailRenderer::Expire(double now) {
    // Points are appended in time order, so the loop can stop at the first one still alive. With
    // time = 5, a point born at 10 is kept at 15 and goes just after.
    while (!points.empty() && now - points.front().birth > double(time)) {
        points.pop_front();
        geometryDirty = true;
        if (!points.empty()) points.front().startsStrip = true;
    }
}

void TrailRenderer::LateUpdate() {
    const double now = Time::timeAsDouble();
    Expire(now);
    if (!emitting) {
        joinNext = false; // what is emitted later is a new strip, not a line across the gap
        return;
    }
    const Vector3 here = HeadPosition();
    // The empty test guards back(): under a still object the points can all expire while joinNext
    // stays true. Distances are compared squared, 0.1 as 0.01.
    if (!joinNext || points.empty() ||
        (here - points.back().position).sqrMagnitude() >= minVertexDistance * minVertexDistance)
        Add(here, HeadForward(), now);
}

// With widths 1 to 0 and a multiplier of 2, age 0.25 gives 0.75 * 2 = 1.5.
float TrailRenderer::WidthAt(float age01) const {
    if (widthCurve.length() > 0) return widthCurve.Evaluate(age01) * widthMultiplier;
    return Mathf::LerpUnclamped(startWidth, endWidth, age01) * widthMultiplier;
}

Bounds TrailRenderer::bounds() const {
    if (points.empty()) return Bounds(transform().position(), Vector3::zero);
    Bounds box(points.front().position, Vector3::zero);
    for (const Point& p : points)
        box.Encapsulate(p.position);
    // Rebuild draws the moving head under the same condition, so the box must reach it.
    if (emitting && joinNext) box.Encapsulate(HeadPosition());
    box.Expand(Mathf::Max(Mathf::Abs(startWidth), Mathf::Abs(endWidth)) * Mathf::Abs(widthMultiplier));
    return box;
}

void TrailRenderer::Rebuild(double now) {
    // The strip points: the stored ones, plus the object's position as a moving head while emitting.
    struct Node {
        Vector3 position, facing;
        float age01;
        bool startsStrip;
    };
    std::vector<Node> nodes;
    nodes.reserve(points.size() + 1);
    // The floor keeps the age division defined when time is 0.
    const float life = Mathf::Max(time, 1e-6f);
    for (const Point& p : points)
        nodes.push_back({p.position, p.facing, Mathf::Clamp01(float(now - p.birth) / life), p.startsStrip});
    if (emitting && joinNext && !points.empty()) {
        const Vector3 head = HeadPosition();
        // A head lying on the last point would add a piece of no length.
        if (!(head == points.back().position)) nodes.push_back({head, HeadForward(), 0, false});
    }

    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<std::uint32_t> indices;
    const std::size_t n = nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool first = nodes[i].startsStrip || i == 0;
        const bool last = i + 1 == n || nodes[i + 1].startsStrip;
        if (first && last) continue; // a lone point draws nothing
        const Vector3 before = first ? nodes[i].position : nodes[i - 1].position;
        const Vector3 after = last ? nodes[i].position : nodes[i + 1].position;
        // Inner points take the direction between their two neighbours, which smooths the joins.
        // Going out and back to one spot makes the difference zero, hence the fallback.
        Vector3 tangent = (after - before).normalized();
        if (tangent == Vector3::zero) tangent = Vector3::forward;
        const float half = WidthAt(nodes[i].age01) * 0.5f;
        const Color32 c(colorGradient.Evaluate(nodes[i].age01));
        const std::uint32_t base = std::uint32_t(positions.size());
        // Both vertices sit on the point itself and the normal carries direction times half width;
        // v (0 or 1) tells the two sides apart.
        if (alignment == LineAlignment::View) {
            positions.insert(positions.end(), {nodes[i].position, nodes[i].position});
            normals.insert(normals.end(), {tangent * half, tangent * half});
        } else {
            const Vector3 side = Vector3::Cross(tangent, nodes[i].facing).normalized() * half;
            positions.insert(positions.end(), {nodes[i].position - side, nodes[i].position + side});
            normals.insert(normals.end(), {Vector3::zero, Vector3::zero});
        }
        uvs.insert(uvs.end(), {Vector2(nodes[i].age01, 0), Vector2(nodes[i].age01, 1)});
        colors.insert(colors.end(), {c, c});
        // The previous node was not skipped, because this one continues its strip, so its pair is
        // at base - 2. The second node has base 2 and adds 0,1,3 and 0,3,2.
        if (!first) {
            // Both windings are drawn (trails are not culled), so the order here is free.
            indices.insert(indices.end(), {base - 2, base - 1, base + 1, base - 2, base + 1, base});
        }
    }
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(indices));
    geometryDirty = false;
    builtAt = now;
}

void TrailRenderer::CollectDraws(std::vector<DrawItem>& out, int order) {
    if (points.empty()) return;
    const double now = Time::timeAsDouble();
    // A second call at the same game time reuses the mesh.
    if (geometryDirty || builtAt != now) Rebuild(now);
    if (mesh->subMeshCount() == 0 || mesh->GetTriangles(0).empty()) return;
    DrawItem item;
    item.material = sharedMaterial() ? sharedMaterial().get() : &DefaultEffectMaterial();
    item.mesh = mesh.get();
    item.kind = DrawKind::Trail;
    item.order = order;
    out.push_back(item);
}

} // namespace platform
