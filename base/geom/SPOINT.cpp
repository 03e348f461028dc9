/*
 * Measures, directs and scales integer vectors. The distance and angle functions first reduce two
 * points to their wrapped difference and then work on that vector. pointLength uses integers and a
 * table built on first use, whereas pointNormalize measures the vector in float.
 */
#include "base/geom/SPOINT.h"

#include <array>
#include <cmath>

#include "base/geom/Angles.h"
#include "base/geom/FixedMath.h"
#include "base/geom/SaturatingConversion.h"

namespace lumio {

namespace {

// T[i] = round(2^20 · sqrt(1 + (i/64)^2)) for i = 0..64, and T[64] again so that T[i + 1] can be
// read at i = 64.
const std::array<int32_t, 66>& lengthTable() {
    static const std::array<int32_t, 66> table = [] {
        std::array<int32_t, 66> t{};
        for (int i = 0; i <= 64; ++i) {
            const double ratio = i / 64.0;
            t[i] = saturatingRound(1048576.0 * std::sqrt(1.0 + ratio * ratio));
        }
        t[65] = t[64];
        return t;
    }();
    return table;
}

}  // namespace

SPOINT pointDifference(const SPOINT& p, const SPOINT& q) { return {wrappingSub(p.x, q.x), wrappingSub(p.y, q.y)}; }

int32_t pointLengthApprox(const SPOINT& v) {
    const uint32_t a = unsignedAbs(v.x), b = unsignedAbs(v.y);
    const uint32_t smaller = a < b ? a : b;
    // For (3, 4) this gives 3 + 4 - 1 = 6, where the true length is 5.
    return static_cast<int32_t>(a + b - (smaller >> 1));
}

int32_t pointLength(const SPOINT& v) {
    const uint32_t a = unsignedAbs(v.x), b = unsignedAbs(v.y);
    const uint32_t big = a > b ? a : b, small = a > b ? b : a;
    if (big == 0) return 0;
    // small/big in 16.16, rounded half up: 0..0x10000.
    uint64_t ratio = 0;
    if (small != 0) {
        // The shift by 17 keeps one extra bit, which the next line rounds off. For (3, 4), (3 <<
        // 17) / 4 = 98304 becomes 49152, or 0.75 in 16.16, and that selects index 48 with fraction
        // 0.
        ratio = (static_cast<uint64_t>(small) << 17) / big;
        ratio = (ratio >> 1) + (ratio & 1);
    }
    // sqrt(1 + ratio^2) in 16.16, interpolated in the table between 1/64 steps.
    const uint32_t index = static_cast<uint32_t>(ratio >> 10), fraction = static_cast<uint32_t>(ratio & 0x3ff);
    const auto& table = lengthTable();
    // Entries scaled by 2^20 and weights that sum to 1024 give a scale of 2^30. The largest value,
    // about 1.414 · 2^30, still fits an int32, and the shift by 14 brings it to 16.16.
    const int32_t weighted = static_cast<int32_t>(static_cast<uint32_t>(table[index]) * (1024 - fraction) +
                                                  static_cast<uint32_t>(table[index + 1]) * fraction);
    const int32_t root = weighted >> 14;
    // Adding 0x8000 rounds to nearest: for (3, 4) root is 81920, or 1.25, and 4 · 1.25 gives 5.
    return static_cast<int32_t>((static_cast<uint64_t>(big) * static_cast<uint32_t>(root) + 0x8000) >> 16);
}

int32_t pointDistanceApprox(const SPOINT& p, const SPOINT& q) { return pointLengthApprox(pointDifference(p, q)); }

int32_t pointDistance(const SPOINT& p, const SPOINT& q) { return pointLength(pointDifference(p, q)); }

int32_t pointAngle(const SPOINT& p, const SPOINT& q) {
    const SPOINT d = pointDifference(p, q);
    return fixedAtan2Deg(d.y, d.x);
}

SPOINT pointAtAngle(int32_t length, int32_t angle16, const SPOINT& origin) {
    return {wrappingAdd(origin.x, fixedMulRound(fixedCosDeg(angle16), length)),
            wrappingAdd(origin.y, fixedMulRound(length, fixedSinDeg(angle16)))};
}

void pointNormalize(SPOINT& v, int32_t length) {
    const float x = static_cast<float>(v.x), y = static_cast<float>(v.y);
    const float current = std::sqrt(x * x + y * y);
    if (std::isfinite(current)) {
        // Only the zero vector measures 0, and it has to leave before the division.
        if (current <= 0.0f) return;
        // Scaling (3, 4) to length 10 gives k = 2 and the result (6, 8); a negative length
        // reverses the direction.
        const float k = static_cast<float>(length) / current;
        v = {saturatingRound(k * x), saturatingRound(k * y)};
        return;
    }
    // The coordinates overflow float: scale with the table length in 16.16.
    const int32_t estimate = pointLength(v);
    if (estimate < 1) return;
    const int64_t k = length == 0 ? 0 : fixedDiv(length, estimate);
    v = {static_cast<int32_t>((k * v.x + 0x8000) >> 16), static_cast<int32_t>((k * v.y + 0x8000) >> 16)};
}

}  // namespace lumio
