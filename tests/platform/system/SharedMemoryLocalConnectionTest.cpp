#include "platform/os/Clocks.h"
#include "platform/system/CTGlobals.h"
#include "platform/system/LocalConnectionArea.h"
#include "platform/system/SharedMemorySegments.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace platform {
namespace {

TEST(SharedMemoryLocalConnectionNamesTest, StandardNames) {
    const LocalConnectionNames global = LocalConnectionNames::standard(false);
    EXPECT_EQ(global.semaphoreName, "/StellmarSemaphoreDig");
    EXPECT_EQ(global.segmentKey, 1396788804);
    EXPECT_EQ(global.permissions, 0666u);

    // Hash values worked out apart from the code.
    EXPECT_EQ(LocalConnectionNames::perUserHash(0), 3071522579u);
    EXPECT_EQ(LocalConnectionNames::perUserHash(1000), 3418588408u);
    EXPECT_EQ(LocalConnectionNames::perUserHash(501), 59918130u);
    const LocalConnectionNames user = LocalConnectionNames::standard(true);
    const uint32_t hash = LocalConnectionNames::perUserHash(static_cast<uint32_t>(getuid()));
    EXPECT_EQ(user.semaphoreName, "/" + std::to_string(hash));
    EXPECT_EQ(static_cast<uint32_t>(user.segmentKey), hash);
    EXPECT_EQ(user.permissions, 0600u);
}

// Areas under names unique to this test process; the semaphore and the segment are removed afterwards.
class SharedMemoryLocalConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        names_.semaphoreName = "/lumio-test-lc-" + std::to_string(getpid());
        names_.segmentKey = static_cast<int32_t>((static_cast<uint32_t>(getpid()) << 8) | 0xA5);
        names_.permissions = 0600;
        observer_ = sem_open(names_.semaphoreName.c_str(), O_CREAT, 0600, 1);
        ASSERT_NE(observer_, SEM_FAILED);
    }
    void TearDown() override {
        sem_close(observer_);
        sem_unlink(names_.semaphoreName.c_str());
        shm_unlink((sharedMemoryObjectPrefix() + std::to_string(static_cast<uint32_t>(names_.segmentKey))).c_str());
    }
    int semaphoreValue() {
        int value = -1;
        sem_getvalue(observer_, &value);
        return value;
    }
    bool segmentExists() const {
        const std::string name = sharedMemoryObjectPrefix() + std::to_string(static_cast<uint32_t>(names_.segmentKey));
        const int descriptor = shm_open(name.c_str(), O_RDONLY, 0);
        if (descriptor >= 0) close(descriptor);
        return descriptor >= 0;
    }

    CTGlobals globals_;
    LocalConnectionNames names_;
    sem_t* observer_ = SEM_FAILED;
};

TEST_F(SharedMemoryLocalConnectionTest, FirstUserInitialisesTheAreaAndLaterUsersFindIt) {
    auto first = LocalConnectionArea::create(globals_, false, names_);
    ASSERT_NE(first->area(), nullptr);
    EXPECT_TRUE(first->initialisedArea());
    int32_t header[4];
    std::memcpy(header, first->area(), sizeof header);
    EXPECT_EQ(header[0], 1);
    EXPECT_EQ(header[1], 1);
    EXPECT_EQ(header[2], 0);
    EXPECT_EQ(header[3], 0);
    first->area()[100] = 42;

    auto second = LocalConnectionArea::create(globals_, false, names_);
    ASSERT_NE(second->area(), nullptr);
    EXPECT_FALSE(second->initialisedArea());
    EXPECT_EQ(second->area()[100], 42);
    EXPECT_EQ(semaphoreValue(), 1);

    second.reset();
    EXPECT_TRUE(segmentExists());
    first.reset();
    EXPECT_FALSE(segmentExists());
}

TEST_F(SharedMemoryLocalConnectionTest, LockIsRecursivePerThreadAndOnlyTheLastUnlockPosts) {
    auto area = LocalConnectionArea::create(globals_, true, names_);
    ASSERT_NE(area->area(), nullptr);
    const uint32_t before = sixtiethsSinceBoot();
    EXPECT_EQ(area->lock(), 1);
    EXPECT_GE(area->lastLockTime(), before);
    EXPECT_EQ(semaphoreValue(), 0);
    EXPECT_EQ(area->lock(), 2);
    EXPECT_EQ(area->unlock(), 1);
    EXPECT_EQ(semaphoreValue(), 0);
    EXPECT_EQ(area->unlock(), 0);
    EXPECT_EQ(semaphoreValue(), 1);
    // An unlock without a lock does not raise the semaphore past one.
    EXPECT_EQ(area->unlock(), 0);
    EXPECT_EQ(semaphoreValue(), 1);
    EXPECT_EQ(globals_.userModeLockNesting().get(), 0);
    EXPECT_EQ(area->lockTimeout(), 300u);
}

TEST_F(SharedMemoryLocalConnectionTest, DestroyingWhileLockedGivesTheLockBack) {
    auto area = LocalConnectionArea::create(globals_, false, names_);
    ASSERT_EQ(area->lock(), 1);
    EXPECT_EQ(semaphoreValue(), 0);
    area.reset();
    EXPECT_EQ(semaphoreValue(), 1);
    EXPECT_EQ(globals_.globalModeLockNesting().get(), 0);
}

TEST_F(SharedMemoryLocalConnectionTest, AnInvalidAreaIsGivenUp) {
    // Someone holds the segment attached with a damaged header: it is not taken over.
    int32_t cell = 0;
    bool existed = false;
    ASSERT_TRUE(sharedMemoryGetOrCreate(cell, names_.segmentKey, LocalConnectionArea::kAreaSize, existed));
    auto* damaged = static_cast<uint8_t*>(sharedMemoryAttach(cell));
    ASSERT_NE(damaged, nullptr);
    damaged[0] = 7;
    auto area = LocalConnectionArea::create(globals_, false, names_);
    EXPECT_EQ(area->area(), nullptr);
    EXPECT_EQ(area->lock(), 0);
    EXPECT_EQ(semaphoreValue(), 1);
    EXPECT_EQ(sharedMemoryDetach(damaged), 0);
    sharedMemoryRelease(cell);
}

}  // namespace
}  // namespace platform
