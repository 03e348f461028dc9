/*
 * Hands the out-of-line Math functions to the standard library, or to NumericUtil for pow, settles
 * the two-argument min and max itself, and checks the header's constants at compile time.
 */
#include "vm/builtins/MathFunctions.h"

#include <cmath>
#include <numbers>

#include "vm/core/NumericUtil.h"

namespace vexcore {

static_assert(MathFunctions::kE == std::numbers::e);
static_assert(MathFunctions::kLn10 == std::numbers::ln10);
static_assert(MathFunctions::kLn2 == std::numbers::ln2);
static_assert(MathFunctions::kLog10E == std::numbers::log10e);
static_assert(MathFunctions::kLog2E == std::numbers::log2e);
static_assert(MathFunctions::kPi == std::numbers::pi);
// Halving sqrt2 only lowers its exponent, so nothing is rounded and the comparison can be exact.
static_assert(MathFunctions::kSqrt1_2 == std::numbers::sqrt2 / 2);
static_assert(MathFunctions::kSqrt2 == std::numbers::sqrt2);

double MathFunctions::acos(double x) { return std::acos(x); }
double MathFunctions::asin(double x) { return std::asin(x); }
double MathFunctions::atan(double x) { return std::atan(x); }
double MathFunctions::atan2(double y, double x) { return std::atan2(y, x); }
double MathFunctions::cos(double x) { return std::cos(x); }
double MathFunctions::exp(double x) { return std::exp(x); }
double MathFunctions::log(double x) { return std::log(x); }
double MathFunctions::sin(double x) { return std::sin(x); }
double MathFunctions::tan(double x) { return std::tan(x); }
double MathFunctions::pow(double x, double y) { return NumericUtil::pow(x, y); }

double MathFunctions::minPair(double x, double y, bool zeroTieKeepsFirst) {
    // NaN has to be tested first: comparisons with it are false, so minPair(NaN, 1) would fall
    // through to 1.
    if (std::isnan(x)) return x;
    if (std::isnan(y)) return y;
    if (x < y) return x;
    // The flag matters only for x = -0, y = +0: set gives -0, clear gives +0. With the zeros
    // swapped, y is -0 and is returned either way.
    if (x == 0 && y == 0 && std::signbit(x) && zeroTieKeepsFirst) return x;
    return y;
}

double MathFunctions::maxPair(double x, double y, bool zeroTieKeepsFirst) {
    if (std::isnan(x)) return x;
    if (std::isnan(y)) return y;
    if (x > y) return x;
    // The mirror case: only x = +0, y = -0 depends on the flag.
    if (x == 0 && y == 0 && !std::signbit(x) && zeroTieKeepsFirst) return x;
    return y;
}

}  // namespace vexcore
