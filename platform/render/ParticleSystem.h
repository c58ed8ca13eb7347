// ParticleSystem: small camera-facing puffs emitted over time (tyre smoke): emission rate, lifetime, speed,
// size, colour fading over a particle's life, gravity, a cap on live particles, world or local
// simulation. Simulated every frame on game time; all particles of a system are one draw.
// A frame's simulation costs the same however many particles live: a particle keeps where and how it
// started, and the system sums what gravity did step by step, so where a particle is now is worked out
// only when it is drawn (the same place step-by-step integration would give it).
#pragma once

#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderable.h"

#include <memory>
#include <span>
#include <vector>

namespace platform {

/// A value picked between min and max for each particle (equal ends: a constant).
struct ParticleRange {
    float min = 0, max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}
    constexpr ParticleRange(float min, float max) : min(min), max(max) {}
};

enum class ParticleSystemSimulationSpace {
    Local, ///< particles move with the object
    World, ///< particles stay where they were emitted (smoke left behind a moving car)
};

enum class ParticleSystemStopBehavior {
    StopEmitting,         ///< live particles finish their lives
    StopEmittingAndClear, ///< every particle goes at once
};

class ParticleSystem : public Renderable {
public:
    struct MainModule {
        /// Seconds of one cycle; a system that does not loop stops emitting after it.
        float duration = 5;
        bool loop = true;
        ParticleRange startLifetime{5};
        /// World units per second along the emission direction.
        ParticleRange startSpeed{5};
        /// World units across.
        ParticleRange startSize{1};
        Color startColor = Color::white;
        /// Times the world's gravity (0, -9.81, 0).
        float gravityModifier = 0;
        /// Live particles beyond this are not emitted.
        int maxParticles = 1000;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        /// Starts playing when the component wakes.
        bool playOnAwake = true;
    };
    struct EmissionModule {
        bool enabled = true;
        /// Particles per second while emitting.
        float rateOverTime = 10;
    };
    /// Particles leave the object's origin inside a cone around its +Z.
    struct ShapeModule {
        bool enabled = true;
        /// Half-angle of the cone in degrees (0: straight along +Z).
        float angle = 25;
        /// Particles start this far from the origin at most, across the cone's axis.
        float radius = 0;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        /// Multiplies startColor over 0..1 of each particle's life.
        ColorGradient color;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        /// Multiplies the start size over 0..1 of each particle's life.
        AnimationCurve size;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;

    /// `seed` makes the sequence of particles repeatable.
    explicit ParticleSystem(std::uint32_t seed = 0x5eed);

    /// Starts (or resumes) emitting from the start of a cycle.
    void Play();
    /// Stops emitting; with StopEmittingAndClear the particles go too.
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Removes every particle (emission goes on if playing).
    void Clear();
    /// Emits `count` particles now (also while stopped).
    void Emit(int count);

    /// Playing: emitting (until Stop, or the end of a cycle that does not loop).
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return playing && emission.enabled; }
    /// Not playing and no particle alive.
    bool isStopped() const { return !playing && particleCount() == 0; }
    /// Particles alive now (counted: a query, not for every frame).
    int particleCount() const;
    /// Seconds into the current cycle.
    float time() const { return cycleTime; }

    /// The object's world position and rotation for this frame (taken as unscaled), handed in by an owner
    /// that has them at little cost (the car places its tyre smoke from its body's pose): what is emitted
    /// in world space this frame starts there instead of reading the transform through its parents. Good
    /// for the frame it is set in only.
    void SetWorldPose(const Vector3& position, const Quaternion& rotation);

    /// Advances the system by `seconds` of game time (Update does this every frame).
    void Simulate(float seconds);

    Bounds bounds() const override;
    void CollectDraws(std::vector<DrawItem>& out, int order) override;

    void Awake() override;
    void Update() override;

private:
    /// Sums over the steps in double precision: they grow with the system's clock.
    struct Sum {
        double x = 0, y = 0, z = 0;
        void Add(const Vector3& v, double scale) {
            x += double(v.x) * scale;
            y += double(v.y) * scale;
            z += double(v.z) * scale;
        }
    };
    struct Particle {
        Vector3 position;        ///< where it started, world or local by the simulation space
        Vector3 velocity;        ///< its start velocity
        double born, dies;       ///< the system's clock at emission and at the end of its life
        Sum pullBorn, driftBorn; ///< the gravity sums at emission
        float lifetime, size;
    };
    /// One particle; in world space it starts at toWorld x its offset, or (no matrix) at origin +
    /// rotation x its offset.
    void EmitOne(const Matrix4x4* toWorld, const Vector3& origin, const Quaternion& rotation, bool world,
                 float cosMax);
    void Rebuild();
    /// Where `p` is now, by the step-by-step rule: v += g·dt, then x += v·dt, for every step since its birth.
    Vector3 PositionOf(const Particle& p) const;

    bool Alive(const Particle& p) const { return clock < p.dies; }
    /// Drops the particles whose life is over wherever they are (the front goes every frame anyway).
    void DropDead();

    /// The stored particles, from the oldest kept on.
    std::span<const Particle> Stored() const { return {particles.data() + head, particles.size() - head}; }

    /// In emission order from `head`; the oldest ones leave from the front (the space before `head` is
    /// given back now and then). A particle that dies before an older one waits behind it, skipped, until
    /// that one goes or room is needed under the cap.
    std::vector<Particle> particles;
    std::size_t head = 0;
    double clock = 0; ///< seconds simulated since the system last had no particle
    Sum pull;         ///< velocity gravity gave over that time
    Sum drift;        ///< displacement that velocity gave, step by step
    RandomGenerator random;
    bool playing = false;
    float cycleTime = 0;
    float emitCarry = 0; ///< fraction of a particle owed by the rate
    bool geometryDirty = true;
    std::shared_ptr<Mesh> mesh;
    Vector3 posedPosition; ///< SetWorldPose's, for the frame `posedFrame`
    Quaternion posedRotation;
    int posedFrame = -1;
    float coneAngle = -1; ///< the shape angle `coneCos` was worked out for
    float coneCos = 1;
};

} // namespace platform
