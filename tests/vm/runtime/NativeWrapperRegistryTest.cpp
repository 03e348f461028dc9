/*
 * Checks that a registry gives one wrapper per native object, keyed by address or by id, and lets
 * go of wrappers that nothing else holds. The fixture keeps two registries and up to two wrappers
 * in one rooted block, and its collections ignore the stack, so a test decides what survives by
 * calling keep() or not. The table tests at the end check the same weak holding on
 * NativeWrapperTable directly.
 */
#include <memory>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "tests/vm/core/ScriptObjectTestSupport.h"
#include "vm/runtime/NativeWrapperRegistry.h"
#include "vm/runtime/NativeWrapperTable.h"

namespace vexcore::testing {
namespace {

// Stands for a native object shared between workers.
struct alignas(8) SharedNative {
    int64_t state = 0;
};

class NativeWrapperRegistryTest : public ScriptObjectTest {
protected:
    // The base comes first because gc() is needed here. The root is in place before the registries
    // are made, so a collection during the second create() would still find the first registry.
    void SetUp() override {
        ScriptObjectTest::SetUp();
        root_ = std::make_unique<pelgc::GCRoot>(&gc(), &rooted_, sizeof(rooted_));
        rooted_.registries[0] = NativeWrapperRegistry::create(&gc());
        rooted_.registries[1] = NativeWrapperRegistry::create(&gc());
    }
    // Undoes SetUp in reverse: the counts taken by keep() are dropped and the root is removed
    // while the collector still exists, and the base is torn down last.
    void TearDown() override {
        for (ScriptObject* object : rooted_.kept) {
            if (object != nullptr) pelgc::RCObject::decrementRef(object);
        }
        root_.reset();
        ScriptObjectTest::TearDown();
    }

    // A wrapper the test holds (rooted and counted, as every holder outside the heap must).
    ScriptObject* keep(int slot) {
        // A slot takes one object per test, since TearDown drops one count per slot.
        ScriptObject* object = make(kSealed);
        object->incrementRef();
        rooted_.kept[slot] = object;
        return object;
    }
    // Registers a wrapper that nothing else keeps; answers its Atom.
    [[gnu::noinline]] Atom registerUnheldWrapper(NativeWrapperRegistry* registry, const void* address) {
        // Being noinline keeps the new wrapper's pointer in this call's frame and out of the test
        // body's.
        return registry->registerWrapperByAddress(address, make(kSealed));
    }
    // A full collection that ignores the stack, so only rooted objects survive.
    void collectUnreferenced() { gc().collect(false); }

    // Registries and wrappers share one struct so that a single GCRoot, given its address and
    // size, covers them both.
    struct Rooted {
        NativeWrapperRegistry* registries[2] = {};
        ScriptObject* kept[2] = {};
    } rooted_;
    // Held by pointer so that it can be made after the base SetUp and removed before the base
    // TearDown.
    std::unique_ptr<pelgc::GCRoot> root_;
    SharedNative native_;
};

TEST_F(NativeWrapperRegistryTest, TwoRequestsForOneNativeObjectGiveTheSameWrapper) {
    NativeWrapperRegistry* registry = rooted_.registries[0];
    EXPECT_EQ(registry->findWrapperByAddress(&native_), nullptr);
    (void)keep(0);
    (void)keep(1);
    EXPECT_EQ(registry->registerWrapperByAddress(&native_, rooted_.kept[0]), rooted_.kept[0]->toAtom());
    // A later registration for the same native object answers the wrapper already there.
    EXPECT_EQ(registry->registerWrapperByAddress(&native_, rooted_.kept[1]), rooted_.kept[0]->toAtom());
    EXPECT_EQ(registry->findWrapperByAddress(&native_), rooted_.kept[0]);
    // The wrapper is rooted, so its entry must outlive a full collection.
    collectUnreferenced();
    EXPECT_EQ(registry->findWrapperByAddress(&native_), rooted_.kept[0]);
}

// Address 336 is 42 * 8, so without its three low zero bits it is 42 as well, the same number as
// the id. The two lookups must still find different wrappers. The pointer is made up and serves
// only as a key.
TEST_F(NativeWrapperRegistryTest, IdsAndAddressesAreSeparateKeySpaces) {
    NativeWrapperRegistry* registry = rooted_.registries[0];
    (void)keep(0);
    (void)keep(1);
    (void)registry->registerWrapperById(42, rooted_.kept[0]);
    (void)registry->registerWrapperByAddress(reinterpret_cast<const void*>(uintptr_t{42} * 8), rooted_.kept[1]);
    EXPECT_EQ(registry->findWrapperById(42), rooted_.kept[0]);
    EXPECT_EQ(registry->findWrapperById(43), nullptr);
    EXPECT_EQ(registry->findWrapperByAddress(reinterpret_cast<const void*>(uintptr_t{42} * 8)), rooted_.kept[1]);
    // The key carries the integer tag, so it does not look like an object Atom.
    EXPECT_EQ(NativeWrapperRegistry::addressKey(&native_) & kAtomTagMask, kIntegerTag);
}

// A dead entry must read as absent and must not block a new registration, unlike a live one, which
// wins over later wrappers.
TEST_F(NativeWrapperRegistryTest, ACollectedWrapperIsReplacedByANewOne) {
    NativeWrapperRegistry* registry = rooted_.registries[0];
    (void)registerUnheldWrapper(registry, &native_);
    collectUnreferenced();
    EXPECT_EQ(registry->findWrapperByAddress(&native_), nullptr);
    (void)keep(0);
    EXPECT_EQ(registry->registerWrapperByAddress(&native_, rooted_.kept[0]), rooted_.kept[0]->toAtom());
    EXPECT_EQ(registry->findWrapperByAddress(&native_), rooted_.kept[0]);
}

// Both registries get the same address, so a store shared between them would answer the first
// wrapper twice.
TEST_F(NativeWrapperRegistryTest, EachToplevelHasItsOwnWrapper) {
    (void)keep(0);
    (void)keep(1);
    (void)rooted_.registries[0]->registerWrapperByAddress(&native_, rooted_.kept[0]);
    (void)rooted_.registries[1]->registerWrapperByAddress(&native_, rooted_.kept[1]);
    EXPECT_EQ(rooted_.registries[0]->findWrapperByAddress(&native_), rooted_.kept[0]);
    EXPECT_EQ(rooted_.registries[1]->findWrapperByAddress(&native_), rooted_.kept[1]);
}

class NativeWrapperTableTest : public NativeWrapperRegistryTest {
protected:
    [[gnu::noinline]] void putUnheldObjects(NativeWrapperTable* table, int64_t from, int64_t to) {
        // The range is half open: 0 to 5 stores the five keys 0 to 4.
        for (int64_t key = from; key < to; ++key) table->put(integerAtom(key), make(kSealed)->toAtom());
    }
};

// Six pairs go in first, and five of them die in the collection. Five more then bring the total
// ever stored to eleven, but only six are live, so the capacity must stay as it was.
TEST_F(NativeWrapperTableTest, DeadValuesArePrunedInsteadOfGrowingTheTable) {
    auto* table = NativeWrapperTable::create(&gc(), 8);
    // The table is held only by a local variable, which the collection ignores, so it needs a root
    // of its own.
    pelgc::GCRoot tableRoot(&gc(), &table, sizeof(table));
    EXPECT_TRUE(table->weakValues());
    // Key -1 lies outside both key ranges used below, so this pair is never overwritten.
    table->put(integerAtom(-1), integerAtom(7));
    putUnheldObjects(table, 0, 5);
    const uint32_t capacity = table->table().pairCapacity();
    collectUnreferenced();
    // The dead entries give their room back before the table would grow.
    putUnheldObjects(table, 100, 105);
    EXPECT_EQ(table->table().pairCapacity(), capacity);
    EXPECT_EQ(table->get(integerAtom(-1)), integerAtom(7)) << "values that are not objects are held strongly";
    // Key 0 held an unheld object, so it reads as undefined after the collection, just like a key
    // that was never stored.
    EXPECT_EQ(table->get(integerAtom(0)), kUndefinedAtom);
    // remove() answers the value it took out.
    EXPECT_EQ(table->remove(integerAtom(-1)), integerAtom(7));
}

}  // namespace
}  // namespace vexcore::testing
