#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/os/HostAudioQueue.h"

namespace platform {

// The buffers a host audio queue hands out: each one owns its storage and keeps its address for
// the queue's whole life. Not locked: the queue guards it with its own lock.
class AudioQueueBufferStore {
public:
    [[nodiscard]] AudioQueueBuffer* allocate(uint32_t capacity) {
        auto owned = std::make_unique<OwnedBuffer>();
        owned->storage = std::make_unique<uint8_t[]>(capacity);
        owned->buffer.data = owned->storage.get();
        owned->buffer.capacity = capacity;
        buffers_.push_back(std::move(owned));
        return &buffers_.back()->buffer;
    }

    [[nodiscard]] size_t size() const { return buffers_.size(); }

private:
    struct OwnedBuffer {
        AudioQueueBuffer buffer;
        std::unique_ptr<uint8_t[]> storage;
    };

    std::vector<std::unique_ptr<OwnedBuffer>> buffers_;
};

}  // namespace platform
