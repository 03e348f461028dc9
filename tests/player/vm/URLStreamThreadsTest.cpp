#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "api/net/URLStreamThreads.h"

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

// Counts what happened, for a test to wait until it has happened often enough.
class Count {
public:
    void add() {
        std::lock_guard hold(lock_);
        ++count_;
        changed_.notify_all();
    }
    // Whether the count reached at least expected within five seconds.
    bool reaches(int expected) {
        std::unique_lock hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(5), [&] { return count_ >= expected; });
    }
    int now() {
        std::lock_guard hold(lock_);
        return count_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int count_ = 0;
};

TEST(URLStreamThreadsTest, JobsNeverWaitForEachOther) {
    // More jobs in flight than threads are kept waiting, twice: the second round runs on the threads
    // the first left waiting and on new ones.
    constexpr int kJobs = URLStreamThreads::kKeptWaiting * 3;
    for (int round = 0; round < 2; ++round) {
        // Shared with the jobs: one that never ran until the test gave up still finds it.
        auto all = std::make_shared<Rendezvous>(kJobs);
        for (int job = 0; job < kJobs; ++job) EXPECT_TRUE(URLStreamThreads::run([all] { all->arriveAndWait(); }));
        EXPECT_TRUE(all->allLeft()) << "round " << round;
    }
}

// A thread that cannot start drops the job that needed it, and the pool goes on: the next jobs each get
// a thread at once (none waits behind the thread that never ran), and the pool ends cleanly.
TEST(URLStreamThreadsTest, AThreadThatFailsToStartLeavesThePoolWorking) {
    auto all = std::make_shared<Rendezvous>(2);
    auto dropped = std::make_shared<Count>();
    {
        int failures = 1;
        URLStreamThreads::Pool pool([&failures](std::function<void()> body) {
            if (failures-- > 0)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(body));
        });
        EXPECT_FALSE(pool.add([dropped] { dropped->add(); }));
        for (int job = 0; job < 2; ++job) EXPECT_TRUE(pool.add([all] { all->arriveAndWait(); }));
        EXPECT_TRUE(all->allLeft());
    }
    EXPECT_EQ(dropped->now(), 0);
}

// A job still queued when the pool stops stays behind: the thread it waited for ends without it.
TEST(URLStreamThreadsTest, AQueuedJobIsLeftBehindWhenThePoolStops) {
    auto started = std::make_shared<Count>();
    auto ends = std::make_shared<Count>();
    auto ran = std::make_shared<Count>();
    {
        // The thread starts only when the test lets it, so the job is still queued when the pool stops.
        URLStreamThreads::Pool pool([started, ends](std::function<void()> body) {
            return std::thread([started, ends, body = std::move(body)] {
                started->reaches(1);
                body();
                ends->add();
            });
        });
        EXPECT_TRUE(pool.add(std::nullopt));
        EXPECT_TRUE(pool.add([ran] { ran->add(); }));
    }
    started->add();
    ASSERT_TRUE(ends->reaches(1));
    EXPECT_EQ(ran->now(), 0);
}

// After a burst the threads beyond those kept waiting end themselves and are let go at once, not held
// (with their stacks) until the next job comes.
TEST(URLStreamThreadsTest, ThreadsBeyondThoseKeptWaitingAreLetGo) {
    constexpr int kJobs = URLStreamThreads::kKeptWaiting * 3;
    auto ends = std::make_shared<Count>();
    // Counts the threads that ended.
    URLStreamThreads::Pool pool([ends](std::function<void()> body) {
        return std::thread([ends, body = std::move(body)] {
            body();
            ends->add();
        });
    });
    auto all = std::make_shared<Rendezvous>(kJobs);
    for (int job = 0; job < kJobs; ++job) EXPECT_TRUE(pool.add([all] { all->arriveAndWait(); }));
    ASSERT_TRUE(all->allLeft());
    ASSERT_TRUE(ends->reaches(kJobs - URLStreamThreads::kKeptWaiting));
    EXPECT_EQ(pool.threads(), static_cast<std::size_t>(URLStreamThreads::kKeptWaiting));
}

}  // namespace
}  // namespace lumio
