#include "base/workers/BackgroundThreadManager.h"

#include "platform/gc/GCHeap.h"
#include "platform/os/SpinLock.h"
#include "tests/platform/system/InstanceHeapTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace lumio {
namespace {

// The workers' threads run inside the process heap.
class BackgroundThreadManagerTest : public ::platform::testing::ProcessHeapTest {
protected:
    platform::SpinLock lock_;
};

// A band of work: each job adds its part into a shared total.
struct Band {
    std::atomic<int>* total;
    int part;
};

void addBand(void* data) {
    auto* band = static_cast<Band*>(data);
    band->total->fetch_add(band->part);
}

// Whether a pool made without a heap has no workers to lend, as an exit status.
[[noreturn]] void exitWithWhetherWorkersAreLeftOutWithoutHeap() {
    if (pelgc::GCHeap::instance() != nullptr) (void)pelgc::GCHeap::destroy();
    platform::SpinLock lock;
    BackgroundThreadManager pool(lock, 4);
    std::array<BackgroundWorker*, 4> out{};
    const bool leftOut = pool.workerCount() == 0 && pool.acquireWorkers(4, out.data(), true) == 0;
    std::exit(leftOut ? 0 : 1);
}

// Without a heap the workers' bodies cannot run: a worker that would never do its band is not lent.
// Checked in a child process, which can drop the heap another suite of this program keeps.
TEST(BackgroundThreadManagerWithoutHeapTest, WorkersWhoseThreadCannotRunAreLeftOut) {
    EXPECT_EXIT(exitWithWhetherWorkersAreLeftOutWithoutHeap(), ::testing::ExitedWithCode(0), "");
}

TEST_F(BackgroundThreadManagerTest, OneProcessorMeansNoWorkers) {
    BackgroundThreadManager pool(lock_, 1);
    EXPECT_TRUE(pool.isDisabled());
    std::array<BackgroundWorker*, 16> out{};
    EXPECT_EQ(pool.acquireWorkers(15, out.data(), false), 0);
    EXPECT_EQ(pool.acquireWorkers(15, nullptr, true), 0);
}

TEST_F(BackgroundThreadManagerTest, ReservationKeepsTheLastWorkerAndSharesTheRest) {
    BackgroundThreadManager pool(lock_, 8);
    ASSERT_EQ(pool.workerCount(), 8);
    std::array<BackgroundWorker*, 16> first{}, second{};
    EXPECT_EQ(pool.acquireWorkers(15, nullptr, true), 8);  // counting reserves nothing
    EXPECT_EQ(pool.acquireWorkers(3, first.data(), false), 3);
    EXPECT_EQ(pool.acquireWorkers(15, second.data(), false), 4);  // the rest but the last
    EXPECT_EQ(pool.acquireWorkers(15, nullptr, true), 1);
    EXPECT_EQ(pool.acquireWorkers(0, second.data() + 4, true), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(first[i]->isBusy());
        EXPECT_FALSE(first[i]->isAvailable());
    }
    // Every reserved worker is started and waited for; only then is it lent again.
    std::atomic<int> total{0};
    std::vector<Band> bands(7, Band{&total, 0});
    pool.setJobHandler(BackgroundJobKind::kRasterBand, addBand);
    int reserved = 0;
    for (BackgroundWorker* worker : {first[0], first[1], first[2], second[0], second[1], second[2], second[3]}) {
        bands[reserved] = Band{&total, 1 << reserved};
        worker->start(BackgroundJobKind::kRasterBand, &bands[reserved]);
        ++reserved;
    }
    EXPECT_EQ(pool.acquireWorkers(15, nullptr, false), 0);
    for (BackgroundWorker* worker : {first[0], first[1], first[2], second[0], second[1], second[2], second[3]}) {
        worker->waitUntilDone();
        EXPECT_FALSE(worker->isBusy());
        EXPECT_TRUE(worker->isAvailable());
    }
    EXPECT_EQ(total.load(), 0x7F);
    EXPECT_EQ(pool.acquireWorkers(15, nullptr, false), 7);
}

TEST_F(BackgroundThreadManagerTest, KindsWithoutWorkFinishAtOnce) {
    BackgroundThreadManager pool(lock_, 4);
    std::atomic<int> total{0};
    Band band{&total, 5};
    pool.setJobHandler(BackgroundJobKind::kFilterBand, addBand);
    for (auto kind : {BackgroundJobKind::kUnused, BackgroundJobKind::kVideoColorConversion, BackgroundJobKind::kFilterBand}) {
        std::array<BackgroundWorker*, 1> out{};
        ASSERT_EQ(pool.acquireWorkers(1, out.data(), false), 1);
        out[0]->start(kind, &band);
        out[0]->waitUntilDone();
        EXPECT_TRUE(out[0]->isAvailable());
    }
    EXPECT_EQ(total.load(), 5);  // only the kind with a handler did work
}

TEST_F(BackgroundThreadManagerTest, ManyRoundsFromSeveralCallers) {
    BackgroundThreadManager pool(lock_, 16);
    std::atomic<int> total{0}, expected{0};
    pool.setJobHandler(BackgroundJobKind::kTextureBlockCompress, addBand);
    std::vector<std::thread> callers;
    for (int c = 0; c < 3; ++c) {
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                std::array<BackgroundWorker*, 16> out{};
                const int32_t n = pool.acquireWorkers(15, out.data(), false);
                std::vector<Band> bands(static_cast<size_t>(n), Band{&total, 1});
                for (int32_t i = 0; i < n; ++i) out[i]->start(BackgroundJobKind::kTextureBlockCompress, &bands[i]);
                total.fetch_add(1);  // the caller's own share
                for (int32_t i = 0; i < n; ++i) out[i]->waitUntilDone();
                expected.fetch_add(1 + n);
            }
        });
    }
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(total.load(), expected.load());  // every reserved worker ran its band once
    EXPECT_EQ(pool.acquireWorkers(16, nullptr, true), 16);
}

}  // namespace
}  // namespace lumio
