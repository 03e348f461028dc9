/*
 * Checks number parsing, the NaN and finite tests, the XML name test and the compatibility
 * switches against answers written out by hand. Small helpers turn literals into narrow strings
 * and pass them on with the fixture's core. Some answers depend on the compatibility record of
 * that core, so a test that needs a certain record sets it with useCompatibility before the call.
 */
#include <cmath>
#include <limits>
#include <string_view>

#include "tests/support/NumberConstants.h"
#include "tests/vm/runtime/fixtures/GlobalFunctionsFixture.h"
#include "vm/core/NumericUtil.h"

namespace vexcore::testing {
namespace {

using namespace std::literals;

using lumio::testing::kNaN;
using lumio::testing::kInfinity;

class GlobalFunctionsNumberTest : public GlobalFunctionsTest {
protected:
    double parseInt(std::u16string_view text, int32_t radix) {
        String* input = narrow(text);
        return GlobalFunctions::parseInt(core(), input, radix);
    }
    double parseFloat(std::u16string_view text) {
        String* input = narrow(text);
        return GlobalFunctions::parseFloat(core(), input);
    }
    bool isXMLName(std::u16string_view text) {
        String* input = narrow(text);
        // isXMLName takes an Atom and not a String, so the text is wrapped first; this lets the
        // test below also pass undefined, nulls, numbers and booleans.
        return GlobalFunctions::isXMLName(core(), stringAtom(input));
    }
};

// Radix 0 lets the prefix decide, so "0x1F" is 31, while radix 10 stops at the x and gives 0. In
// radix 36 the x is a digit: 33 * 1296 + 1 * 36 + 15 = 42819. A radix of 0x10000 + 10 must give
// NaN, which it would not if it were cut to 16 bits and read as 10. For the rounding rows, doubles
// above 2^53 are 2 apart: 2^53 + 1 ties down to 2^53, while 2^53 + 3 and 2^53 + 5 both tie to 2^53
// + 4.
TEST_F(GlobalFunctionsNumberTest, ParseIntRadixAndPrefixRules) {
    const struct {
        std::u16string_view text;
        int32_t radix;
        double expected;
    } cases[] = {
        {u"0x1F", 0, 31},     {u"0x1F", 10, 0},   {u"0x1F", 16, 31},  {u"0x1F", 36, 42819},  // 0, x, 1, F as digits
        {u"0x1F", 8, 0},      {u"-0X10", 0, -16}, {u"0x", 16, kNaN},  {u"0", 16, 0},
        {u"abc", 37, kNaN},   {u"1", 1, kNaN},    {u"1", -16, kNaN},  {u"1", 0x10000 + 10, kNaN},
        {u"  -12px", 0, -12}, {u"+z", 36, 35},    {u"Zz", 36, 1295},  {u"12", 2, 1},
        {u"9", 9, kNaN},      {u"-0", 0, -0.0},   {u"", 0, kNaN},     {u"- 1", 0, kNaN},
        // White space includes the zero-width space and the line and paragraph separators.
        {u"\x200B\x2028\x2029\x205F\x3000\t7", 0, 7},
        // Above 2^53, power-of-two radixes round once, to nearest with ties to even.
        {u"20000000000001", 16, 9007199254740992.0},
        {u"20000000000003", 16, 9007199254740996.0},
        {u"20000000000005", 16, 9007199254740996.0},
    };
    for (const auto& c : cases) {
        // A plain == would fail the NaN rows and would accept 0 where -0 is expected.
        EXPECT_TRUE(sameDouble(parseInt(c.text, c.radix), c.expected)) << show(c.text) << " radix " << c.radix;
    }
}

// In radix 10 the letter n is no digit, so nothing is read and the answer is NaN. In radix 36 all
// four letters count, which gives 1112745.
TEST_F(GlobalFunctionsNumberTest, ParseIntOfNullReadsTheWordNull) {
    EXPECT_TRUE(std::isnan(GlobalFunctions::parseInt(core(), nullptr, 10)));
    // "null" in radix 36: n=23, u=30, l=21, l=21.
    EXPECT_EQ(GlobalFunctions::parseInt(core(), nullptr, 36), ((23.0 * 36 + 30) * 36 + 21) * 36 + 21);
}

// The longest numeric prefix counts: "3.25e2xyz" is 325, and "0x1A" is 0 because reading stops at
// the x. A value too large for a double, such as 1e400, becomes infinity and not NaN.
TEST_F(GlobalFunctionsNumberTest, ParseFloatPrefixes) {
    const struct {
        std::u16string_view text;
        double expected;
    } cases[] = {
        {u"-Infinity", -kInfinity}, {u"+Infinity", kInfinity}, {u"abc", kNaN},     {u"-", kNaN},
        {u"", kNaN},                {u"  3.25e2xyz", 325},     {u"-.5", -0.5},     {u"5.", 5},
        {u"-0", -0.0},              {u"0x1A", 0},              {u"1e400", kInfinity}, {u"\x200B 1", 1},
    };
    for (const auto& c : cases) EXPECT_TRUE(sameDouble(parseFloat(c.text), c.expected)) << show(c.text);
    EXPECT_TRUE(std::isnan(GlobalFunctions::parseFloat(core(), nullptr)));
}

TEST_F(GlobalFunctionsNumberTest, ParseFloatReadsOnlyItsNumberUnderTheBoundedRecord) {
    // With the bounded-parse bit the digits end where the number ends; older content read on
    // through a second '.'.
    useCompatibility(NumberConversionSwitches::numberParseBoundedBit);
    EXPECT_EQ(parseFloat(u"1.5.3"), 1.5);
    // The same text now gives 15.3, so the record has to be set before each call whose answer
    // depends on it.
    useCompatibility(0);
    EXPECT_EQ(parseFloat(u"1.5.3"), 15.3);
}

// 1e308 lies near the top of the double range and 4.9e-324 is the smallest positive double; both
// are still finite.
TEST_F(GlobalFunctionsNumberTest, IsNaNAndIsFinite) {
    const struct {
        double value;
        bool nan;
        bool finite;
    } cases[] = {
        {kNaN, true, false}, {kInfinity, false, false}, {-kInfinity, false, false},   {0.0, false, true},
        {-0.0, false, true}, {1e308, false, true},      {4.9e-324, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlobalFunctions::isNaN(c.value), c.nan) << c.value;
        EXPECT_EQ(GlobalFunctions::isFinite(c.value), c.finite) << c.value;
    }
}

// Digits, '-', '.' and U+00B7 may continue a name but not start it, and a colon is refused
// anywhere. The literal with \xB7 is split because the following a would otherwise be read as
// another hexadecimal digit.
TEST_F(GlobalFunctionsNumberTest, IsXMLNameTestsTheStringForm) {
    const struct {
        std::u16string_view text;
        bool name;
    } cases[] = {
        {u"a", true},        {u"_x", true},      {u"a-b.c_9", true}, {u"\x540D\x524D", true},
        {u"", false},        {u"1a", false},     {u"-a", false},     {u".a", false},
        {u"a:b", false},     {u"a b", false},    {u"\xB7" u"a", false}, {u"a\xB7", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isXMLName(c.text), c.name) << show(c.text);
    // Undefined and both nulls give false, even though the words "undefined" and "null" consist of
    // name letters only.
    EXPECT_FALSE(GlobalFunctions::isXMLName(core(), kUndefinedAtom));
    EXPECT_FALSE(GlobalFunctions::isXMLName(core(), kNullObjectAtom));
    EXPECT_FALSE(GlobalFunctions::isXMLName(core(), kNullStringAtom));
    EXPECT_FALSE(GlobalFunctions::isXMLName(core(), VmCore::intToAtom(5)));
    // Booleans read as "true" and "false", which are names.
    EXPECT_TRUE(GlobalFunctions::isXMLName(core(), kTrueAtom));
}

// Each issue number is tied to one bit, either in the 16-bit flags or in the 8-bit flags2. For
// 504525 the first record is 0x0008 with 0, the second 0xFFF7 with 0xFF, so an answer taken from a
// wrong bit fails one of the two checks.
TEST_F(GlobalFunctionsNumberTest, CompatIssueFollowsItsBit) {
    const struct {
        int32_t number;
        uint16_t flags;
        uint8_t flags2;
    } fixes[] = {{504525, 0x0008, 0}, {574600, 0x1000, 0}, {661330, 0, 0x02}};
    for (const auto& fix : fixes) {
        useCompatibility(fix.flags, fix.flags2);
        EXPECT_TRUE(GlobalFunctions::compatIssue(core(), fix.number)) << fix.number;
        // Every other bit set, this one clear.
        useCompatibility(static_cast<uint16_t>(~fix.flags), static_cast<uint8_t>(~fix.flags2));
        EXPECT_FALSE(GlobalFunctions::compatIssue(core(), fix.number)) << fix.number;
    }
    // With every bit set, a false answer can only come from the number itself. The list includes
    // both neighbours of 504525, a negative number and the largest int32_t.
    useCompatibility(0xFFFF, 0xFF);
    for (int32_t unlisted : {0, -1, 1, 504524, 504526, 3, 0x8000, 0x7FFFFFFF}) {
        EXPECT_FALSE(GlobalFunctions::compatIssue(core(), unlisted)) << unlisted;
    }
}

// Leaves the record as the fixture made it, so it must not call useCompatibility.
TEST_F(GlobalFunctionsNumberTest, TheDefaultRecordHasEveryFix) {
    EXPECT_TRUE(GlobalFunctions::compatIssue(core(), 504525));
    EXPECT_TRUE(GlobalFunctions::compatIssue(core(), 574600));
    EXPECT_TRUE(GlobalFunctions::compatIssue(core(), 661330));
}

}  // namespace
}  // namespace vexcore::testing
