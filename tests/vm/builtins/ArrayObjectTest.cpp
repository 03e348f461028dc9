/*
 * Checks how an array stores its elements and when that storage changes form. A dense array keeps
 * a window of slots, described by denseStart, denseCount and denseUsed, while a length of its own
 * may reach past the window. Stores, deletes and length changes weigh the filled slots against the
 * size of the window and turn the array sparse when too few are filled, and the tests sit on both
 * sides of that limit. Other tests reach elements by integer, number and text name, through the
 * prototype chain and through for-in, and end with subclasses that have restricted or no element
 * storage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/vm/builtins/ArrayTestSupport.h"
#include "vm/core/TextBuilder.h"

namespace vexcore::testing {
namespace {

using ArrayObjectTest = ArrayTest;

// Compared with the kind that thrown records, next to the separate error number.
constexpr int kReferenceError = 2;

TEST_F(ArrayObjectTest, AStoreInsideALongerLengthOpensAWindowThere) {
    ArrayObject* a = newArray(10);
    // The window opens at the stored index, not at 0, so the three holes before it and the six
    // after it take no slots.
    a->setUintProperty(3, i(1));
    EXPECT_EQ(a->denseStart(), 3);
    EXPECT_EQ(a->denseCount(), 1u);
    EXPECT_EQ(a->arrayLength(), 10u);
    // pop takes a hole from the end: only the length changes.
    EXPECT_EQ(a->pop(), kUndefinedAtom);
    EXPECT_EQ(a->arrayLength(), 9u);
    EXPECT_EQ(a->getUintProperty(3), i(1));
}

TEST_F(ArrayObjectTest, ReverseMovesAnElementMirroredAcrossTheLength) {
    // In a length of 10, index 3 mirrors to 10 - 1 - 3 = 6. Mirroring within the one-slot window
    // instead would leave the element where it was.
    ArrayObject* a = newArray(10);
    a->setUintProperty(3, i(1));
    (void)arrays()->reverse(a->toAtom());
    // The element-by-element path: every index it swaps now holds a value.
    EXPECT_EQ(show(a), "undefined,undefined,undefined,undefined,undefined,undefined,1,undefined,undefined,undefined");
}

TEST_F(ArrayObjectTest, AStoreFarBelowTheWindowTurnsTheArraySparse) {
    ArrayObject* a = arrays()->newArray();
    a->setUintProperty(100, i(1));
    EXPECT_TRUE(a->isDenseMode());
    EXPECT_EQ(a->denseStart(), 100);
    // A window of 101 slots with 2 filled fails the density rule.
    a->setUintProperty(0, i(2));
    // Two filled slots allow a window of only 4 x 2 + 4 = 12. The change of form must not show
    // from outside: both elements and the length stay, and index 50 is still absent.
    EXPECT_EQ(a->denseStart(), ArrayObject::kSparse);
    EXPECT_EQ(a->arrayLength(), 101u);
    EXPECT_EQ(a->getUintProperty(0), i(2));
    EXPECT_EQ(a->getUintProperty(100), i(1));
    EXPECT_FALSE(a->hasUintProperty(50));
}

TEST_F(ArrayObjectTest, TheDensityRuleDecidesAStoreBeyondTheWindow) {
    // Filled slots before the store at 32 (a window of 33): the limit is 4 x (filled + 1) + 4.
    const struct {
        uint32_t filled;
        bool staysDense;
    } cases[] = {{6, false}, {7, true}};
    // With 6 filled the limit is 4 x 7 + 4 = 32, one short of the 33 slots needed; with 7 it is 4
    // x 8 + 4 = 36. Either way the length and the elements have to read the same.
    for (const auto& c : cases) {
        ArrayObject* a = arrays()->newArray();
        for (uint32_t k = 0; k < c.filled; ++k) a->setUintProperty(k, i(k));
        a->setUintProperty(32, i(32));
        EXPECT_EQ(a->isDenseMode(), c.staysDense) << c.filled;
        EXPECT_EQ(a->arrayLength(), 33u);
        EXPECT_EQ(a->getUintProperty(32), i(32));
        EXPECT_EQ(a->getUintProperty(c.filled - 1), i(c.filled - 1));
    }
}

TEST_F(ArrayObjectTest, TheLargestIndexNameIsAnOrdinaryPropertyAndMakesTheArraySparse) {
    ArrayObject* a = array({i(1), i(2)});
    // An element at 4294967295 would need a length of 2^32, which does not fit in 32 bits. The
    // value is kept under its text name instead, and the length stays 2.
    a->setUintProperty(ArrayObject::kMaxIndexName, i(7));
    EXPECT_EQ(a->arrayLength(), 2u);
    EXPECT_EQ(a->denseStart(), ArrayObject::kSparse);
    EXPECT_EQ(a->getAtomProperty(stringAtom(interned("4294967295"))), i(7));
    EXPECT_EQ(show(a), "1,2");
}

TEST_F(ArrayObjectTest, ShorteningASparseArrayRemovesIndexKeysAtOrAboveTheLengthOnly) {
    ArrayObject* a = arrays()->newArray();
    a->setUintProperty(1u << 30, i(1));
    for (const uint32_t k : {0u, 5u, 1000u}) a->setUintProperty(k, i(k));
    a->setAtomProperty(stringAtom(interned("p")), i(9));
    ASSERT_EQ(a->denseStart(), ArrayObject::kSparse);
    // Keys from 6 upward go, so 5 is the last index kept while 1000 and 2^30 are removed. The
    // sweep has to tell index keys from names such as "p", which shortening must leave alone.
    a->setArrayLength(6);
    EXPECT_EQ(a->arrayLength(), 6u);
    EXPECT_TRUE(a->hasUintProperty(0));
    EXPECT_TRUE(a->hasUintProperty(5));
    EXPECT_FALSE(a->hasUintProperty(1000));
    EXPECT_FALSE(a->hasUintProperty(1u << 30));
    EXPECT_EQ(a->getAtomProperty(stringAtom(interned("p"))), i(9));
}

TEST_F(ArrayObjectTest, TheLengthRuleTruncatesAndExtendsTheDensePart) {
    ArrayObject* a = array({i(1), i(2), i(3), i(4), i(5)});
    a->setArrayLength(2);
    EXPECT_EQ(show(a), "1,2");
    EXPECT_EQ(a->denseCount(), 2u);
    EXPECT_EQ(a->denseUsed(), 2u);
    // Growing adds holes while the array stays dense.
    a->setArrayLength(6);
    // Two filled slots allow 4 x 2 + 4 = 12, so a length of 6 stays dense and the length of 1000
    // below does not.
    EXPECT_EQ(show(a), "1,2,_,_,_,_");
    EXPECT_TRUE(a->isDenseMode());
    EXPECT_EQ(a->denseUsed(), 2u);
    // Growing far beyond the filled slots turns it sparse, keeping the elements.
    a->setArrayLength(1000);
    EXPECT_EQ(a->denseStart(), ArrayObject::kSparse);
    EXPECT_EQ(a->getUintProperty(1), i(2));
    // A length below the window's start empties the dense part.
    ArrayObject* b = newArray(10);
    b->setUintProperty(7, i(1));
    // The only element sits at 7, beyond the new end, so no slot survives. The start has to return
    // to 0, since a window left at 7 would lie outside the length.
    b->setArrayLength(5);
    EXPECT_EQ(b->denseCount(), 0u);
    EXPECT_EQ(b->denseStart(), 0);
    EXPECT_EQ(show(b), "_,_,_,_,_");
}

TEST_F(ArrayObjectTest, HolesReadThroughThePrototype) {
    arrays()->prototypePtr()->setUintProperty(1, str("from the prototype"));
    ArrayObject* a = arrays()->newArray();
    a->setUintProperty(0, i(0));
    a->setUintProperty(2, i(2));
    // The has query answers for the array's own elements only, while a read of the same hole goes
    // on to the prototype. Index 3 is on neither, so it reads undefined.
    EXPECT_FALSE(a->hasUintProperty(1));
    EXPECT_EQ(show(a->getUintProperty(1)), "from the prototype");
    EXPECT_EQ(a->getUintProperty(3), kUndefinedAtom);
    (void)arrays()->prototypePtr()->delUintProperty(1);
}

TEST_F(ArrayObjectTest, DeletesMakeHolesAndAThinnedArraySparse) {
    ArrayObject* a = array({i(1), i(2), i(3)});
    EXPECT_TRUE(a->delUintProperty(1));
    EXPECT_EQ(show(a), "1,_,3");
    EXPECT_EQ(a->denseUsed(), 2u);
    (void)a->delUintProperty(0);
    (void)a->delUintProperty(2);
    // The last filled slot gone: the dense part is emptied and re-based.
    EXPECT_EQ(a->denseCount(), 0u);
    EXPECT_EQ(a->denseStart(), 0);
    // Deleting the elements, even the last one, leaves the length at 3.
    EXPECT_EQ(a->arrayLength(), 3u);

    ArrayObject* b = arrays()->newArray();
    for (uint32_t k = 0; k < 40; ++k) b->setUintProperty(k, i(k));
    for (uint32_t k = 0; k < 31; ++k) (void)b->delUintProperty(k);
    // 40 slots with 9 filled: 4 x 9 + 4 = 40 is still dense; one more delete is not.
    EXPECT_TRUE(b->isDenseMode());
    (void)b->delUintProperty(31);
    // Eight filled slots allow 4 x 8 + 4 = 36, less than the 40 slots of the window. The emptied
    // slots at the front still count, because deletes do not trim the window.
    EXPECT_EQ(b->denseStart(), ArrayObject::kSparse);
    EXPECT_EQ(b->getUintProperty(39), i(39));
}

TEST_F(ArrayObjectTest, ForInYieldsTheFilledSlotsThenTheDynamicProperties) {
    ArrayObject* a = arrays()->newArray();
    a->setUintProperty(1, i(10));
    a->setUintProperty(3, i(30));
    a->setAtomProperty(stringAtom(interned("p")), i(99));
    std::vector<std::string> names;
    std::vector<std::string> values;
    // The value 0 both starts the walk and ends it. The cursor is a position in the enumeration
    // and not an array index, so names have to come from nextName: the first one here is "1", and
    // the same cursors go on to the dynamic property "p".
    for (int32_t k = a->nextNameIndex(0); k != 0; k = a->nextNameIndex(k)) {
        names.push_back(show(a->nextName(k)));
        values.push_back(show(a->nextValue(k)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"1", "3", "p"}));
    EXPECT_EQ(values, (std::vector<std::string>{"10", "30", "99"}));
}

TEST_F(ArrayObjectTest, NamesThatReadAsIndicesAndLengthGoToTheElements) {
    ArrayObject* a = array({i(1)});
    a->setAtomProperty(stringAtom(interned("2")), i(3));
    EXPECT_EQ(show(a), "1,_,3");
    // "02" is no index: an ordinary property that leaves the length alone.
    a->setAtomProperty(stringAtom(interned("02")), i(5));
    EXPECT_EQ(a->arrayLength(), 3u);
    EXPECT_EQ(a->getAtomProperty(stringAtom(interned("02"))), i(5));
    EXPECT_EQ(a->getAtomProperty(stringAtom(interned("length"))), i(3));
    // Writing length by name follows the same rule as setArrayLength. The text "1" is converted to
    // a number first, and the elements from index 1 on are dropped.
    a->setAtomProperty(stringAtom(interned("length")), str("1"));
    EXPECT_EQ(show(a), "1");
    EXPECT_TRUE(a->hasAtomProperty(i(0)));
    EXPECT_TRUE(a->getAtomPropertyIsEnumerable(stringAtom(interned("0"))));
    EXPECT_TRUE(a->deleteAtomProperty(stringAtom(interned("0"))));
    EXPECT_FALSE(a->hasAtomProperty(i(0)));
}

TEST_F(ArrayObjectTest, SignedAndNumberIndicesSplitBetweenElementsAndNames) {
    ArrayObject* a = array({i(1), i(2)});
    // A negative integer is no index, so it becomes a property named "-1". Integer and text access
    // must agree on that name, and the length is not touched.
    a->setIntProperty(-1, str("minus one"));
    EXPECT_EQ(a->arrayLength(), 2u);
    EXPECT_EQ(show(a->getAtomProperty(stringAtom(interned("-1")))), "minus one");
    EXPECT_EQ(show(a->getIntProperty(-1)), "minus one");
    EXPECT_EQ(a->getIntProperty(1), i(2));
    a->setDoubleProperty(1.5, str("half"));
    EXPECT_EQ(show(a->getAtomProperty(stringAtom(interned("1.5")))), "half");
    a->setDoubleProperty(std::numeric_limits<double>::quiet_NaN(), str("nan"));
    EXPECT_EQ(show(a->getAtomProperty(stringAtom(interned("NaN")))), "nan");
    // Negative zero counts as index 0 and overwrites the first element; it does not create a
    // property named "-0".
    a->setDoubleProperty(-0.0, i(7));
    EXPECT_EQ(a->getDoubleProperty(0.0), i(7));
    EXPECT_EQ(a->getDoubleProperty(2.0), kUndefinedAtom);
    // A whole number stores an element, so the length grows to 3, whereas 1.5 and NaN above became
    // named properties.
    a->setDoubleProperty(2.0, i(8));
    EXPECT_EQ(show(a), "7,2,8");
}

TEST_F(ArrayObjectTest, AnArraySearchedAsAPrototypeAnswersItsElementsAndLength) {
    ArrayObject* prototype = array({i(5), i(6)});
    ScriptObject* object = point({});
    // The object has no elements or length of its own, so the answers come from the array behind
    // it. An index past that array's end continues to undefined.
    object->setDelegate(prototype);
    EXPECT_EQ(object->getAtomProperty(stringAtom(interned("1"))), i(6));
    EXPECT_EQ(object->getUintProperty(0), i(5));
    EXPECT_EQ(object->getAtomProperty(stringAtom(interned("length"))), i(2));
    EXPECT_EQ(object->getUintProperty(2), kUndefinedAtom);
}

TEST_F(ArrayObjectTest, DenseElementsCopyInOrderWithHoles) {
    ArrayObject* a = array({i(1), i(2), i(3)});
    (void)a->delUintProperty(1);
    Atom* copy = a->copyDenseElements();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[0], i(1));
    // A hole is copied as kNoAtom, which is not the same as a stored undefined, so users of the
    // copy have to check for it. An empty array gives a null pointer and not an empty block.
    EXPECT_EQ(copy[1], kNoAtom);
    EXPECT_EQ(copy[2], i(3));
    EXPECT_EQ(arrays()->newArray()->copyDenseElements(), nullptr);
}

TEST_F(ArrayObjectTest, ThePrototypeIsAnArrayAndTheClassCallConstructs) {
    ASSERT_NE(arrays()->prototypePtr()->asArray(), nullptr);
    TextBuilder text(&core());
    arrays()->newArray()->format(text);
    EXPECT_EQ(text.text().substr(0, 3), "[]@");
}

TEST_F(ArrayObjectTest, SubclassInstancesFollowTheirTraitsAndTheContentVersion) {
    // A dynamic subclass: an ordinary array whose length goes through the property path.
    ScriptObject* sub = ArrayClass::createArrayInstance(subArrays());
    ASSERT_NE(sub->asArray(), nullptr);
    sub->setUintProperty(2, i(1));
    EXPECT_EQ(sub->getLength(), 3u);

    // A sealed subclass of current content: no element storage.
    ScriptObject* sealed = ArrayClass::createArrayInstance(sealedArrays());
    // Without element storage an indexed store falls through to ordinary property creation, which
    // the sealed class refuses. Setting the length below is ignored without an error and it stays
    // 0.
    EXPECT_EQ(sealed->asArray()->denseStart(), ArrayObject::kNoStorage);
    const Thrown store = thrown([&] { sealed->setUintProperty(0, i(1)); });
    EXPECT_EQ(store.kind, kReferenceError);
    EXPECT_EQ(store.id, 1056);
    EXPECT_EQ(store.message, "Error #1056: Cannot create property 0 on SealedArray.");
    sealed->asArray()->setArrayLength(5);
    EXPECT_EQ(sealed->asArray()->arrayLength(), 0u);

    // Older content: the restricted array, whose elements are never reached by name.
    CompatibilityScope older(core(), 0xFFFF, 0);
    // The same class now gives a different kind of instance, because the older setting is in force
    // when it is created. That setting lasts until the end of the test, so the calls below run
    // under it too.
    ScriptObject* restricted = ArrayClass::createArrayInstance(sealedArrays());
    ArrayObject* r = restricted->asArray();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(thrown([&] { restricted->setUintProperty(0, i(1)); }).id, 1056);
    const Thrown read = thrown([&] { (void)restricted->getAtomProperty(stringAtom(interned("nothing"))); });
    EXPECT_EQ(read.kind, kReferenceError);
    EXPECT_EQ(read.id, 1069);
    // A missing name throws, but a missing index reads as undefined, so the two kinds of read must
    // not be merged.
    EXPECT_EQ(restricted->getUintProperty(987654321), kUndefinedAtom);
    EXPECT_FALSE(restricted->hasUintProperty(0));
    // The native methods still work on its dense part; a deleting splice does not.
    const Atom values[] = {i(1), i(2)};
    EXPECT_EQ(r->push(values, 2), 2u);
    EXPECT_EQ(r->pop(), i(2));
    // The splice gets no values to insert, so only its delete count differs between the two calls:
    // 1 throws and 0 does not. A kind of -1 means that nothing was thrown.
    ArrayObject* none = arrays()->newArray();
    EXPECT_EQ(thrown([&] { (void)r->trySplice(*arrays(), 0, 0, 1, none, 0); }).id, 1069);
    EXPECT_EQ(thrown([&] { (void)r->trySplice(*arrays(), 0, 0, 0, none, 0); }).kind, -1);
}

TEST_F(ArrayObjectTest, ConvertingToSparseKeepsLargeIndicesUnderTheirTextKeys) {
    ArrayObject* a = arrays()->newArray();
    a->setUintProperty(3, i(3));
    // An index of 2^31 cannot live in the dense part, so this store turns the array sparse and
    // moves the element at 3 as well. The number and the text "2147483648" name the same entry,
    // and deleting by number must remove it.
    a->setUintProperty(ArrayObject::kDenseIndexLimit, i(4));
    EXPECT_EQ(a->denseStart(), ArrayObject::kSparse);
    EXPECT_EQ(a->arrayLength(), ArrayObject::kDenseIndexLimit + 1);
    EXPECT_EQ(a->getUintProperty(3), i(3));
    EXPECT_EQ(a->getUintProperty(ArrayObject::kDenseIndexLimit), i(4));
    EXPECT_EQ(a->getAtomProperty(stringAtom(interned("2147483648"))), i(4));
    EXPECT_TRUE(a->delUintProperty(ArrayObject::kDenseIndexLimit));
    EXPECT_FALSE(a->hasUintProperty(ArrayObject::kDenseIndexLimit));
}

}  // namespace
}  // namespace vexcore::testing
