#pragma once

#include <cstdint>

namespace lumio {

inline constexpr int32_t kSparkMinQuantiser = 1;
inline constexpr int32_t kSparkMaxQuantiser = 31;

// Levels of coefficients: for every quantiser 1..31, the level of each coefficient -2048..2047.
struct SparkQuantTable {
    int16_t levels[kSparkMaxQuantiser][4096];

    [[nodiscard]] int32_t level(int32_t quantiser, int32_t coefficient) const {
        return levels[quantiser - 1][coefficient + 2048];
    }
};

// Reconstructions of levels: for every quantiser 1..31, the coefficient of each level -1024..1023.
struct SparkDequantTable {
    int16_t values[kSparkMaxQuantiser][2048];

    [[nodiscard]] int32_t reconstruct(int32_t quantiser, int32_t level) const {
        return values[quantiser - 1][level + 1024];
    }
    // The reconstructions of one quantiser, indexed by the level (-1024..1023).
    [[nodiscard]] const int16_t* row(int32_t quantiser) const { return values[quantiser - 1] + 1024; }
};

// The process-wide tables: the first acquire builds the table, each acquire counts a reference and
// the release of the last frees it. Null when the table could not be allocated. Any thread may
// acquire and release.
[[nodiscard]] const SparkQuantTable* acquireQuantTable();
void releaseQuantTable();
[[nodiscard]] const SparkDequantTable* acquireDequantTable();
void releaseDequantTable();
// The dequantiser table while any reference is held, else null.
[[nodiscard]] const SparkDequantTable* currentDequantTable();

}  // namespace lumio
