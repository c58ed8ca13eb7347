// Motor: the engine of a car; for now the torque curve family named in the catalogue.
#pragma once

struct Motor {
    /// Torque curve family of a car's engine.
    enum class Type {
        NaturallyAspirated = 0,
        Turbo = 1,
    };
};
