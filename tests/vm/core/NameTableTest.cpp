/*
 * Exercises the hash table that maps a name and namespace to a nonzero value, with 0 standing for
 * not found. Entries go in through add, and the tests read them back by exact namespace, by
 * namespace set, by Multiname, by name alone and by index. Along the way they pin down the growth
 * rule, the shared entries returned for missing and ambiguous names, and how the API version of a
 * public namespace decides what a lookup can see.
 */
#include "vm/core/NameTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/Multiname.h"
#include "vm/core/NamespaceSet.h"

namespace vexcore {
namespace {

// Works like the Multiname fixture, except that its namespaces can carry a chosen API version.
class NameTableTest : public testing::CoreTest {
protected:
    String* name(const char* text) { return core().internStringLatin1(text); }
    // Interning keeps versions apart: package("lumio.x", 10) and package("lumio.x", 5) must stay
    // distinct for the version tests to hold. For equal arguments it gives one pointer, which lets
    // tests compare an entry's ns directly.
    Namespace* package(const char* uri, int32_t version = ApiVersions::kHighestVersion) {
        return core().internNamespace(new (&gc()) Namespace(kUndefinedAtom, name(uri), Namespace::kPublic, version));
    }
    NamespaceSet* setOf(std::initializer_list<Namespace*> members) {
        NamespaceSet* set = NamespaceSet::create(&gc(), static_cast<int32_t>(members.size()));
        int32_t i = 0;
        for (Namespace* ns : members) set->setAt(i++, ns);
        return set;
    }
};

TEST_F(NameTableTest, AddingTheSameNameTwiceKeepsOneEntryAndTheSecondValue) {
    NameTable* table = NameTable::create(&gc(), 8);
    Namespace* ns = package("p");
    table->add(name("x"), ns, 10);
    table->add(name("x"), ns, 20);
    EXPECT_EQ(table->count(), 1);
    EXPECT_EQ(table->get(name("x"), ns), 20u);
    // A miss reads as 0, so a stored 0 could not be told from an absent name. The values added in
    // these tests start at 1 for that reason.
    EXPECT_EQ(table->get(name("y"), ns), 0u);
    EXPECT_EQ(table->get(name("x"), package("q")), 0u);
}

TEST_F(NameTableTest, CapacityRoundsUpAndGrowsBeforeEightyPercent) {
    NameTable* table = NameTable::create(&gc(), 3);
    EXPECT_EQ(table->capacity(), 4);
    // A request for no room still gives 2 slots, and a request for 3 is rounded up to 4.
    EXPECT_EQ(NameTable::create(&gc(), 0)->capacity(), 2);
    Namespace* ns = package("p");
    table->add(name("a"), ns, 1);
    table->add(name("b"), ns, 2);
    // With two entries present the check is 2 * 5 + 5 = 15, which is below 4 * 4 = 16, so the
    // third entry still fits without growth.
    table->add(name("c"), ns, 3);
    EXPECT_EQ(table->capacity(), 4);
    table->add(name("d"), ns, 4);  // 3 * 5 + 5 >= 4 * 4
    EXPECT_EQ(table->capacity(), 8);
    EXPECT_EQ(table->count(), 4);
    // Growth moves entries to new slots, so the first and the newest names are looked up again
    // afterwards.
    EXPECT_EQ(table->get(name("a"), ns), 1u);
    EXPECT_EQ(table->get(name("d"), ns), 4u);
}

TEST_F(NameTableTest, NamespaceSetLookupsAreAmbiguousOnlyForDifferentValues) {
    Namespace* p = package("P");
    Namespace* q = package("Q");
    NamespaceSet* both = setOf({p, q});

    NameTable* differing = NameTable::create(&gc(), 8);
    differing->add(name("x"), p, 1);
    differing->add(name("x"), q, 2);
    // The address is compared, not just the value: an ambiguous lookup returns one shared entry
    // that callers can recognize by identity. The not-found result below works the same way.
    EXPECT_EQ(&differing->getByNamespaceSet(name("x"), both), &NameTable::kAmbiguousEntry);
    EXPECT_EQ(differing->getByNamespaceSet(name("x"), both).value, NameTable::kAmbiguous);
    // With Q alone in the set the entry under P no longer competes, so the same table answers 2.
    EXPECT_EQ(differing->getByNamespaceSet(name("x"), setOf({q})).value, 2u);
    EXPECT_EQ(&differing->getByNamespaceSet(name("x"), setOf({package("R")})), &NameTable::kNotFoundEntry);
    EXPECT_EQ(&differing->getByNamespaceSet(name("x"), core().emptyNamespaceSet()), &NameTable::kNotFoundEntry);

    NameTable* same = NameTable::create(&gc(), 8);
    same->add(name("x"), p, 7);
    same->add(name("x"), q, 7);
    // Both members of the set lead to 7, so the choice between them does not matter and a real
    // entry is returned. It still reports that x is also defined under another URI.
    const NameTable::Entry& found = same->getByNamespaceSet(name("x"), both);
    EXPECT_EQ(found.value, 7u);
    EXPECT_TRUE(found.hasOtherUri());
}

TEST_F(NameTableTest, PublicDefinitionsAreVisibleFromTheirVersionOn) {
    NameTable* table = NameTable::create(&gc(), 8);
    table->add(name("f"), package("lumio.x", 10), 99);
    // A definition made at version 10 is seen from 10 and from 12, but not from 5, where it does
    // not exist yet.
    EXPECT_EQ(table->get(name("f"), package("lumio.x", 12)), 99u);
    EXPECT_EQ(table->get(name("f"), package("lumio.x", 10)), 99u);
    EXPECT_EQ(table->get(name("f"), package("lumio.x", 5)), 0u);
    EXPECT_EQ(table->getByNamespaceSet(name("f"), setOf({package("lumio.x", 12)})).value, 99u);
    EXPECT_EQ(table->getByNamespaceSet(name("f"), setOf({package("lumio.x", 5)})).value, 0u);

    // Non-public kinds match only themselves.
    Namespace* protectedA = core().internNamespace(
        new (&gc()) Namespace(kUndefinedAtom, name("lumio.x"), Namespace::kProtected, 10));
    Namespace* protectedB = core().internNamespace(
        new (&gc()) Namespace(kUndefinedAtom, name("lumio.x"), Namespace::kProtected, 12));
    table->add(name("g"), protectedA, 5);
    // By the public rule version 12 would see a definition made at 10. For protected namespaces
    // the two are simply different, so the lookup misses.
    EXPECT_EQ(table->get(name("g"), protectedB), 0u);
    EXPECT_EQ(table->get(name("g"), protectedA), 5u);
}

TEST_F(NameTableTest, AnEarlierVersionLowersTheEntryVersion) {
    NameTable* table = NameTable::create(&gc(), 8);
    table->add(name("f"), package("lumio.y", 20), 1);
    // A later version of the same definition matches the entry and replaces its value.
    table->add(name("f"), package("lumio.y", 30), 2);
    EXPECT_EQ(table->count(), 1);
    // The entry keeps version 20 when the value from version 30 replaces its own. Had it moved up
    // to 30, this lookup from 20 would find nothing.
    EXPECT_EQ(table->get(name("f"), package("lumio.y", 20)), 2u);
    // An earlier version does not match it and makes a second entry.
    table->add(name("f"), package("lumio.y", 4), 3);
    EXPECT_EQ(table->count(), 2);
    // Version 4 cannot see the entry made at 20, so the 3 found here comes from the second entry.
    EXPECT_EQ(table->get(name("f"), package("lumio.y", 4)), 3u);
}

TEST_F(NameTableTest, MultinameAndNameLookups) {
    NameTable* table = NameTable::create(&gc(), 4);
    Namespace* p = package("P");
    table->add(name("x"), p, 11);
    const Multiname single(p, name("x"));
    EXPECT_EQ(table->getMultiname(single).value, 11u);
    EXPECT_EQ(table->getMultiname(single).ns, p);
    const Multiname missing(package("Q"), name("x"));
    // A missing name gives an entry with a null namespace, which marks the miss without looking at
    // the value.
    EXPECT_EQ(table->getMultiname(missing).ns, nullptr);
    const Multiname inSet(setOf({package("Q"), p}), name("x"));
    EXPECT_EQ(table->getMultiname(inSet).value, 11u);
    // For a set, the returned entry tells which member matched: Q is tried without a definition
    // and P supplies the result.
    EXPECT_EQ(table->getMultiname(inSet).ns, p);

    // Looks up x without giving any namespace, and the entry found reports where it was defined.
    EXPECT_EQ(table->getByName(name("x")).value, 11u);
    EXPECT_EQ(table->getByName(name("x")).ns, p);
    EXPECT_EQ(table->getByName(name("z")).value, 0u);
}

TEST_F(NameTableTest, EnumerationVisitsEveryEntryOnce) {
    // Starting from 2 slots forces growth during the loop. Already at the second addition 1 * 5 +
    // 5 = 10 reaches 2 * 4 = 8.
    NameTable* table = NameTable::create(&gc(), 2);
    Namespace* ns = package("P");
    std::set<std::string> added;
    for (int i = 0; i < 40; ++i) {
        const std::string text = "n" + std::to_string(i);
        table->add(name(text.c_str()), ns, static_cast<uintptr_t>(i + 1));
        added.insert(text);
    }
    std::set<std::string> seen;
    // Index 0 both starts the walk and ends it, so no entry can have index 0. Nothing is added
    // during the walk, since growth would move entries to other indexes.
    for (int32_t index = table->nextIndex(0); index != 0; index = table->nextIndex(index)) {
        const NameTable::Entry& entry = table->entryAt(index);
        // The insertion reports false for a name already seen, so an entry visited twice fails
        // here. An entry left out fails in the comparison with the added names after the loop.
        EXPECT_TRUE(seen.insert(text(entry.name)).second);
        EXPECT_EQ(table->get(entry.name, ns), entry.value);
    }
    EXPECT_EQ(seen, added);
    EXPECT_EQ(table->count(), 40);
}

// Lookups of names a table lacks answer nothing whether the table holds few names (most absent
// names skip the probe) or more than its filter of defined names tells apart, and every defined name
// is still found, through its namespace and through a set.
TEST_F(NameTableTest, AbsentNamesAreNotFoundInSmallAndLargeTables) {
    Namespace* ns = package("P");
    // Q defines nothing in these tables and comes first, so a set lookup has to go on past a
    // member that misses.
    NamespaceSet* set = setOf({package("Q"), ns});
    for (const int defined : {3, 200}) {
        NameTable* table = NameTable::create(&gc(), 2);
        for (int i = 0; i < defined; ++i) {
            table->add(name(("d" + std::to_string(i)).c_str()), ns, static_cast<uintptr_t>(i + 1));
        }
        for (int i = 0; i < defined; ++i) {
            String* present = name(("d" + std::to_string(i)).c_str());
            EXPECT_EQ(table->get(present, ns), static_cast<uintptr_t>(i + 1));
            EXPECT_EQ(table->getByNamespaceSet(present, set).value, static_cast<uintptr_t>(i + 1));
        }
        // The absent names begin with a and the defined ones with d, so none of the 300 can be
        // present by accident.
        for (int i = 0; i < 300; ++i) {
            String* absent = name(("a" + std::to_string(i)).c_str());
            EXPECT_EQ(table->get(absent, ns), 0u);
            EXPECT_EQ(&table->getByNamespaceSet(absent, set), &NameTable::kNotFoundEntry);
        }
    }
}

}  // namespace
}  // namespace vexcore
