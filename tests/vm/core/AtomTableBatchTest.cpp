#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/vm/core/AtomTableTestSupport.h"

namespace vexcore::testing {
namespace {

// A batch of entries, in the order they are given.
struct Batch {
    std::string what;
    std::vector<Atom> keys;
    std::vector<Atom> values;
};

class AtomTableBatchTest : public AtomTableTest {
protected:
    void SetUp() override {
        AtomTableTest::SetUp();
        keptRoot_.reset(new pelgc::GCRoot(&gc(), &kept_, sizeof(kept_)));
        kept_.init(&gc(), 8);
    }
    void TearDown() override {
        kept_.destroy();
        keptRoot_.reset();
        AtomTableTest::TearDown();
    }

    // An object that a table of the test counts, so that it lives while batches come and go.
    [[nodiscard]] Atom keptObject() {
        const Atom thing = object();
        kept_.put(thing, kTrueAtom);
        return thing;
    }

    // count entries whose keys are the names k<i % distinct> (repeats from `distinct` on).
    [[nodiscard]] Batch names(int32_t count, int32_t distinct) {
        Batch batch{std::to_string(count) + " names of " + std::to_string(distinct), {}, {}};
        for (int32_t i = 0; i < count; ++i) {
            batch.keys.push_back(name(("k" + std::to_string(i % distinct)).c_str()));
            batch.values.push_back(integer(i));
        }
        return batch;
    }

    // The words, size and key count that init and a put of each entry in order give, against those
    // of initWithEntries.
    void expectPlacedAsPuts(const Batch& batch, int32_t capacity, uintptr_t flags) {
        const std::string context = batch.what + ", capacity " + std::to_string(capacity) + ", flags " +
                                    std::to_string(flags);
        const auto count = static_cast<int32_t>(batch.keys.size());
        AtomTable byPuts;
        pelgc::GCRoot byPutsRoot(&gc(), &byPuts, sizeof(byPuts));
        const uint64_t before = AtomTable::keysAddedOnThisThread();
        byPuts.init(&gc(), capacity, flags);
        for (int32_t i = 0; i < count; ++i) byPuts.put(batch.keys[i], batch.values[i]);
        const uint64_t addedByPuts = AtomTable::keysAddedOnThisThread() - before;

        table.initWithEntries(&gc(), capacity, flags, batch.keys.data(), batch.values.data(), count);
        EXPECT_EQ(AtomTable::keysAddedOnThisThread() - before - addedByPuts, addedByPuts) << context;
        EXPECT_EQ(table.flags(), byPuts.flags()) << context;
        EXPECT_EQ(table.size(), byPuts.size()) << context;
        ASSERT_EQ(table.atomWords(), byPuts.atomWords()) << context;
        for (uint32_t word = 0; word < table.atomWords(); ++word) {
            EXPECT_EQ(table.pairs()->words()[word], byPuts.pairs()->words()[word]) << context << ", word " << word;
        }
        byPuts.destroy();
        table.destroy();
    }

private:
    AtomTable kept_;
    std::unique_ptr<pelgc::GCRoot> keptRoot_;
};

// A batch lands where one put after another would put it, through every growth up to the largest
// batch placed at once and past it (put one by one), with repeated keys (the last value stays),
// unstorable and marked keys, integers and objects, from a larger first capacity, in tables with
// and without the not-enumerable mark. Each batch is placed twice: the second time from the layout
// kept from the first.
TEST_F(AtomTableBatchTest, ABatchIsPlacedAsOnePutAfterAnotherWould) {
    std::vector<Batch> batches;
    for (const int32_t count : {1, 2, 3, 7, 8, 13, 26, AtomTable::kMaxPlacedEntries, AtomTable::kMaxPlacedEntries + 1,
                                100}) {
        batches.push_back(names(count, count));
    }
    batches.push_back(names(20, 6));
    batches.push_back(names(AtomTable::kMaxPlacedEntries, 1));
    const Atom text = name("text");
    batches.push_back(Batch{"mixed kinds",
                            {integer(3), text, keptObject(), kNoAtom, text | 1, integer(1 << 20), kUndefinedAtom, keptObject(), text},
                            {integer(1), integer(2), keptObject(), integer(4), integer(5), keptObject(), integer(7),
                             integer(8), integer(9)}});
    for (const uintptr_t flags : {uintptr_t{0}, AtomTable::kEnumerabilityInKeys,
                                  AtomTable::kEnumerabilityInKeys | AtomTable::kHasEnumerationCache}) {
        for (const int32_t capacity : {2, 17, 100}) {
            for (const Batch& batch : batches) {
                expectPlacedAsPuts(batch, capacity, flags);
                expectPlacedAsPuts(batch, capacity, flags);
            }
        }
    }
}

// The table holds one count on each key and on each value it keeps; a value that a later entry of
// the same key replaced has none.
TEST_F(AtomTableBatchTest, CountsAreTakenOnTheKeptKeysAndValuesOnly) {
    const Atom key = object();
    const Atom replaced = object();
    const Atom kept = object();
    const Atom keys[] = {key, name("a"), key};
    const Atom values[] = {replaced, integer(1), kept};
    table.initWithEntries(&gc(), 2, 0, keys, values, 3);
    EXPECT_EQ(table.size(), 2);
    EXPECT_EQ(table.get(key), kept);
    EXPECT_EQ(countOf(key), 1u);
    EXPECT_EQ(countOf(kept), 1u);
    EXPECT_EQ(countOf(replaced), 0u);
}

}  // namespace
}  // namespace vexcore::testing
