#pragma once

#include <cstdint>

// The seeded linear congruential generator of the physics benchmarks' script programs, so that a
// C++ twin draws the same numbers: uniform() is in [0, 1).
struct SeededUniform {
    uint32_t seed = 2026;
    double uniform() {
        seed = seed * 1664525u + 1013904223u;
        return seed / 4294967296.0;
    }
};
