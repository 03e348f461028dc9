#include "platform/system/SharedMemorySegments.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

// Keys unique to this test process, removed from the system after each test.
class SharedMemorySegmentsTest : public ::testing::Test {
protected:
    int32_t key(int n) const { return static_cast<int32_t>((static_cast<uint32_t>(getpid()) << 8) | uint32_t(n)); }
    static std::string objectName(int32_t key) {
        return sharedMemoryObjectPrefix() + std::to_string(static_cast<uint32_t>(key));
    }
    static bool objectExists(int32_t key) {
        const int descriptor = shm_open(objectName(key).c_str(), O_RDONLY, 0);
        if (descriptor >= 0) close(descriptor);
        return descriptor >= 0;
    }
    void TearDown() override {
        for (int n = 0; n < 4; ++n) shm_unlink(objectName(key(n)).c_str());
    }
    static int32_t attachCount(int32_t id) {
        SharedMemoryStatus status;
        return sharedMemoryControl(id, SharedMemoryCommand::kStatus, &status) == 0 ? status.attachCount() : -1;
    }
};

TEST_F(SharedMemorySegmentsTest, SegmentsAreFoundByKeyWithIdsThatGrow) {
    const int32_t first = sharedMemoryGet(key(0), 128);
    const int32_t second = sharedMemoryGet(key(1), 128);
    ASSERT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(sharedMemoryGet(key(0), 4096), first);
    EXPECT_EQ(sharedMemoryControl(first, SharedMemoryCommand::kRemove, nullptr), 0);
    EXPECT_EQ(sharedMemoryControl(second, SharedMemoryCommand::kRemove, nullptr), 0);
    // Ids are never reused.
    const int32_t third = sharedMemoryGet(key(0), 128);
    EXPECT_GT(third, second);
    EXPECT_EQ(sharedMemoryControl(third, SharedMemoryCommand::kRemove, nullptr), 0);
}

TEST_F(SharedMemorySegmentsTest, AttachAndDetachCountAndTheAreaIsSystemSharedMemory) {
    const int32_t id = sharedMemoryGet(key(0), 64);
    auto* area = static_cast<uint8_t*>(sharedMemoryAttach(id));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(attachCount(id), 1);
    area[0] = 0x5A;
    // Another mapping of the system object sees the byte after the 16-byte segment header.
    const int descriptor = shm_open(objectName(key(0)).c_str(), O_RDONLY, 0);
    ASSERT_GE(descriptor, 0);
    void* other = mmap(nullptr, 80, PROT_READ, MAP_SHARED, descriptor, 0);
    close(descriptor);
    ASSERT_NE(other, MAP_FAILED);
    EXPECT_EQ(static_cast<const uint8_t*>(other)[16], 0x5A);
    munmap(other, 80);

    EXPECT_EQ(sharedMemoryDetach(area), 0);
    EXPECT_EQ(attachCount(id), 0);
    EXPECT_EQ(sharedMemoryDetach(area + 1), -1);
    EXPECT_EQ(sharedMemoryAttach(-5), nullptr);
    EXPECT_EQ(sharedMemoryControl(id, SharedMemoryCommand::kRemove, nullptr), 0);
}

TEST_F(SharedMemorySegmentsTest, SetCommandAnswersMinusOneAndChangesNothing) {
    const int32_t id = sharedMemoryGet(key(1), 64);
    void* area = sharedMemoryAttach(id);
    ASSERT_NE(area, nullptr);
    SharedMemoryStatus status;
    EXPECT_EQ(sharedMemoryControl(id, SharedMemoryCommand::kSet, &status), -1);
    EXPECT_EQ(attachCount(id), 1);
    EXPECT_EQ(sharedMemoryControl(12345678, SharedMemoryCommand::kStatus, &status), -1);
    EXPECT_EQ(sharedMemoryControl(12345678, SharedMemoryCommand::kRemove, nullptr), -1);
    int32_t cell = id;
    sharedMemoryRelease(cell);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(attachCount(id), 1);
    EXPECT_EQ(sharedMemoryDetach(area), 0);
    cell = id;
    sharedMemoryRelease(cell);
    EXPECT_EQ(attachCount(id), -1);
}

TEST_F(SharedMemorySegmentsTest, AttachedSegmentSurvivesReleaseAndGoesWhenDetached) {
    int32_t cell = 0;
    bool existed = true;
    ASSERT_TRUE(sharedMemoryGetOrCreate(cell, key(2), 256, existed));
    EXPECT_FALSE(existed);
    const int32_t id = cell;
    void* area = sharedMemoryAttach(id);
    ASSERT_NE(area, nullptr);

    int32_t again = 0;
    ASSERT_TRUE(sharedMemoryGetOrCreate(again, key(2), 256, existed));
    EXPECT_TRUE(existed);
    EXPECT_EQ(again, id);

    sharedMemoryRelease(cell);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(sharedMemoryGet(key(2), 256), id);
    EXPECT_TRUE(objectExists(key(2)));

    EXPECT_EQ(sharedMemoryDetach(area), 0);
    sharedMemoryRelease(again);
    EXPECT_FALSE(objectExists(key(2)));
    EXPECT_NE(sharedMemoryGet(key(2), 256), id);
    EXPECT_EQ(sharedMemoryControl(sharedMemoryGet(key(2), 256), SharedMemoryCommand::kRemove, nullptr), 0);
}

TEST_F(SharedMemorySegmentsTest, RemovingAnAttachedSegmentKeepsItsAreaUntilDetached) {
    const int32_t id = sharedMemoryGet(key(3), 64);
    auto* area = static_cast<uint8_t*>(sharedMemoryAttach(id));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(sharedMemoryControl(id, SharedMemoryCommand::kRemove, nullptr), 0);
    area[63] = 1;  // still mapped
    EXPECT_EQ(attachCount(id), -1);
    EXPECT_EQ(sharedMemoryDetach(area), 0);
    EXPECT_EQ(sharedMemoryDetach(area), -1);
}

}  // namespace
}  // namespace platform
