#include "media/video/spark/SparkMotionAnalysis.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>

#include "media/video/spark/SparkCodeTables.h"

namespace lumio {

namespace {

// The zero vector's advantage over the searched ones, four vectors' cost over one, and intra's over
// the best prediction.
constexpr int32_t kSparkZeroVectorBias = 100;
constexpr int32_t kSparkFourVectorBias = 100;
constexpr int32_t kSparkIntraBias = 500;
// The integer search reaches this many pixels up and left of the macroblock, one fewer down and right.
constexpr int32_t kSparkSearchReach = 4;
// The largest 16 x 16 SAD between video-range blocks (16 x 16 x 219) and between any blocks (x 255).
constexpr int32_t kSparkVideoRangeSadCeiling = 56064;
constexpr int32_t kSparkFullRangeSadCeiling = 65280;
constexpr int32_t kSparkRefreshSpread = kSparkRefreshPeriod + 1;
// The minimal standard generator.
constexpr uint64_t kSparkSpreaderMultiplier = 48271;
constexpr uint64_t kSparkSpreaderModulus = 2147483647;

template <int32_t kSize>
int32_t sadOf(const uint8_t* a, int32_t aStride, const uint8_t* b, int32_t bStride, int32_t limit) {
    if (limit <= 0) return 0;
    int32_t sum = 0;
    for (int32_t row = 0; row < kSize; ++row, a += aStride, b += bStride) {
        for (int32_t column = 0; column < kSize; ++column) sum += std::abs(a[column] - b[column]);
        if (sum >= limit) return sum;
    }
    return sum;
}

// An inclusive range of integer candidate positions along one axis.
struct Window {
    int32_t low;
    int32_t high;
    [[nodiscard]] bool contains(int32_t at) const { return at >= low && at <= high; }
};

// The best candidate found so far: its integer position, its half-pixel step and its SAD.
struct Candidate {
    int32_t x;
    int32_t y;
    int32_t halfX = 0;
    int32_t halfY = 0;
    int32_t sad;
};

// The sample of the half position (x + dx / 2, y + dy / 2), dx and dy in -1..1 and not both 0, from
// the half-pixel plane that holds it.
const uint8_t* halfSample(const SparkSearchPlanes& planes, int32_t x, int32_t y, int32_t dx, int32_t dy) {
    const uint8_t* plane = dx != 0 ? (dy != 0 ? planes.hv : planes.h) : planes.v;
    return plane + ptrdiff_t{y + (dy < 0 ? -1 : 0)} * planes.stride + x + (dx < 0 ? -1 : 0);
}

// Tries the eight half positions around the candidate that lie between positions of the windows;
// a strictly smaller SAD wins, the first in scan order among equals.
template <int32_t kSize>
void refineHalf(const SparkSearchPlanes& planes, const uint8_t* source, int32_t sourceStride, Window wx, Window wy,
                Candidate& best) {
    const int32_t x = best.x;
    const int32_t y = best.y;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || !wx.contains(x + dx) || !wy.contains(y + dy)) continue;
            const int32_t sad =
                sadOf<kSize>(source, sourceStride, halfSample(planes, x, y, dx, dy), planes.stride, best.sad);
            if (sad < best.sad) best = {x, y, dx, dy, sad};
        }
    }
}

// The sum over the four 8 x 8 luma blocks of the source of each pixel's distance from its block's mean.
int32_t activityOf(const uint8_t* source, int32_t stride) {
    int32_t activity = 0;
    for (int32_t block = 0; block < 4; ++block) {
        const uint8_t* p = source + ptrdiff_t{(block >> 1) * 8} * stride + (block & 1) * 8;
        int32_t sum = 0;
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t column = 0; column < 8; ++column) sum += p[row * stride + column];
        }
        const int32_t mean = (sum + 32) >> 6;
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t column = 0; column < 8; ++column) activity += std::abs(p[row * stride + column] - mean);
        }
    }
    return activity;
}

// The integer part of a non-negative float; negative values give 0.
uint32_t unsignedOf(float value) { return value > 0 ? static_cast<uint32_t>(value) : 0; }

// What remains of the frame from its largest zero-vector SAD: 100 for none, 0 at the ceiling.
uint32_t stillnessOf(int32_t largestSad, int32_t ceiling) {
    return unsignedOf(100.0f * (1.0f - static_cast<float>(largestSad) / static_cast<float>(ceiling)));
}

// A frame rate below 10 (or not a number) counts as 10.
float estimateRate(float frameRate) { return frameRate > 10.0f ? frameRate : 10.0f; }

int32_t limitEstimate(double value) {
    return static_cast<int32_t>(std::min<uint32_t>(value > 0 ? static_cast<uint32_t>(value) : 0, 100));
}

}  // namespace

int32_t sad16x16(const uint8_t* a, int32_t aStride, const uint8_t* b, int32_t bStride, int32_t limit) {
    return sadOf<16>(a, aStride, b, bStride, limit);
}

int32_t sad8x8(const uint8_t* a, int32_t aStride, const uint8_t* b, int32_t bStride, int32_t limit) {
    return sadOf<8>(a, aStride, b, bStride, limit);
}

void analyseFrame(const SparkMotionFrame& frame, bool noSearch, int16_t* types, SparkMacroblockVectors* vectors,
                  int32_t* refreshCounters, float frameRate, int32_t* change) {
    const SparkSearchPlanes& reference = frame.reference;
    const int32_t stride = frame.sourceStride;
    auto referenceAt = [&](int32_t x, int32_t y) { return reference.full + ptrdiff_t{y} * reference.stride + x; };
    int32_t largestSad = 0;
    for (int32_t row = 0; row < frame.rows; ++row) {
        for (int32_t column = 0; column < frame.columns; ++column) {
            const int32_t index = row * frame.columns + column;
            const int32_t x = column * 16;
            const int32_t y = row * 16;
            const uint8_t* source = frame.source + ptrdiff_t{y} * stride + x;
            SparkMacroblockVectors& mb = vectors[index];
            mb = {};
            auto makeIntra = [&] {
                types[index] = static_cast<int16_t>(SparkMacroblockType::kIntra);
                mb = {};
                refreshCounters[index] = 0;
            };

            // A macroblock whose counter has run out is refreshed, whatever its content.
            const int32_t counter = refreshCounters[index];
            refreshCounters[index] = counter + 1;
            if (counter >= kSparkRefreshPeriod) {
                makeIntra();
                if (change != nullptr) {
                    largestSad =
                        std::max(largestSad, sad16x16(source, stride, referenceAt(x, y), reference.stride, INT_MAX));
                }
                continue;
            }

            // The zero vector, with its advantage.
            const int32_t zeroSad = sad16x16(source, stride, referenceAt(x, y), reference.stride, INT_MAX);
            largestSad = std::max(largestSad, zeroSad);
            Candidate whole{x, y, 0, 0, zeroSad - kSparkZeroVectorBias};
            int32_t fourVectorSad = INT_MAX;

            if (!noSearch) {
                // Every integer position of the window but the zero one, rows top down.
                const Window wx{std::max(x - kSparkSearchReach, frame.bounds.minX),
                                std::min(x + kSparkSearchReach - 1, frame.bounds.maxX)};
                const Window wy{std::max(y - kSparkSearchReach, frame.bounds.minY),
                                std::min(y + kSparkSearchReach - 1, frame.bounds.maxY)};
                for (int32_t py = wy.low; py <= wy.high; ++py) {
                    for (int32_t px = wx.low; px <= wx.high; ++px) {
                        if (px == x && py == y) continue;
                        const int32_t sad = sad16x16(source, stride, referenceAt(px, py), reference.stride, whole.sad);
                        if (sad < whole.sad) whole = {px, py, 0, 0, sad};
                    }
                }
                refineHalf<16>(reference, source, stride, wx, wy, whole);
                mb.whole = {2 * (whole.x - x) + whole.halfX, 2 * (whole.y - y) + whole.halfY};

                // Each 8 x 8 block around the whole vector's integer position, one pixel up and left.
                fourVectorSad = 0;
                for (int32_t block = 0; block < 4; ++block) {
                    const int32_t offsetX = (block & 1) * 8;
                    const int32_t offsetY = (block >> 1) * 8;
                    const uint8_t* blockSource = source + ptrdiff_t{offsetY} * stride + offsetX;
                    const int32_t centreX = whole.x + offsetX;
                    const int32_t centreY = whole.y + offsetY;
                    Candidate best{centreX, centreY, 0, 0, INT_MAX};
                    for (int32_t py = centreY - 1; py <= centreY; ++py) {
                        for (int32_t px = centreX - 1; px <= centreX; ++px) {
                            const int32_t sad =
                                sad8x8(blockSource, stride, referenceAt(px, py), reference.stride, best.sad);
                            if (sad < best.sad) best = {px, py, 0, 0, sad};
                        }
                    }
                    refineHalf<8>(reference, blockSource, stride, {centreX - 1, centreX}, {centreY - 1, centreY}, best);
                    mb.blocks[block] = {2 * (best.x - x - offsetX) + best.halfX,
                                        2 * (best.y - y - offsetY) + best.halfY};
                    fourVectorSad += best.sad;
                }
            }

            const bool fourVectors = fourVectorSad < whole.sad - kSparkFourVectorBias;
            if (fourVectors) {
                types[index] = static_cast<int16_t>(SparkMacroblockType::kInterFourVectors);
            } else {
                types[index] = static_cast<int16_t>(SparkMacroblockType::kInter);
                std::fill(std::begin(mb.blocks), std::end(mb.blocks), mb.whole);
            }
            // A flat enough macroblock costs less coded on its own than its best prediction's residual.
            if (activityOf(source, stride) < (fourVectors ? fourVectorSad : whole.sad) - kSparkIntraBias) makeIntra();
        }
    }
    if (change == nullptr) return;
    const uint32_t stillness = stillnessOf(largestSad, kSparkVideoRangeSadCeiling);
    const float share = static_cast<float>((100 - stillness) * 30) * 0.14f / estimateRate(frameRate);
    *change = limitEstimate(share + static_cast<float>(stillness));
}

int32_t estimateChange(const uint8_t* source, int32_t sourceStride, const uint8_t* reference, int32_t referenceStride,
                       int32_t columns, int32_t rows, float frameRate) {
    int32_t largestSad = 0;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const uint8_t* a = source + ptrdiff_t{row * 16} * sourceStride + column * 16;
            const uint8_t* b = reference + ptrdiff_t{row * 16} * referenceStride + column * 16;
            largestSad = std::max(largestSad, sad16x16(a, sourceStride, b, referenceStride, INT_MAX));
        }
    }
    const uint32_t stillness = stillnessOf(largestSad, kSparkFullRangeSadCeiling);
    const double share = static_cast<double>((100 - stillness) * 30) * 0.14 / estimateRate(frameRate);
    return limitEstimate(share + stillness);
}

void SparkRefreshSpreader::spread(int32_t* counters, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (counters[i] != 0) continue;
        state_ = static_cast<uint32_t>(state_ * kSparkSpreaderMultiplier % kSparkSpreaderModulus);
        const double share = static_cast<double>(state_) / static_cast<double>(kSparkSpreaderModulus);
        counters[i] = static_cast<int32_t>(share * kSparkRefreshSpread + 0.5) % kSparkRefreshSpread;
    }
}

}  // namespace lumio
