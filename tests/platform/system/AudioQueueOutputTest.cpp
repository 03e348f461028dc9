/*
 * Drives AudioQueueOutput with a fake channel and checks what reaches the host's queue and whether
 * packets return to their pool. Two hosts serve this: the fixture's clocked one plays buffers as
 * the test advances time and records them in played_, while ScriptedHost plays nothing and lets
 * the test call the refill callback by hand. Data goes from channel to packet to queue buffer, and
 * packetsOut shows packets not yet given back. The closing tests check the channel registry and a
 * packet without a pool.
 */
#include "platform/os/ClockSource.h"
#include "platform/os/ClockedAudioOutput.h"
#include "platform/system/AudioChannelRegistry.h"
#include "platform/system/AudioQueueOutput.h"

#include "tests/platform/system/AudioQueueTestSupport.h"

#include <algorithm>

namespace platform {
namespace {

using testing::AudioHeapTest;
using testing::FakeChannel;
using testing::PlayedBuffers;

// Also true for no bytes at all, so the tests check the buffer's size as well.
bool allZero(const std::vector<uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

TEST(AudioQueueBufferSizeTest, HundredMillisecondsOrFortyForTheSpeechCodecs) {
    struct Case {
        uint32_t formatWord;
        uint32_t rate;
        int32_t bytes;
    };
    // Bytes are rate times frame size times duration, rounded down: 11025 * 1 * 0.1 gives 1102,
    // 44100 * 4 * 0.1 gives 17640, and 16000 * 2 * 0.04 gives 1280. 0x92 gets the full 100 ms at
    // the same rate and so 3200.
    for (const Case& c : {Case{0x0, 11025, 1102}, Case{0x3, 44100, 17640}, Case{0xB2, 16000, 1280},
                          Case{0x72, 8000, 640}, Case{0x82, 16000, 1280}, Case{0x92, 16000, 3200},
                          Case{0x1, 22050, 4410}}) {
        EXPECT_EQ(AudioQueueOutput::bufferSizeFor(c.formatWord, c.rate), c.bytes) << std::hex << c.formatWord;
    }
    const AudioStreamFormat format = AudioQueueOutput::streamFormatFor(0x3, 44100);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.bitsPerChannel, 16);
    EXPECT_EQ(format.bytesPerFrame(), 4u);
}

class AudioQueueOutputTest : public AudioHeapTest {
protected:
    FakeChannel channel_{0x0, 11025};  // mono, 8-bit: buffers of 1102 bytes
    // Declared before host_, which records into it, so that it is built first and destroyed last.
    PlayedBuffers played_;
    ClockedAudioOutput host_{testing::recordingInto(played_)};
    AudioSession session_;
};

TEST_F(AudioQueueOutputTest, WithNothingWaitingEveryBufferPlaysHalfABufferOfSilence) {
    auto output = createQueueOutput(channel_, host_, session_);
    ASSERT_TRUE(output->start());
    ASSERT_TRUE(output->isRunning());
    EXPECT_TRUE(session_.isPrepared());
    host_.advanceMillis(1000);
    // 551 bytes last about 50 ms at 11025 bytes a second, so a second has room for some twenty
    // buffers; 8 leaves plenty of slack.
    ASSERT_GE(played_.buffers.size(), 8u);
    for (const auto& buffer : played_.buffers) {
        EXPECT_EQ(buffer.size(), 551u);
        EXPECT_TRUE(allZero(buffer));
    }
    EXPECT_EQ(channel_.packetsOut, 0);
}

TEST_F(AudioQueueOutputTest, ChannelPacketsArePlayedAndReturnedToTheirPool) {
    channel_.bytesPerFill = 1102;
    // Any value but 0 would do: it tells the channel's sound from silence.
    channel_.fillValue = 9;
    auto output = createQueueOutput(channel_, host_, session_);
    ASSERT_TRUE(output->start());
    // Priming asked the channel for packets, and never keeps more than five waiting.
    EXPECT_LE(output->waitingPackets(), AudioQueueOutput::kMaxWaitingPackets);
    EXPECT_GT(output->waitingPackets(), 0);
    host_.advanceMillis(2000);
    const auto full = std::count_if(played_.buffers.begin(), played_.buffers.end(), [](const auto& buffer) {
        return buffer.size() == 1102 && std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 9; });
    });
    EXPECT_GE(full, 5);
    // Packets already copied into buffers are back in the pool, so those still out are exactly the
    // waiting ones.
    EXPECT_EQ(channel_.packetsOut, output->waitingPackets());
    // Destroying the output must hand back the packets that still wait.
    output.reset();
    EXPECT_EQ(channel_.packetsOut, 0);
}

TEST_F(AudioQueueOutputTest, MutedOutputKeepsRunningAndPlaysSilence) {
    channel_.bytesPerFill = 1102;
    channel_.fillValue = 9;
    auto output = createQueueOutput(channel_, host_, session_);
    ASSERT_TRUE(output->start());
    output->mute();
    // The buffers filled before muting play out first.
    host_.advanceMillis(1000);
    // Drops what was recorded so far, so the checks below see buffers filled after mute() alone.
    played_.buffers.clear();
    host_.advanceMillis(500);
    EXPECT_TRUE(output->isRunning());
    ASSERT_FALSE(played_.buffers.empty());
    for (const auto& buffer : played_.buffers) {
        // Muted buffers are full length, unlike the half buffers of 551 bytes played when no
        // packet waits.
        EXPECT_EQ(buffer.size(), 1102u);
        EXPECT_TRUE(allZero(buffer));
    }
    // A packet enqueued while muted goes straight back to its pool.
    const int waiting = output->waitingPackets();
    AudioPacket* packet = channel_.takePacket(1102);
    output->enqueuePacket(packet);
    EXPECT_EQ(output->waitingPackets(), waiting);
    // Equal counts show that the new packet went back while the ones that waited before muting are
    // still held.
    EXPECT_EQ(channel_.packetsOut, waiting);
}

TEST_F(AudioQueueOutputTest, StoppedOutputStaysSilentWhenStartedAgain) {
    channel_.bytesPerFill = 1102;
    auto output = createQueueOutput(channel_, host_, session_);
    ASSERT_TRUE(output->start());
    output->stop();
    EXPECT_FALSE(output->isRunning());
    EXPECT_FALSE(output->isPlaying());
    EXPECT_EQ(output->waitingPackets(), 0);
    EXPECT_EQ(channel_.packetsOut, 0);
    EXPECT_EQ(host_.liveQueues(), 0u);

    played_.buffers.clear();
    // A true result does not mean that sound plays: after stop() the output accepts start() but no
    // buffer is heard.
    ASSERT_TRUE(output->start());
    host_.advanceMillis(1000);
    EXPECT_TRUE(played_.buffers.empty());
}

TEST_F(AudioQueueOutputTest, ShutdownUnregistersTheInterruptionListener) {
    auto output = createQueueOutput(channel_, host_, session_);
    ASSERT_TRUE(output->start());
    // Starting twice must not register a second listener, or the count below would be 2.
    ASSERT_TRUE(output->start());
    EXPECT_EQ(session_.listenerCount(), 1u);
    output->shutdown();
    EXPECT_EQ(session_.listenerCount(), 0u);
    EXPECT_FALSE(output->isRunning());
}

// A host whose queues keep their callback and buffers with the host, so that a test can play the part
// of a refill that was already in flight, and count starts.
class ScriptedHost final : public HostAudioOutput {
public:
    // Kept in the host and not in the queue, so that the callback and buffers remain usable after
    // the output has dropped its queue.
    struct State {
        HostAudioQueue::RefillCallback refill;
        std::vector<std::unique_ptr<AudioQueueBuffer>> buffers;
        std::vector<std::unique_ptr<uint8_t[]>> storage;
        int enqueued = 0;
        int starts = 0;
        bool running = false;
        bool refuseStart = false;
    };

    class Queue final : public HostAudioQueue {
    public:
        explicit Queue(State& state) : state_(state) {}
        // Buffers and their bytes are allocated one by one, so their addresses hold while the
        // vectors grow; the output and the tests keep pointers and references to them.
        AudioQueueBuffer* allocateBuffer(uint32_t capacity) override {
            state_.storage.push_back(std::make_unique<uint8_t[]>(capacity));
            state_.buffers.push_back(std::make_unique<AudioQueueBuffer>());
            state_.buffers.back()->data = state_.storage.back().get();
            state_.buffers.back()->capacity = capacity;
            return state_.buffers.back().get();
        }
        // Just counts. Nothing is played, so a buffer comes back to the output when the test calls
        // refill and not before.
        bool enqueueBuffer(AudioQueueBuffer&) override {
            ++state_.enqueued;
            return true;
        }
        bool start() override {
            ++state_.starts;
            // With refuseStart set the attempt is still counted, but the queue reports failure and
            // stays stopped.
            state_.running = !state_.refuseStart;
            return state_.running;
        }
        void stop() override { state_.running = false; }
        bool isRunning() const override { return state_.running; }
        float volume() const override { return 1.0f; }
        void setVolume(float) override {}

    private:
        State& state_;
    };

    // The queue refers to state, so the host must outlive the output; the tests declare it first.
    // A second queue would replace the stored callback.
    std::unique_ptr<HostAudioQueue> createQueue(const AudioStreamFormat&, HostAudioQueue::RefillCallback refill) override {
        state.refill = std::move(refill);
        return std::make_unique<Queue>(state);
    }

    State state;
};

TEST_F(AudioQueueOutputTest, RefillInFlightAfterStopEnqueuesNothing) {
    ScriptedHost host;
    auto output = createQueueOutput(channel_, host, session_);
    ASSERT_TRUE(output->start());
    const int enqueued = host.state.enqueued;
    EXPECT_GE(enqueued, 1);
    output->stop();
    // Plays a callback that arrives late, with a buffer from before the stop; the unchanged count
    // shows that it was not queued again.
    host.state.refill(*host.state.buffers.front());
    EXPECT_EQ(host.state.enqueued, enqueued);
}

TEST_F(AudioQueueOutputTest, OutOfMemoryWhileAskingForPacketsLeavesTheBufferQueued) {
    // Nothing to play: the first buffer plays silence, the others wait aside.
    ScriptedHost host;
    auto output = createQueueOutput(channel_, host, session_);
    ASSERT_TRUE(output->start());
    ASSERT_EQ(host.state.enqueued, 1);
    // The played silence buffer comes back, and the heap runs out while the channel fills a packet.
    channel_.fillHook = [] { pelgc::GCHeap::abortOutOfMemory(); };
    host.state.refill(*host.state.buffers.front());
    // The returned buffer must be queued again even though no packet could be filled: without it
    // nothing would be left in the queue to call back, and the sound would end for good.
    EXPECT_EQ(host.state.enqueued, 2);
}

TEST_F(AudioQueueOutputTest, OutOfMemoryWhileTheChannelFillsAPacketGivesThePacketBack) {
    ScriptedHost host;
    auto output = createQueueOutput(channel_, host, session_);
    ASSERT_TRUE(output->start());
    channel_.fillHook = [] { pelgc::GCHeap::abortOutOfMemory(); };
    host.state.refill(*host.state.buffers.front());
    // The packet being filled when memory ran out must not count as waiting, and after the reset
    // the pool must have it back.
    EXPECT_EQ(output->waitingPackets(), 0);
    output.reset();
    EXPECT_EQ(channel_.packetsOut, 0);
}

// Monotonic time the test sets by hand, installed while it lives.
class FixedClock final : public ClockSource {
public:
    // Uninstalls itself on destruction, so an instance has to live as long as the code that reads
    // the time through it. Instances cannot be nested, as the inner one would leave none
    // installed.
    FixedClock() { installClockSource(this); }
    ~FixedClock() override { installClockSource(nullptr); }
    uint64_t monotonicNanos() const override { return nanos; }
    uint64_t wallClockNanos() const override { return nanos; }
    // 100 seconds, so that the start times below, up to 10 seconds in the past, do not fall below
    // zero.
    uint64_t nanos = 100'000'000'000;
};

TEST_F(AudioQueueOutputTest, BuffersAsideTakeAFullBufferOfPacketsAndCountUntilHeard) {
    FixedClock clock;
    // Nothing to play: the first buffer plays silence, the other seven wait aside.
    ScriptedHost host;
    auto output = createQueueOutput(channel_, host, session_);
    ASSERT_TRUE(output->start());
    ASSERT_EQ(host.state.enqueued, 1);
    // The capacity stays 1102 while the size varies, as with a packet that the channel filled in
    // part.
    const auto packet = [&](int32_t size) {
        AudioPacket* made = channel_.takePacket(1102);
        made->setSize(size);
        return made;
    };
    // Less than a buffer's worth waits; a buffer's worth goes out into the buffers aside, whole packets each.
    output->enqueuePacket(packet(500));
    EXPECT_EQ(host.state.enqueued, 1);
    EXPECT_EQ(output->heldBytes(), 500);
    output->enqueuePacket(packet(700));
    // 500 + 700 = 1200 reaches the 1102 bytes of a buffer, so both packets go out. They do not fit
    // into one buffer together and packets are not split, so two buffers join the silence: 1 + 2 =
    // 3.
    EXPECT_EQ(host.state.enqueued, 3);
    EXPECT_EQ(output->waitingPackets(), 0);
    // Held: each buffer whole until it has started, then less what has played since (11025 bytes a second).
    AudioQueueBuffer& silence = *host.state.buffers[0];
    AudioQueueBuffer& first = *host.state.buffers[1];
    AudioQueueBuffer& second = *host.state.buffers[2];
    const uint64_t now = clock.nanos / 1000;
    struct Case {
        uint64_t silenceStart, firstStart, secondStart;
        int64_t held;
        bool stalled;
    };
    // A start time of 0 means unknown. In the third case the first buffer has played 20 ms, 220
    // bytes, which leaves 280 of its 500, and the second is still whole. In the last the first is
    // long finished and the second has played 5 ms, 55 bytes. The silence is not counted as held.
    // Stalled is expected where the next sound is a full second away, not where it is 25 ms off.
    for (const Case& c : {Case{0, 0, 0, 1200, false},                          // no start times known
                          Case{now - 10'000, now + 1'000'000, 0, 1200, true},  // silence heard, the rest to come
                          Case{now - 60'000, now - 20'000, now + 25'000, 280 + 700, false},
                          Case{now - 200'000, now - 10'000'000, now - 5'000, 700 - 55, false}}) {
        silence.startMicros = c.silenceStart;
        first.startMicros = c.firstStart;
        second.startMicros = c.secondStart;
        SCOPED_TRACE(c.held);
        EXPECT_EQ(output->heldBytes(), c.held);
        EXPECT_EQ(output->stalled(), c.stalled);
    }
}

TEST_F(AudioQueueOutputTest, EndOfInterruptionRestartsARunningQueue) {
    ScriptedHost host;
    auto output = createQueueOutput(channel_, host, session_);
    ASSERT_TRUE(output->start());
    EXPECT_EQ(host.state.starts, 1);
    session_.reportInterruption(true);
    // The beginning of an interruption starts nothing; the restart comes with its end.
    EXPECT_EQ(host.state.starts, 1);
    session_.reportInterruption(false);
    EXPECT_EQ(host.state.starts, 2);
    EXPECT_TRUE(output->isRunning());

    // A session that cannot be activated again stops the output.
    session_.setActivationAllowed(false);
    session_.reportInterruption(false);
    EXPECT_FALSE(output->isRunning());
}

TEST_F(AudioQueueOutputTest, QueueThatDoesNotStartLeavesTheOutputNotRunning) {
    ScriptedHost host;
    host.state.refuseStart = true;
    auto output = createQueueOutput(channel_, host, session_);
    // start() reports true although the queue refused, so isRunning() is what tells whether sound
    // is playing.
    EXPECT_TRUE(output->start());
    EXPECT_FALSE(output->isRunning());
}

TEST(AudioChannelRegistryTest, ChannelsAreListedNewestFirst) {
    FakeChannel a(0, 11025);
    FakeChannel b(0, 11025);
    FakeChannel c(0, 11025);
    AudioChannelRegistry registry;
    registry.add(a);
    registry.add(b);
    registry.add(c);
    registry.remove(b);
    // Removing a channel that is no longer listed changes nothing.
    registry.remove(b);
    std::vector<QueueOutputChannel*> seen;
    registry.forEach([&](QueueOutputChannel& channel) {
        seen.push_back(&channel);
        // Removing the channel being visited must not break the walk: the older one after it is
        // still reached.
        registry.remove(channel);
    });
    EXPECT_EQ(seen, (std::vector<QueueOutputChannel*>{&c, &a}));
    seen.clear();
    registry.forEach([&](QueueOutputChannel& channel) { seen.push_back(&channel); });
    EXPECT_TRUE(seen.empty());
}

TEST(AudioPacketTest, PacketWithoutPoolIsDestroyedOnRelease) {
    AudioPacket* packet = createAudioPacket(0);
    EXPECT_EQ(packet->capacity(), 0);
    EXPECT_EQ(packet->size(), 0);
    // The size cannot exceed the capacity, so with room for 0 bytes it stays 0.
    packet->setSize(5);
    EXPECT_EQ(packet->size(), 0);
    // Without a pool to return to, the packet is destroyed here and the pointer must not be used
    // again.
    packet->release();
}

}  // namespace
}  // namespace platform
