// ParticleSystem: small camera-facing puffs emitted over time (tyre smoke): emission rate, lifetime, speed,
// size, colour fading over a particle's life, gravity, a cap on live particles, world or local
// simulation. Simulated every frame on game time; all particles of a system are one draw.
#pragma once

#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderable.h"

#include <memory>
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
    bool isStopped() const { return !playing && particles.empty(); }
    int particleCount() const { return int(particles.size()); }
    /// Seconds into the current cycle.
    float time() const { return cycleTime; }

    /// Advances the system by `seconds` of game time (Update does this every frame).
    void Simulate(float seconds);

    Bounds bounds() const override;
    void CollectDraws(std::vector<DrawItem>& out, int order) override;

    void Awake() override;
    void Update() override;

private:
    struct Particle {
        Vector3 position; ///< world or local, by the simulation space
        Vector3 velocity;
        float age, lifetime, size;
    };
    void EmitOne();
    void Rebuild();

    std::vector<Particle> particles;
    RandomGenerator random;
    bool playing = false;
    float cycleTime = 0;
    float emitCarry = 0; ///< fraction of a particle owed by the rate
    bool geometryDirty = true;
    std::shared_ptr<Mesh> mesh;
};

} // namespace platform
