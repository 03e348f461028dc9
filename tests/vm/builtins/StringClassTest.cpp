/*
 * Calls the StringClass methods directly with String pointers, mostly from tables that hold one
 * call and its expected result per row. Positions are passed as doubles, so fractions, NaN and
 * infinities reach the code that turns them into indices; a separate test gives the integer
 * variants their extreme values. Other tests look at the resulting objects: whether a shared
 * string comes back, how wide its units are and how arguments given as atoms are converted.
 */
#include "tests/support/NumberConstants.h"
#include "vm/builtins/StringClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/String.h"
#include "tests/vm/builtins/TestNumbers.h"

namespace vexcore::testing {
namespace {

using lumio::testing::kNaN;

using StringClassTest = CoreTest;

TEST_F(StringClassTest, IndexOfClampsItsStartPosition) {
    struct Case {
        const char* text;
        const char* sub;
        double position;
        int32_t expected;
    };
    // Positions are cut toward zero and held within 0 to the length, and NaN counts as 0. Thus 1.9
    // becomes 1 and still finds "bc", while infinity becomes 3, where only an empty text can
    // match.
    const Case cases[] = {
        {"abc", "", 10, 3},     {"abc", "", -5, 0},     {"abcabc", "b", 2, 4},  {"abc", "b", -0.5, 1},
        {"abc", "c", kNaN, 2},  {"abc", "a", kInf, -1}, {"abc", "a", -kInf, 0}, {"abc", "bc", 1.9, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringClass::indexOf(latin1(c.text), latin1(c.sub), c.position), c.expected)
            << c.text << " / " << c.sub << " from " << c.position;
    }
    EXPECT_EQ(StringClass::indexOf(latin1("abc"), nullptr, 0), -1);
}

TEST_F(StringClassTest, LastIndexOfSearchesBackwardFromItsPosition) {
    struct Case {
        const char* text;
        const char* sub;
        double position;
        int32_t expected;
    };
    // Here NaN means the end of the text, unlike in indexOf, so "abca" gives 3. A position of -1
    // finds nothing, even for the empty text, but -0.5 is cut to 0 and finds the "a" there.
    const Case cases[] = {
        {"abc", "a", -1, -1},    {"abc", "a", -0.5, 0},   {"abca", "a", kNaN, 3}, {"abca", "a", 2, 0},
        {"abca", "a", kInf, 3},  {"abc", "", -1, -1},     {"abc", "", 2.7, 2},    {"abc", "", 99, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringClass::lastIndexOf(latin1(c.text), latin1(c.sub), c.position), c.expected)
            << c.text << " / " << c.sub << " from " << c.position;
    }
}

TEST_F(StringClassTest, CharAtAndCharCodeAtOutsideTheTextGiveEmptyAndNaN) {
    String* abc = latin1("abc");
    EXPECT_EQ(text(StringClass::charAt(&core(), abc, 3)), "");
    // Cutting toward zero makes this index 0; rounding down would give -1, which lies outside the
    // text.
    EXPECT_EQ(text(StringClass::charAt(&core(), abc, -0.5)), "a");
    EXPECT_EQ(text(StringClass::charAt(&core(), abc, kNaN)), "a");
    EXPECT_EQ(text(StringClass::charAt(&core(), abc, 2.9)), "c");
    EXPECT_TRUE(std::isnan(StringClass::charCodeAt(abc, -1)));
    EXPECT_TRUE(std::isnan(StringClass::charCodeAt(abc, 3)));
    EXPECT_EQ(StringClass::charCodeAt(abc, 1), 98);
}

TEST_F(StringClassTest, CharAtSharesTheAsciiStringsAndKeepsWideUnitsWide) {
    // This compares pointers, so an equal but newly made string would fail.
    EXPECT_EQ(StringClass::charAt(&core(), latin1("xyz"), 0), core().oneUnitString('x'));
    // The source needs 16-bit units for 0x263A, yet 0xE9 fits in one byte and must come back as an
    // 8-bit string.
    String* latin = StringClass::charAt(&core(), wide(u"\u00e9\u263a"), 0);
    EXPECT_TRUE(latin->is8Bit());
    EXPECT_EQ(latin->codeUnitAt(0), 0xE9);
    String* smiley = StringClass::charAt(&core(), wide(u"\u00e9\u263a"), 1);
    EXPECT_TRUE(smiley->is16Bit());
    EXPECT_EQ(smiley->codeUnitAt(0), 0x263A);
}

TEST_F(StringClassTest, SubstringSliceAndSubstrNormaliseTheirBounds) {
    struct Case {
        enum Op { kSubstring, kSlice, kSubstr } op;
        double a;
        double b;
        const char* expected;
    };
    // substring raises negatives to 0 and swaps reversed bounds, so (4, 1) reads 1 to 4. slice
    // counts negatives from the end, so (1, -1) also reads 1 to 4, but (3, 1) stays empty. substr
    // takes a count: (-3, 2) starts at 2 and reads two units.
    const Case cases[] = {
        {Case::kSubstring, 4, 1, "ell"},      {Case::kSubstring, -3, 2, "he"},     {Case::kSubstring, kNaN, 2, "he"},
        {Case::kSubstring, 1, kInf, "ello"},  {Case::kSlice, -3, 2147483647, "llo"}, {Case::kSlice, 3, 1, ""},
        {Case::kSlice, 1, -1, "ell"},         {Case::kSlice, -99, 2, "he"},         {Case::kSlice, kNaN, kNaN, ""},
        {Case::kSubstr, 1, -3, "el"},         {Case::kSubstr, -3, 2, "ll"},         {Case::kSubstr, 1, kInf, "ello"},
        {Case::kSubstr, 2, kNaN, ""},         {Case::kSubstr, 4, -1, ""},           {Case::kSubstr, 0, 1e300, "hello"},
    };
    for (const Case& c : cases) {
        String* hello = latin1("hello");
        String* result = c.op == Case::kSubstring ? StringClass::substring(hello, c.a, c.b)
                         : c.op == Case::kSlice   ? StringClass::slice(hello, c.a, c.b)
                                                  : StringClass::substr(hello, c.a, c.b);
        EXPECT_EQ(text(result), c.expected) << "op " << c.op << " (" << c.a << ", " << c.b << ")";
    }
}

TEST_F(StringClassTest, IntegerVariantsMatchTheNumberForms) {
    String* hello = latin1("hello");
    EXPECT_EQ(text(StringClass::substringInt(hello, 4, 1)), "ell");
    EXPECT_EQ(text(StringClass::substringInt(hello, -4, 99)), "hello");
    EXPECT_EQ(text(StringClass::substrInt(hello, 1, -3)), "el");
    // The start becomes 3, and 3 plus this count would not fit in an int32_t; the result must
    // still be just the two remaining units.
    EXPECT_EQ(text(StringClass::substrInt(hello, -2, 2147483647)), "lo");
    EXPECT_EQ(text(StringClass::substrInt(hello, 2147483647, 2147483646)), "");
    EXPECT_EQ(text(StringClass::substrInt(hello, 1, 2147483646)), "ello");
}

TEST_F(StringClassTest, FromCharCodeKeepsTheLow16BitsOfEachValue) {
    const Atom codes[] = {integerAtom(65), num(0x10041)};
    EXPECT_EQ(text(StringClass::fromCharCode(core(), codes, 2)), "AA");

    const Atom smiley[] = {integerAtom(0x263A)};
    String* wideUnit = StringClass::fromCharCode(core(), smiley, 1);
    ASSERT_EQ(wideUnit->length(), 1);
    EXPECT_TRUE(wideUnit->is16Bit());
    EXPECT_EQ(wideUnit->codeUnitAt(0), 0x263A);

    // A string argument is converted to a number first: "66" gives 66, the code of B.
    const Atom one[] = {str("66")};
    EXPECT_EQ(StringClass::fromCharCode(core(), one, 1), core().oneUnitString('B'));
    EXPECT_TRUE(StringClass::fromCharCode(core(), nullptr, 0)->isEmpty());
    // -1 wraps to 0xFFFF and 65.9 is cut to 65.
    const Atom negative[] = {num(-1), num(65.9)};
    EXPECT_EQ(unitsOf(StringClass::fromCharCode(core(), negative, 2)), std::u16string(u"\uffffA"));
}

TEST_F(StringClassTest, LocaleCompareIsTheCodeUnitOrdering) {
    EXPECT_EQ(StringClass::localeCompare(core(), latin1("b"), str("a")), 1);
    EXPECT_EQ(StringClass::localeCompare(core(), latin1("a"), str("ab")), -1);
    EXPECT_EQ(StringClass::localeCompare(core(), latin1("ab"), str("a")), 1);
    EXPECT_EQ(StringClass::localeCompare(core(), latin1("abc"), str("abc")), 0);
    EXPECT_EQ(StringClass::localeCompare(core(), latin1(""), str("a")), -1);
    // The integer is compared as the text "1", and the result is the difference of the first
    // differing units: 97 - 49 = 48.
    EXPECT_EQ(StringClass::localeCompare(core(), latin1("a"), integerAtom(1)), 48);
}

TEST_F(StringClassTest, LocaleCompareOfTwoEmptyStringObjectsIsZero) {
    String* first = String::createDynamic(&gc(), nullptr, 0, 0, false, 4);
    String* second = String::createDynamic(&gc(), nullptr, 0, 0, false, 4);
    // The objects must be distinct, or a check for identical pointers alone could give the 0.
    ASSERT_NE(first, second);
    EXPECT_EQ(StringClass::localeCompare(core(), first, stringAtom(second)), 0);
}

}  // namespace
}  // namespace vexcore::testing
