#pragma once

#include <cstdint>

namespace platform {

class AudioPacket;

// What a queue output needs of the playback channel that owns it.
class QueueOutputChannel {
public:
    // Format word: bit 0 stereo, bit 1 16-bit samples, bits 2-3 the rate index, bits 4 and up the codec.
    [[nodiscard]] virtual uint32_t formatWord() const = 0;
    [[nodiscard]] virtual uint32_t sampleRate() const = 0;
    // A packet of that capacity from the channel's pool (null when none can be had).
    [[nodiscard]] virtual AudioPacket* takePacket(int32_t capacity) = 0;
    // Fills the packet with decoded PCM and answers the bytes written, 0 or less when there is nothing.
    [[nodiscard]] virtual int32_t fillPacket(AudioPacket& packet) = 0;
    // The channel delivers its sound when pulled (fillPacket) whatever its codec.
    [[nodiscard]] virtual bool isPullMode() const { return false; }
    // The output is done with the packet: played, or dropped by a stop (its size the bytes it held).
    // Packets released to the channel's pool come here through it; an output's own pull buffer, which
    // it fills again and again, is reported after each fill has been taken.
    virtual void bufferPlayed(AudioPacket& /*packet*/) {}

    // The link of the player's channel registry.
    QueueOutputChannel* registryNext = nullptr;

protected:
    ~QueueOutputChannel() = default;
};

}  // namespace platform
