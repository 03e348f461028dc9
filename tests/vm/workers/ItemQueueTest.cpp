/*
 * Checks that a queue of owned items returns them in push order while it grows, and destroys what
 * it still holds. Items count their own destruction in a counter of the test, so a leaked item
 * shows as a wrong total.
 */
#include <gtest/gtest.h>

#include "vm/workers/ItemQueue.h"

namespace vexcore {
namespace {

struct NumberItem final : SharedItem {
    NumberItem(int value, int* destroyed) : value(value), destroyed(destroyed) {}
    ~NumberItem() override { ++*destroyed; }
    Atom toAtom(Toplevel& /*toplevel*/) override { return kUndefinedAtom; }
    int value;
    int* destroyed;
};

int valueOf(const std::unique_ptr<SharedItem>& item) { return static_cast<NumberItem&>(*item).value; }

TEST(ItemQueueTest, KeepsOrderWhileItGrowsAroundTheRing) {
    int destroyed = 0;
    ItemQueue queue;
    // Move the read position into the ring first, so that growing has to unwrap it.
    for (int i = 0; i < 10; ++i) queue.push(std::make_unique<NumberItem>(-1, &destroyed));
    for (int i = 0; i < 10; ++i) (void)queue.pop();
    for (int i = 0; i < 40; ++i) queue.push(std::make_unique<NumberItem>(i, &destroyed));
    EXPECT_EQ(queue.count(), 40);
    EXPECT_EQ(queue.capacity(), 48);
    for (int i = 0; i < 40; ++i) {
        auto item = queue.pop();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(valueOf(item), i);
    }
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.pop(), nullptr);
    // The 10 items dropped unread and the 40 read ones each died with their unique_ptr, which
    // gives 50.
    EXPECT_EQ(destroyed, 50);
}

TEST(ItemQueueTest, DestroysTheItemsStillQueued) {
    int destroyed = 0;
    {
        ItemQueue queue;
        for (int i = 0; i < 3; ++i) queue.push(std::make_unique<NumberItem>(i, &destroyed));
        // The popped pointer is a temporary, so item 0 is destroyed before the next check.
        EXPECT_EQ(valueOf(queue.pop()), 0);
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
}  // namespace vexcore
