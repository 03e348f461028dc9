/*
 * Checks what placement new on a collector leaves in an object's header, bits and count word, and
 * what delete takes back. The tests read that state through GC's static functions and the object's
 * own accessors, without running a collection. Counted objects are tried under the fixture's
 * collector and under one whose mode turns counting off.
 */
#include "platform/gc/GCObject.h"

#include <gtest/gtest.h>

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace pelgc {
namespace {

using GCObjectTest = testing::CollectorFixture;

struct CountedNode : GCObject {
    explicit CountedNode(int* destroyed) : destroyed(destroyed) {}
    ~CountedNode() override { testing::countDeath(destroyed); }
    int* destroyed;
    CountedNode* next = nullptr;
};

struct PayloadObject : RCObject {
    double payload[4] = {};
};

TEST_F(GCObjectTest, NewPlacesTheObjectWithItsFlagsAndDeleteFreesIt) {
    int destroyed = 0;
    CountedNode* node = new (&gc()) CountedNode(&destroyed);
    EXPECT_EQ(node->gc(), &gc());
    EXPECT_EQ(GC::objectBits(node), ObjectBits::kFinalizable | ObjectBits::kExactlyTraced);
    EXPECT_TRUE(GC::headerOf(node)->containsPointers);
    EXPECT_FALSE(node->trace(&gc(), 0));
    EXPECT_EQ(gc().findBeginning(&node->next), node);
    // Kept as an integer because the pointer itself may not be used once the object is deleted.
    const auto address = reinterpret_cast<uintptr_t>(node);
    delete node;
    EXPECT_EQ(destroyed, 1);
    // Compared with the whole mask, since the marked and queued states use bits inside it and a
    // test for non-zero would accept them.
    EXPECT_EQ(GC::objectBits(reinterpret_cast<const void*>(address)) & ObjectBits::kFreeSlot, ObjectBits::kFreeSlot);
}

TEST_F(GCObjectTest, LargeObjectsComeFromTheLargeAllocator) {
    struct Big : GCObject {
        char bytes[6000];
    };
    // Flags given here replace the default ones, so the finalizable bit expected of a plain new is
    // absent below.
    Big* big = new (&gc(), GC::kContainsPointers | GC::kExactlyTraced) Big;
    EXPECT_EQ(gc().pageMap().kindOf(big), PageKind::kLargeFirst);
    EXPECT_EQ(GC::objectBits(big), ObjectBits::kExactlyTraced);
    delete big;
    EXPECT_EQ(gc().largeAllocator().bytesAllocated(), 0u);
}

TEST_F(GCObjectTest, CountedObjectStartsAtCountZeroInTheZeroCountTable) {
    PayloadObject* object = new (&gc()) PayloadObject;
    EXPECT_TRUE(GC::headerOf(object)->referenceCounted);
    EXPECT_TRUE(object->isCounted());
    // The count field is stored one higher than the count it stands for: 1 in the word reads as
    // count 0.
    EXPECT_EQ(object->composite() & RCObject::kCountMask, 1u);
    EXPECT_EQ(object->count(), 0u);
    EXPECT_FALSE(object->isSticky());
    EXPECT_TRUE(object->inZct());
    delete object;
}

TEST_F(GCObjectTest, CountWordFields) {
    PayloadObject* object = new (&gc()) PayloadObject;
    // The slot takes the low 9 bits and the segment those above: 5 * 512 + 17 = 2577 splits back
    // into 5 and 17.
    object->setZctIndex((5u << 9) | 17u);
    EXPECT_TRUE(object->inZct());
    EXPECT_EQ(object->zctSegment(), 5u);
    EXPECT_EQ(object->zctSlot(), 17u);
    EXPECT_EQ(object->count(), 0u);
    object->pin();
    object->stick();
    EXPECT_TRUE(object->isPinned());
    EXPECT_TRUE(object->isSticky());
    object->clearZctIndex();
    object->unpin();
    EXPECT_FALSE(object->inZct());
    EXPECT_FALSE(object->isPinned());
    // Clearing the index and the pin must leave the neighbouring fields alone, so the sticky flag
    // and the stored 1 remain.
    EXPECT_EQ(object->composite(), RCObject::kStickyFlag | 1u);
}

class UncountedGCObjectTest : public testing::CollectorFixture {
    GCConfig config() const override {
        GCConfig config;
        config.mode = GCConfig::kCollectionDisabled;
        return config;
    }
};

TEST_F(UncountedGCObjectTest, CountedObjectOfACollectorWithoutCountingIsNotCounted) {
    PayloadObject* object = new (&gc()) PayloadObject;
    EXPECT_FALSE(object->isCounted());
    // The whole word stays zero, without even the 1 a counted object starts with.
    EXPECT_EQ(object->composite(), 0u);
}

}  // namespace
}  // namespace pelgc
