// The decoded frame queue: due times (the midpoint rule, after a flush, forced and first-frame takes),
// frames overtaken by the play time dropped and handed back with the lock given up, frames out of
// order, a full queue, flush and destruction handing frames back, and a decoding thread against a
// display thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "media/decoding/DecodedFrameQueue.h"

namespace lumio {
namespace {

// Notes the time of every frame handed back.
class RecordingHost final : public DecodedFrameOwner {
public:
    void releaseFrame(VideoFrame& frame) override {
        std::lock_guard<std::mutex> guard(mutex_);
        released_.push_back(frame.timeMs);
    }
    std::vector<int32_t> released() {
        std::lock_guard<std::mutex> guard(mutex_);
        return released_;
    }

private:
    std::mutex mutex_;
    std::vector<int32_t> released_;
};

VideoFrame frameAt(int32_t timeMs) {
    VideoFrame frame;
    frame.timeMs = timeMs;
    frame.picture.displayWidth = 16;
    frame.picture.displayHeight = 8;
    return frame;
}

// A play time before every frame: nothing is overtaken.
constexpr int32_t kBeforeAll = -100000;

TEST(DecodedFrameQueueTest, TakeFollowsTheDueRule) {
    struct Case {
        const char* name;
        std::vector<int32_t> frames;
        int32_t lastShown;  // a frame at this time is taken first (-1: none since creation)
        int32_t playTime;
        bool force;
        bool taken;
        int32_t time;
        std::vector<int32_t> dropped;
    };
    const Case cases[] = {
        {"fresh: due at half its time", {100}, -1, 50, false, true, 100, {}},
        {"fresh: not yet due", {100}, -1, 49, false, false, 0, {}},
        {"due halfway from the last shown", {140}, 100, 120, false, true, 140, {}},
        {"not due before the midpoint", {140}, 100, 119, false, false, 0, {}},
        {"forced before it is due", {140}, 100, 0, true, true, 140, {}},
        {"overtaken frames dropped", {0, 40, 80}, -1, 85, false, true, 80, {0, 40}},
        {"the second frame not yet reached", {0, 40, 80}, -1, 39, false, true, 0, {}},
        {"first frame whatever the time", {0, 40, 80}, -1, DecodedFrameQueue::kTakeFirst, false, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        DecodedFrameQueue queue(&host, 3);
        VideoFrame out;
        if (c.lastShown >= 0) {
            ASSERT_TRUE(queue.put(frameAt(c.lastShown), kBeforeAll));
            ASSERT_TRUE(queue.take(DecodedFrameQueue::kTakeFirst, out, false));
            EXPECT_EQ(queue.lastShownMs(), c.lastShown);
        }
        for (int32_t time : c.frames) ASSERT_TRUE(queue.put(frameAt(time), kBeforeAll));
        out = VideoFrame{};
        EXPECT_EQ(queue.take(c.playTime, out, c.force), c.taken);
        if (c.taken) {
            EXPECT_EQ(out.timeMs, c.time);
            EXPECT_EQ(out.picture.displayWidth, 16);
        }
        EXPECT_EQ(host.released(), c.dropped);
        EXPECT_EQ(queue.droppedCount(), static_cast<int32_t>(c.dropped.size()));
        EXPECT_EQ(queue.freeCount() + queue.readyCount(), 3);
    }
}

TEST(DecodedFrameQueueTest, LateFramesGoInOrderWithoutDropping) {
    RecordingHost host;
    DecodedFrameQueue queue(&host, 4);
    ASSERT_TRUE(queue.put(frameAt(40), kBeforeAll));
    ASSERT_TRUE(queue.put(frameAt(80), kBeforeAll));
    // Earlier than the last one: placed in order, and a play time past everything drops nothing.
    ASSERT_TRUE(queue.put(frameAt(20), 1000));
    ASSERT_TRUE(queue.put(frameAt(60), 1000));
    EXPECT_TRUE(host.released().empty());
    std::vector<int32_t> order;
    for (VideoFrame out; queue.take(DecodedFrameQueue::kTakeFirst, out, false);) order.push_back(out.timeMs);
    EXPECT_EQ(order, (std::vector<int32_t>{20, 40, 60, 80}));
    EXPECT_EQ(queue.freeCount(), 4);
}

TEST(DecodedFrameQueueTest, APutInOrderDropsWhatThePlayTimePassed) {
    RecordingHost host;
    DecodedFrameQueue queue(&host, 1);
    ASSERT_TRUE(queue.put(frameAt(0), 50));
    // The one record is taken: the host must retry.
    EXPECT_FALSE(queue.put(frameAt(40), 50));
    EXPECT_EQ(queue.freeCount(), 0);

    DecodedFrameQueue two(&host, 2);
    ASSERT_TRUE(two.put(frameAt(0), 50));
    ASSERT_TRUE(two.put(frameAt(40), 50));
    EXPECT_EQ(host.released(), std::vector<int32_t>{0});
    EXPECT_EQ(two.droppedCount(), 1);
    EXPECT_EQ(two.freeCount(), 1);
}

// Asks the queue from another thread, inside each release, whether it can get in.
class ProbingHost final : public DecodedFrameOwner {
public:
    void releaseFrame(VideoFrame& frame) override {
        (void)frame;
        probes.push_back(std::async(std::launch::async, [this] { return queue->readyCount(); }));
        reachable.push_back(probes.back().wait_for(std::chrono::seconds(5)) == std::future_status::ready);
    }
    DecodedFrameQueue* queue = nullptr;
    std::vector<std::future<int32_t>> probes;
    std::vector<bool> reachable;
};

TEST(DecodedFrameQueueTest, DroppedFramesGoBackWithTheLockGivenUp) {
    // The owner's release takes the decoder's lock, which a thread waiting for the queue may hold.
    ProbingHost host;
    DecodedFrameQueue queue(&host, 3);
    host.queue = &queue;
    for (int32_t time : {0, 40, 80}) ASSERT_TRUE(queue.put(frameAt(time), kBeforeAll));
    VideoFrame out;
    ASSERT_TRUE(queue.take(85, out, false));
    EXPECT_EQ(host.reachable, (std::vector<bool>{true, true}));
    for (std::future<int32_t>& probe : host.probes) probe.wait();
}

// On the first frame handed back, flushes the queue from another thread and waits for it: the queue
// is emptied while the lock is given up. Later frames are only noted.
class FlushingHost final : public DecodedFrameOwner {
public:
    void releaseFrame(VideoFrame& frame) override {
        released.push_back(frame.timeMs);
        if (released.size() != 1) return;
        std::thread([this] { queue->flush(); }).join();
    }
    DecodedFrameQueue* queue = nullptr;
    std::vector<int32_t> released;
};

TEST(DecodedFrameQueueTest, AFlushWhileAFrameGoesBackLeavesTheTakeEmptyHanded) {
    FlushingHost host;
    DecodedFrameQueue queue(&host, 3);
    host.queue = &queue;
    for (int32_t time : {0, 40, 80}) ASSERT_TRUE(queue.put(frameAt(time), kBeforeAll));
    VideoFrame out;
    EXPECT_FALSE(queue.take(45, out, false));
    EXPECT_EQ(out.decoder, nullptr);
    // The dropped frame, then the flush's newest first: each frame once.
    EXPECT_EQ(host.released, (std::vector<int32_t>{0, 80, 40}));
    EXPECT_EQ(queue.readyCount(), 0);
    EXPECT_EQ(queue.freeCount(), 3);
    ASSERT_TRUE(queue.put(frameAt(120), kBeforeAll));
    EXPECT_TRUE(queue.take(DecodedFrameQueue::kTakeFirst, out, false));
    EXPECT_EQ(out.timeMs, 120);
}

TEST(DecodedFrameQueueTest, FlushAndDestructionHandFramesBack) {
    RecordingHost host;
    {
        DecodedFrameQueue queue(&host, 3);
        for (int32_t time : {10, 20, 30}) ASSERT_TRUE(queue.put(frameAt(time), kBeforeAll));
        VideoFrame out;
        ASSERT_TRUE(queue.take(DecodedFrameQueue::kTakeFirst, out, false));
        queue.flush();
        // Newest first; the frame taken is the caller's.
        EXPECT_EQ(host.released(), (std::vector<int32_t>{30, 20}));
        EXPECT_EQ(queue.lastShownMs(), 0);
        EXPECT_EQ(queue.freeCount(), 3);
        EXPECT_EQ(queue.droppedCount(), 0);
        ASSERT_TRUE(queue.put(frameAt(500), kBeforeAll));
    }
    EXPECT_EQ(host.released(), (std::vector<int32_t>{30, 20, 500}));

    // Without an owner there are no records: every put fails.
    DecodedFrameQueue ownerless(nullptr, 3);
    EXPECT_EQ(ownerless.freeCount(), 0);
    EXPECT_FALSE(ownerless.put(frameAt(0), 0));
    VideoFrame out;
    EXPECT_FALSE(ownerless.take(0, out, true));
}

TEST(DecodedFrameQueueTest, ADecoderThreadFeedsADisplayThread) {
    // Every frame ends up shown or handed back, exactly once, and the frames shown go forward in time.
    constexpr int32_t kFrames = 3000;
    RecordingHost host;
    DecodedFrameQueue queue(&host, 3);
    std::atomic<int32_t> playTime{0};
    std::atomic<bool> done{false};
    std::vector<int32_t> shown;
    std::thread display([&] {
        VideoFrame out;
        while (!done.load() || queue.readyCount() > 0) {
            const int32_t now = playTime.fetch_add(3);
            if (queue.take(now, out, false)) {
                shown.push_back(out.timeMs);
            } else {
                std::this_thread::yield();
            }
        }
    });
    for (int32_t i = 0; i < kFrames; ++i) {
        while (!queue.put(frameAt(i * 4), playTime.load())) std::this_thread::yield();
    }
    done = true;
    display.join();
    std::vector<int32_t> all = host.released();
    EXPECT_EQ(static_cast<int32_t>(all.size()), queue.droppedCount());
    all.insert(all.end(), shown.begin(), shown.end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(static_cast<int32_t>(all.size()), kFrames);
    for (int32_t i = 0; i < kFrames; ++i) ASSERT_EQ(all[static_cast<size_t>(i)], i * 4);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(queue.freeCount(), 3);
}

}  // namespace
}  // namespace lumio
