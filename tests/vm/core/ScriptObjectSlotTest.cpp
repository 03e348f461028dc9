/*
 * Stores atoms in declared slots and checks what each storage kind turns them into, which values
 * it refuses and how reference counts follow. A store first coerces the value to the slot's type,
 * then replaces the old content; a read turns the stored form back into an atom. Pointer slots
 * hold counted references that a collection must also trace, and the last test proves this by
 * leaving objects reachable through the holder alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gc/GCRoot.h"
#include "tests/vm/core/ScriptObjectTestSupport.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore::testing {
namespace {

// Each storage kind: what a stored value reads back as.
TEST_F(ScriptObjectTest, SlotsCoerceToTheirDeclaredTypes) {
    ScriptObject* object = make(kSlots);
    ScriptObject* dyn = make(kDyn);
    struct Case {
        uint32_t slot;
        Atom stored;
        Atom read;
    };
    // Integer slots wrap as 32-bit values: 4294967297 is 2^32 + 1 and reads back as 1, and -1 in
    // the unsigned slot reads back as 4294967295. For pointer types undefined becomes the null of
    // that type, so a String slot gives a null string and a Dyn slot a null object.
    const Case cases[] = {
        {kAny, kUndefinedAtom, kUndefinedAtom},          // untyped keeps undefined
        {kObject, kUndefinedAtom, kNullObjectAtom},      // Object-typed turns it to null
        {kObject, integerAtom(3), integerAtom(3)},
        {kInt, str("-7"), integerAtom(-7)},
        {kInt, core().doubleToAtom(4294967297.0), integerAtom(1)},
        {kUint, integerAtom(-1), integerAtom(4294967295)},
        {kBoolean, str("x"), kTrueAtom},
        {kBoolean, integerAtom(0), kFalseAtom},
        {kString, integerAtom(12), name("12")},
        {kString, kUndefinedAtom, kNullStringAtom},
        {kNamespace, kNullObjectAtom, kNullNamespaceAtom},
        {kNamespace, namespaceAtom(core().publicNamespace()), namespaceAtom(core().publicNamespace())},
        {kDynTyped, dyn->toAtom(), dyn->toAtom()},
        {kDynTyped, kUndefinedAtom, kNullObjectAtom},
    };
    for (const Case& c : cases) {
        object->setSlotAtom(c.slot, c.stored);
        const Atom read = object->getSlotAtom(c.slot);
        // A coerced string may be a new String, so text is compared by content. The other kinds
        // are compared as atoms, which also checks their type tag.
        if (isStringAtom(c.read)) {
            ASSERT_TRUE(isStringAtom(read)) << "slot " << c.slot;
            EXPECT_TRUE(atomString(read)->equals(atomString(c.read))) << "slot " << c.slot;
        } else {
            EXPECT_EQ(read, c.read) << "slot " << c.slot;
        }
    }
    // Number slots are checked apart from the table, because their atoms are compared by numeric
    // value and NaN, which undefined turns into, does not equal itself.
    object->setSlotAtom(kNumber, str("2.5"));
    EXPECT_EQ(numericAtomValue(object->getSlotAtom(kNumber)), 2.5);
    object->setSlotAtom(kNumber, kUndefinedAtom);
    EXPECT_TRUE(std::isnan(numericAtomValue(object->getSlotAtom(kNumber))));
}

TEST_F(ScriptObjectTest, SlotsRefuseValuesOfOtherTypes) {
    ScriptObject* object = make(kSlots);
    ScriptObject* sealed = make(kSealed);
    struct Case {
        uint32_t slot;
        Atom value;
    };
    for (const Case c : {Case{kNamespace, name("ns")}, Case{kDynTyped, sealed->toAtom()},
                         Case{kDynTyped, integerAtom(1)}, Case{kDynTyped, name("text")}}) {
        // No conversion is tried for these types: a value that is not already of the declared
        // class raises a TypeError, even a number or a string.
        const Thrown error = thrown([&] { object->setSlotAtom(c.slot, c.value); });
        EXPECT_EQ(error.kind, 'T') << "slot " << c.slot;
        EXPECT_EQ(error.id, 1034) << "slot " << c.slot;
    }
    EXPECT_EQ(thrown([&] { object->setSlotAtom(kDynTyped, integerAtom(1)); }).message,
              "Error #1034: Type Coercion failed: cannot convert 1 to Dyn.");
    // A subclass instance is accepted.
    ScriptObject* sub = make(kSubDyn);
    object->setSlotAtom(kDynTyped, sub->toAtom());
    EXPECT_EQ(object->getSlotObject(kDynTyped), sub);
}

TEST_F(ScriptObjectTest, SlotObjectsAndCountsFollowStores) {
    ScriptObject* object = make(kSlots);
    ScriptObject* first = make(kDyn);
    ScriptObject* second = make(kDyn);
    object->setSlotAtom(kAny, first->toAtom());
    object->setSlotAtom(kDynTyped, second->toAtom());
    EXPECT_EQ(object->getSlotObject(kAny), first);
    EXPECT_EQ(object->getSlotObject(kDynTyped), second);
    // A slot that holds no object gives null rather than an error.
    EXPECT_EQ(object->getSlotObject(kInt), nullptr);
    // Each object is held by one slot, an untyped atom in one case and a typed pointer in the
    // other, and both kinds count the same.
    EXPECT_EQ(first->count(), 1u);
    EXPECT_EQ(second->count(), 1u);
    // Overwriting the slot drops the old object's count to 0. The object is not freed at that
    // moment, so its count can still be read.
    object->setSlotAtom(kDynTyped, kNullObjectAtom);
    EXPECT_EQ(second->count(), 0u);
    EXPECT_EQ(object->getSlotObject(kDynTyped), nullptr);
}

// Objects reached only through slots (atoms and typed pointers), delegates and dynamic properties
// survive a collection.
TEST_F(ScriptObjectTest, TracingKeepsSlotsDelegatesAndPropertiesAlive) {
    // The delegate is kept in no variable, so after the collection it can only have survived
    // through the holder.
    ScriptObject* holder = make(kDyn, make(kDyn));
    pelgc::GCRoot root(&gc(), &holder, sizeof(holder));
    // Counted as a reference from the heap would count it, so that the reap before marking (which
    // does not read roots) leaves it alone.
    holder->incrementRef();
    const Atom child = stringAtom(core().internConstantStringLatin1("child"));
    holder->setAtomProperty(child, make(kSlots)->toAtom());
    // This plain pointer is kept for comparison only; the property on the holder is the counted
    // reference to the object.
    ScriptObject* slotted = atomObject(holder->getAtomProperty(child));
    slotted->setSlotAtom(kAny, make(kDyn)->toAtom());
    slotted->setSlotAtom(kDynTyped, make(kSubDyn)->toAtom());
    slotted->setSlotAtom(kString, str("only in a typed slot"));
    Namespace* ns = core().newNamespaceFromString(core().newStringLatin1("urn:only-in-a-slot"), Namespace::kPublic);
    slotted->setSlotAtom(kNamespace, namespaceAtom(ns));
    // Fifty entries under integer keys add a larger set of references to trace; the last of them,
    // at 49, is checked below.
    for (int i = 0; i < 50; ++i) holder->setUintProperty(static_cast<uint32_t>(i), make(kSealed)->toAtom());

    gc().collect(false);
    // Collected memory that was freed is refilled, so a freed target would not read back.
    for (int i = 0; i < 200; ++i) (void)str("refill the freed blocks");
    // The targets without a pointer in the test are recognised by their traits, which refilled
    // memory would not match.
    EXPECT_EQ(holder->delegate()->traits(), holder->traits());
    EXPECT_EQ(atomObject(holder->getAtomProperty(child)), slotted);
    EXPECT_EQ(slotted->getSlotObject(kAny)->traits(), holder->traits());
    EXPECT_EQ(slotted->getSlotObject(kDynTyped)->traits(), vtables_[kSubDyn]->traits());
    EXPECT_EQ(utf8(atomString(slotted->getSlotAtom(kString))), "only in a typed slot");
    EXPECT_EQ(utf8(atomNamespace(slotted->getSlotAtom(kNamespace))->uri()), "urn:only-in-a-slot");
    EXPECT_EQ(atomObject(holder->getUintProperty(49))->traits(), vtables_[kSealed]->traits());
    // Gives back the count added by hand at the start.
    pelgc::RCObject::decrementRef(holder);
}

}  // namespace
}  // namespace vexcore::testing
