/*
 * Builds lists of scope types and the chains of values laid out by them, then checks sizes, entry
 * order, equality and what an inner chain takes over. A list comes first, composed from an outer
 * list, entries of its own and two optional closing types; a chain is then created from a dispatch
 * table, such a list and an optional outer chain. size() leaves out the last closing type and
 * fullSize() counts it, and it is size() of the outer list that decides how many values an inner
 * chain copies.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/vm/core/ScriptObjectTestSupport.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScopeTypeList.h"

namespace vexcore::testing {
namespace {

class ScopeChainTest : public ScriptObjectTest {
protected:
    [[nodiscard]] Traits* type(ClassIndex index) const { return vtables_[index]->traits(); }
};

TEST_F(ScopeChainTest, ListsComposeOuterEntriesAppendAndAppendFull) {
    // The null ends the array, and the last type before it counts only towards fullSize(): two
    // types give size 1 and full size 2.
    Traits* types[] = {type(kDyn), type(kSealed), nullptr};
    ScopeTypeList* outer = ScopeTypeList::fromList(&gc(), type(kDyn), types);
    EXPECT_EQ(outer->size(), 1);
    EXPECT_EQ(outer->fullSize(), 2);

    const ScopeTypeList::Entry entries[] = {{type(kSlots), true}};
    // One entry from the outer list's size, one of its own and the appended kSealed make size 3;
    // the final kDyn makes full size 4. The outer list's own kSealed lies beyond its size and is
    // not taken over.
    ScopeTypeList* list = ScopeTypeList::create(&gc(), type(kSubDyn), outer, entries, 1, type(kSealed), type(kDyn));
    EXPECT_EQ(list->size(), 3);
    EXPECT_EQ(list->fullSize(), 4);
    EXPECT_EQ(list->type(0), type(kDyn));
    EXPECT_EQ(list->type(1), type(kSlots));
    EXPECT_TRUE(list->isWith(1));
    EXPECT_EQ(list->type(2), type(kSealed));
    EXPECT_FALSE(list->isWith(2));
    EXPECT_EQ(list->type(3), type(kDyn));
}

TEST_F(ScopeChainTest, EqualListsAreEqualAndAWithFlagMakesThemDiffer) {
    Traits* types[] = {type(kDyn), type(kSealed)};
    // The number after the count says how many entries at the end are with scopes: 0 here, and 1
    // of 2 below flags index 1 but not index 0.
    ScopeTypeList* a = ScopeTypeList::fromTypes(&gc(), type(kDyn), nullptr, types, 2, 0, nullptr, nullptr);
    ScopeTypeList* b = ScopeTypeList::fromTypes(&gc(), type(kDyn), nullptr, types, 2, 0, nullptr, nullptr);
    ScopeTypeList* with = ScopeTypeList::fromTypes(&gc(), type(kDyn), nullptr, types, 2, 1, nullptr, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(ScopeTypeList::equals(a, b));
    EXPECT_FALSE(ScopeTypeList::equals(a, with));
    EXPECT_TRUE(with->isWith(1));
    EXPECT_FALSE(with->isWith(0));
    EXPECT_FALSE(ScopeTypeList::equals(a, nullptr));
    EXPECT_TRUE(ScopeTypeList::equals(nullptr, nullptr));
    // The same owner gives back the very same list. Another owner gives a list that no longer
    // equals the first, although its types match, because the owner takes part in equality.
    EXPECT_EQ(a->withOwner(&gc(), type(kDyn)), a);
    ScopeTypeList* reowned = a->withOwner(&gc(), type(kSealed));
    EXPECT_EQ(reowned->owner(), type(kSealed));
    EXPECT_FALSE(ScopeTypeList::equals(a, reowned));
}

// Up to 250 temporary entries live on the stack, more in scratch memory: both build the same list.
TEST_F(ScopeChainTest, ListsOfManyTypesBuildOnTheStackOrInScratchMemory) {
    for (int32_t count : {ScopeTypeList::kStackEntries, ScopeTypeList::kStackEntries + 1}) {
        std::vector<Traits*> types(static_cast<std::size_t>(count), type(kDyn));
        ScopeTypeList* list =
            ScopeTypeList::fromTypes(&gc(), type(kDyn), nullptr, types.data(), count, 3, nullptr, nullptr);
        EXPECT_EQ(list->size(), count);
        EXPECT_EQ(list->type(count - 1), type(kDyn));
        // The last three entries are flagged, so for 250 entries index 247 is the first with scope
        // and 246 is the last plain one.
        EXPECT_TRUE(list->isWith(count - 3));
        EXPECT_FALSE(list->isWith(count - 4));
    }
}

TEST_F(ScopeChainTest, ChainsCopyOuterValuesAndReuseThemselvesForTheSameOwner) {
    Traits* outerTypes[] = {type(kDyn), nullptr};
    ScopeTypeList* outerList = ScopeTypeList::fromList(&gc(), type(kDyn), outerTypes);  // size 0, full 1
    ScopeChain* outer = ScopeChain::create(&gc(), vtables_[kDyn], nullptr, outerList, nullptr, core().publicNamespace());
    ScriptObject* global = make(kDyn);
    // Storing an object in a chain counts as a reference, so the count goes from 0 to 1 here and
    // to 2 once the inner chain holds it too.
    outer->setScope(&gc(), 0, global->toAtom());
    EXPECT_EQ(global->count(), 1u);

    const ScopeTypeList::Entry own[] = {{type(kDyn), false}};
    ScopeTypeList* innerList = ScopeTypeList::create(&gc(), type(kSealed), outerList, own, 1, nullptr, type(kSealed));
    ScopeChain* inner = ScopeChain::create(&gc(), vtables_[kSealed], nullptr, innerList, outer, nullptr);
    EXPECT_EQ(inner->fullSize(), 2);
    EXPECT_EQ(inner->scope(0), kNoAtom) << "the outer list's size is 0: nothing is copied";
    inner->setScope(&gc(), 0, global->toAtom());
    EXPECT_EQ(inner->scope(1), kNoAtom);
    EXPECT_EQ(global->count(), 2u);

    // An unchanged dispatch table returns the chain itself. A different one makes a new chain
    // whose list has the new owner and whose stored values are copied over.
    EXPECT_EQ(inner->withDispatchTable(&gc(), vtables_[kSealed], nullptr, nullptr), inner);
    ScopeChain* other = inner->withDispatchTable(&gc(), vtables_[kSlots], nullptr, nullptr);
    EXPECT_NE(other, inner);
    EXPECT_EQ(other->types()->owner(), type(kSlots));
    EXPECT_EQ(other->scope(0), global->toAtom());
    EXPECT_EQ(other->defaultXmlNamespace(), nullptr);
    EXPECT_EQ(outer->defaultXmlNamespace(), core().publicNamespace());
}

}  // namespace
}  // namespace vexcore::testing
