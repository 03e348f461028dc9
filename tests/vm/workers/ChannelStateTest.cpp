/*
 * Exercises a message channel from one or more threads: order, queue limits, closing, listeners,
 * failed conversions and the termination of a blocked receiver. A test passes send a function that
 * makes the message, and reads the number back from the item that receive returns. The second
 * argument of send is the queue limit; with -1 the sends here do not wait. Where a test needs a
 * blocked thread, it polls the channel's waiting count first, so that the receive, close or
 * terminate that follows meets a thread already waiting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/workers/AggregateTestSupport.h"
#include "tests/vm/workers/WorkerTestSupport.h"
#include "vm/workers/ChannelState.h"

namespace vexcore {
namespace {

using testing::Latch;
using SendResult = ChannelState::SendResult;

// A message that records its value; the channel never materialises it here.
struct Message final : SharedItem {
    explicit Message(int value) : value(value) {}
    Atom toAtom(Toplevel& /*toplevel*/) override { return kUndefinedAtom; }
    int value;
};

// The returned function holds the number by copy, so it can run later and on another thread. Each
// call makes a new item, whose ownership passes to the caller.
std::function<std::unique_ptr<SharedItem>()> message(int value) {
    return [value] { return std::make_unique<Message>(value); };
}

// An empty result reads as -1, so test messages use values from 0 up. The cast relies on these
// tests sending nothing but Message items.
int messageValue(const std::unique_ptr<SharedItem>& item) { return item ? static_cast<Message&>(*item).value : -1; }

// Channels and their items live in the fixed allocator's memory, which the page heap serves. Threads
// that send or receive here belong to no worker, except where a test makes one.
class ChannelStateTest : public pelgc::testing::CollectorFixture {
protected:
    void SetUp() override {
        CollectorFixture::SetUp();
        channel_.assign(new ChannelState(1, 2));
    }
    void TearDown() override {
        // The channel has to go while the page heap that serves its memory is still up.
        channel_.reset();
        CollectorFixture::TearDown();
    }

    FixedHeapRef<ChannelState> channel_;
};

TEST_F(ChannelStateTest, KeepsOrderAcrossTheQueueGrowth) {
    // Nothing is received between the sends, so all 17 messages are held at once. The values 0 to
    // 16 double as the expected order.
    for (int i = 0; i < 17; ++i) EXPECT_EQ(channel_->send(nullptr, -1, message(i)), SendResult::kDelivered);
    EXPECT_EQ(channel_->queuedCount(), 17);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(messageValue(channel_->receive(nullptr, false)), i);
    EXPECT_FALSE(channel_->messageAvailable());
    // Passing false makes receive return null on an empty channel that is still open, instead of
    // waiting.
    EXPECT_EQ(channel_->receive(nullptr, false), nullptr);
}

TEST_F(ChannelStateTest, ClosingWithQueuedMessagesClosesOnTheLastReceive) {
    (void)channel_->send(nullptr, -1, message(1));
    (void)channel_->send(nullptr, -1, message(2));
    // Two messages are still queued, so the channel only goes to kClosing: it refuses new messages
    // but hands out the queued ones. The receive that empties the queue moves it to kClosed.
    channel_->close();
    EXPECT_EQ(channel_->status(), ChannelStatus::kClosing);
    EXPECT_EQ(channel_->send(nullptr, -1, message(3)), SendResult::kNotDelivered);
    EXPECT_EQ(messageValue(channel_->receive(nullptr, true)), 1);
    EXPECT_EQ(channel_->status(), ChannelStatus::kClosing);
    EXPECT_EQ(messageValue(channel_->receive(nullptr, true)), 2);
    EXPECT_EQ(channel_->status(), ChannelStatus::kClosed);
    // Closed and empty: a blocking receive does not wait.
    EXPECT_EQ(channel_->receive(nullptr, true), nullptr);
}

// Records what a listener hears, as text: "m" for a message, the status number for a state change.
class RecordingChannelListener final : public ChannelListener {
public:
    RecordingChannelListener(std::string& log, char name) : log_(log), name_(name) {}
    void onMessage() override { log_ += std::string(1, name_) + "m "; }
    void onStateChanged(ChannelStatus status) override {
        log_ += std::string(1, name_) + std::to_string(static_cast<int>(status)) + " ";
    }

private:
    // Both listeners append to the same string, which is what makes the order between them
    // visible.
    std::string& log_;
    char name_;
};

// Listeners hear every message and every state change, the last added first; a removed one hears
// nothing more; a close of a closed channel and a receive that leaves it closing tell nobody.
TEST_F(ChannelStateTest, ListenersHearMessagesAndStateChangesLastAddedFirst) {
    std::string log;
    RecordingChannelListener first(log, 'a');
    RecordingChannelListener second(log, 'b');
    channel_->addListener(&first);
    channel_->addListener(&second);
    (void)channel_->send(nullptr, -1, message(1));
    (void)channel_->send(nullptr, -1, message(2));
    channel_->close();
    (void)channel_->receive(nullptr, false);
    channel_->removeListener(&second);
    (void)channel_->receive(nullptr, false);
    channel_->close();
    // Each of the two sends gives "bm am"; the close with two messages queued gives "b1 a1". The
    // first receive leaves the channel closing and adds nothing. With b removed, the last receive
    // closes the channel and gives "a2", and the second close adds nothing.
    EXPECT_EQ(log, "bm am bm am b1 a1 a2 ");
    // The listener is a local object and the channel lives on until tear-down, so it is removed
    // before it goes out of scope.
    channel_->removeListener(&first);
}

TEST_F(ChannelStateTest, EmptyChannelClosesAtOnce) {
    // With nothing queued the channel skips kClosing, and closing it again changes nothing.
    channel_->close();
    EXPECT_EQ(channel_->status(), ChannelStatus::kClosed);
    channel_->close();
    EXPECT_EQ(channel_->status(), ChannelStatus::kClosed);
}

// Lets the test go on once the given number of threads block on the channel.
void awaitBlocked(ChannelState& channel, int32_t count) {
    while (channel.waitingCount() < count) std::this_thread::yield();
}

TEST_F(ChannelStateTest, QueueLimitWaitsForRoom) {
    (void)channel_->send(nullptr, -1, message(1));
    (void)channel_->send(nullptr, -1, message(2));
    Latch sent;
    std::thread sender([&] {
        // Two messages are queued and the limit is 2, so a third makes this send block. One
        // receive makes room, and the send returns with messages 2 and 3 in the queue.
        EXPECT_EQ(channel_->send(nullptr, 2, message(3)), SendResult::kDelivered);
        sent.open();
    });
    awaitBlocked(*channel_, 1);
    // The waiting count has shown the sender blocked inside send, so it cannot have opened the
    // latch yet.
    EXPECT_FALSE(sent.isOpen());
    EXPECT_EQ(messageValue(channel_->receive(nullptr, false)), 1);
    sent.wait();
    sender.join();
    EXPECT_EQ(messageValue(channel_->receive(nullptr, false)), 2);
    EXPECT_EQ(messageValue(channel_->receive(nullptr, false)), 3);
}

TEST_F(ChannelStateTest, QueueLimitZeroReturnsOnceEverythingIsReceived) {
    Latch sent;
    std::thread sender([&] {
        // With limit 0 the message is queued first and send then waits until the queue is empty,
        // so the receive below can already take it while the sender is blocked.
        EXPECT_EQ(channel_->send(nullptr, 0, message(1)), SendResult::kDelivered);
        sent.open();
    });
    awaitBlocked(*channel_, 1);
    EXPECT_FALSE(sent.isOpen());
    EXPECT_EQ(messageValue(channel_->receive(nullptr, false)), 1);
    sent.wait();
    sender.join();
}

TEST_F(ChannelStateTest, CloseWakesBlockedSenderAndReceiver) {
    // The sender needs a channel of its own: a message sent on the first one would satisfy the
    // receiver instead of leaving it blocked.
    FixedHeapRef<ChannelState> other(new ChannelState(1, 2));
    std::thread receiver([&] { EXPECT_EQ(channel_->receive(nullptr, true), nullptr); });
    (void)other->send(nullptr, -1, message(1));
    // One message is queued and the limit is 1, so the second send blocks, and the close ends it
    // as not delivered.
    std::thread sender([&] { EXPECT_EQ(other->send(nullptr, 1, message(2)), SendResult::kNotDelivered); });
    awaitBlocked(*channel_, 1);
    awaitBlocked(*other, 1);
    channel_->close();
    other->close();
    receiver.join();
    sender.join();
    // Nobody received from this channel, so its queue is not empty and the close stops at
    // kClosing.
    EXPECT_EQ(other->status(), ChannelStatus::kClosing);
}

TEST_F(ChannelStateTest, ConversionErrorQueuesNothingAndLeavesTheChannelUsable) {
    // The exception from the conversion passes through send to its caller. The send and receive
    // that follow would fail or hang if it had left the channel half changed.
    EXPECT_THROW((void)channel_->send(nullptr, -1, []() -> std::unique_ptr<SharedItem> { throw 1; }), int);
    EXPECT_FALSE(channel_->messageAvailable());
    EXPECT_EQ(channel_->send(nullptr, -1, message(5)), SendResult::kDelivered);
    EXPECT_EQ(messageValue(channel_->receive(nullptr, false)), 5);
}

TEST_F(ChannelStateTest, ManySendersOneReceiverLoseNothing) {
    constexpr int kSenders = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        // s is captured by copy because the loop changes it while the threads already run.
        senders.emplace_back([&, s] {
            // The value encodes sender and position: 437 is sender 2, message 37, as 2 * 200 + 37.
            // Limit 8 makes senders wait for the receiver along the way.
            for (int i = 0; i < kEach; ++i) (void)channel_->send(nullptr, 8, message(s * kEach + i));
        });
    }
    // Each sender's messages arrive in its own order.
    std::vector<int> last(kSenders, -1);
    for (int n = 0; n < kSenders * kEach; ++n) {
        const int value = messageValue(channel_->receive(nullptr, true));
        // Starting from -1 lets position 0 pass. The strict comparison catches duplicates as well
        // as reordering, so 800 receives that pass it must have seen each message once.
        EXPECT_GT(value % kEach, last[value / kEach]);
        last[value / kEach] = value % kEach;
    }
    // Joining comes after the receives, because a sender waiting for room ends only when its
    // messages are taken.
    for (std::thread& sender : senders) sender.join();
    EXPECT_FALSE(channel_->messageAvailable());
}

TEST_F(ChannelStateTest, TerminatingABlockedReceiverEndsItsReceive) {
    testing::ScriptedWorkerFactory factory;
    // Declared after the factory so that it is destroyed before it; the group creates its workers
    // through that factory.
    FixedHeapRef<Aggregate> group(new Aggregate(factory));
    // Created before the body is set, so the parent carries none; it is never started.
    FixedHeapRef<WorkerContext> parent = group->newWorker(nullptr);
    std::atomic<bool> ended{false};
    factory.body = [&](testing::ScriptedWorker& self) {
        // Passing the worker ties the blocked receive to it, so that terminating the worker can
        // end the wait with a null result.
        EXPECT_EQ(channel_->receive(&self, true), nullptr);
        ended.store(true);
    };
    FixedHeapRef<WorkerContext> worker = group->newWorker(parent.get());
    ASSERT_TRUE(group->startWorker(*worker));
    awaitBlocked(*channel_, 1);
    EXPECT_EQ(group->terminate(worker->id(), nullptr), Aggregate::TerminateResult::kTerminated);
    // The parent has no thread to finish it, so the shutdown ends it before the wait.
    group->requestShutdown();
    group->waitForAll();
    EXPECT_TRUE(ended.load());
    // The channel is as it was.
    EXPECT_EQ(channel_->status(), ChannelStatus::kOpen);
}

}  // namespace
}  // namespace vexcore
