/*
 * Drives the core's loose equality, strict equality, less-than and type tests with atoms whose
 * answers are written out beside them. Script objects are FakeObject records on the stack: an atom
 * carries the record's address and the fixture's FakeObjectModel reads the fields back, so a test
 * steers the core by setting fields before it compares. The two equality tables run each row in
 * both operand orders, which makes symmetry part of what they check.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/support/NumberConstants.h"
#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/Namespace.h"

namespace vexcore {
namespace {

using testing::atomOf;
using testing::CoreTest;
using testing::FakeObject;
using testing::FakeTraits;
using testing::traitsOf;

using lumio::testing::kNaN;

// The expected value is an atom and not a bool because compare has a third answer, kUndefinedAtom,
// for operands that have no order.
struct PairCase {
    Atom a;
    Atom b;
    Atom expected;
};

TEST_F(CoreTest, AbstractEqualityOfPrimitives) {
    // Null forms equal each other and undefined, but not 0 or the empty string. Otherwise mixed
    // kinds meet as numbers: " 16 " is trimmed to 16, "0x10" reads as hexadecimal 16, "" becomes
    // 0, and "abc" becomes NaN, which equals nothing, not even another NaN. boxed() allocates a
    // double even for 2.0, so that row compares two representations of one number.
    const PairCase cases[] = {
        {kNullStringAtom, kUndefinedAtom, kTrueAtom},
        {kNoAtom, kNullNamespaceAtom, kTrueAtom},
        {kUndefinedAtom, kUndefinedAtom, kTrueAtom},
        {kNullObjectAtom, VmCore::intToAtom(0), kFalseAtom},
        {kUndefinedAtom, str(""), kFalseAtom},
        {str("1"), kTrueAtom, kTrueAtom},
        {str("0"), kFalseAtom, kTrueAtom},
        {kTrueAtom, VmCore::intToAtom(1), kTrueAtom},
        {kTrueAtom, kTrueAtom, kTrueAtom},
        {boxed(kNaN), boxed(kNaN), kFalseAtom},
        {core().nanAtom(), core().nanAtom(), kFalseAtom},
        {boxed(-0.0), VmCore::intToAtom(0), kTrueAtom},
        {boxed(2.0), VmCore::intToAtom(2), kTrueAtom},
        {boxed(0.5), boxed(0.5), kTrueAtom},
        {str(" 16 "), VmCore::intToAtom(16), kTrueAtom},
        {str("0x10"), boxed(16.0), kTrueAtom},
        {str("abc"), boxed(kNaN), kFalseAtom},
        {str("abc"), stringAtom(wide(u"abc")), kTrueAtom},
        {str("abc"), str("abd"), kFalseAtom},
        {str(""), VmCore::intToAtom(0), kTrueAtom},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(core().equals(c.a, c.b), c.expected) << c.a << " == " << c.b;
        EXPECT_EQ(core().equals(c.b, c.a), c.expected) << c.b << " == " << c.a;
    }
}

TEST_F(CoreTest, StrictEqualityOfPrimitives) {
    // No conversion happens here, so "1" and true both differ from 1. The null forms still count
    // as one value, distinct from undefined, and the integer 0 matches a boxed -0.0 because
    // integer and double atoms are both numbers.
    const PairCase cases[] = {
        {kNullObjectAtom, kNullStringAtom, kTrueAtom},
        {kNoAtom, kNullObjectAtom, kTrueAtom},
        {kNullObjectAtom, kUndefinedAtom, kFalseAtom},
        {kUndefinedAtom, kUndefinedAtom, kTrueAtom},
        {boxed(0.0), boxed(-0.0), kTrueAtom},
        {VmCore::intToAtom(0), boxed(-0.0), kTrueAtom},
        {boxed(kNaN), boxed(kNaN), kFalseAtom},
        {str("1"), VmCore::intToAtom(1), kFalseAtom},
        {kTrueAtom, VmCore::intToAtom(1), kFalseAtom},
        {str("same"), stringAtom(wide(u"same")), kTrueAtom},
        {kFalseAtom, kFalseAtom, kTrueAtom},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(core().strictEquals(c.a, c.b), c.expected) << c.a << " === " << c.b;
        EXPECT_EQ(core().strictEquals(c.b, c.a), c.expected) << c.b << " === " << c.a;
    }
}

// Loose equality ignores the prefix: "p" and "q" over the same uri and version 5 are equal, while
// version 6 sets a namespace apart.
TEST_F(CoreTest, NamespacesCompareByPrefixUriAndVersion) {
    String* uri = core().internStringLatin1("http://p");
    Namespace* prefixedA = new (&gc()) Namespace(str("p"), uri, Namespace::kPublic, 5);
    Namespace* prefixedB = new (&gc()) Namespace(str("q"), uri, Namespace::kPublic, 5);
    Namespace* otherVersion = new (&gc()) Namespace(str("p"), uri, Namespace::kPublic, 6);
    // The two private namespaces agree in prefix, uri and version, so the inequality expected
    // below can come only from their being separate objects.
    Namespace* privateA = new (&gc()) Namespace(kNoAtom, uri, Namespace::kPrivate, 0);
    Namespace* privateB = new (&gc()) Namespace(kNoAtom, uri, Namespace::kPrivate, 0);
    EXPECT_EQ(core().equals(namespaceAtom(prefixedA), namespaceAtom(prefixedB)), kTrueAtom);
    EXPECT_EQ(core().equals(namespaceAtom(prefixedA), namespaceAtom(otherVersion)), kFalseAtom);
    EXPECT_EQ(core().equals(namespaceAtom(privateA), namespaceAtom(privateB)), kFalseAtom);
    EXPECT_EQ(core().equals(namespaceAtom(privateA), namespaceAtom(privateA)), kTrueAtom);
    // Strict equality of namespaces is identity.
    EXPECT_EQ(core().strictEquals(namespaceAtom(prefixedA), namespaceAtom(prefixedB)), kFalseAtom);
    EXPECT_EQ(core().strictEquals(namespaceAtom(prefixedA), namespaceAtom(prefixedA)), kTrueAtom);
}

TEST_F(CoreTest, EqualityOfObjectsGoesThroughDefaultValues) {
    // atomOf stores the address of the record, so a FakeObject has to outlive the atoms made from
    // it.
    FakeObject seven;
    seven.defaultValue = str("7");
    FakeObject other;
    other.defaultValue = str("7");
    // Two conversions are chained here: the object yields its default value "7", and that string
    // then becomes the number 7.
    EXPECT_EQ(core().equals(atomOf(seven), VmCore::intToAtom(7)), kTrueAtom);
    EXPECT_EQ(core().equals(str("7"), atomOf(seven)), kTrueAtom);
    // The boolean turns into 1 and the object into 7, so this is 1 == 7 and not a test of
    // truthiness.
    EXPECT_EQ(core().equals(kTrueAtom, atomOf(seven)), kFalseAtom);
    // Two distinct objects are never equal, whatever their values.
    EXPECT_EQ(core().equals(atomOf(seven), atomOf(other)), kFalseAtom);
    EXPECT_EQ(core().equals(atomOf(seven), atomOf(seven)), kTrueAtom);
    EXPECT_EQ(core().equals(atomOf(seven), kNullObjectAtom), kFalseAtom);
    // Strict equality does not fall back on the default value, although it is the very text
    // compared with.
    EXPECT_EQ(core().strictEquals(atomOf(seven), str("7")), kFalseAtom);
}

TEST_F(CoreTest, EqualityOfE4XValues) {
    FakeObject list;
    list.type = BuiltinType::kXMLList;
    list.defaultValue = kUndefinedAtom;  // the fake list equals undefined
    // The list is the right operand here and the left one in the next check; either way the core
    // must hand it to xmlListEquals as the list argument.
    EXPECT_EQ(core().equals(kUndefinedAtom, atomOf(list)), kTrueAtom);
    EXPECT_EQ(core().equals(atomOf(list), VmCore::intToAtom(1)), kFalseAtom);
    // The counter shows that both comparisons reached the list hook and were not settled by
    // default values.
    EXPECT_EQ(objects_.xmlListComparisons, 2);

    FakeObject element;
    element.type = BuiltinType::kXML;
    element.node = 1;
    element.simpleContent = true;
    element.text = latin1("42");
    FakeObject textNode;
    textNode.type = BuiltinType::kXML;
    // A different node number from element's makes xmlNodesEqual answer false, so the equality
    // expected below has to come from the shared text "42".
    textNode.node = 2;
    textNode.nodeKind = 4;
    textNode.text = latin1("42");
    FakeObject sameNode;
    sameNode.type = BuiltinType::kXML;
    sameNode.node = 1;
    // The text differs from element's on purpose: with node 1 in both records, only a comparison
    // of nodes can find them equal.
    sameNode.text = latin1("other");
    // A text node against an element with simple content compares their texts.
    EXPECT_EQ(core().equals(atomOf(textNode), atomOf(element)), kTrueAtom);
    // Two elements compare as nodes.
    EXPECT_EQ(core().equals(atomOf(element), atomOf(sameNode)), kTrueAtom);
    // Simple content against a primitive compares texts.
    EXPECT_EQ(core().equals(atomOf(element), VmCore::intToAtom(42)), kTrueAtom);
    EXPECT_EQ(core().equals(str("42"), atomOf(element)), kTrueAtom);
    // Strict equality: two XML objects over the same node are the same value.
    FakeObject otherNode = sameNode;
    // The copy keeps the type and text of sameNode, which leaves the node number as the one
    // difference between them.
    otherNode.node = 7;
    EXPECT_EQ(core().equals(atomOf(sameNode), atomOf(otherNode)), kFalseAtom);
    // These are two records at different addresses, yet xmlNode gives (1 + 1) * 8 = 16 for both;
    // for node 7 it gives 64.
    EXPECT_EQ(core().strictEquals(atomOf(element), atomOf(sameNode)), kTrueAtom);
    EXPECT_EQ(core().strictEquals(atomOf(element), atomOf(otherNode)), kFalseAtom);

    FakeObject nameA;
    nameA.type = BuiltinType::kQName;
    nameA.uri = str("u");
    // Interned local names are the same String whenever their text is equal.
    nameA.localName = core().internStringLatin1("n");
    FakeObject nameB = nameA;
    nameB.uri = str("u");
    EXPECT_EQ(core().equals(atomOf(nameA), atomOf(nameB)), kTrueAtom);
    // With the uri still equal, changing the local name alone must break the equality.
    nameB.localName = core().internStringLatin1("m");
    EXPECT_EQ(core().equals(atomOf(nameA), atomOf(nameB)), kFalseAtom);
}

TEST_F(CoreTest, RelationalComparison) {
    FakeObject textObject;
    textObject.defaultValue = str("abc");
    // Two strings are ordered by code unit: "B" (0x42) precedes "a" (0x61), a prefix precedes the
    // longer string, and "10" precedes "9". Against the integer 9 the same "10" is a number, and
    // 10 < 9 is false. Null counts as 0, below true as 1, while NaN and undefined give no order at
    // all. The text object takes part through its default value "abc".
    const PairCase cases[] = {
        {VmCore::intToAtom(-3), VmCore::intToAtom(2), kTrueAtom},
        {VmCore::intToAtom(2), VmCore::intToAtom(2), kFalseAtom},
        {str("ab"), str("abc"), kTrueAtom},
        {str("abc"), str("ab"), kFalseAtom},
        {str(""), str("a"), kTrueAtom},
        {str("B"), str("a"), kTrueAtom},
        {stringAtom(wide(u"\u0100")), str("\xFF"), kFalseAtom},
        {str("10"), str("9"), kTrueAtom},
        {str("10"), VmCore::intToAtom(9), kFalseAtom},
        {boxed(kNaN), VmCore::intToAtom(1), kUndefinedAtom},
        {VmCore::intToAtom(1), kUndefinedAtom, kUndefinedAtom},
        {kNullObjectAtom, kTrueAtom, kTrueAtom},
        {atomOf(textObject), str("abd"), kTrueAtom},
        {str("abb"), atomOf(textObject), kTrueAtom},
        {boxed(-0.0), VmCore::intToAtom(0), kFalseAtom},
    };
    // Rows run only as written, since swapping the operands of less-than asks a different
    // question.
    for (const PairCase& c : cases) EXPECT_EQ(core().compare(c.a, c.b), c.expected) << c.a << " < " << c.b;
}

TEST_F(CoreTest, TypeTests) {
    FakeTraits intType{BuiltinType::kInt};
    FakeTraits uintType{BuiltinType::kUint};
    FakeTraits numberType{BuiltinType::kNumber};
    FakeTraits objectType{BuiltinType::kObject};
    FakeTraits stringType{BuiltinType::kString};
    FakeTraits voidType{BuiltinType::kVoid};
    FakeTraits nullType{BuiltinType::kNull};
    FakeTraits userType{BuiltinType::kNone};
    // Both user types carry kNone, so only their addresses, which isSubtype looks up in
    // supertypes, can tell them apart.
    FakeTraits otherUserType{BuiltinType::kNone};
    FakeObject instance;
    instance.supertypes = {&userType, &objectType};

    // Numeric types are judged by value and not by representation: a boxed 2147483648.0 is a uint
    // but one past the largest int, and -0.0 passes as both. Nothing is converted, so "1" is no
    // int. A null string belongs to the null type and not to String, and undefined is not an
    // Object.
    const struct {
        Atom value;
        const FakeTraits* type;
        bool expected;
    } cases[] = {
        {VmCore::uintToAtom(4294967295u), &uintType, true},
        {VmCore::uintToAtom(4294967295u), &intType, false},
        {VmCore::intToAtom(-1), &uintType, false},
        {VmCore::intToAtom(-1), &intType, true},
        {integerAtom(int64_t{1} << 40), &numberType, true},
        {integerAtom(int64_t{1} << 40), &uintType, false},
        {boxed(-0.0), &uintType, true},
        {boxed(-0.0), &intType, true},
        {boxed(2147483648.0), &uintType, true},
        {boxed(2147483648.0), &intType, false},
        {boxed(0.5), &intType, false},
        {boxed(kNaN), &intType, false},
        {boxed(kNaN), &numberType, true},
        {str("s"), &stringType, true},
        {str("s"), &objectType, true},
        {str("1"), &intType, false},
        {kNullStringAtom, &stringType, false},
        {kNullStringAtom, &nullType, true},
        {kUndefinedAtom, &voidType, true},
        {kUndefinedAtom, &objectType, false},
        {kTrueAtom, &objectType, true},
        {atomOf(instance), &userType, true},
        {atomOf(instance), &otherUserType, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core().istype(c.value, traitsOf(*c.type)), c.expected)
            << c.value << " against type " << static_cast<int>(c.type->type);
    }
    // A null type pointer accepts undefined, which objectType rejects in the table.
    EXPECT_TRUE(core().istype(kUndefinedAtom, nullptr));
}

}  // namespace
}  // namespace vexcore
