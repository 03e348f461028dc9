#pragma once

#include <cstdint>

#include "media/video/spark/SparkPrediction.h"

namespace lumio {

// Before a predicted picture is coded, every macroblock of the new frame is compared with the
// reconstructed reference: a vector (or four) is searched, the macroblock is chosen INTER, INTER with
// four vectors or INTRA, periodic intra refreshes are forced, and the frame's change is estimated.

// A macroblock is refreshed (coded intra) when its counter of frames since its last intra coding
// reaches this.
inline constexpr int32_t kSparkRefreshPeriod = 131;

// The reference as the search reads it: the full plane and its three half-pixel planes (H the average
// with the right neighbour, V with the lower one, HV of all four), one stride, each addressed at the
// picture's first pixel and bordered widely enough for every candidate.
struct SparkSearchPlanes {
    const uint8_t* full = nullptr;
    const uint8_t* h = nullptr;
    const uint8_t* v = nullptr;
    const uint8_t* hv = nullptr;
    int32_t stride = 0;
};

// Where the top-left corner of a 16 x 16 candidate may lie.
struct SparkSearchBounds {
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
};

// The analysis of one macroblock: the 16 x 16 vector and the four block vectors Y0..Y3, in half
// pixels relative to the macroblock.
struct SparkMacroblockVectors {
    SparkVector whole;
    SparkVector blocks[4];
};

// The frame the analysis reads: the source luma (stride = coded width) over columns x rows
// macroblocks, and the reference.
struct SparkMotionFrame {
    const uint8_t* source = nullptr;
    int32_t sourceStride = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    SparkSearchPlanes reference;
    SparkSearchBounds bounds;
};

// Sums of absolute differences, added row by row; they stop once the running sum reaches the limit
// (answering that partial sum) and answer 0 at once for a limit of 0 or below. Callers only ask
// whether a sum lies below the limit, so the early stop never changes a decision.
[[nodiscard]] int32_t sad16x16(const uint8_t* a, int32_t aStride, const uint8_t* b, int32_t bStride, int32_t limit);
[[nodiscard]] int32_t sad8x8(const uint8_t* a, int32_t aStride, const uint8_t* b, int32_t bStride, int32_t limit);

// Fills the type (0 INTER, 2 INTER with four vectors, 3 INTRA) and vectors of every macroblock and
// advances the refresh counters; with change given, writes the frame's change estimate (100 for a
// frame equal to the reference, lower the more it changed).
void analyseFrame(const SparkMotionFrame& frame, bool noSearch, int16_t* types, SparkMacroblockVectors* vectors,
                  int32_t* refreshCounters, float frameRate, int32_t* change);

// The change estimate of the whole frame against a reference luma plane alone, as made before key
// frames.
[[nodiscard]] int32_t estimateChange(const uint8_t* source, int32_t sourceStride, const uint8_t* reference,
                                     int32_t referenceStride, int32_t columns, int32_t rows, float frameRate);

// The generator that spreads the refresh counters: the standard minimal generator, whose values lie
// in 1..2147483646.
class SparkRefreshSpreader {
public:
    // Every counter that is 0 gets a start in 0..131 from the generator, so that forced refreshes do
    // not all land on one frame.
    void spread(int32_t* counters, int32_t count);

private:
    uint32_t state_ = 1;  // the generator's state for seed 0, which it cannot take as it is
};

}  // namespace lumio
