#include "base/memory/EngineAlloc.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lumio {
namespace {

class EngineAllocTest : public ::testing::Test {
protected:
    void SetUp() override {
        pelgc::GCHeap::initInstanceLock();
        ASSERT_NE(pelgc::GCHeap::init(pelgc::GCHeapSettings{}), nullptr);
    }
    void TearDown() override { (void)pelgc::GCHeap::destroy(); }
};

TEST_F(EngineAllocTest, SmallAndLargeBlocksKeepTheirBytes) {
    char* small = static_cast<char*>(engineAlloc(0));  // counts as one byte
    ASSERT_NE(small, nullptr);
    small[0] = 'x';
    auto* zeroed = static_cast<unsigned char*>(engineCalloc(100, 30));  // 3000 bytes: a large block
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(zeroed[i], 0) << i;
    std::memset(zeroed, 0xAB, 3000);
    auto* shrunk = static_cast<unsigned char*>(engineRealloc(zeroed, 16));
    for (int i = 0; i < 16; ++i) ASSERT_EQ(shrunk[i], 0xAB);
    auto* grown = static_cast<unsigned char*>(engineRealloc(shrunk, 5000));
    for (int i = 0; i < 16; ++i) ASSERT_EQ(grown[i], 0xAB);
    engineFree(grown);
    engineFree(small);
    engineFree(nullptr);
    EXPECT_NE(engineRealloc(nullptr, 8), nullptr);
}

}  // namespace
}  // namespace lumio
