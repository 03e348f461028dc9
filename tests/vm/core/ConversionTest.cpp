/*
 * Checks the core's conversions from atoms to strings, numbers, booleans, 32-bit integers, type
 * names and interned property names. Tables pair an input with its exact result, and single checks
 * after them cover identity, such as whether a shared constant or the same atom comes back.
 * Objects are FakeObject records whose text and default value are what the object model hooks
 * return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/NumberConstants.h"
#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/Namespace.h"

namespace vexcore {
namespace {

using testing::CoreTest;
using testing::FakeObject;
using testing::sameNumber;

using lumio::testing::kNaN;
using lumio::testing::kInfinity;

TEST_F(CoreTest, ToStringOfEveryKind) {
    FakeObject object;
    // String conversion takes this text from the toString hook; the default value stays undefined
    // and must not show up in the result.
    object.text = latin1("[object Thing]");
    Namespace* ns = core().newNamespaceFromString(latin1("http://a"), Namespace::kPublic);
    // The null forms all read "null", and a namespace reads as its uri. Negative zero loses its
    // sign, and 1e21 is where number text changes to exponent form, while the integer 2^40 is
    // printed in full.
    const struct {
        Atom atom;
        const char* expected;
    } cases[] = {
        {kNoAtom, "null"},
        {kNullObjectAtom, "null"},
        {kNullStringAtom, "null"},
        {kNullNamespaceAtom, "null"},
        {kUndefinedAtom, "undefined"},
        {kTrueAtom, "true"},
        {kFalseAtom, "false"},
        {VmCore::intToAtom(-42), "-42"},
        {integerAtom(int64_t{1} << 40), "1099511627776"},
        {boxed(-0.0), "0"},
        {boxed(kNaN), "NaN"},
        {boxed(-kInfinity), "-Infinity"},
        {boxed(0.1), "0.1"},
        {boxed(1e21), "1e+21"},
        {str("text"), "text"},
        {namespaceAtom(ns), "http://a"},
        {testing::atomOf(object), "[object Thing]"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(core().atomToString(c.atom)), c.expected) << c.atom;
    // Compares pointers: null has to give the core's own constant and not a fresh string with the
    // same text.
    EXPECT_EQ(core().atomToString(kNullStringAtom), core().constant(CoreString::kNull));
    EXPECT_EQ(core().atomToStringOrNull(kUndefinedAtom), nullptr);
    EXPECT_EQ(core().atomToStringOrNull(kNullObjectAtom), nullptr);
    // False still has a text here; only null and undefined turn into a null pointer.
    EXPECT_EQ(text(core().atomToStringOrNull(kFalseAtom)), "false");
}

TEST_F(CoreTest, ToNumberOfEveryKind) {
    FakeObject object;
    // The object reaches 12 in two steps, first its default value " 12 " and then the trimmed
    // string as a number.
    object.defaultValue = str(" 12 ");
    // An empty string is 0 but undefined is NaN. "0x1F" is 1 * 16 + 15 = 31, trailing letters make
    // the whole of "12abc" NaN, and "-0" keeps its sign.
    const struct {
        Atom atom;
        double expected;
    } cases[] = {
        {kNoAtom, 0},
        {kNullStringAtom, 0},
        {kUndefinedAtom, kNaN},
        {kTrueAtom, 1},
        {kFalseAtom, 0},
        {VmCore::intToAtom(-7), -7},
        {boxed(-0.0), -0.0},
        {str(""), 0},
        {str("  0x1F "), 31},
        {str("1e3"), 1000},
        {str("-Infinity"), -kInfinity},
        {str("12abc"), kNaN},
        {str("-0"), -0.0},
        {testing::atomOf(object), 12},
    };
    for (const auto& c : cases) {
        // Plain equality would fail on the NaN rows and let +0 pass for -0, hence sameNumber.
        EXPECT_TRUE(sameNumber(core().atomToNumber(c.atom), c.expected)) << c.atom;
        // numberAtom may answer with an integer or a double atom; numericAtomValue reads either,
        // so both routes are held to the same number.
        EXPECT_TRUE(sameNumber(numericAtomValue(core().numberAtom(c.atom)), c.expected)) << c.atom;
    }
    // numberAtom keeps numbers as they are and makes integers where it can.
    const Atom half = boxed(0.5);
    // The very same atom must come back, so no second double is allocated for a value that is
    // already a number.
    EXPECT_EQ(core().numberAtom(half), half);
    EXPECT_EQ(core().numberAtom(kTrueAtom), VmCore::intToAtom(1));
    EXPECT_EQ(core().numberAtom(kNullObjectAtom), VmCore::intToAtom(0));
    EXPECT_EQ(core().numberAtom(str("5")), VmCore::intToAtom(5));
}

TEST_F(CoreTest, ToBooleanOfEveryKind) {
    FakeObject object;
    // The empty uri shows that a namespace is true whatever its text, unlike an empty string.
    Namespace* ns = core().newNamespaceFromString(latin1(""), Namespace::kPublic);
    // Strings count by length and not by meaning, so "0" and "false" are true. Among numbers, zero
    // of either sign and NaN are false.
    const struct {
        Atom atom;
        bool expected;
    } cases[] = {
        {kNoAtom, false},
        {kNullObjectAtom, false},
        {kNullStringAtom, false},
        {kNullNamespaceAtom, false},
        {kUndefinedAtom, false},
        {kFalseAtom, false},
        {kTrueAtom, true},
        {VmCore::intToAtom(0), false},
        {VmCore::intToAtom(-1), true},
        {boxed(kNaN), false},
        {boxed(-0.0), false},
        {boxed(0.25), true},
        {str(""), false},
        {str("0"), true},
        {str("false"), true},
        {namespaceAtom(ns), true},
        {testing::atomOf(object), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VmCore::atomToBoolean(c.atom), c.expected) << c.atom;
        EXPECT_EQ(VmCore::booleanAtom(c.atom), atomFromBool(c.expected)) << c.atom;
    }
}

TEST(ToInt32, SaturatesOnlyThroughTheExactPath) {
    // Values are truncated toward zero and then wrapped modulo 2^32 into the signed range;
    // out-of-range input does not saturate. So 2147483648 becomes -2147483648, -2147483649 +
    // 4294967296 gives 2147483647, and 4294967296.5 drops its fraction and wraps to 0. NaN and the
    // infinities give 0. The smallest int is spelled as a subtraction because 2147483648 does not
    // fit an int literal.
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {kNaN, 0},
        {kInfinity, 0},
        {-kInfinity, 0},
        {3.9, 3},
        {-3.9, -3},
        {2147483647.0, 2147483647},
        {2147483647.5, 2147483647},
        {2147483648.0, -2147483647 - 1},
        {-2147483648.0, -2147483647 - 1},
        {-2147483649.0, 2147483647},
        {4294967295.0, -1},
        {4294967296.5, 0},
        {4294967297.0, 1},
        {1e20, 1661992960},
        {-1e20, -1661992960},
    };
    for (const auto& c : cases) EXPECT_EQ(VmCore::toInt32(c.value), c.expected) << c.value;
    // Negative input wraps as well: -1 + 4294967296 = 4294967295.
    EXPECT_EQ(VmCore::doubleToUint32(-1.0), 4294967295u);
}

TEST_F(CoreTest, ToUint32OfValues) {
    EXPECT_EQ(core().toUInt32(str("-1")), 4294967295u);
    EXPECT_EQ(core().toUInt32(VmCore::intToAtom(-2)), 4294967294u);
    // The shift binds tighter than the or, so the value is 2^33 + 5, and its low 32 bits are 5.
    EXPECT_EQ(core().toUInt32(integerAtom(int64_t{1} << 33 | 5)), 5u);
    EXPECT_EQ(core().toUInt32(kTrueAtom), 1u);
    EXPECT_EQ(core().toUInt32(kUndefinedAtom), 0u);
    EXPECT_EQ(core().toUInt32(boxed(4294967296.0 + 7)), 7u);
    // The same 32 bits read as signed: 4294967295 - 4294967296 = -1.
    EXPECT_EQ(core().atomToInt32(str("4294967295")), -1);
}

TEST_F(CoreTest, TypeOf) {
    FakeObject plain;
    FakeObject function;
    function.type = BuiltinType::kMethodClosure;
    // Type and flag are both set so that the builtinType and isFunction hooks agree about this
    // record.
    function.function = true;
    FakeObject xml;
    xml.type = BuiltinType::kXML;
    FakeObject list;
    list.type = BuiltinType::kXMLList;
    Namespace* ns = core().newNamespaceFromString(latin1("u"), Namespace::kPublic);
    // Null forms answer "object", whereas undefined has a word of its own. XML objects and lists
    // share "xml".
    const struct {
        Atom atom;
        const char* expected;
    } cases[] = {
        {kNoAtom, "object"},
        {kNullStringAtom, "object"},
        {kUndefinedAtom, "undefined"},
        {kTrueAtom, "boolean"},
        {VmCore::intToAtom(1), "number"},
        {boxed(kNaN), "number"},
        {str("s"), "string"},
        {namespaceAtom(ns), "object"},
        {testing::atomOf(plain), "object"},
        {testing::atomOf(function), "function"},
        {testing::atomOf(xml), "xml"},
        {testing::atomOf(list), "xml"},
    };
    for (const auto& c : cases) {
        String* type = core().typeOf(c.atom);
        EXPECT_EQ(text(type), c.expected) << c.atom;
        // An interned result lets callers compare type names by pointer.
        EXPECT_TRUE(type->isInterned());
    }
}

TEST_F(CoreTest, InternAtomGivesThePropertyNameForm) {
    // The checks in this test compare String pointers, which works because equal text is interned
    // to one object; a result that was equal but not interned would fail.
    EXPECT_EQ(core().internAtom(integerAtom(int64_t{1} << 40)), core().internStringLatin1("1099511627776"));
    EXPECT_EQ(core().internAtom(VmCore::intToAtom(-5)), core().internStringLatin1("-5"));
    EXPECT_EQ(core().internAtom(boxed(0.5)), core().internStringLatin1("0.5"));
    EXPECT_EQ(core().internAtom(kNullNamespaceAtom), core().constant(CoreString::kNull));
    EXPECT_EQ(core().internAtom(kUndefinedAtom), core().constant(CoreString::kUndefined));
    EXPECT_EQ(core().internAtom(kTrueAtom), core().constant(CoreString::kTrue));
    EXPECT_EQ(core().internAtom(str("name")), core().internStringLatin1("name"));
    FakeObject object;
    object.text = latin1("[object O]");
    EXPECT_EQ(core().internAtom(testing::atomOf(object)), core().internStringLatin1("[object O]"));
}

TEST_F(CoreTest, PrimitiveAndTypedViews) {
    FakeObject object;
    object.defaultValue = VmCore::intToAtom(3);
    object.type = BuiltinType::kQName;
    object.dictionary = true;
    const Atom atom = testing::atomOf(object);
    EXPECT_EQ(core().primitive(atom), VmCore::intToAtom(3));
    const Atom plainString = str("x");
    EXPECT_EQ(core().primitive(plainString), plainString);
    // Null has to be answered before the object model is asked, since the fake hooks dereference
    // their argument without a null check.
    EXPECT_EQ(core().primitive(kNullObjectAtom), kNullObjectAtom);
    // Each typed view gives a pointer only if the object has the matching builtin type, so a QName
    // is null in the three XML views below.
    EXPECT_NE(core().atomToQName(atom), nullptr);
    EXPECT_EQ(core().atomToXML(atom), nullptr);
    EXPECT_EQ(core().atomToXMLList(atom), nullptr);
    EXPECT_EQ(core().atomToXMLNode(atom), nullptr);
    EXPECT_EQ(core().atomToQName(str("q")), nullptr);
    EXPECT_TRUE(core().isBuiltinType(atom, BuiltinType::kQName));
    // One matching bit is enough; the XML bit alone does not match a QName.
    EXPECT_TRUE(core().isBuiltinTypeMask(atom, builtinTypeBit(BuiltinType::kQName) | builtinTypeBit(BuiltinType::kXML)));
    EXPECT_FALSE(core().isBuiltinTypeMask(atom, builtinTypeBit(BuiltinType::kXML)));
    EXPECT_TRUE(core().isDictionary(atom));
    EXPECT_FALSE(core().isDictionary(kNullObjectAtom));
}

}  // namespace
}  // namespace vexcore
