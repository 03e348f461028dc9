// Morph interpolation of rectangles, matrices, 16-bit values and colours, and the purgeable list of
// the surface budget.
#include <gtest/gtest.h>

#include <vector>

#include "render/software/SurfaceBudget.h"
#include "render/software/MorphInterpolation.h"

namespace lumio {
namespace {

// Makes lerpMatrix take its floating-point path; passing no query at all selects the fixed-point
// one.
struct ModernContent : ContentVersionQuery {
    [[nodiscard]] bool isLmv8OrLater() const override { return true; }
};

// Ratios are 16.16 fractions, with 0x10000 as the end. The expected values follow a + (((b - a) *
// ratio + 0x8000) >> 16): for 0 to -3 at one half that is (-98304 + 32768) >> 16 = -1.
TEST(MorphInterpolationTest, IntegerBlendsRoundHalfUpWithArithmeticShift) {
    struct Case {
        int32_t a, b, ratio, expected;
    };
    const Case cases[] = {
        {0, 3, 0x8000, 2},          // 1.5 rounds up
        {0, -3, 0x8000, -1},        // -1.5 rounds toward +inf
        {17, 99, 0x10000, 99},      // the end exactly
        {17, 99, 0, 17},            // the start exactly
        {-2000000000, 2000000000, 0x8000, 0},  // the difference needs 64 bits
        {10, 20, 0x18000, 25},      // extrapolates beyond the end
    };
    for (const Case& c : cases) {
        // All four elements are alike, so checking the first and the last result shows that the
        // whole rectangle was written.
        const int32_t a[4] = {c.a, c.a, c.a, c.a}, b[4] = {c.b, c.b, c.b, c.b};
        int32_t out[4];
        lerpRect(a, b, c.ratio, out);
        EXPECT_EQ(out[0], c.expected) << c.a << " to " << c.b << " at " << c.ratio;
        EXPECT_EQ(out[3], c.expected);
    }
}

TEST(MorphInterpolationTest, ShortsWrapAndColoursClampTheRatio) {
    const uint16_t a[4] = {10, 0, 65535, 100}, b[4] = {0, 65535, 0, 300};
    uint16_t shorts[4];
    lerpShorts(a, b, 0x8000, shorts);
    // From 10 down to 0, half way is 5. The next two cases run between 0 and 65535 in both
    // directions, and 32767.5 rounds up to 32768 each time. Read as signed, 65535 would be -1 and
    // both would give 0.
    EXPECT_EQ(shorts[0], 5);
    EXPECT_EQ(shorts[1], 32768);
    EXPECT_EQ(shorts[2], 32768);
    EXPECT_EQ(shorts[3], 200);

    struct Case {
        int32_t ratio;
        uint8_t expected;
    };
    const uint8_t black[4] = {0, 0, 0, 0}, white[4] = {255, 255, 255, 255};
    // Ratios below 0 give the start colour and those above 0x10000 the end colour, where lerpRect
    // would extrapolate. A ratio of 1 is in range but too small to move the channel: (255 +
    // 0x8000) >> 16 is 0.
    for (const Case& c : {Case{0x8000, 128}, Case{-5, 0}, Case{0x10000, 255}, Case{0x7fffffff, 255}, Case{1, 0}}) {
        uint8_t out[4];
        lerpColor(black, white, c.ratio, out);
        EXPECT_EQ(out[2], c.expected) << c.ratio;
    }
}

TEST(MorphInterpolationTest, MatricesBlendInTheContentsForm) {
    MATRIX start, end, out;
    start.fixed = {0x10000, 0, 0, 0x20000};
    start.tx = 0;
    end.setScaleFloat(3.0f, 4.0f);
    end.tx = 3;
    ModernContent modern;
    lerpMatrix(start, end, 0x8000, out, &modern);
    // The inputs are converted in place: start was set up in fixed point and is floating point
    // after the call. Callers must expect both of their matrices to change form.
    EXPECT_TRUE(start.isFloat());
    EXPECT_TRUE(end.isFloat());
    EXPECT_TRUE(out.isFloat());
    EXPECT_FLOAT_EQ(out.real.a, 2.0f);
    EXPECT_FLOAT_EQ(out.real.d, 3.0f);
    // The translation stays an integer even in a floating-point matrix, so 1.5 rounds up to 2.
    EXPECT_EQ(out.tx, 2);

    MATRIX oldStart, oldEnd, oldOut;
    oldStart.fixed = {0x10000, 0, 0, 0x10000};
    oldEnd.setScaleFloat(2.0f, 0.5f);
    // A quarter of the way in fixed point: a goes from 0x10000 towards 0x20000 and reaches
    // 0x14000, d goes from 0x10000 towards 0x8000 and reaches 0xe000. This time it is the
    // floating-point end that gets converted.
    lerpMatrix(oldStart, oldEnd, 0x4000, oldOut, nullptr);
    EXPECT_FALSE(oldEnd.isFloat());
    EXPECT_FALSE(oldOut.isFloat());
    EXPECT_EQ(oldOut.fixed.a, 0x14000);
    EXPECT_EQ(oldOut.fixed.d, 0xe000);
}

// An item that records its purge and can refuse it.
class TestItem final : public SurfaceBudgetItem {
public:
    TestItem(int32_t kind, size_t size, std::vector<int>& log, int id) : SurfaceBudgetItem(kind, size), log_(log), id_(id) {}
    [[nodiscard]] bool canPurge() const override { return purgeable; }
    // Only notes the id. Taking the item off the list and its bytes off the totals is left to the
    // budget.
    void purge() override { log_.push_back(id_); }
    bool purgeable = true;

private:
    std::vector<int>& log_;
    int id_;
};

TEST(SurfaceBudgetTest, ItemsKeepRecencyOrderAndCountsPerKind) {
    // Declared before the items, so it is destroyed after them; an item that is destroyed while
    // registered still has to leave the list.
    SurfaceBudget cache;
    std::vector<int> purged;
    auto first = std::make_unique<TestItem>(kSurfaceBudgetKindCacheSurface, 100, purged, 1);
    auto second = std::make_unique<TestItem>(kSurfaceBudgetKindFilterSurface, 40, purged, 2);
    auto third = std::make_unique<TestItem>(kSurfaceBudgetKindCacheSurface, 10, purged, 3);
    first->registerWith(cache);
    second->registerWith(cache);
    third->registerWith(cache);
    EXPECT_EQ(cache.totalBytes(), 150u);
    EXPECT_EQ(cache.bytesOfKind(kSurfaceBudgetKindCacheSurface), 110u);
    EXPECT_EQ(cache.countOfKind(kSurfaceBudgetKindFilterSurface), 1);
    EXPECT_EQ(cache.head(), third.get());

    // Touching moves to the front and marks the list reordered.
    first->touch();
    EXPECT_EQ(cache.head(), first.get());
    EXPECT_TRUE(cache.reordered);

    // Destroying the head makes the next item the head.
    first.reset();
    EXPECT_EQ(cache.head(), third.get());
    EXPECT_EQ(cache.totalBytes(), 50u);
    EXPECT_EQ(cache.itemCount(), 2);

    // Purging starts from the least recently used end and skips refusals.
    second->purgeable = false;
    // From the front the list is third, then second. The walk meets second first, which refuses,
    // and goes on to third. The result counts purged items, so it is 1 although the target of 0
    // bytes is not reached.
    EXPECT_EQ(cache.purgeDownTo(0), 1);
    EXPECT_EQ(purged, (std::vector<int>{3}));
    EXPECT_EQ(cache.totalBytes(), 40u);
    EXPECT_EQ(cache.head(), second.get());
}

// Starts with two references, so the first drop leaves the surface alive and the second one
// reaches zero.
struct CountedSurface {
    int32_t references = 2;
    bool released = false;
    int32_t dropReference() { return --references; }
    void release() { released = true; }
};

// The destructor does not delete the next node, so whoever destroys the list must read next before
// deleting a node.
struct ListNode {
    explicit ListNode(int& deaths) : deaths_(deaths) {}
    ~ListNode() { ++deaths_; }
    ListNode* next = nullptr;
    int& deaths_;
};

TEST(SurfaceBudgetTest, SlotReleaseAndNodeListDestruction) {
    CountedSurface surface;
    CountedSurface* slot = &surface;
    int32_t size = 99;
    // Size and slot are both cleared even though one reference remains and the surface is not
    // released.
    releaseCachedSurfaceRef(size, slot);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(surface.released);
    // The call above set the slot to null, so it must point at the surface again before the last
    // reference can be dropped.
    slot = &surface;
    releaseCachedSurfaceRef(size, slot);
    EXPECT_TRUE(surface.released);

    int deaths = 0;
    auto* head = new ListNode(deaths);
    head->next = new ListNode(deaths);
    head->next->next = new ListNode(deaths);
    // The head is passed by reference and set to null, so no pointer to the deleted nodes stays
    // behind in it.
    destroyNodeList(head);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(head, nullptr);
}

}  // namespace
}  // namespace lumio
