#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/core/AtomTableTestSupport.h"
#include "vm/core/AtomTableHolder.h"
#include "platform/gc/GCRoot.h"

namespace vexcore::testing {
namespace {

TEST_F(AtomTableTest, NewTableOfCapacityTwoDoublesOnItsSecondKey) {
    table.init(&gc(), 2);
    EXPECT_EQ(table.atomWords(), 4u);
    EXPECT_EQ(table.capacityLog(), 3);

    table.put(integer(1), integer(10));
    EXPECT_EQ(table.atomWords(), 4u) << "one key is below 80 % of two pairs";
    table.put(integer(2), integer(20));
    EXPECT_EQ(table.atomWords(), 8u);
    EXPECT_EQ(table.capacityLog(), 4);
    EXPECT_EQ(table.get(integer(1)), integer(10));
    EXPECT_EQ(table.get(integer(2)), integer(20));
}

TEST_F(AtomTableTest, InitRoundsTheCapacityUpToAPowerOfTwo) {
    struct Case {
        int32_t capacity;
        uint32_t pairs;
    };
    for (const Case c : {Case{-5, 2}, Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{3, 4}, Case{17, 32}, Case{64, 64}}) {
        AtomTable local;
        local.init(&gc(), c.capacity);
        EXPECT_EQ(local.pairCapacity(), c.pairs) << "capacity " << c.capacity;
        local.destroy();
        EXPECT_FALSE(local.isInitialized());
    }
}

// Every kind of key an Atom map may hold finds its own value and no other.
TEST_F(AtomTableTest, KeysOfEveryAtomKindAreFoundByIdentity) {
    table.init(&gc(), 2);
    const std::vector<Atom> keys = {
        name("alpha"),
        name(""),
        integer(0),
        integer(-1),
        integer(kAtomIntegerMax),
        namespaceAtom(core().publicNamespace()),
        object(),
        core().allocDouble(1.5),
        kTrueAtom,
        kFalseAtom,
        kNullObjectAtom,
        kNullStringAtom,
        kNullNamespaceAtom,
    };
    for (std::size_t i = 0; i < keys.size(); ++i) table.put(keys[i], integer(static_cast<int64_t>(i) + 100));
    EXPECT_EQ(table.size(), static_cast<int32_t>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(table.contains(keys[i])) << "key " << i;
        EXPECT_EQ(table.get(keys[i]), integer(static_cast<int64_t>(i) + 100)) << "key " << i;
    }
    // An equal double in another box is another key.
    EXPECT_FALSE(table.contains(core().allocDouble(1.5)));
    EXPECT_EQ(table.get(integer(1)), kUndefinedAtom);
}

TEST_F(AtomTableTest, ReplacingAValueKeepsTheSize) {
    table.init(&gc(), 8);
    table.put(name("x"), integer(1));
    table.put(name("x"), integer(2));
    EXPECT_EQ(table.size(), 1);
    EXPECT_EQ(table.get(name("x")), integer(2));
}

// Integer keys v and v + pairs start at the same pair; the probe sequence must keep them apart and
// find each one after others on its chain are removed.
TEST_F(AtomTableTest, CollidingKeysSurviveRemovalsOnTheirProbeChain) {
    table.init(&gc(), 64);
    const uint32_t pairs = table.pairCapacity();
    std::vector<Atom> chain;
    for (int64_t i = 0; i < 20; ++i) chain.push_back(integer(5 + i * pairs));
    for (std::size_t i = 0; i < chain.size(); ++i) table.put(chain[i], integer(static_cast<int64_t>(i)));
    ASSERT_EQ(table.pairCapacity(), pairs) << "the chain must fit without growth";

    for (std::size_t i = 0; i < chain.size(); i += 3) EXPECT_EQ(table.remove(chain[i]), integer(static_cast<int64_t>(i)));
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const bool removed = i % 3 == 0;
        EXPECT_EQ(table.contains(chain[i]), !removed) << "key " << i;
        if (!removed) {
            EXPECT_EQ(table.get(chain[i]), integer(static_cast<int64_t>(i)));
        }
    }
}

TEST_F(AtomTableTest, RemovingAnAbsentKeyAnswersUndefined) {
    table.init(&gc(), 4);
    table.put(name("a"), integer(1));
    EXPECT_EQ(table.remove(name("b")), kUndefinedAtom);
    EXPECT_FALSE(table.hasFlag(AtomTable::kHasDeletedEntries));
    EXPECT_EQ(table.remove(name("a")), integer(1));
    EXPECT_EQ(table.remove(name("a")), kUndefinedAtom);
}

// A removal leaves a deleted entry that counts in size; new keys (the removed one included) go to
// empty slots, and the growth that follows only purges, at the same capacity.
TEST_F(AtomTableTest, DeletedEntriesStayUntilAGrowthPurgesThemInPlace) {
    table.init(&gc(), 8);  // grows when the 7th entry (deleted ones included) arrives
    for (int64_t i = 0; i < 6; ++i) table.put(integer(i), integer(i));
    table.remove(integer(2));
    EXPECT_EQ(table.size(), 6);
    EXPECT_EQ(table.liveCount(), 5);
    EXPECT_TRUE(table.hasFlag(AtomTable::kHasDeletedEntries));

    table.put(integer(2), integer(22));  // the 7th occupied entry: rehash in place
    EXPECT_EQ(table.pairCapacity(), 8u);
    EXPECT_EQ(table.size(), 6);
    EXPECT_EQ(table.liveCount(), 6);
    EXPECT_FALSE(table.hasFlag(AtomTable::kHasDeletedEntries));
    for (int64_t i = 0; i < 6; ++i) EXPECT_EQ(table.get(integer(i)), integer(i == 2 ? 22 : i));

    table.put(integer(6), integer(6));  // 7 live entries reach 80 % again: now it doubles
    EXPECT_EQ(table.pairCapacity(), 16u);
}

TEST_F(AtomTableTest, ThousandsOfKeysStayBelowEightyPercent) {
    table.init(&gc(), 2);
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; ++i) {
        table.put(integer(i), integer(-i));
        table.put(name(("k" + std::to_string(i)).c_str()), integer(i));
    }
    EXPECT_EQ(table.size(), 2 * kCount);
    EXPECT_LT(5u * static_cast<uint32_t>(table.size()), 4u * table.pairCapacity());
    for (int i = 0; i < kCount; i += 7) {
        EXPECT_EQ(table.get(integer(i)), integer(-i));
        EXPECT_EQ(table.get(name(("k" + std::to_string(i)).c_str())), integer(i));
    }
    EXPECT_EQ(table.bytesUsed(), table.atomWords() * sizeof(Atom));
}

// The table holds one count on every counted key and value while they are in it.
TEST_F(AtomTableTest, CountsFollowEntriesInAndOut) {
    table.init(&gc(), 4);
    const Atom key = object();
    const Atom value = object();
    table.put(key, value);
    EXPECT_EQ(countOf(key), 1u);
    EXPECT_EQ(countOf(value), 1u);

    const Atom other = object();
    table.put(key, other);
    EXPECT_EQ(countOf(value), 0u) << "a replaced value loses its count";
    EXPECT_EQ(countOf(other), 1u);

    // Growth moves entries without touching counts.
    for (int64_t i = 0; i < 40; ++i) table.put(integer(i), integer(i));
    EXPECT_EQ(countOf(key), 1u);

    EXPECT_EQ(table.remove(key), other);
    EXPECT_EQ(countOf(key), 0u);
    EXPECT_EQ(countOf(other), 0u);

    const Atom kept = object();
    table.put(name("kept"), kept);
    table.destroy();
    EXPECT_EQ(countOf(kept), 0u);
    EXPECT_EQ(table.capacityLog(), 0);
    EXPECT_EQ(table.size(), 0);
    EXPECT_EQ(table.pairs(), nullptr);
}

// A dead table drops one count from every counted key and value it holds, whatever their kinds, and
// touches nothing else: destroyed outside a sweep (each count falls at once), and dying with its
// holder in a sweep (the referents held elsewhere keep their other counts). Empty and deleted entries
// sit among them.
TEST_F(AtomTableTest, ADeadTableDropsOneCountFromEachCountedKeyAndValue) {
    const Atom interned = name("interned");
    const auto counted = [&](Atom tag) { return pointerAtom(new (&gc()) CountedThing(), tag); };
    struct Entry {
        Atom key;
        Atom value;
    };
    const auto entries = [&] {
        return std::vector<Entry>{
            {object(), object()},
            {object(), counted(kStringTag)},
            {interned, counted(kNamespaceTag)},
            {integer(7), object()},
            {object(), integer(8)},
            {object(), kNullObjectAtom},
            {integer(9), kUndefinedAtom},
        };
    };
    // The counted atoms among the entries (the interned name aside), each held once more by the test.
    Atom held[16] = {};
    std::size_t heldCount = 0;
    pelgc::GCRoot heldRoot(&gc(), held, sizeof held);
    const auto hold = [&](const std::vector<Entry>& list) {
        heldCount = 0;
        for (const Entry& entry : list) {
            for (const Atom atom : {entry.key, entry.value}) {
                if (!isCountedAtom(atom) || atom == interned) continue;
                static_cast<pelgc::RCObject*>(atomPointer(atom))->incrementRef();
                held[heldCount++] = atom;
            }
        }
    };
    const auto expectCounts = [&](uint32_t expected, const char* when) {
        for (std::size_t i = 0; i < heldCount; ++i) EXPECT_EQ(countOf(held[i]), expected) << when << ", atom " << i;
    };
    const auto release = [&] {
        for (std::size_t i = 0; i < heldCount; ++i) pelgc::RCObject::decrementRef(static_cast<pelgc::RCObject*>(atomPointer(held[i])));
        heldCount = 0;
    };

    // Outside a sweep.
    table.init(&gc(), 4);
    const std::vector<Entry> destroyed = entries();
    for (const Entry& entry : destroyed) table.put(entry.key, entry.value);
    const Atom removed = object();
    table.put(removed, object());
    (void)table.remove(removed);
    hold(destroyed);
    ASSERT_EQ(heldCount, 8u);
    expectCounts(2, "in the table");
    table.destroy();
    expectCounts(1, "table destroyed");
    release();

    // In a sweep: nothing roots the holder.
    AtomTableHolder* holder = AtomTableHolder::create(&gc(), 4);
    const std::vector<Entry> swept = entries();
    for (const Entry& entry : swept) holder->put(entry.key, entry.value);
    hold(swept);
    expectCounts(2, "in the holder");
    holder = nullptr;
    gc().collect(false);
    expectCounts(1, "holder swept");
    release();
}

// The words that mark empty and deleted entries, and marked keys in tables that use the mark, are
// never stored and never found.
TEST_F(AtomTableTest, UnstorableKeysAreIgnored) {
    struct Case {
        uintptr_t flags;
        Atom key;
    };
    const Atom text = name("t");
    for (const Case c : {Case{0, kNoAtom}, Case{0, kUndefinedAtom}, Case{AtomTable::kEnumerabilityInKeys, kNoAtom},
                         Case{AtomTable::kEnumerabilityInKeys, kUndefinedAtom},
                         Case{AtomTable::kEnumerabilityInKeys, text | 1},
                         Case{AtomTable::kEnumerabilityInKeys, kTrueAtom}}) {
        AtomTable local;
        local.init(&gc(), 4, c.flags);
        local.put(c.key, integer(1));
        EXPECT_EQ(local.size(), 0) << "key " << c.key;
        EXPECT_FALSE(local.contains(c.key));
        EXPECT_EQ(local.get(c.key), kUndefinedAtom);
        local.destroy();
    }
}

TEST_F(AtomTableTest, AnUninitialisedTableAnswersAbsent) {
    EXPECT_EQ(table.get(name("a")), kUndefinedAtom);
    EXPECT_FALSE(table.contains(name("a")));
    EXPECT_EQ(table.remove(name("a")), kUndefinedAtom);
    EXPECT_EQ(table.nextIndex(0), 0);
    EXPECT_EQ(table.keyAt(1), kNullStringAtom);
    EXPECT_EQ(table.bytesUsed(), 0u);
}

// A rooted holder's table keeps its keys and values through a full collection, however large the
// pair array (traced in steps); unrooted, they die with it.
TEST_F(AtomTableTest, HolderKeepsEntriesAliveThroughACollection) {
    int deaths = 0;
    AtomTableHolder* holder = AtomTableHolder::create(&gc(), 2);
    pelgc::GCRoot root(&gc(), &holder, sizeof(holder));
    constexpr int kCount = 400;
    for (int i = 0; i < kCount; ++i) holder->put(object(&deaths), object(&deaths));
    gc().collect(false);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(holder->table().liveCount(), kCount);

    holder = nullptr;
    gc().collect(false);
    EXPECT_EQ(deaths, 2 * kCount);
}

TEST_F(AtomTableTest, HolderReportsItsOwnSizeWithTheTable) {
    AtomTableHolder* holder = AtomTableHolder::create(&gc(), 16);
    EXPECT_FALSE(holder->weakKeys());
    EXPECT_FALSE(holder->weakValues());
    EXPECT_EQ(holder->table().pairCapacity(), 16u);
    EXPECT_GE(holder->bytesUsed(), holder->table().bytesUsed() + sizeof(AtomTableHolder));
}

}  // namespace
}  // namespace vexcore::testing
