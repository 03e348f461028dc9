#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace vexcore {

// The numeric functions and constants of the script class Math, over doubles. Arguments arrive
// converted; the class's natives are thin wrappers over these, and compiled code calls them itself
// (the short ones are inline here for it).
class MathFunctions {
public:
    static constexpr double kE = 2.718281828459045;
    static constexpr double kLn10 = 2.302585092994046;
    static constexpr double kLn2 = 0.6931471805599453;
    static constexpr double kLog10E = 0.4342944819032518;
    static constexpr double kLog2E = 1.4426950408889634;
    static constexpr double kPi = 3.141592653589793;
    static constexpr double kSqrt1_2 = 0.7071067811865476;
    static constexpr double kSqrt2 = 1.4142135623730951;

    // The compatibility bit under which the two-argument minPair and maxPair let the first of two
    // equal zeros win.
    static constexpr uint16_t kZeroTieCompatibilityBit = 0x400;

    // The sign bit cleared (NaN stays NaN).
    [[nodiscard]] static double abs(double x) { return std::fabs(x); }
    [[nodiscard]] static double acos(double x);
    [[nodiscard]] static double asin(double x);
    [[nodiscard]] static double atan(double x);
    [[nodiscard]] static double atan2(double y, double x);
    // Round to an integral value toward +infinity (-0.5 gives -0) or -infinity.
    [[nodiscard]] static double ceil(double x) { return std::ceil(x); }
    [[nodiscard]] static double floor(double x) { return std::floor(x); }
    [[nodiscard]] static double cos(double x);
    [[nodiscard]] static double exp(double x);
    [[nodiscard]] static double log(double x);
    // The nearest integral value, halves toward +infinity (2.5 gives 3, -2.5 gives -2), worked out
    // from floor(x) so that no sum rounds first: x - floor(x) is exact, so 0.49999999999999994 gives
    // +0 and an odd integer above 2^52 itself. A zero result keeps x's sign (-0.5 and -0.2 give -0);
    // NaN, the infinities and the zeros pass through.
    [[nodiscard]] static double round(double x) {
        const double below = std::floor(x);
        const double nearest = x - below >= 0.5 ? below + 1 : below;
        return nearest == 0 ? std::copysign(0.0, x) : nearest;
    }
    [[nodiscard]] static double sin(double x);
    [[nodiscard]] static double sqrt(double x) { return std::sqrt(x); }
    [[nodiscard]] static double tan(double x);
    // The script power function.
    [[nodiscard]] static double pow(double x, double y);

    // min and max of the variadic forms, one argument at a time: a NaN wins at once (the caller
    // then converts no further argument), -0 is below +0 for min and +0 above -0 for max. Folding
    // from +infinity (min) or -infinity (max) gives the result for any number of arguments.
    [[nodiscard]] static double min(double current, double next) {
        if (std::isnan(current)) return current;
        if (std::isnan(next)) return next;
        return next < current || (next == current && std::signbit(next)) ? next : current;
    }
    [[nodiscard]] static double max(double current, double next) {
        if (std::isnan(current)) return current;
        if (std::isnan(next)) return next;
        return next > current || (next == current && !std::signbit(next)) ? next : current;
    }
    // The two-argument private forms: between equal zeros, x wins when zeroTieKeepsFirst (the
    // compatibility bit kZeroTieCompatibilityBit), else y.
    [[nodiscard]] static double minPair(double x, double y, bool zeroTieKeepsFirst);
    [[nodiscard]] static double maxPair(double x, double y, bool zeroTieKeepsFirst);

    // The bits of the float nearest to x as a signed integer: the conversion rounds to nearest, ties
    // to even, and gives infinity past the largest float (IEEE arithmetic); every NaN gives the quiet
    // NaN's bits, as a script sees no NaN's sign or payload.
    [[nodiscard]] static int32_t float32Bits(double x) {
        if (std::isnan(x)) return 0x7FC00000;
        return std::bit_cast<int32_t>(static_cast<float>(x));
    }
    // The float whose bits are `bits`, widened exactly.
    [[nodiscard]] static double float32FromBits(int32_t bits) {
        return static_cast<double>(std::bit_cast<float>(bits));
    }
};

}  // namespace vexcore
