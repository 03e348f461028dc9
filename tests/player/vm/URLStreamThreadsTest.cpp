#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "player/vm/URLStreamThreads.h"

namespace lumio {
namespace {

// Jobs that each wait until all of them run: a pool that queued a job behind a busy thread (a slow
// server holding the only thread) would never let them all start.
class Rendezvous {
public:
    explicit Rendezvous(int expected) : expected_(expected) {}

    void arriveAndWait() {
        std::unique_lock hold(lock_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait_for(hold, std::chrono::seconds(5), [this] { return arrived_ >= expected_; });
        ++left_;
        changed_.notify_all();
    }
    // Whether every job arrived and left within the time.
    bool allLeft() {
        std::unique_lock hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(10), [this] { return left_ == expected_; }) &&
               arrived_ == expected_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    const int expected_;
    int arrived_ = 0;
    int left_ = 0;
};

TEST(URLStreamThreadsTest, JobsNeverWaitForEachOther) {
    // More jobs in flight than threads are kept waiting, twice: the second round runs on the threads
    // the first left waiting and on new ones.
    constexpr int kJobs = URLStreamThreads::kKeptWaiting * 3;
    for (int round = 0; round < 2; ++round) {
        // Shared with the jobs: one that never ran until the test gave up still finds it.
        auto all = std::make_shared<Rendezvous>(kJobs);
        for (int job = 0; job < kJobs; ++job) URLStreamThreads::run([all] { all->arriveAndWait(); });
        EXPECT_TRUE(all->allLeft()) << "round " << round;
    }
}

}  // namespace
}  // namespace lumio
