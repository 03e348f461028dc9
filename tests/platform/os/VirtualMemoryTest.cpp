#include "platform/os/VirtualMemory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// The pages of [address, address + bytes) that the system holds in memory, as mincore reports them.
size_t residentPages(void* address, size_t bytes) {
    std::vector<unsigned char> resident((bytes + systemPageSize() - 1) / systemPageSize());
    if (mincore(address, bytes, resident.data()) != 0) return 0;
    size_t count = 0;
    for (const unsigned char page : resident) count += page & 1;
    return count;
}

// A fresh mapping is resident from end to end after the call and still reads as zeros; bytes already
// written into a range that starts and ends inside pages keep their values, the partial pages at its
// ends included.
TEST(VirtualMemoryTest, PrefaultMakesWholePagesResidentAndKeepsTheBytes) {
    const size_t page = systemPageSize();
    const size_t bytes = 64 * page;
    void* fresh = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(fresh, MAP_FAILED);
    ASSERT_EQ(residentPages(fresh, bytes), 0u);
    prefaultPages(fresh, bytes);
    EXPECT_EQ(residentPages(fresh, bytes), 64u);
    const auto* zeros = static_cast<const unsigned char*>(fresh);
    EXPECT_TRUE(std::all_of(zeros, zeros + bytes, [](unsigned char b) { return b == 0; }));

    auto* written = static_cast<unsigned char*>(fresh);
    for (size_t i = 0; i < bytes; ++i) written[i] = static_cast<unsigned char>(i * 7 + 3);
    prefaultPages(written + page / 2, bytes - page);
    bool kept = true;
    for (size_t i = 0; i < bytes; ++i) kept = kept && written[i] == static_cast<unsigned char>(i * 7 + 3);
    EXPECT_TRUE(kept);
    // A range inside one page, and an empty one, ask for nothing.
    prefaultPages(written + 10, page / 2);
    prefaultPages(written, 0);
    EXPECT_EQ(written[10], static_cast<unsigned char>(10 * 7 + 3));
    ASSERT_EQ(munmap(fresh, bytes), 0);
}

}  // namespace
}  // namespace platform
