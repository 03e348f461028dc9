/*
 * Checks how script values are packed into atoms, how numbers move between integer atoms and boxed
 * doubles, and how stores into slots keep reference counts right. The layout test needs no core,
 * because it works on static and free functions alone. The others run on the fixture's core, which
 * boxes doubles, interns strings and supplies the collector. In the counting tests each step
 * starts from the counts and slot contents left by the step before, so their statements cannot be
 * reordered freely.
 */
#include "tests/support/NumberConstants.h"
#include "vm/core/Atom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/gc/GC.h"
#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/AtomMember.h"
#include "vm/core/Namespace.h"

namespace vexcore {
namespace {

using testing::CoreTest;
using testing::sameNumber;

using lumio::testing::kNaN;
using lumio::testing::kInfinity;

TEST(AtomLayout, TagsAndImmediates) {
    // The low three bits are the tag and the value sits above them: 0 << 3 | 6 = 6.
    EXPECT_EQ(VmCore::intToAtom(0), 6u);
    EXPECT_EQ(VmCore::intToAtom(-1), ~Atom{7} | 6);
    EXPECT_EQ(atomIntegerValue(VmCore::intToAtom(-123456)), -123456);
    // The largest uint32 stays positive instead of turning into -1, which works because an atom
    // has room for 32 value bits plus the tag.
    EXPECT_EQ(VmCore::uintToAtom(4294967295u), (Atom{4294967295u} << 3) | 6);
    EXPECT_EQ(atomIntegerValue(VmCore::uintToAtom(4294967295u)), 4294967295);
    // Booleans carry tag 5, so false is 0 << 3 | 5 = 5 and true is 1 << 3 | 5 = 13.
    EXPECT_EQ(atomFromBool(false), 5u);
    EXPECT_EQ(atomFromBool(true), 13u);
    // All four words are null whatever their low bits say, so the kind predicates must reject them
    // before anyone follows a pointer that is not there.
    for (Atom nullWord : {Atom{0}, Atom{1}, Atom{2}, Atom{3}}) {
        EXPECT_TRUE(isNullAtom(nullWord));
        EXPECT_FALSE(isObjectAtom(nullWord) || isStringAtom(nullWord) || isNamespaceAtom(nullWord));
        EXPECT_FALSE(isCountedAtom(nullWord));
    }
    EXPECT_FALSE(isNullAtom(kUndefinedAtom));
    EXPECT_TRUE(isNullOrUndefinedAtom(kUndefinedAtom));
    // Both limits belong to the range; one step beyond either no longer fits.
    EXPECT_TRUE(fitsIntegerAtom(kAtomIntegerMax));
    EXPECT_FALSE(fitsIntegerAtom(kAtomIntegerMax + 1));
    EXPECT_TRUE(fitsIntegerAtom(kAtomIntegerMin));
    EXPECT_FALSE(fitsIntegerAtom(kAtomIntegerMin - 1));
    EXPECT_EQ(atomIntegerValue(integerAtom(kAtomIntegerMin)), kAtomIntegerMin);
}

TEST_F(CoreTest, DoubleToAtomKeepsWholeInt32ValuesUnboxed) {
    struct Case {
        double value;
        bool integer;
    };
    // Negative zero must stay boxed because an integer cannot hold its sign. 2147483648.0 is boxed
    // too: the integer atom could hold it, but only int32 values are unboxed here.
    const Case cases[] = {
        {0.0, true},           {-0.0, false},       {1.0, true},       {-2147483648.0, true},
        {2147483647.0, true},  {2147483648.0, false}, {-2147483649.0, false}, {0.5, false},
        {kNaN, false},         {kInfinity, false},  {-kInfinity, false}, {1e300, false},
    };
    for (const Case& c : cases) {
        const Atom atom = core().doubleToAtom(c.value);
        EXPECT_EQ(isIntegerAtom(atom), c.integer) << c.value;
        EXPECT_EQ(isDoubleAtom(atom), !c.integer) << c.value;
        // Plain == would reject NaN against itself and would take 0.0 for -0.0.
        EXPECT_TRUE(sameNumber(numericAtomValue(atom), c.value)) << c.value;
    }
    EXPECT_EQ(core().doubleToAtom(0.0), 6u);
}

TEST_F(CoreTest, IncrementAtomOverflowsIntoDoubles) {
    const Atom top = integerAtom(kAtomIntegerMax);
    // The largest integer atom is 2^53 - 1, so adding 1 gives 2^53, which no longer fits but is
    // exact as a double.
    const Atom over = core().incrementAtom(top, 1);
    EXPECT_TRUE(isDoubleAtom(over));
    EXPECT_EQ(atomDouble(over), 9007199254740992.0);
    EXPECT_EQ(core().incrementAtom(VmCore::intToAtom(41), 1), VmCore::intToAtom(42));
    // A double that lands on a whole int32 value becomes an integer atom again.
    EXPECT_EQ(core().incrementAtom(boxed(-1.0), 1), VmCore::intToAtom(0));
    EXPECT_TRUE(sameNumber(atomDouble(core().incrementAtom(boxed(0.5), 1)), 1.5));
    // A value that is not a number is converted first.
    EXPECT_EQ(core().incrementAtom(str("9"), 1), VmCore::intToAtom(10));
}

TEST_F(CoreTest, IncrementIntAtomWrapsInInt32) {
    // The expected value is written as a subtraction because 2147483648 does not fit an int, so
    // its negation would not be an int literal.
    EXPECT_EQ(core().incrementIntAtom(VmCore::intToAtom(2147483647), 1), VmCore::intToAtom(-2147483647 - 1));
    // True counts as 1, so 1 + 1 = 2.
    EXPECT_EQ(core().incrementIntAtom(kTrueAtom, 1), VmCore::intToAtom(2));
    // Doubles saturate rather than wrap; other values go through ToUint32.
    EXPECT_EQ(core().incrementIntAtom(boxed(1e20), 0), VmCore::intToAtom(2147483647));
    // Conversion cuts toward zero: -3.7 gives -3, not -4.
    EXPECT_EQ(core().incrementIntAtom(boxed(-3.7), 0), VmCore::intToAtom(-3));
    // NaN converts to 0, leaving just the added 5.
    EXPECT_EQ(core().incrementIntAtom(boxed(kNaN), 5), VmCore::intToAtom(5));
    // 4294967295 has all 32 bits set, which read as an int32 is -1.
    EXPECT_EQ(core().incrementIntAtom(str("4294967295"), 0), VmCore::intToAtom(-1));
}

TEST_F(CoreTest, BoxedNaNIsOneSharedAtom) {
    EXPECT_TRUE(isDoubleAtom(core().nanAtom()));
    EXPECT_TRUE(std::isnan(atomDouble(core().nanAtom())));
    // Atoms compare as words, so equality here means the very same box and not merely another NaN.
    EXPECT_EQ(core().numberAtom(kUndefinedAtom), core().nanAtom());
}

TEST_F(CoreTest, WriteBarrierMovesCountedReferences) {
    // Zeroed storage matters because the plain barrier treats the slot's old word as a reference
    // to give up; a stale word there would be released by mistake.
    auto* slots = static_cast<Atom*>(gc().alloc(3 * sizeof(Atom), pelgc::GC::kZero | pelgc::GC::kContainsPointers));
    String* first = latin1("first string");
    String* second = latin1("second string");
    VmCore::atomWriteBarrierInit(&gc(), slots, &slots[0], stringAtom(first));
    EXPECT_EQ(first->count(), 1u);

    // A string over a string: the old one loses its reference, the new one gains one.
    VmCore::atomWriteBarrier(&gc(), slots, &slots[0], stringAtom(second));
    EXPECT_EQ(first->count(), 0u);
    EXPECT_EQ(second->count(), 1u);
    EXPECT_EQ(slots[0], stringAtom(second));

    // A boxed double is stored but never counted; immediates and nulls are stored as they are.
    const Atom half = boxed(0.5);
    VmCore::atomWriteBarrier(&gc(), slots, &slots[1], half);
    EXPECT_EQ(slots[1], half);
    VmCore::atomWriteBarrier(&gc(), slots, &slots[1], VmCore::intToAtom(3));
    EXPECT_EQ(slots[1], VmCore::intToAtom(3));
    VmCore::atomWriteBarrier(&gc(), slots, &slots[2], kNullStringAtom);
    EXPECT_EQ(slots[2], kNullStringAtom);

    VmCore::atomSlotRelease(&slots[0]);
    EXPECT_EQ(slots[0], kNoAtom);
    EXPECT_EQ(second->count(), 0u);

    VmCore::atomWriteBarrierInit(&gc(), slots, &slots[0], stringAtom(first));
    // The three slots now hold a string, an integer and a null string; only the string has a count
    // to lose, yet all three end as the null object.
    AtomMember::releaseToNull(slots, 3);
    EXPECT_EQ(first->count(), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slots[i], kNullObjectAtom);
    // Slots of storage that goes lose their references and keep their words.
    VmCore::atomWriteBarrierInit(&gc(), slots, &slots[0], stringAtom(first));
    // Both slots were just emptied, so the initialising barrier overwrites no counted reference.
    VmCore::atomWriteBarrierInit(&gc(), slots, &slots[1], stringAtom(second));
    AtomMember::releaseDead(gc(), slots, 3);
    EXPECT_EQ(first->count(), 0u);
    EXPECT_EQ(second->count(), 0u);
    // The word is still there but no longer owns a reference, so releasing this slot again would
    // count down twice.
    EXPECT_EQ(slots[1], stringAtom(second));
}

TEST_F(CoreTest, CountedReferencesOfNamespacesAndInternedStrings) {
    String* uri = core().internStringLatin1("http://counted");
    EXPECT_EQ(uri->count(), 1u);  // the intern table's
    Namespace* ns = new (&gc()) Namespace(kUndefinedAtom, uri, Namespace::kPublic, 0);
    EXPECT_EQ(uri->count(), 2u);
    // Destroying the namespace gives back the reference it took on its URI, which returns the
    // count to the intern table's one.
    delete ns;
    EXPECT_EQ(uri->count(), 1u);

    Namespace* interned = core().internNamespace(new (&gc()) Namespace(kUndefinedAtom, uri, Namespace::kPublic, 1));
    EXPECT_EQ(interned->count(), 1u);  // the namespace table's
    EXPECT_EQ(core().constant(CoreString::kLength)->count(), 2u);  // the table's and the core field's
}

}  // namespace
}  // namespace vexcore
