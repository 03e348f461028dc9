// The pages of dead small blocks: a collector keeps up to its bound of them for its next blocks, gives
// back the ones no block took over a whole collection cycle at the end of the next sweep, and all of
// them when the heap asks for memory. Time is the collector's own: its sweeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/PageMap.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace pelgc {
namespace {

constexpr uint32_t kSparePages = 8;
constexpr std::size_t kItemSize = 16;

class SparePagesTest : public testing::CollectorFixture {
protected:
    void SetUp() override { restartOnFreshHeap(GCHeapSettings{}, kSparePages); }

    [[nodiscard]] static char* pageOf(const void* item) {
        return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(item) & ~uintptr_t{GCHeap::kPageSize - 1});
    }
    // `count` full blocks of unscanned 16-byte items filled with a pattern; answers their pages and
    // puts the first item of each block into `firstItems` when it is given.
    std::vector<char*> makeBlocks(std::size_t count, std::vector<void*>* firstItems = nullptr) {
        const uint32_t perBlock = gc().allocatorFor(kItemSize, 0).itemsPerBlock();
        std::vector<char*> pages;
        for (std::size_t i = 0; i < count * perBlock; ++i) {
            void* item = gc().alloc(kItemSize, 0);
            std::memset(item, 0x5A, kItemSize);
            if (i % perBlock == 0) {
                pages.push_back(pageOf(item));
                if (firstItems != nullptr) firstItems->push_back(item);
            }
        }
        return pages;
    }
    [[nodiscard]] uint32_t spares() const { return gc_->sparePages().count(); }
};

TEST_F(SparePagesTest, DeadBlocksKeepTheirPagesUpToTheBoundForTheNextBlocksOfAnySizeClass) {
    // Twenty blocks die: eight pages stay spare, twelve go back to the heap; the collector counts none of
    // them as its own. Blocks made next, of a class cleared as it is linked and of one that asks for a
    // zeroed page, are made on spare pages without the heap and hand out zeroed items.
    const std::vector<char*> dead = makeBlocks(20);
    const std::size_t handedOut = heap().handedOutPages();
    const std::size_t collectorPages = gc().policy().pagesInUse();
    gc().collect(false);
    EXPECT_EQ(spares(), kSparePages);
    EXPECT_EQ(heap().handedOutPages(), handedOut - (20 - kSparePages));
    EXPECT_EQ(gc().policy().pagesInUse(), collectorPages - 20);
    EXPECT_EQ(gc().allocatorFor(kItemSize, 0).blockCount(), 0u);
    for (const std::size_t size : {24, 656}) {
        auto* item = static_cast<unsigned char*>(gc().alloc(size, 0));
        EXPECT_NE(std::find(dead.begin(), dead.end(), pageOf(item)), dead.end()) << size;
        EXPECT_EQ(gc().pageMap().kindOf(item), PageKind::kSmallBlock) << size;
        EXPECT_EQ(gc().findBeginning(item + 1, true), item) << size;
        for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(item[i], 0) << size << " " << i;
    }
    EXPECT_EQ(spares(), kSparePages - 2);
    EXPECT_EQ(heap().handedOutPages(), handedOut - (20 - kSparePages));
    // A spare page is no block: an address inside one is no object.
    const char* spare = nullptr;
    for (char* page : dead) {
        if (gc().pageMap().kindOf(page) == PageKind::kNone) spare = page;
    }
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(gc().findBeginning(spare + 100, true), nullptr);
}

TEST_F(SparePagesTest, PagesNoBlockTookOverACycleGoBackAtTheNextSweepAndAllWhenMemoryIsAskedFor) {
    // After a sweep that leaves eight spare pages, `taken` blocks are made before the next sweep and
    // either live on or die again. The next sweep gives back the pages that lay unused all along; the
    // pages of blocks that died again are spare for the following cycle, which gives them back too when
    // no block takes them. A free-memory request gives back whatever is spare at once.
    struct Case {
        const char* name;
        std::size_t taken;
        bool takenBlocksDie;
        uint32_t sparesAfterNextSweep;
    };
    const Case cases[] = {
        {"nothing taken", 0, false, 0},
        {"some taken, kept", 3, false, 0},
        {"some taken, died again", 3, true, 3},
        {"all taken, died again", kSparePages, true, kSparePages},
    };
    for (const Case& c : cases) {
        (void)makeBlocks(kSparePages);
        gc().collect(false);
        ASSERT_EQ(spares(), kSparePages) << c.name;
        void* kept[kSparePages] = {};
        GCRoot root(&gc(), kept, sizeof kept);
        std::vector<void*> firstItems;
        (void)makeBlocks(c.taken, &firstItems);
        if (!c.takenBlocksDie) std::copy(firstItems.begin(), firstItems.end(), kept);
        firstItems.clear();
        EXPECT_EQ(spares(), kSparePages - c.taken) << c.name;
        const std::size_t handedOut = heap().handedOutPages();
        gc().collect(false);
        EXPECT_EQ(spares(), c.sparesAfterNextSweep) << c.name;
        EXPECT_EQ(heap().handedOutPages(), handedOut - (kSparePages - c.taken)) << c.name;
        // A cycle without new blocks: the rest goes back.
        gc().collect(false);
        EXPECT_EQ(spares(), 0u) << c.name;
        // The free-memory request, with spare pages again.
        std::fill(std::begin(kept), std::end(kept), nullptr);
        (void)makeBlocks(kSparePages);
        gc().collect(false);
        ASSERT_EQ(spares(), kSparePages) << c.name;
        const std::size_t beforeRequest = heap().handedOutPages();
        gc().memoryStatusChanged(MemoryStatus::freeMemoryRequest, MemoryStatus::freeMemoryRequest);
        EXPECT_EQ(spares(), 0u) << c.name;
        EXPECT_EQ(heap().handedOutPages(), beforeRequest - kSparePages) << c.name;
    }
}

}  // namespace
}  // namespace pelgc
