/*
 * Computes the rasteriser's shared lookup tables once, on first use, and hands out the same
 * constant copy afterwards.
 */
#include "render/software/RasterTables.h"

#include <algorithm>
#include <thread>

namespace lumio {

namespace {

RasterTables buildRasterTables() {
    RasterTables t{};
    // Entry 0 stays zero, since starting at 1 avoids dividing by it.
    for (uint32_t i = 1; i < t.alphaReciprocal.size(); ++i) t.alphaReciprocal[i] = 0xff00 / i;
    for (uint32_t i = 1; i < t.stepReciprocal.size(); ++i) {
        t.stepReciprocal[i] = 0x1000000 / i;
        t.floatStepReciprocal[i] = 1.0f / static_cast<float>(i);
    }
    for (uint16_t k = 0; k < 32; ++k) {
        t.red5[k] = static_cast<uint16_t>(k << 10);
        t.green5[k] = static_cast<uint16_t>(k << 5);
        t.blue5[k] = k;
    }
    // Index 32 repeats 31, so a level rounded up past the 5-bit maximum still gives a valid field.
    t.red5[32] = t.red5[31];
    t.green5[32] = t.green5[31];
    t.blue5[32] = t.blue5[31];
    t.expand5[0] = 0;
    for (uint32_t i = 1; i < 32; ++i) t.expand5[i] = static_cast<uint8_t>((i << 3) + 7);
    // Two steps repeat their neighbour below.
    t.expand5[12] = t.expand5[11];
    t.expand5[28] = t.expand5[27];
    // hardware_concurrency may return 0 when the count is unknown; the result stays within
    // 1..kMaxRasterWorkers.
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    t.workerThreadCount = static_cast<int32_t>(std::min<unsigned>(processors, kMaxRasterWorkers));
    return t;
}

}  // namespace

const RasterTables& rasterTables() {
    static const RasterTables tables = buildRasterTables();
    return tables;
}

}  // namespace lumio
