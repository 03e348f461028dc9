/*
 * Checks the numeric core of the script's Math functions, on plain doubles and without a VM core.
 * Ordinary arguments come from a table file whose rows are dispatched by function name, and the
 * edge cases are written out in the tests. Comparison is exact down to the sign of zero, except
 * for table rows that allow a difference of one unit in the last place. The pair forms take the
 * compatibility switch as a parameter, so both of its settings are covered here.
 */
#include "tests/support/NumberConstants.h"
#include "tests/support/TestPaths.h"
#include "vm/builtins/MathFunctions.h"
#include "tests/vm/builtins/TestNumbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace vexcore {
namespace {

using lumio::testing::kNaN;

// Same value, telling +0 from -0 and taking NaN as equal to NaN.
bool same(double a, double b) {
    // NaN has to be handled first, because the comparison below is false whenever either side is
    // NaN.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Doubles within one unit in the last place of each other.
bool withinOneUlp(double a, double b) {
    // Covers equal values, infinities and NaN pairs. Zeros of different sign fail here and in the
    // next step too, since the neighbours of zero are the smallest subnormals, so the tolerance
    // never hides a wrong sign.
    if (same(a, b)) return true;
    return std::nextafter(a, kInf) == b || std::nextafter(a, -kInf) == b;
}

#define EXPECT_SAME_DOUBLE(actual, expected) EXPECT_PRED2(same, actual, expected)

// Picks the function for a table row by its name. The arguments are read with at(), so a row with
// too few numbers throws instead of reading past the end. A name in neither list is reported as a
// failure, and the 0 returned after it merely lets the loop go on.
double call(const std::string& name, const std::vector<double>& args) {
    using Unary = double (*)(double);
    using Binary = double (*)(double, double);
    static const std::pair<const char*, Unary> unary[] = {
        {"abs", MathFunctions::abs},   {"acos", MathFunctions::acos}, {"asin", MathFunctions::asin},
        {"atan", MathFunctions::atan}, {"ceil", MathFunctions::ceil}, {"cos", MathFunctions::cos},
        {"exp", MathFunctions::exp},   {"floor", MathFunctions::floor}, {"log", MathFunctions::log},
        {"round", MathFunctions::round}, {"sin", MathFunctions::sin}, {"sqrt", MathFunctions::sqrt},
        {"tan", MathFunctions::tan},
    };
    static const std::pair<const char*, Binary> binary[] = {
        {"atan2", MathFunctions::atan2}, {"pow", MathFunctions::pow},
        {"min", MathFunctions::min},     {"max", MathFunctions::max},
    };
    for (const auto& [known, function] : unary) {
        if (name == known) return function(args.at(0));
    }
    for (const auto& [known, function] : binary) {
        if (name == known) return function(args.at(0), args.at(1));
    }
    ADD_FAILURE() << "unknown function " << name;
    return 0;
}

// Ordinary arguments against the table node wrote (fixtures/make_math_table.js).
TEST(MathFunctionsTest, AgreesWithAnIndependentImplementation) {
    // The table is looked up beside this source file, so the source tree must be present when the
    // test runs.
    std::ifstream table(lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / "math_table.txt");
    ASSERT_TRUE(table.good());
    int rows = 0;
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string name;
        std::string tolerance;
        fields >> name >> tolerance;
        std::vector<double> numbers;
        // Numbers are stored as the hexadecimal bits of a double, which keeps NaN, -0 and the last
        // digit intact. For example, "abs exact bff0000000000000 3ff0000000000000" means abs(-1) =
        // 1.
        for (std::string hex; fields >> hex;) numbers.push_back(std::bit_cast<double>(std::stoull(hex, nullptr, 16)));
        // The last number of a row is the expected result and the ones before it are the
        // arguments, so it must be taken off before the call. A row needs at least one number for
        // this to be valid.
        const double expected = numbers.back();
        numbers.pop_back();
        const double actual = call(name, numbers);
        SCOPED_TRACE(line);
        // Any word other than "exact" selects the looser comparison.
        if (tolerance == "exact") {
            EXPECT_SAME_DOUBLE(actual, expected);
        } else {
            EXPECT_PRED2(withinOneUlp, actual, expected);
        }
        ++rows;
    }
    // Without this lower bound, an empty or cut-off table would pass with hardly anything
    // compared.
    EXPECT_GT(rows, 300);
}

TEST(MathFunctionsTest, RoundingAtZerosHalvesAndLimits) {
    struct Case {
        double x;
        double round;
        double ceil;
        double floor;
    };
    // Halves round towards +infinity, so 2.5 gives 3 and -2.5 gives -2, and a negative value that
    // rounds to zero keeps its sign. Three rows catch rounding done as floor(x + 0.5): for
    // 0.49999999999999994 the sum rounds up to 1, for 9007199254740991 it rounds to the next even
    // number, and for -0.5 the sign of zero is lost.
    const Case cases[] = {
        {-0.5, -0.0, -0.0, -1.0},
        {-0.0, -0.0, -0.0, -0.0},
        {0.0, 0.0, 0.0, 0.0},
        {0.49999999999999994, 0.0, 1.0, 0.0},
        {2.5, 3.0, 3.0, 2.0},
        {-2.5, -2.0, -2.0, -3.0},
        {-0.2, -0.0, -0.0, -1.0},
        {9007199254740991.0, 9007199254740991.0, 9007199254740991.0, 9007199254740991.0},
        {4503599627370495.5, 4503599627370496.0, 4503599627370496.0, 4503599627370495.0},
        {kInf, kInf, kInf, kInf},
        {-kInf, -kInf, -kInf, -kInf},
        {kNaN, kNaN, kNaN, kNaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_SAME_DOUBLE(MathFunctions::round(c.x), c.round);
        EXPECT_SAME_DOUBLE(MathFunctions::ceil(c.x), c.ceil);
        EXPECT_SAME_DOUBLE(MathFunctions::floor(c.x), c.floor);
    }
}

// Odd functions such as sin, tan and atan carry the sign of a zero through, and arguments outside
// a function's domain, such as sqrt(-1) or asin(1.5), give NaN.
TEST(MathFunctionsTest, SignsInfinitiesAndNaN) {
    EXPECT_SAME_DOUBLE(MathFunctions::abs(-0.0), 0.0);
    EXPECT_SAME_DOUBLE(MathFunctions::abs(-kInf), kInf);
    EXPECT_SAME_DOUBLE(MathFunctions::abs(kNaN), kNaN);
    EXPECT_SAME_DOUBLE(MathFunctions::sqrt(-0.0), -0.0);
    EXPECT_SAME_DOUBLE(MathFunctions::sqrt(-1), kNaN);
    EXPECT_SAME_DOUBLE(MathFunctions::sqrt(kInf), kInf);
    EXPECT_SAME_DOUBLE(MathFunctions::sin(-0.0), -0.0);
    EXPECT_SAME_DOUBLE(MathFunctions::tan(-0.0), -0.0);
    EXPECT_SAME_DOUBLE(MathFunctions::sin(kInf), kNaN);
    EXPECT_SAME_DOUBLE(MathFunctions::cos(-kInf), kNaN);
    EXPECT_SAME_DOUBLE(MathFunctions::atan(-0.0), -0.0);
    // The match with half of kPi is exact, not approximate; halving a double of this size loses no
    // bits.
    EXPECT_SAME_DOUBLE(MathFunctions::atan(kInf), MathFunctions::kPi / 2);
    EXPECT_SAME_DOUBLE(MathFunctions::asin(-0.0), -0.0);
    EXPECT_SAME_DOUBLE(MathFunctions::asin(1.5), kNaN);
    EXPECT_SAME_DOUBLE(MathFunctions::acos(1), 0.0);
    EXPECT_SAME_DOUBLE(MathFunctions::exp(-kInf), 0.0);
    EXPECT_SAME_DOUBLE(MathFunctions::exp(kInf), kInf);
    EXPECT_SAME_DOUBLE(MathFunctions::log(0.0), -kInf);
    EXPECT_SAME_DOUBLE(MathFunctions::log(-0.0), -kInf);
    EXPECT_SAME_DOUBLE(MathFunctions::log(-1), kNaN);
    EXPECT_SAME_DOUBLE(MathFunctions::log(1), 0.0);
    // The sign of a zero x chooses between 0 and pi, and the sign of y becomes the sign of the
    // result.
    EXPECT_SAME_DOUBLE(MathFunctions::atan2(0.0, -0.0), MathFunctions::kPi);
    EXPECT_SAME_DOUBLE(MathFunctions::atan2(-0.0, 0.0), -0.0);
    EXPECT_SAME_DOUBLE(MathFunctions::atan2(-0.0, -0.0), -MathFunctions::kPi);
    EXPECT_SAME_DOUBLE(MathFunctions::atan2(kInf, -kInf), 3 * MathFunctions::kPi / 4);
    EXPECT_SAME_DOUBLE(MathFunctions::atan2(kNaN, 1), kNaN);
}

// The script power function, which differs from the C library's at -infinity with an even negative
// exponent (-0) and with a fractional one (x itself).
TEST(MathFunctionsTest, PowerEdgeCases) {
    struct Case {
        double x;
        double y;
        double result;
    };
    // A base of 1 or -1 with an infinite exponent gives NaN, and so does 1 with a NaN exponent,
    // where the C library gives 1. An exponent of zero wins even over a NaN base. The double
    // nearest to a third is still a fraction, so -8 raised to it is NaN and not -2, and 2 to the
    // power -1074 must reach the smallest subnormal without falling to 0.
    const Case cases[] = {
        {kNaN, 0.0, 1.0},   {kNaN, -0.0, 1.0},  {1.0, kNaN, kNaN},  {1.0, kInf, kNaN},   {-1.0, -kInf, kNaN},
        {2.0, kInf, kInf},  {0.5, kInf, 0.0},   {2.0, -kInf, 0.0},  {0.5, -kInf, kInf},  {-kInf, 3.0, -kInf},
        {-kInf, 2.0, kInf}, {-kInf, -3.0, -0.0}, {-kInf, -2.0, -0.0}, {-kInf, 1.5, -kInf}, {kInf, -1.0, 0.0},   {-0.0, 3.0, -0.0},
        {-0.0, -3.0, -kInf}, {-0.0, -2.0, kInf}, {0.0, -1.0, kInf},  {-8.0, 1.0 / 3, kNaN}, {2.0, -1074.0, 4.9406564584124654e-324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " ** " + std::to_string(c.y));
        EXPECT_SAME_DOUBLE(MathFunctions::pow(c.x, c.y), c.result);
    }
}

// The variadic forms as the class folds them: from +infinity (min) or -infinity (max).
double minOf(std::initializer_list<double> values) {
    // The seed loses against any other number, and it is itself the result for an empty list.
    double current = kInf;
    for (double value : values) current = MathFunctions::min(current, value);
    return current;
}
double maxOf(std::initializer_list<double> values) {
    double current = -kInf;
    for (double value : values) current = MathFunctions::max(current, value);
    return current;
}

TEST(MathFunctionsTest, MinAndMaxTellZerosApartAndStopAtNaN) {
    EXPECT_SAME_DOUBLE(minOf({0.0, -0.0}), -0.0);
    EXPECT_SAME_DOUBLE(minOf({-0.0, 0.0}), -0.0);
    EXPECT_SAME_DOUBLE(maxOf({0.0, -0.0}), 0.0);
    EXPECT_SAME_DOUBLE(maxOf({-0.0, 0.0}), 0.0);
    EXPECT_SAME_DOUBLE(minOf({}), kInf);
    EXPECT_SAME_DOUBLE(maxOf({}), -kInf);
    EXPECT_SAME_DOUBLE(minOf({-kInf}), -kInf);
    EXPECT_SAME_DOUBLE(minOf({3, 1, 2}), 1.0);
    EXPECT_SAME_DOUBLE(maxOf({3, 1, 7, 2}), 7.0);
    // The fold goes from +infinity to 1, then to NaN, and -5 can no longer replace it.
    EXPECT_SAME_DOUBLE(minOf({1, kNaN, -5}), kNaN);
    EXPECT_SAME_DOUBLE(maxOf({kNaN}), kNaN);
    // A NaN result is final: folding more values keeps it.
    EXPECT_SAME_DOUBLE(MathFunctions::min(kNaN, -kInf), kNaN);
    EXPECT_SAME_DOUBLE(MathFunctions::max(kNaN, kInf), kNaN);
}

// The switch matters only when both values are zeros. When it is on, the zeros are told apart: the
// minimum is -0 and the maximum +0 in either order. When it is off, they count as equal and the
// second argument is returned, so (0, -0) gives -0 for both forms.
TEST(MathFunctionsTest, PairFormsLetTheCompatibilityBitDecideZeroTies) {
    struct Case {
        double x;
        double y;
        bool keepsFirst;
        double min;
        double max;
    };
    const Case cases[] = {
        {-0.0, 0.0, true, -0.0, 0.0},   {-0.0, 0.0, false, 0.0, 0.0},  {0.0, -0.0, true, -0.0, 0.0},
        {0.0, -0.0, false, -0.0, -0.0}, {-0.0, -0.0, false, -0.0, -0.0}, {1.0, 2.0, false, 1.0, 2.0},
        {kNaN, 2.0, true, kNaN, kNaN},  {2.0, kNaN, true, kNaN, kNaN},   {-kInf, kInf, false, -kInf, kInf},
    };
    for (const Case& c : cases) {
        // The text form of a negative zero keeps its minus sign, so the rows that differ only in
        // the sign of a zero can be told apart in a failure.
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + (c.keepsFirst ? " keeps first" : ""));
        EXPECT_SAME_DOUBLE(MathFunctions::minPair(c.x, c.y, c.keepsFirst), c.min);
        EXPECT_SAME_DOUBLE(MathFunctions::maxPair(c.x, c.y, c.keepsFirst), c.max);
    }
}

}  // namespace
}  // namespace vexcore
