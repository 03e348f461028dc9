#pragma once

#include <atomic>
#include <cstdint>

#include "platform/system/PlatformCriticalSection.h"
#include "base/containers/PointerArray.h"

namespace lumio {

class MediaSample;

// The compressed samples a decoder host has not decoded yet, earliest first: the stream's feeder thread
// appends, a decode thread takes them in order (audio) or by play time (video, skipping late frames to
// the nearest usable key frame). The queue keeps the byte total of its samples and reuses its list
// nodes. Every operation holds the queue's lock; the byte total is also read without it.
class SampleQueue {
public:
    SampleQueue();
    // Releases every queued sample.
    ~SampleQueue();
    SampleQueue(const SampleQueue&) = delete;
    SampleQueue& operator=(const SampleQueue&) = delete;

    // Appends the sample as the newest; the queue takes over the caller's reference.
    void push(MediaSample* sample);
    // The earliest sample (the caller receives the reference), or null when the queue is empty.
    [[nodiscard]] MediaSample* pop();
    // The sample to decode for play time timeMs: the nearest key frame at or before the last sample due
    // by then, or a configuration record or format change met on the way (which must reach the
    // decoder). Every earlier sample is released and counted in dropped. Null when empty.
    [[nodiscard]] MediaSample* popForTime(int32_t timeMs, int32_t& dropped);
    // Releases every sample; with keepFormatChange the newest format change (kind 11 or 12) stays, alone.
    void clear(bool keepFormatChange);
    // The newest sample's time less the earliest's; 0 when empty.
    [[nodiscard]] int32_t span();
    [[nodiscard]] int32_t byteTotal() const { return byteTotal_.load(std::memory_order_relaxed); }

private:
    struct Node {
        MediaSample* sample = nullptr;
        Node* older = nullptr;
        Node* newer = nullptr;
    };
    static constexpr uint32_t kInitialPoolCapacity = 8;

    // Unlinks the node, takes its sample's bytes off the total and returns the node to the pool.
    MediaSample* take(Node* node);

    Node* earliest_ = nullptr;
    Node* newest_ = nullptr;
    std::atomic<int32_t> byteTotal_{0};
    PointerArray<Node> pool_{kInitialPoolCapacity};
    platform::PlatformCriticalSection lock_;
};

}  // namespace lumio
