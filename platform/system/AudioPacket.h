#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class AudioPacket;

// The pool a packet returns to when it is released (a playback channel's packet pool).
class AudioPacketPool {
public:
    virtual void returnPacket(AudioPacket* packet) = 0;

protected:
    ~AudioPacketPool() = default;
};

// A packet of decoded PCM on its way from a playback channel to an output. Packets live in the engine
// allocator; their data is not cleared.
class AudioPacket {
public:
    // A packet with room for capacity bytes; a negative capacity is the heap's too-large-object abort.
    [[nodiscard]] static AudioPacket* create(int32_t capacity, AudioPacketPool* pool = nullptr);

    // Back to the pool; a packet without a pool is destroyed.
    virtual void release();
    virtual ~AudioPacket();
    AudioPacket(const AudioPacket&) = delete;
    AudioPacket& operator=(const AudioPacket&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* pointer);

    [[nodiscard]] AudioPacketPool* pool() const { return pool_; }
    [[nodiscard]] int32_t capacity() const { return capacity_; }
    [[nodiscard]] uint8_t* data() { return data_; }
    [[nodiscard]] const uint8_t* data() const { return data_; }
    // The bytes of PCM the packet holds (0 to capacity).
    [[nodiscard]] int32_t size() const { return size_; }
    void setSize(int32_t size);

    // The link of the pool's free list.
    AudioPacket* poolNext = nullptr;
    // The link of an output's play list.
    AudioPacket* playNext = nullptr;
    // The stream time of its first sample, in milliseconds (0 when the channel does not tell).
    int32_t timestampMs = 0;

private:
    AudioPacket(int32_t capacity, AudioPacketPool* pool);

    AudioPacketPool* pool_;
    int32_t capacity_;
    int32_t size_ = 0;
    uint8_t* data_;
};

// The packet maker the channels' pools use.
[[nodiscard]] inline AudioPacket* createAudioPacket(int32_t capacity, AudioPacketPool* pool = nullptr) {
    return AudioPacket::create(capacity, pool);
}

}  // namespace platform
