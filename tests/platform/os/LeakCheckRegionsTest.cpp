#include "platform/os/LeakCheckRegions.h"

#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <cstdlib>
#include <cstring>

#include "platform/os/SanitizerBuild.h"
#include "platform/os/VirtualMemory.h"

namespace platform {
namespace {

// Stores a new malloc'd block's address in mapped memory only, the way the collected heap keeps
// its tables; the address leaves no copy in this frame.
[[gnu::noinline]] void storeBlockIn(void* where) {
    void* block = std::malloc(64);
    std::memcpy(where, &block, sizeof block);
}

[[gnu::noinline]] void freeBlockIn(void* where) {
    void* block = nullptr;
    std::memcpy(&block, where, sizeof block);
    std::free(block);
}

// Reserved page memory holds the only pointers to blocks; releasing part of a reservation keeps the
// rest of it scanned, on either side of the hole.
TEST(LeakCheckRegionsTest, BlocksReferencedFromReservedPagesAreNotLeaks) {
    if (!kAddressSanitizer) GTEST_SKIP() << "only the address sanitizer's leak checker scans regions";
    const size_t page = systemPageSize();
    auto* base = static_cast<char*>(reservePagesNear(nullptr, 4 * page));
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(commitPages(base, 4 * page));
    storeBlockIn(base);
    storeBlockIn(base + 3 * page + 8);
    ASSERT_TRUE(releasePages(base + page, 2 * page));
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    freeBlockIn(base);
    freeBlockIn(base + 3 * page + 8);
    ASSERT_TRUE(releasePages(base, page));
    ASSERT_TRUE(releasePages(base + 3 * page, page));
}

// Data pages come committed and zero-filled, and the leak checker does not scan them: a block whose
// only pointer is stored there is reported, and no longer once it is freed.
TEST(LeakCheckRegionsTest, DataPagesAreZeroAndNotScanned) {
    const size_t page = systemPageSize();
    auto* data = static_cast<char*>(mapDataPages(2 * page));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[2 * page - 1], 0);
    if (kAddressSanitizer) {
        storeBlockIn(data + page);
        EXPECT_NE(__lsan_do_recoverable_leak_check(), 0);
        freeBlockIn(data + page);
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    }
    ASSERT_TRUE(releasePages(data, 2 * page));
}

}  // namespace
}  // namespace platform
