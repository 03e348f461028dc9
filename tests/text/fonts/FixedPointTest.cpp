/*
 * Checks the fixed-point arithmetic, the growable array and the class-driven state machine against
 * results worked out by hand. The arithmetic cases concentrate on the edges: rounding of halves,
 * saturation at the 32-bit limits and division by zero. The array test is one long sequence on a
 * single array, so its later steps depend on the count and capacity left by the earlier ones. The
 * state machine pulls classes from a ListedClasses object and pushes its findings back into it,
 * where the tests read them as a list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/ClassStateMachine.h"
#include "text/fonts/FixedPoint.h"
#include "text/fonts/GrowArray.h"

namespace lumio::fonts {
namespace {

constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;
// The value 1.0 with 16 fraction bits, while kFractionOne below is 1.0 with 30. Passing one where
// the other is meant is off by a factor of 16384.
constexpr int32_t kOne = 1 << 16;
constexpr int32_t kFractionOne = 1 << 30;

TEST(FixedPoint, OperationsRoundAndSaturate) {
    // The calls run while the table is being built. 1 / 3 is 65536 * 65536 / 196608 = 21845.33,
    // hence 21845; -7 * 3 / 2 is -10.5 and rounds away from zero to -11; the root of 2 * 2^32 is
    // 92681.9, hence 92682.
    struct Case {
        const char* what;
        int32_t result, expected;
    } cases[] = {
        {"add", fixedAdd(kOne, -3 * kOne), -2 * kOne},
        {"add saturates up", fixedAdd(kMax, 1), kMax},
        {"add saturates down", fixedAdd(kMin, -kOne), kMin},
        {"multiply 1.5 * 2", fixedMultiply(kOne * 3 / 2, 2 * kOne), 3 * kOne},
        {"multiply rounds half up", fixedMultiply(1, 0x8000), 1},
        {"multiply saturates up", fixedMultiply(kMax, kMax), kMax},
        {"multiply saturates down", fixedMultiply(kMax, kMin), kMin},
        {"divide 1 / 3", fixedDivide(kOne, 3 * kOne), 21845},
        {"divide -1 / 3", fixedDivide(-kOne, 3 * kOne), -21845},
        {"divide by 0", fixedDivide(5, 0), kMax},
        {"divide negative by 0", fixedDivide(-5, 0), kMin},
        {"divide overflows", fixedDivide(kMax, 1), kMax},
        {"divide overflows negative", fixedDivide(kMin, 1), kMin},
        {"muldiv rounds", fixedMulDiv(7, 3, 2), 11},
        {"muldiv negative rounds away", fixedMulDiv(-7, 3, 2), -11},
        {"muldiv by 0", fixedMulDiv(-7, 3, 0), kMin},
        {"fraction multiply", fractionMultiply(kFractionOne / 2, kFractionOne / 2), kFractionOne / 4},
        {"fraction divide 1 by 0", fractionDivide(1, 0), kMax},
        {"fraction divide -1 by 0", fractionDivide(-1, 0), kMin},
        {"fraction divide", fractionDivide(1, 4), kFractionOne / 4},
        {"fraction sqrt of 1", fractionSqrt(kFractionOne), kFractionOne},
        {"fraction sqrt of 0.25", fractionSqrt(kFractionOne / 4), kFractionOne / 2},
        {"fraction sqrt negative", fractionSqrt(-1), kMin},
        {"wide sqrt of 2", wideSqrt(int64_t{2} << 32), 92682},
        {"wide sqrt negative", wideSqrt(-1), kMin},
        {"wide divide rounds", wideDivide(7, 2), 4},
        {"wide divide saturates", wideDivide(int64_t{1} << 40, 1), kMax},
        {"wide muldiv", wideMulDiv(1 << 20, 1 << 20, 1 << 12), 1 << 28},
        {"2.14 multiply", multiply2Dot14(1 << 14, 12345), 12345},
        {"2.14 short multiply", multiply2Dot14Short(1 << 13, 100), 50},
        {"floor to three of -1", floorToThree(-1), -3},
        {"ceil to three of -1", ceilToThree(-1), 0},
        {"ceil to three of 4", ceilToThree(4), 6},
        {"floor to three of 6", floorToThree(6), 6},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    // The 64-bit product -6 split into halves: the high word carries the sign as -1 and the low
    // word is the unsigned remainder.
    WideProduct product = wideMultiply(-2, 3);
    EXPECT_EQ(product.high, -1);
    EXPECT_EQ(product.low, 0xFFFFFFFAu);
}

TEST(FixedPoint, BoundsAndAreasAndCopies) {
    // Neither point holds all the extremes, so each side must be tracked separately and the empty
    // start must not leak into the result.
    FixedBounds bounds = emptyBounds();
    includePoint(bounds, 3, -4);
    includePoint(bounds, -1, 7);
    EXPECT_EQ(bounds.xMin, -1);
    EXPECT_EQ(bounds.yMin, -4);
    EXPECT_EQ(bounds.xMax, 3);
    EXPECT_EQ(bounds.yMax, 7);
    // The unit square's contour, counter-clockwise.
    int64_t area = 0;
    // The first corner is repeated at the end so that four edges close the contour. Their cross
    // products are 0, 1, 1 and 0, and the sum of 2 is twice the enclosed area.
    const int32_t square[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i) addCrossProduct(area, square[i][0], square[i][1], square[i + 1][0], square[i + 1][1]);
    EXPECT_EQ(area, 2);
    char destination[4] = {};
    // Four bytes include the terminator, which the string comparison below needs.
    EXPECT_EQ(copyBytes(destination, 4, "abc", 4), 0);
    EXPECT_STREQ(destination, "abc");
    EXPECT_EQ(copyBytes(destination, 2, "abc", 4), -2);
    EXPECT_EQ(copyBytes(nullptr, 2, "abc", 1), -1);
    // The identity has 30 fraction bits and the scale 16. The product comes out in the format of
    // the second matrix, so 1.0 times 2.0 is 2 * kOne.
    FontMatrix identity{kFractionOne, 0, 0, kFractionOne, 0, 0};
    FontMatrix scale{2 * kOne, 0, 0, 3 * kOne, 5, 6};
    FontMatrix product = concatFontMatrix(identity, scale);
    EXPECT_EQ(product.a, 2 * kOne);
    EXPECT_EQ(product.d, 3 * kOne);
    EXPECT_EQ(product.e, 5);
    EXPECT_EQ(product.f, 6);
}

TEST(GrowArray, GrowsByStepsAndChecksIndexes) {
    testing::TestAllocator allocator;
    FontStatus status = 0;
    GrowArray array;
    initArray(array, allocator, &status, sizeof(int32_t));
    for (int32_t i = 0; i < 11; ++i) append(array, i);
    // The eleventh append grows the array to twenty elements.
    EXPECT_EQ(array.capacity, 20u);
    EXPECT_EQ(arrayCount(array), 11u);
    // Inserting gives 0, 99, 1, 2 up to 10, and removing the first leaves 99 at index 0 and every
    // other number at its own index.
    int32_t inserted = 99;
    insertAt(array, 1, &inserted);
    removeAt(array, 0);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(elementAt(array, 0)), 99);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(elementAt(array, 10)), 10);
    EXPECT_EQ(status, 0);
    // Each operation gets an index just past what it accepts and must report its own code without
    // changing the count.
    struct Case {
        void (*operation)(GrowArray&);
        FontStatus code;
    } cases[] = {
        {[](GrowArray& a) { (void)elementAt(a, a.count); }, 9972482},
        {[](GrowArray& a) { insertAt(a, a.count + 1, a.data); }, 14035714},
        {[](GrowArray& a) { removeAt(a, a.count); }, 16198402},
    };
    for (const Case& c : cases) {
        status = 0;
        uint32_t count = array.count;
        c.operation(array);
        EXPECT_EQ(status, c.code);
        EXPECT_EQ(array.count, count);
    }
    status = 0;
    // Fills the array to its capacity of 20 so that the next append has to allocate, which is then
    // made to fail. The count must stay at 20, and releaseArray must still free the old block.
    setCount(array, 20);
    allocator.failFrom(0);
    append(array, inserted);
    EXPECT_EQ(status, 6564609);
    EXPECT_EQ(array.count, 20u);
    releaseArray(array);
    EXPECT_EQ(allocator.live(), 0);
}

// Classes from a list; reports collected as (position, kind).
class ListedClasses final : public ClassSource {
public:
    explicit ListedClasses(std::vector<int> classes) : classes_(std::move(classes)) {}
    // There is no range check, so the state machine must not ask for a class at or beyond the
    // length it was given. The empty lists below depend on that.
    int classAt(int32_t position) override { return classes_[position]; }
    void report(int32_t position, int kind) override { reports.push_back({position, kind}); }
    std::vector<std::pair<int32_t, int>> reports;

private:
    std::vector<int> classes_;
};

TEST(ClassStateMachine, ASinglePositionTakesTheEndMarkersAction) {
    ListedClasses source({});
    runClassStates(0, 0, source, atomBoundaryTable());
    EXPECT_EQ(source.reports, (std::vector<std::pair<int32_t, int>>{{0, 1}}));
    // The line-break table reports nothing at the end of an empty text.
    ListedClasses lineSource({});
    runClassStates(0, 0, lineSource, lineBreakTable());
    EXPECT_TRUE(lineSource.reports.empty());
    ListedClasses nothing({});
    runClassStates(1, 0, nothing, lineBreakTable());
    EXPECT_TRUE(nothing.reports.empty());
}

TEST(ClassStateMachine, LineBreakTableFindsOpportunitiesAndMandatoryBreaks) {
    // These are the positions of the names in the line break class list, where OP is first.
    constexpr int AL = 11, SP = 31, BK = 27, CL = 1, OP = 0;
    // "a b\n(c)": a break opportunity after the space, a mandatory one after the newline, none
    // inside the brackets; the end marker closes the text.
    ListedClasses source({AL, SP, AL, BK, OP, AL, CL});
    runClassStates(0, 7, source, lineBreakTable());
    // A report names the position after the break: 2 is the b following the space, 4 the bracket
    // following the newline, and 7 the end of the text. Kind 1 is an opportunity and kind 2 a
    // mandatory break.
    EXPECT_EQ(source.reports, (std::vector<std::pair<int32_t, int>>{{2, 1}, {4, 2}, {7, 2}}));
}

}  // namespace
}  // namespace lumio::fonts
