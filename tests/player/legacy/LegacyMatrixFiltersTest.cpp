/*
 * Checks the script classes of the convolution and colour matrix filters from both sides: through
 * their numbered script members and through the native filter behind the script object. A test
 * constructs an object from script arguments, calls setters by number and compares what the
 * getters or the native filter then hold. In both classes a property's getter has an odd number
 * and its setter the next even one, so 1 reads what 2 writes.
 */
#include <cmath>
#include <vector>

#include "player/legacy/ScriptObjectKind.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeConvolutionFilter.h"
#include "tests/player/legacy/LegacyFilterFixture.h"

namespace lumio {
namespace {

using testing::kColorMatrixClass;
using testing::kConvolutionClass;
using testing::sameNumbers;

class LegacyMatrixFiltersTest : public testing::LegacyFilterFixture {
protected:
    // Serves the convolution getters whose answer is compared as a number; the two flags, getters
    // 11 and 13, are read with get() so that their truth value is tested.
    double read(ScriptObject* object, int64_t getter) { return numberOf(get(kConvolutionClass, object, getter)); }
    // Getter 5 answers the whole stored matrix, which can be longer than matrixX x matrixY once a
    // setter has run.
    std::vector<double> matrixOf(ScriptObject* object) { return numbersOf(get(kConvolutionClass, object, 5)); }
};

TEST_F(LegacyMatrixFiltersTest, ConvolutionConstructionSizesTheMatrixAndSumsTheDivisor) {
    const std::vector<double> ones(9, 1);
    struct Case {
        const char* what;
        std::vector<ScriptAtom> args;
        double matrixX, matrixY, divisor;
        std::vector<double> matrix;
    };
    // Without an explicit divisor, the sum of the matrix after fitting counts: {4, 5, 6} in 1 x 2
    // is cut to {4, 5}, so the divisor is 9, not 15. A size of 0 leaves no cells and the sum 0. If
    // no array is given the divisor is 1, even where the matrix is filled with zeros.
    const Case cases[] = {
        {"defaults", {}, 0, 0, 1, {}},
        {"3 x 3 ones: divisor 9", {number(3), number(3), numbers(ones)}, 3, 3, 9, ones},
        {"an explicit divisor 0 stays", {number(3), number(3), numbers(ones), number(0)}, 3, 3, 0, ones},
        {"a short matrix is filled with 0", {number(2), number(2), numbers({1, 2, 3})}, 2, 2, 6, {1, 2, 3, 0}},
        {"a long matrix is cut", {number(1), number(2), numbers({4, 5, 6})}, 1, 2, 9, {4, 5}},
        {"sizes within 0..15", {number(20), number(-1), numbers({1})}, 15, 0, 0, {}},
        {"no matrixY: 0, no matrix: the default divisor", {number(3)}, 3, 0, 1, {}},
        {"a matrix that is no array", {number(1), number(1), number(7)}, 1, 1, 1, {0}},
    };
    for (const Case& c : cases) {
        ScriptObject* object = construct(kConvolutionClass, c.args);
        EXPECT_EQ(read(object, 1), c.matrixX) << c.what;
        EXPECT_EQ(read(object, 3), c.matrixY) << c.what;
        EXPECT_EQ(read(object, 7), c.divisor) << c.what;
        EXPECT_TRUE(sameNumbers(matrixOf(object), c.matrix)) << c.what;
    }
    // bias, preserveAlpha, clamp, color (its alpha 1) and alpha in order.
    ScriptObject* full = construct(kConvolutionClass, {number(1), number(1), numbers({2}), number(4), number(0.5),
                                                       ScriptAtom::boolean(false), ScriptAtom::boolean(false),
                                                       number(0x1234567)});
    const NativeConvolutionFilter* filter = filterOf<NativeConvolutionFilter>(full);
    EXPECT_EQ(filter->divisor(), 4.0f);
    EXPECT_EQ(filter->bias(), 0.5f);
    EXPECT_FALSE(filter->preserveAlpha());
    EXPECT_FALSE(filter->clamp());
    // A colour keeps its low 24 bits, so 0x1234567 becomes 0x234567, and the alpha fills the top
    // byte: 1 gives 0xff.
    EXPECT_EQ(filter->color(), 0xff234567u);
    EXPECT_EQ(read(full, 17), 1);
    EXPECT_EQ(read(full, 15), 0x234567);
    ScriptObject* faded = construct(kConvolutionClass, {number(1), number(1), numbers({2}), number(1), number(0),
                                                        ScriptAtom::boolean(true), ScriptAtom::boolean(true), number(1),
                                                        number(0.5)});
    // The alpha is scaled to a byte and cut, not rounded: 0.5 x 255 = 127.5 gives 0x7f.
    EXPECT_EQ(filterOf<NativeConvolutionFilter>(faded)->color(), 0x7f000001u);
}

TEST_F(LegacyMatrixFiltersTest, ConvolutionSettersKeepTheStoredMatrixAndTheColourAlpha) {
    // Starts with nine distinct values in a 3 x 3 matrix, so a lost or moved value shows in the
    // comparisons below.
    ScriptObject* object = construct(kConvolutionClass, {number(3), number(3), numbers({1, 2, 3, 4, 5, 6, 7, 8, 9})});
    // A smaller size keeps every stored value.
    (void)set(kConvolutionClass, object, 2, number(2));
    EXPECT_EQ(read(object, 1), 2);
    // The size now needs 2 x 3 = 6 values, yet the getter still answers all nine.
    EXPECT_EQ(matrixOf(object).size(), 9u);
    // A larger one grows the storage with zeros.
    (void)set(kConvolutionClass, object, 4, number(5));
    // 2 x 5 = 10 values are needed and nine are stored, so one zero is added at the end.
    EXPECT_TRUE(sameNumbers(matrixOf(object), {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    // A new matrix is stored as given, then grown to the size; null leaves only zeros.
    (void)set(kConvolutionClass, object, 2, number(1));
    (void)set(kConvolutionClass, object, 4, number(1));
    (void)set(kConvolutionClass, object, 6, numbers({1.5, 2.5, 3.5}));
    // With a size of 1 x 1 a setter keeps all three values, while the constructor would cut the
    // matrix to one.
    EXPECT_TRUE(sameNumbers(matrixOf(object), {1.5, 2.5, 3.5}));
    (void)set(kConvolutionClass, object, 2, number(2));
    (void)set(kConvolutionClass, object, 4, number(2));
    EXPECT_TRUE(sameNumbers(matrixOf(object), {1.5, 2.5, 3.5, 0}));
    (void)set(kConvolutionClass, object, 6, ScriptAtom::null());
    // The size is still 2 x 2, so the emptied matrix is filled up to four zeros.
    EXPECT_TRUE(sameNumbers(matrixOf(object), {0, 0, 0, 0}));
    // A "length" past any filter's use is copied up to the cap, its elements kept.
    ScriptObject* huge = newObject();
    (void)huge->setNumberVariable("length", 2e9);
    // Element 0 is the one element set, which lets the front of the capped copy prove that
    // elements were read and not just counted.
    huge->setElement(0, number(9));
    (void)set(kConvolutionClass, object, 6, objectValue(huge));
    const std::vector<double> capped = matrixOf(object);
    ASSERT_EQ(capped.size(), static_cast<size_t>(kMaxFilterArrayLength));
    EXPECT_EQ(capped.front(), 9);
    // Colours set later keep the alpha; the rest convert as numbers and truth values.
    (void)set(kConvolutionClass, object, 18, number(0.25));
    (void)set(kConvolutionClass, object, 16, number(0xabcdef));
    // The alpha was set first, as 0.25 x 255 = 63.75, cut to 0x3f, and the colour set after it
    // replaces just the lower 24 bits.
    EXPECT_EQ(filterOf<NativeConvolutionFilter>(object)->color(), 0x3fabcdefu);
    (void)set(kConvolutionClass, object, 8, number(0.5));
    (void)set(kConvolutionClass, object, 10, number(-3));
    (void)set(kConvolutionClass, object, 12, number(0));
    (void)set(kConvolutionClass, object, 14, text("yes"));
    EXPECT_EQ(read(object, 7), 0.5);
    EXPECT_EQ(read(object, 9), -3);
    EXPECT_FALSE(get(kConvolutionClass, object, 11).booleanValue());
    EXPECT_TRUE(get(kConvolutionClass, object, 13).booleanValue());
    // Number 19 is one past the last setter, 18, and answers undefined.
    EXPECT_TRUE(get(kConvolutionClass, object, 19).isUndefined());
}

TEST_F(LegacyMatrixFiltersTest, EachConvolutionSetterWritesTheFieldItsConstructorArgumentFills) {
    const ScriptAtom no = ScriptAtom::boolean(false);
    // The setters are listed in the order of the constructor's arguments: argument n, counted from
    // 1, belongs to setter 2n, so the divisor, the fourth, is written by 8. A new property needs
    // an entry in both lists.
    EXPECT_TRUE(settersMatchConstructor(
        kConvolutionClass,
        {number(2), number(3), numbers({1, 2, 3, 4, 5, 6}), number(4), number(0.5), no, no, number(0x123456), number(0.25)},
        {{2, number(2)}, {4, number(3)}, {6, numbers({1, 2, 3, 4, 5, 6})}, {8, number(4)}, {10, number(0.5)}, {12, no},
         {14, no}, {16, number(0x123456)}, {18, number(0.25)}}));
}

TEST_F(LegacyMatrixFiltersTest, ColorMatrixCopiesExactlyTwentyEntries) {
    std::vector<double> identity(20, 0);
    // The matrix has four rows of five, so the diagonal moves on by six entries: 0, 6, 12, 18. The
    // fifth column holds the offsets, which stay 0.
    identity[0] = identity[6] = identity[12] = identity[18] = 1;
    EXPECT_TRUE(sameNumbers(numbersOf(get(kColorMatrixClass, construct(kColorMatrixClass, {}), 1)), identity));
    // A number is no matrix: the identity stays (the test runtime makes no wrapper objects).
    EXPECT_TRUE(sameNumbers(numbersOf(get(kColorMatrixClass, construct(kColorMatrixClass, {number(3)}), 1)), identity));

    std::vector<double> given(25);
    // Each entry differs from the others, so a shifted copy would fail; the last one kept is entry
    // 19, with 9.5.
    for (size_t i = 0; i < given.size(); ++i) given[i] = static_cast<double>(i) * 0.5;
    const std::vector<double> first20(given.begin(), given.begin() + 20);
    ScriptObject* object = construct(kColorMatrixClass, {numbers(given)});
    EXPECT_TRUE(sameNumbers(numbersOf(get(kColorMatrixClass, object, 1)), first20));
    EXPECT_FALSE(filterOf<NativeColorMatrixFilter>(object)->usesAlphaOnlyPath());

    // Four entries: the other sixteen are undefined as numbers, NaN from LMV 7 and 0 before.
    for (const int32_t version : {10, 6}) {
        runtime().version = version;
        // All twenty entries are written on each pass, so nothing of the longer matrix above, or
        // of the pass before, may remain after the fourth. NaN never equals itself, which is why
        // sameNumbers compares the lists.
        std::vector<double> expected(20, version >= 7 ? std::nan("") : 0.0);
        expected[0] = 2;
        expected[1] = 3;
        expected[2] = 4;
        expected[3] = 5;
        (void)set(kColorMatrixClass, object, 2, numbers({2, 3, 4, 5}));
        EXPECT_TRUE(sameNumbers(numbersOf(get(kColorMatrixClass, object, 1)), expected)) << version;
    }
    // Without an argument, or on another kind, nothing changes.
    const std::vector<double> before = numbersOf(get(kColorMatrixClass, object, 1));
    (void)call(kColorMatrixClass, 2, objectValue(object), {});
    // The last pass ran as version 6, so the matrix compared here is 2, 3, 4, 5 and sixteen zeros.
    EXPECT_TRUE(sameNumbers(numbersOf(get(kColorMatrixClass, object, 1)), before));
    // The getter looks at the kind of filter behind the object: a convolution filter gives
    // undefined instead of a matrix.
    EXPECT_TRUE(get(kColorMatrixClass, construct(kConvolutionClass, {}), 1).isUndefined());
    EXPECT_TRUE(get(kColorMatrixClass, object, 3).isUndefined());
}

TEST_F(LegacyMatrixFiltersTest, AMatrixSetWhileTheFilterIsBusyIsIgnored) {
    ScriptObject* object = construct(kColorMatrixClass, {});
    auto* filter = filterOf<NativeColorMatrixFilter>(object);
    filter->setBusy(true);
    (void)set(kColorMatrixClass, object, 2, numbers(std::vector<double>(20, 7)));
    // Entry 1 is 0 in the identity and 7 in the new matrix, so it tells the two apart.
    EXPECT_EQ(filter->matrix()[1], 0.0f);
    filter->setBusy(false);
    (void)set(kColorMatrixClass, object, 2, numbers(std::vector<double>(20, 7)));
    // The same call works once the filter is free, which shows that the busy state alone held it
    // back; the ignored matrix was not needed again.
    EXPECT_EQ(filter->matrix()[1], 7.0f);
}

}  // namespace
}  // namespace lumio
