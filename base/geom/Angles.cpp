#include "base/geom/Angles.h"

#include <array>
#include <cmath>
#include <numbers>

#include "base/geom/FixedMath.h"
#include "base/geom/SaturatingConversion.h"

namespace lumio {

namespace {

// Tables of kSteps intervals with one closing entry, values with kTableBits fraction bits.
constexpr int kSteps = 1024;
constexpr int kTableBits = 30;
constexpr int64_t kDegree = int64_t{1} << 16;
constexpr int64_t kQuarterTurn = 90 * kDegree;
constexpr int64_t kFullTurn = 360 * kDegree;

using Table = std::array<int32_t, kSteps + 1>;

// sin over 0..90 degrees.
const Table& sineTable() {
    static const Table table = [] {
        Table t{};
        for (int i = 0; i <= kSteps; ++i) {
            t[i] = saturatingRound(std::sin(i * (std::numbers::pi / 2) / kSteps) * (1 << kTableBits));
        }
        return t;
    }();
    return table;
}

// atan in degrees over ratios 0..1.
const Table& arcTangentTable() {
    static const Table table = [] {
        Table t{};
        for (int i = 0; i <= kSteps; ++i) {
            const double degrees = std::atan(static_cast<double>(i) / kSteps) * 180.0 / std::numbers::pi;
            t[i] = saturatingRound(degrees * (1 << (kTableBits - 6)));
        }
        return t;
    }();
    return table;
}

// The table value at position / span of its range, linearly interpolated (0 <= position <= span).
int64_t interpolate(const Table& table, int64_t position, int64_t span) {
    const int64_t scaled = position * kSteps;
    const int64_t index = scaled / span;
    if (index >= kSteps) return table[kSteps];
    const int64_t remainder = scaled % span;
    return table[index] + (table[index + 1] - table[index]) * remainder / span;
}

// A value with `from` fraction bits given `to` fraction bits, rounded half up.
int64_t rescale(int64_t value, int from, int to) {
    if (to >= from) return value * (int64_t{1} << (to - from));
    const int shift = from - to;
    return (value + (int64_t{1} << (shift - 1))) >> shift;
}

int32_t saturate(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The sine of an angle in 16.16 degrees, with kTableBits fraction bits.
int64_t sineOfDegrees16(int64_t angle) {
    int64_t a = angle % kFullTurn;
    if (a < 0) a += kFullTurn;
    const int64_t quadrant = a / kQuarterTurn;
    const int64_t within = a % kQuarterTurn;
    const Table& table = sineTable();
    switch (quadrant) {
    case 0: return interpolate(table, within, kQuarterTurn);
    case 1: return interpolate(table, kQuarterTurn - within, kQuarterTurn);
    case 2: return -interpolate(table, within, kQuarterTurn);
    default: return -interpolate(table, kQuarterTurn - within, kQuarterTurn);
    }
}

}  // namespace

int32_t fixedSinDeg(int32_t angle, int fractionBitsIn, int fractionBitsOut) {
    return saturate(rescale(sineOfDegrees16(rescale(angle, fractionBitsIn, 16)), kTableBits, fractionBitsOut));
}

int32_t fixedCosDeg(int32_t angle, int fractionBitsIn, int fractionBitsOut) {
    return saturate(
        rescale(sineOfDegrees16(rescale(angle, fractionBitsIn, 16) + kQuarterTurn), kTableBits, fractionBitsOut));
}

int32_t fixedAtan2Deg(int32_t y, int32_t x, int /*fractionBitsIn*/, int fractionBitsOut) {
    // The input scale cancels in the ratio; only the output's fraction bits matter.
    const uint32_t ax = unsignedAbs(x), ay = unsignedAbs(y);
    if (ax == 0 && ay == 0) return 0;
    const uint32_t big = ax > ay ? ax : ay, small = ax > ay ? ay : ax;
    // The angle within the first octant, in degrees with kTableBits - 6 fraction bits.
    int64_t angle = interpolate(arcTangentTable(), small, big);
    constexpr int kAngleBits = kTableBits - 6;
    constexpr int64_t kNinety = int64_t{90} << kAngleBits;
    constexpr int64_t kHalfTurn = int64_t{180} << kAngleBits;
    if (ay > ax) angle = kNinety - angle;
    if (x < 0) angle = kHalfTurn - angle;
    if (y < 0) angle = -angle;
    return saturate(rescale(angle, kAngleBits, fractionBitsOut));
}

double degreesToRadians(double degrees) { return std::fmod(degrees, 360.0) * 3.141592653589793 / 180.0; }

}  // namespace lumio
