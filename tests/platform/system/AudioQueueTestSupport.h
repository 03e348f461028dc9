#pragma once

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/AudioSink.h"
#include "platform/system/AudioPacket.h"
#include "platform/system/QueueOutputChannel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::testing {

// A playback channel whose packets are filled with one byte value, bytesPerFill bytes at a time (0: the
// channel has nothing to play). Its pool counts the packets out of it. It may be used from an audio
// thread while the test changes what it plays; the hook, when set before the output starts, runs at
// the start of every fill.
class FakeChannel final : public QueueOutputChannel, public AudioPacketPool {
public:
    FakeChannel(uint32_t formatWord, uint32_t rate) : formatWord_(formatWord), rate_(rate) {}
    ~FakeChannel() {
        while (free_) {
            AudioPacket* packet = free_;
            free_ = packet->poolNext;
            delete packet;
        }
    }

    uint32_t formatWord() const override { return formatWord_; }
    uint32_t sampleRate() const override { return rate_; }
    AudioPacket* takePacket(int32_t capacity) override {
        std::lock_guard lock(mutex_);
        ++packetsOut;
        if (free_ && free_->capacity() == capacity) {
            AudioPacket* packet = free_;
            free_ = packet->poolNext;
            return packet;
        }
        return AudioPacket::create(capacity, this);
    }
    int32_t fillPacket(AudioPacket& packet) override {
        if (fillHook) fillHook();
        const int32_t bytes = std::min(bytesPerFill.load(), packet.capacity());
        std::memset(packet.data(), fillValue.load(), static_cast<size_t>(std::max(bytes, 0)));
        return bytes;
    }
    void returnPacket(AudioPacket* packet) override {
        std::lock_guard lock(mutex_);
        --packetsOut;
        packet->poolNext = free_;
        free_ = packet;
    }

    std::atomic<int32_t> bytesPerFill = 0;
    std::atomic<uint8_t> fillValue = 0;
    std::atomic<int> packetsOut = 0;
    std::function<void()> fillHook;

private:
    uint32_t formatWord_;
    uint32_t rate_;
    std::mutex mutex_;
    AudioPacket* free_ = nullptr;
};

// Keeps every played buffer.
struct PlayedBuffers {
    std::vector<std::vector<uint8_t>> buffers;
};

class RecordingSink final : public AudioSink {
public:
    explicit RecordingSink(PlayedBuffers& played) : played_(played) {}
    void play(std::span<const uint8_t> bytes) override { played_.buffers.emplace_back(bytes.begin(), bytes.end()); }

private:
    PlayedBuffers& played_;
};

inline AudioSinkFactory recordingInto(PlayedBuffers& played) {
    return [&played](const AudioStreamFormat&, int) { return std::make_unique<RecordingSink>(played); };
}

// Refills run inside the heap, so each test has one: its own, made and destroyed with it, unless the
// process's heap already runs. That one is kept: what other tests of the suite made for the whole
// process (the shared device fonts) lives in it, and would be left dangling.
class AudioHeapTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (pelgc::GCHeap::instance() != nullptr) return;
        ownHeap_ = true;
        ASSERT_NE(pelgc::GCHeap::init(pelgc::GCHeapSettings{}), nullptr);
    }
    void TearDown() override {
        if (ownHeap_) (void)pelgc::GCHeap::destroy();
    }

private:
    bool ownHeap_ = false;
};

}  // namespace platform::testing
