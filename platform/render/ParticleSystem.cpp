// ParticleSystem: emission, simulation and the billboard geometry of the live particles.
#include "platform/render/ParticleSystem.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
// Emits particles, works out where they are from their birth state, and builds one quad for each
// living one. Update runs Simulate, which advances the clock and the running sums `pull` and
// `drift`, skips the dead at the front and then emits what the rate has made due. Particles are
// not touched at each step: PositionOf derives a place from the sums now and at birth. Dead ones
// may linger among the stored, so walks over them test Alive. CollectDraws rebuilds the mesh only
// after geometryDirty was set.
constexpr Vector3 gravity{0, -9.81f, 0};
}

ParticleSystem::ParticleSystem(std::uint32_t seed) : random(seed), mesh(std::make_shared<Mesh>("Particles")) {
    mesh->MarkDynamic();
}

void ParticleSystem::Awake() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
    // Calling this while playing must not restart the cycle or lose the carried fraction of a
    // particle.
    if (playing) return;
    playing = true;
    cycleTime = 0;
    emitCarry = 0;
}

// A plain stop ends emission only. Simulate keeps ageing and moving the living particles until
// they die.
void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    playing = false;
    emitCarry = 0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
}

// The clock and the sums can stay as they are, since particles use only the differences since
// their own birth.
void ParticleSystem::Clear() {
    particles.clear();
    head = 0;
    geometryDirty = true;
}

int ParticleSystem::particleCount() const {
    int alive = 0;
    for (const Particle& p : Stored())
        alive += Alive(p) ? 1 : 0;
    return alive;
}

void ParticleSystem::DropDead() {
    particles.erase(particles.begin(), particles.begin() + std::ptrdiff_t(head));
    head = 0;
    // Lifetimes vary, so dead particles also sit behind living older ones, where cutting off the
    // front does not reach them.
    std::erase_if(particles, [this](const Particle& p) { return !Alive(p); });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // The emitter's pose and the cone are the same for every particle of one call.
    if (shape.angle != coneAngle) {
        coneAngle = shape.angle;
        // The cosine is kept until the angle changes. An angle of 0 gives 1 (straight ahead), 90
        // gives 0 (half a sphere) and 180 gives -1 (all directions).
        coneCos = std::cos(Mathf::Clamp(shape.angle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    }
    const float cosMax = coneCos;
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    // A pose set by SetWorldPose counts only in the frame it was set and only in world space. It
    // has no scale, so the spawn offset is just rotated, while the matrix path below scales it
    // too.
    if (world && posedFrame == Time::frameCount()) {
        for (int i = 0; i < count; ++i)
            EmitOne(nullptr, posedPosition, posedRotation, true, cosMax);
        return;
    }
    const Matrix4x4* toWorld = world ? &transform().localToWorldMatrix() : nullptr;
    const Quaternion rotation = world ? transform().rotation() : Quaternion::identity;
    for (int i = 0; i < count; ++i)
        EmitOne(toWorld, Vector3::zero, rotation, world, cosMax);
}

void ParticleSystem::SetWorldPose(const Vector3& position, const Quaternion& rotation) {
    posedPosition = position;
    posedRotation = rotation;
    posedFrame = Time::frameCount();
}

void ParticleSystem::EmitOne(const Matrix4x4* toWorld, const Vector3& origin, const Quaternion& rotation,
                             bool world, float cosMax) {
    // The stored ones bound the living: only at the cap are the dead behind older ones cleared out.
    if (int(Stored().size()) >= main.maxParticles) {
        // If clearing out the dead frees no room, the new particle is dropped before any random
        // number is drawn.
        DropDead();
        if (int(Stored().size()) >= main.maxParticles) return;
    }
    Vector3 direction = Vector3::forward, offset;
    if (shape.enabled) {
        // Uniform over the cone's cap: cos(theta) uniform between cos(angle) and 1.
        const float cosTheta = random.Range(cosMax, 1.0f);
        // Rounding could push 1 - cos² slightly below zero, and the square root would then be NaN.
        const float sinTheta = std::sqrt(Mathf::Max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = random.Range(0.0f, 2 * Mathf::PI);
        direction = {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        if (shape.radius > 0) {
            // The square root spreads points evenly over the disc: a quarter of the area lies
            // within half the radius, and a random value of 0.25 gives exactly that half.
            const float r = shape.radius * std::sqrt(random.value()), a = random.Range(0.0f, 2 * Mathf::PI);
            offset = {r * std::cos(a), r * std::sin(a), 0};
        }
    }
    Particle p;
    const float speed = random.Range(main.startSpeed.min, main.startSpeed.max);
    if (world) {
        p.position = toWorld ? toWorld->MultiplyPoint3x4(offset) : origin + rotation * offset;
        // The direction is rotated but not scaled, so the emitter's scale does not change the
        // speed.
        p.velocity = rotation * direction * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    // The floor keeps the lifetime above zero, because Rebuild divides the age by it.
    p.lifetime = Mathf::Max(random.Range(main.startLifetime.min, main.startLifetime.max), 1e-4f);
    p.size = random.Range(main.startSize.min, main.startSize.max);
    p.born = clock;
    p.dies = clock + double(p.lifetime);
    // Keeping the sums as they stand at birth lets PositionOf take out all gravity from before the
    // particle existed.
    p.pullBorn = pull;
    p.driftBorn = drift;
    particles.push_back(p);
    geometryDirty = true;
}

Vector3 ParticleSystem::PositionOf(const Particle& p) const {
    // Over the steps since birth: v = v0 + (pull - pullBorn), and x gains v·dt at every step, which sums
    // to v0·age + (drift - driftBorn) - pullBorn·age.
    const double age = clock - p.born;
    // Take gravity -10 and steps of 0.1, with a birth after the first step: pullBorn is -1 and
    // driftBorn -0.1. One step later drift is -0.3, so the fall is -0.2 + 0.1 = -0.1, which is
    // g·dt². The differences are taken in double and only the result is narrowed.
    return {p.position.x + float(double(p.velocity.x) * age + (drift.x - p.driftBorn.x) - p.pullBorn.x * age),
            p.position.y + float(double(p.velocity.y) * age + (drift.y - p.driftBorn.y) - p.pullBorn.y * age),
            p.position.z +
                float(double(p.velocity.z) * age + (drift.z - p.driftBorn.z) - p.pullBorn.z * age)};
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (!Stored().empty()) {
        // Ageing comes before emission, so particles made in this step start at age 0.
        clock += double(dt);
        while (head < particles.size() && !Alive(particles[head]))
            ++head;
        // The dead front is cut off only when it is at least half of the storage, so an erase
        // never moves more particles than it removes. With 64 dead of 128, 64 are moved.
        if (head >= 64 && 2 * head >= particles.size()) {
            particles.erase(particles.begin(), particles.begin() + std::ptrdiff_t(head));
            head = 0;
        }
        if (Stored().empty()) {
            // Nothing refers to the sums any more: start them afresh, so they stay small.
            particles.clear();
            head = 0;
            clock = 0;
            pull = drift = {};
        } else {
            // In local space gravity still pulls down in the world.
            const Vector3 g = main.simulationSpace == ParticleSystemSimulationSpace::World
                                  ? gravity
                                  : transform().InverseTransformDirection(gravity);
            // `pull` must be updated before `drift`: each step moves by the velocity that already
            // includes its own gravity, and the formula in PositionOf relies on that.
            pull.Add(g, double(main.gravityModifier) * double(dt));
            drift.x += pull.x * double(dt);
            drift.y += pull.y * double(dt);
            drift.z += pull.z * double(dt);
        }
        geometryDirty = true;
    }
    // This test comes after the ageing, so a stopped system still plays out its living particles.
    if (!playing) return;
    float emitting = dt;
    cycleTime += dt;
    const float duration = Mathf::Max(main.duration, 1e-4f);
    if (cycleTime >= duration) {
        if (main.loop) {
            // The remainder also copes with a step longer than a whole cycle.
            cycleTime = std::fmod(cycleTime, duration);
        } else {
            // Only the part of the step before the end emits. With duration 1, a cycle at 0.9 and
            // dt 0.25, the overshoot is 0.15 and 0.10 remains.
            emitting = dt - (cycleTime - duration);
            playing = false;
            cycleTime = duration;
        }
    }
    if (!emission.enabled || emission.rateOverTime <= 0) return;
    // Fractions carry over, so low rates still emit. At rate 10 and dt 0.016 each step adds 0.16;
    // the seventh reaches 1.12, emits one and keeps 0.12.
    emitCarry += emission.rateOverTime * emitting;
    const int due = int(std::floor(emitCarry));
    emitCarry -= float(due);
    Emit(due);
}

Bounds ParticleSystem::bounds() const {
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    if (particleCount() == 0) return Bounds(transform().position(), Vector3::zero);
    auto place = [&](const Vector3& p) { return world ? p : transform().TransformPoint(p); };
    bool first = true;
    Bounds box;
    float biggest = 0;
    for (const Particle& p : Stored()) {
        if (!Alive(p)) continue;
        const Vector3 at = place(PositionOf(p));
        if (first)
            box = Bounds(at, Vector3::zero);
        else
            box.Encapsulate(at);
        first = false;
        biggest = Mathf::Max(biggest, Mathf::Abs(p.size));
    }
    if (sizeOverLifetime.enabled) {
        float scale = 0;
        // The largest key value is applied to the largest particle, whatever its age, instead of
        // evaluating the curve for each one.
        for (const Keyframe& k : sizeOverLifetime.size.keys())
            scale = Mathf::Max(scale, Mathf::Abs(k.value));
        biggest *= scale;
    }
    box.Expand(biggest * 1.5f); // a corner is sqrt(2)/2 of the size from the centre
    return box;
}

void ParticleSystem::Rebuild() {
    // Living particles are counted first because the arrays are filled by position and must match
    // exactly: 4 vertices and 6 indices each.
    const std::size_t n = std::size_t(particleCount());
    std::vector<Vector3> positions(n * 4), corners(n * 4);
    std::vector<Vector2> uvs(n * 4);
    std::vector<Color32> colors(n * 4);
    std::vector<std::uint32_t> indices(n * 6);
    static constexpr float cx[4] = {-1, -1, 1, 1}, cy[4] = {-1, 1, 1, -1};
    std::size_t i = 0;
    for (const Particle& p : Stored()) {
        if (!Alive(p)) continue;
        const float life01 = float((clock - p.born) / double(p.lifetime));
        Color c = main.startColor;
        if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(life01);
        float half = p.size * 0.5f;
        if (sizeOverLifetime.enabled) half *= sizeOverLifetime.size.Evaluate(life01);
        const Color32 c32(c);
        const Vector3 at = PositionOf(p);
        for (int k = 0; k < 4; ++k) {
            // All four vertices sit at the particle's centre. Their corner offsets travel in the
            // mesh's normals, so those are not directions here, and the mesh's own bounds cover
            // the centres only.
            positions[i * 4 + std::size_t(k)] = at;
            corners[i * 4 + std::size_t(k)] = {cx[k] * half, cy[k] * half, 0};
            uvs[i * 4 + std::size_t(k)] = {(cx[k] + 1) * 0.5f, (cy[k] + 1) * 0.5f};
            colors[i * 4 + std::size_t(k)] = c32;
        }
        const std::uint32_t b = std::uint32_t(i * 4);
        // Corners run bottom-left, top-left, top-right, bottom-right, and the two triangles share
        // the diagonal from b to b + 2.
        const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(i * 6));
        ++i;
    }
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(corners));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(indices));
    geometryDirty = false;
}

void ParticleSystem::CollectDraws(std::vector<DrawItem>& out, int order) {
    if (Stored().empty()) return;
    if (geometryDirty) Rebuild();
    if (mesh->vertexCount() == 0) return; // only dead ones waiting behind living ones
    DrawItem item;
    item.material = sharedMaterial() ? sharedMaterial().get() : &DefaultEffectMaterial();
    item.mesh = mesh.get();
    item.kind = DrawKind::Billboard;
    // Local particles are placed by the object's matrix at draw time, so they follow it. World
    // particles already hold world positions and keep the item's default model.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        item.model = transform().localToWorldMatrix();
    item.order = order;
    out.push_back(item);
}

} // namespace platform
