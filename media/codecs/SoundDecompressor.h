#pragma once

#include <array>
#include <cstdint>

namespace lumio::media {

struct SoundDefinition;

// What a sound channel or a stream pulls signed 16-bit PCM from: one per format, attached to a sound
// definition. Output is interleaved, at the definition's declared rate and channel count. Codecs
// answer with counts and status codes and never throw.
class SoundDecompressor {
public:
    virtual ~SoundDecompressor() = default;

    // Binds the decompressor to the sound. reset starts from the data's beginning with fresh decoder
    // state; without it decoding continues into the new data (stream packets). count asks for the
    // sound's total sample count to be stored in the definition.
    virtual void attach(SoundDefinition* sound, bool reset, bool count);
    // Starts again on new data.
    virtual void reattach(SoundDefinition* sound) { (void)sound; }
    // Produces up to frames sample frames into destination and answers how many; a null destination
    // skips them. Fewer than asked: the data is exhausted, damaged or not loaded yet.
    virtual int32_t decompress(int16_t* destination, int32_t frames) = 0;
    // The decoder's state after the last pull: 3 and 4 mean it cannot go on.
    [[nodiscard]] virtual int32_t status() const { return 0; }
    // Concealment samples for a lost stream packet.
    virtual int32_t decompressLost(int16_t* destination, int32_t frames) {
        (void)destination;
        (void)frames;
        return 0;
    }
    // The samples a decoder holds back behind those it gave (a delay line), given out once its stream
    // has ended so that none is lost; 0 when it holds none.
    virtual int32_t releaseHeld(int16_t* destination, int32_t frames) {
        (void)destination;
        (void)frames;
        return 0;
    }
    [[nodiscard]] virtual int32_t samplesAvailable() const { return 1 << 30; }
    // Voice activity, 0 to 100.
    [[nodiscard]] virtual int32_t activity() const { return 100; }
    // True when the decompressor reads from inside [data, data + length).
    [[nodiscard]] virtual bool usesBuffer(const uint8_t* data, int32_t length) const {
        (void)data;
        (void)length;
        return false;
    }

protected:
    // What the base attach calls after remembering the sound.
    virtual void prepare(SoundDefinition* sound, bool reset, bool count) {
        (void)sound;
        (void)reset;
        (void)count;
    }
    void resetHistory();

    SoundDefinition* sound_ = nullptr;
    const uint8_t* attachedData_ = nullptr;
    // Rate conversion: the phase accumulator (never reset after construction) and the last 32 input
    // frames, written at historyCount_ modulo 32.
    double phase_ = 0;
    uint32_t historyCount_ = 0;
    std::array<std::array<float, 2>, 32> history_{};
};

}  // namespace lumio::media
