/*
 * Calls the aot* conversion and operator helpers directly, on hand-made atoms and native values,
 * and compares each result with a fixed one. Bodies that need a call frame run as a lambda inside
 * inFrame, whose return value is checked afterwards: 0 when the body should finish without an
 * error, 1034 when a coercion should be refused. Helpers that take no frame are called straight
 * from the test. Several tests pair a saturating or strict helper with its modular or abstract
 * counterpart, so the two must not be swapped.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/support/NumberConstants.h"
#include "tests/vm/aot/AotTestSupport.h"
#include "vm/core/ClassClosure.h"
#include "vm/aot/AotConversions.h"

namespace vexcore::testing {
namespace {

using lumio::testing::kNaN;

// Only tests that need the runtime use this fixture. The purely native ones are plain TESTs under
// another suite name, because GoogleTest does not allow TEST and TEST_F to share a suite.
class AotConversionsTest : public AotTest {
protected:
    void SetUp() override {
        AotTest::SetUp();
        // Leaves a Date in result(), the sample object for the concatenation, class coercion and
        // typeof tests.
        loadScript("result = new Date(0);");
    }
};

TEST_F(AotConversionsTest, AddOverflowsIntoBoxedNumber) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  const Atom sum = aotAdd(frame, integerAtom(2147483647), integerAtom(1));
                  // Checked before atomDouble reads the atom as a double. A failing ASSERT inside
                  // the lambda leaves only the lambda, not the whole test.
                  ASSERT_TRUE(isDoubleAtom(sum));
                  EXPECT_EQ(atomDouble(sum), 2147483648.0);
                  // A sum that fits comes back as an integer atom, so comparing the atoms
                  // themselves is enough.
                  EXPECT_EQ(aotAdd(frame, integerAtom(2), integerAtom(3)), integerAtom(5));
              }),
              0);
}

// The result is an integer atom only for an integer sum within int32 range, even though an operand
// may be an integer atom beyond it: 4000000000 + 1 comes back boxed, while 2147483646 + 1 =
// 2147483647 does not.
TEST_F(AotConversionsTest, AddOfNumbersTable) {
    const struct {
        Atom a;
        double b;
        double sum;
        bool boxedResult;
    } cases[] = {
        {integerAtom(2147483647), 1, 2147483648.0, true},   {integerAtom(-2147483647 - 1), -1, -2147483649.0, true},
        {integerAtom(4000000000), 1, 4000000001.0, true},   {integerAtom(-5), 5, 0, false},
        {integerAtom(2147483646), 1, 2147483647.0, false},  {integerAtom(1), 0.5, 1.5, true},
    };
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  for (const auto& c : cases) {
                      // Either operand may be boxed: an integer-valued double adds the same.
                      for (const Atom b : {number(c.b), boxed(c.b)}) {
                          const Atom sum = aotAdd(frame, c.a, b);
                          EXPECT_EQ(isDoubleAtom(sum), c.boxedResult) << c.sum;
                          // numericAtomValue reads both representations, so one check serves boxed
                          // and unboxed sums.
                          EXPECT_EQ(numericAtomValue(sum), c.sum);
                      }
                  }
                  // -0 is no integer.
                  const Atom negativeZero = aotAdd(frame, boxed(-0.0), boxed(-0.0));
                  ASSERT_TRUE(isDoubleAtom(negativeZero));
                  // -0.0 == 0.0 holds, so an ordinary comparison would miss a lost sign; only the
                  // sign bit tells them apart.
                  EXPECT_TRUE(std::signbit(atomDouble(negativeZero)));
              }),
              0);
}

TEST_F(AotConversionsTest, StrictEqualityOfTheNullsAndUndefined) {
    // The nulls of the four pointer kinds equal each other; undefined only itself.
    const Atom nulls[] = {kNullObjectAtom, kNullStringAtom, kNullNamespaceAtom, Atom{0}};
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  for (const Atom a : nulls) {
                      for (const Atom b : nulls) EXPECT_TRUE(aotStrictEquals(frame, a, b)) << a << " " << b;
                      EXPECT_FALSE(aotStrictEquals(frame, a, kUndefinedAtom)) << a;
                      EXPECT_FALSE(aotStrictEquals(frame, kUndefinedAtom, a)) << a;
                      // Strict equality converts nothing, so null differs from 0, from false and
                      // from the text "null".
                      for (const Atom other : {integerAtom(0), kFalseAtom, string(""), string("null")}) {
                          EXPECT_FALSE(aotStrictEquals(frame, a, other)) << a;
                      }
                      // Abstract equality: null == undefined.
                      EXPECT_TRUE(aotEquals(frame, a, kUndefinedAtom)) << a;
                  }
                  EXPECT_TRUE(aotStrictEquals(frame, kUndefinedAtom, kUndefinedAtom));
              }),
              0);
}

TEST_F(AotConversionsTest, AddConcatenatesStringsAndDates) {
    const Atom date = result();
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(textOf(aotAdd(frame, string("1"), integerAtom(2))), "12");
                  EXPECT_EQ(textOf(aotAdd(frame, integerAtom(1), string("2"))), "12");
                  // Null counts as 0 here and is not turned into text, so the sum is the integer
                  // 1.
                  EXPECT_EQ(aotAdd(frame, kNullObjectAtom, integerAtom(1)), integerAtom(1));
                  // A Date prefers its string form when added, so even a numeric right operand is
                  // appended as text.
                  EXPECT_EQ(textOf(aotAdd(frame, date, integerAtom(1))), textOf(date) + "1");
              }),
              0);
}

// Out-of-range input is clamped to 0 or 4294967295, NaN gives 0 and fractions are dropped. A bare
// C++ cast of such out-of-range doubles would be undefined behaviour.
TEST(AotNativeConversionsTest, DoubleToUintSaturates) {
    const struct {
        double in;
        uint32_t out;
    } cases[] = {{-1.0, 0u}, {1e10, 4294967295u}, {kNaN, 0u}, {3.9, 3u}, {4294967295.5, 4294967295u}, {-0.0, 0u}};
    for (const auto& c : cases) EXPECT_EQ(aotDoubleToUint(c.in), c.out) << c.in;
}

TEST_F(AotConversionsTest, AtomToIntTruncatesAndSaturates) {
    // Clamped to the int32 maximum; wrapping modulo 2^32 would give -1294967296.
    EXPECT_EQ(aotAtomToInt(boxed(3e9)), 2147483647);
    EXPECT_EQ(aotAtomToInt(boxed(-3e9)), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(aotAtomToInt(boxed(kNaN)), 0);
    // Truncation goes toward zero; rounding down would give -8.
    EXPECT_EQ(aotAtomToInt(boxed(-7.9)), -7);
    for (Atom null = 0; null < 4; ++null) EXPECT_EQ(aotAtomToInt(null), 0);
    EXPECT_EQ(aotAtomToUint(boxed(-1.0)), 0u);
    // The representation matters: integer atom -1 wraps to 4294967295, whereas the boxed -1.0
    // above saturates to 0.
    EXPECT_EQ(aotAtomToUint(integerAtom(-1)), 4294967295u);
    EXPECT_EQ(aotAtomToDouble(integerAtom(-4)), -4.0);
}

TEST_F(AotConversionsTest, ToUintIsModularUnlikeTheSaturatingForm) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(aotToUint(frame, integerAtom(-1)), 4294967295u);
                  // 4294967301 modulo 2^32 leaves 5; a saturating conversion would give
                  // 2147483647.
                  EXPECT_EQ(aotToInt(frame, boxed(4294967296.0 + 5)), 5);
                  EXPECT_EQ(aotToNumber(frame, string(" 12 ")), 12.0);
              }),
              0);
    EXPECT_EQ(aotDoubleToUint(-1.0), 0u);
}

TEST(AotNativeConversionsTest, NativeHelpers) {
    EXPECT_FALSE(aotDoubleToBoolean(0.0));
    EXPECT_FALSE(aotDoubleToBoolean(-0.0));
    EXPECT_FALSE(aotDoubleToBoolean(kNaN));
    EXPECT_TRUE(aotDoubleToBoolean(0.5));
    // +2147483648 does not fit in int32, so the minimum wraps to itself. Plain signed negation
    // would be undefined behaviour in C++.
    EXPECT_EQ(aotNegate(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(aotNegate(5), -5);
    EXPECT_EQ(aotDoubleToInt32(4294967297.0), 1);
    EXPECT_EQ(aotUndefinedToNull(kUndefinedAtom), kNullObjectAtom);
    // A null of another kind passes through unchanged and is not normalised to the object null.
    EXPECT_EQ(aotUndefinedToNull(kNullStringAtom), kNullStringAtom);
    EXPECT_TRUE(aotIsTrueAtom(kTrueAtom));
    // Tests for the true atom itself, not for truthiness, so the integer 1 does not count.
    EXPECT_FALSE(aotIsTrueAtom(integerAtom(1)));
    EXPECT_EQ(aotAtomToPointer(kNullStringAtom), nullptr);
    // The remainder takes the sign of the dividend, so -4 % 2 is -0, not 0.
    EXPECT_TRUE(std::signbit(aotFmod(-4.0, 2.0)));
}

TEST_F(AotConversionsTest, StrictEquality) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_TRUE(aotStrictEquals(frame, kNullObjectAtom, kNullStringAtom));
                  EXPECT_FALSE(aotStrictEquals(frame, kNullObjectAtom, kUndefinedAtom));
                  EXPECT_TRUE(aotStrictEquals(frame, kUndefinedAtom, kUndefinedAtom));
                  // Numbers compare by value across representations, so an integer atom can equal
                  // a boxed double.
                  EXPECT_TRUE(aotStrictEquals(frame, integerAtom(1), boxed(1.0)));
                  EXPECT_FALSE(aotStrictEquals(frame, boxed(kNaN), boxed(kNaN)));
                  // Strings compare by their text, however each was created.
                  EXPECT_TRUE(aotStrictEquals(frame, stringAtom(core().newStringLatin1("ab")), string("ab")));
                  EXPECT_FALSE(aotStrictEquals(frame, string("1"), integerAtom(1)));
                  EXPECT_TRUE(aotEquals(frame, string("1"), integerAtom(1)));
                  EXPECT_TRUE(aotEquals(frame, kNullObjectAtom, kUndefinedAtom));
              }),
              0);
    EXPECT_TRUE(aotStringEquals(nullptr, nullptr));
    EXPECT_FALSE(aotStringEquals(text("a"), nullptr));
}

// With NaN each of these comparisons is false, so a <= b cannot be computed as !(b < a): for NaN
// and 1 that would yield true.
TEST_F(AotConversionsTest, RelationalOperatorsWithNaNAreFalse) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  const Atom nan = boxed(kNaN);
                  for (Atom other : {integerAtom(1), nan}) {
                      EXPECT_FALSE(aotLessEquals(frame, nan, other));
                      EXPECT_FALSE(aotLessEquals(frame, other, nan));
                      EXPECT_FALSE(aotGreaterEquals(frame, nan, other));
                      EXPECT_FALSE(aotLessThan(frame, other, nan));
                  }
                  // Undefined converts to NaN, which makes this false; null would convert to 0.
                  EXPECT_FALSE(aotLessEquals(frame, kUndefinedAtom, integerAtom(0)));
                  EXPECT_TRUE(aotLessEquals(frame, integerAtom(2), integerAtom(2)));
                  EXPECT_TRUE(aotLessEquals(frame, integerAtom(1), boxed(1.5)));
                  EXPECT_TRUE(aotGreaterEquals(frame, string("b"), string("a")));
                  EXPECT_TRUE(aotGreaterThan(frame, integerAtom(3), integerAtom(2)));
                  EXPECT_FALSE(aotLessThan(frame, integerAtom(2), integerAtom(2)));
              }),
              0);
}

TEST_F(AotConversionsTest, CoerceToClassAcceptsOnlyObjectsOfTheClassAndNulls) {
    Traits* dateType = toplevel().builtinClass(BuiltinClassId::Date)->instanceTraits();
    Traits* errorType = toplevel().builtinClass(BuiltinClassId::Error)->instanceTraits();
    const Atom date = result();
    EXPECT_EQ(inFrame([&](CallFrame*) {
                  // The returned value is not looked at; acceptance shows in inFrame giving 0.
                  aotCoerceToClass(env(), kUndefinedAtom, dateType);
                  aotCoerceToClass(env(), kNullObjectAtom, dateType);
                  aotCoerceToClass(env(), date, dateType);
              }),
              0);
    // Each refusal has its own inFrame call, since the error ends the body and would hide later
    // ones. Being an object is not enough: a Date is refused as an Error.
    EXPECT_EQ(inFrame([&](CallFrame*) { aotCoerceToClass(env(), string("x"), dateType); }), 1034);
    EXPECT_EQ(inFrame([&](CallFrame*) { aotCoerceToClass(env(), date, errorType); }), 1034);
    EXPECT_EQ(inFrame([&](CallFrame*) { aotCoerceToClass(env(), integerAtom(1), dateType); }), 1034);
}

// Coercing null or undefined to a string gives a null pointer, while converting gives the words
// "null" and "undefined". Elsewhere the two must not be interchanged.
TEST_F(AotConversionsTest, CoercionsToStringAndNamespace) {
    EXPECT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(aotCoerceToString(frame, kUndefinedAtom), nullptr);
                  EXPECT_EQ(aotCoerceToString(frame, kNullObjectAtom), nullptr);
                  EXPECT_EQ(utf8(aotConvertToString(frame, kUndefinedAtom)), "undefined");
                  EXPECT_EQ(utf8(aotConvertToString(frame, kNullObjectAtom)), "null");
                  EXPECT_EQ(utf8(aotCoerceToString(frame, boxed(1.5))), "1.5");
                  EXPECT_EQ(aotCoerceNamespace(frame, kUndefinedAtom), nullptr);
                  Namespace* ns = core().publicNamespace();
                  EXPECT_EQ(aotCoerceNamespace(frame, namespaceAtom(ns)), ns);
              }),
              0);
    // A string is not converted into a namespace; it is refused with an error.
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotCoerceNamespace(frame, string("urn:x")); }), 1034);
}

// A null string reports "object", not "string", so the answer cannot come from the pointer kind
// alone. A class object also reports "object".
TEST_F(AotConversionsTest, TypeofTable) {
    const Atom date = result();
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  const struct {
                      Atom value;
                      const char* type;
                  } cases[] = {{kNullObjectAtom, "object"}, {kNullStringAtom, "object"}, {kUndefinedAtom, "undefined"},
                               {kTrueAtom, "boolean"},      {integerAtom(3), "number"},  {boxed(0.5), "number"},
                               {string("s"), "string"},     {date, "object"},            {namespaceAtom(core().publicNamespace()), "object"},
                               {toplevel().objectClass()->toAtom(), "object"}};
                  for (const auto& c : cases) EXPECT_EQ(utf8(aotTypeof(frame, c.value)), c.type) << c.type;
              }),
              0);
}

TEST_F(AotConversionsTest, XmlEscapes) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  // The ampersand must not be escaped after the angle brackets, or "&lt;" would
                  // become "&amp;lt;".
                  EXPECT_EQ(utf8(aotXmlEscapeElement(frame, string("a<b&c>"))), "a&lt;b&amp;c&gt;");
                  EXPECT_EQ(utf8(aotXmlEscapeElement(frame, kNullObjectAtom)), "null");
                  // Strings are trimmed of XML white space first; other primitives are not escaped.
                  const struct {
                      Atom value;
                      const char* text;
                  } elements[] = {{string(" \t< \n"), "&lt;"}, {string(" \r\n\t "), ""}, {kUndefinedAtom, "undefined"},
                                  {kTrueAtom, "true"},            {boxed(1.5), "1.5"}};
                  for (const auto& c : elements) EXPECT_EQ(utf8(aotXmlEscapeElement(frame, c.value)), c.text) << c.text;
                  // In attributes the double quote is escaped too, as it could end the attribute
                  // value.
                  EXPECT_EQ(utf8(aotXmlEscapeAttribute(frame, string("\"<"))), "&quot;&lt;");
              }),
              0);
}

}  // namespace
}  // namespace vexcore::testing
