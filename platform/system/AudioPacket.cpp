/*
 * Builds a packet from two blocks of the engine allocator, the object and its PCM buffer, which
 * the destructor frees before operator delete frees the object.
 */
#include "platform/system/AudioPacket.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

#include <algorithm>

namespace platform {

AudioPacket* AudioPacket::create(int32_t capacity, AudioPacketPool* pool) {
    // Checked before the constructor's cast to size_t, which would turn -1 into the largest size.
    if (capacity < 0) pelgc::GCHeap::abortObjectTooLarge();
    return new AudioPacket(capacity, pool);
}

AudioPacket::AudioPacket(int32_t capacity, AudioPacketPool* pool)
    : pool_(pool), capacity_(capacity), data_(static_cast<uint8_t*>(pelgc::systemAlloc(static_cast<size_t>(capacity)))) {}

AudioPacket::~AudioPacket() { pelgc::systemFree(data_); }

void* AudioPacket::operator new(size_t size) { return pelgc::systemAlloc(size, pelgc::kSystemAllocZero); }

void AudioPacket::operator delete(void* pointer) { pelgc::systemFree(pointer); }

void AudioPacket::release() {
    if (pool_) {
        pool_->returnPacket(this);
    } else {
        delete this;
    }
}

// With a capacity of 100, 150 becomes 100 and -5 becomes 0.
void AudioPacket::setSize(int32_t size) { size_ = std::clamp(size, 0, capacity_); }

}  // namespace platform
