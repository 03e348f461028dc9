#pragma once

// The fixed tables of the VP6 decoder: model defaults and update probabilities, dequantisation
// factors, the zigzag order and the motion compensation filter taps. Each is defined once in
// Vp6Tables.cpp.

#include <cstdint>

namespace lumio {

inline constexpr int32_t kVp6ModeCount = 10;
inline constexpr int32_t kVp6ModeContexts = 3;

// Mode statistics of a key frame, [context][mode]: the weight of repeating the previous mode and
// the weight of the mode among the others.
extern const uint8_t kVp6DefaultSameStat[3][10];
extern const uint8_t kVp6DefaultOtherStat[3][10];
// [context][preset][mode][0 same, 1 other].
extern const uint8_t kVp6ModePresets[3][16][10][2];

// Motion vector model defaults of a key frame, per component (0 x, 1 y).
extern const uint8_t kVp6DefaultVectorIsLong[2];
extern const uint8_t kVp6DefaultVectorSign[2];
extern const uint8_t kVp6DefaultVectorShort[2][7];
extern const uint8_t kVp6DefaultVectorLong[2][8];
// Update probabilities per component: isLong, sign, short nodes 0-6, long bits 0-7.
extern const uint8_t kVp6VectorUpdateProbs[2][17];

// Coefficient model.
extern const uint8_t kVp6DefaultBands[64];
extern const uint8_t kVp6DcUpdateProbs[2][11];
extern const uint8_t kVp6ScanUpdateProbs[64];  // entry 0 unused
extern const uint8_t kVp6RunUpdateProbs[2][14];
extern const uint8_t kVp6DefaultRunProbs[2][14];
extern const uint8_t kVp6AcUpdateProbs[3][2][6][11];  // [class][plane][band][node]
// (mult, add) pairs deriving the DC context probabilities, [node][context].
extern const int16_t kVp6DcContextWeights[5][3][2];

extern const uint8_t kVp6AcFactors[64];
extern const uint8_t kVp6DcFactors[64];

// Raster position of each zigzag index.
extern const uint8_t kVp6Zigzag[64];

// Four-tap filter sets for eighth fractions 0..7, [set][fraction][tap].
extern const int16_t kVp6FourTapFilters[17][8][4];
// Edge filter limit per quantiser.
extern const uint8_t kVp6EdgeFilterLimits[64];

}  // namespace lumio
