#pragma once

#include <cstdint>

namespace lumio::media {

// One encoded sound as the decompressors and the mixer see it: an embedded sound, a script Sound's
// data, a stream's current block. The format word holds stereo in bit 0, 16-bit samples in bit 1
// (else unsigned 8-bit), the rate index in bits 2-3 (5512, 11025, 22050, 44100 Hz) and the format
// code in bits 4-15.
struct SoundDefinition {
    static constexpr uint32_t kNoEnd = 2147483647;
    // Format codes.
    static constexpr uint32_t kPcmNative = 0;
    static constexpr uint32_t kAdpcm = 1;
    static constexpr uint32_t kMp3 = 2;
    static constexpr uint32_t kPcmLittleEndian = 3;
    static constexpr uint32_t kNellymoser16k = 4;
    static constexpr uint32_t kNellymoser8k = 5;
    static constexpr uint32_t kNellymoser = 6;
    static constexpr uint32_t kAlaw = 7;
    static constexpr uint32_t kUlaw = 8;
    static constexpr uint32_t kSpeex = 11;
    static constexpr uint32_t kGenerated = 16;

    [[nodiscard]] uint32_t formatCode() const { return (format >> 4) & 0xFFF; }
    [[nodiscard]] bool stereo() const { return (format & 1) != 0; }
    [[nodiscard]] bool sixteenBit() const { return (format & 2) != 0; }
    [[nodiscard]] int32_t channels() const { return stereo() ? 2 : 1; }
    // The shift that turns frames at the sound's rate into frames at 44.1 kHz.
    [[nodiscard]] int32_t rateShift() const { return rateShiftOf(format); }
    [[nodiscard]] int32_t rate() const { return rateOf(format); }
    [[nodiscard]] int32_t bytesPerFrame() const { return bytesPerFrameOf(format); }

    [[nodiscard]] static int32_t rateShiftOf(uint32_t format) { return 3 - static_cast<int32_t>((format >> 2) & 3); }
    [[nodiscard]] static int32_t rateOf(uint32_t format);
    // The rate a stream's audio plays at: the voice codecs fix theirs (16000 Hz for Nellymoser 16 kHz
    // and Speex, 8000 Hz for Nellymoser 8 kHz and G.711), the others take the rate index.
    [[nodiscard]] static int32_t streamRateOf(uint32_t format);
    [[nodiscard]] static int32_t bytesPerFrameOf(uint32_t format) {
        return ((format & 2) != 0 ? 2 : 1) * ((format & 1) != 0 ? 2 : 1);
    }
    // Formats whose samples extract can decode: codes 0 to 8, 10 and 11.
    [[nodiscard]] static bool isExtractable(uint32_t format);
    // A stream's format from the header byte of its audio (laid out as the format word's low byte):
    // the format and the samples a block of it holds; frames a packet and the rate in kHz matter to
    // the speech codecs. The other stream fields start over.
    void initStreamFormat(uint8_t header, int32_t framesPerPacket, int32_t rateKHz);
    // The samples one block of stream audio holds, from its header byte and the bytes after it
    // (payloadLength; 0 when unknown, then by the format alone, with the speech codecs' frames a
    // packet and rate in kHz); MP3 and AAC keep previous.
    [[nodiscard]] static int32_t streamBlockSamples(uint8_t header, int32_t payloadLength, int32_t previous,
                                                    int32_t framesPerPacket, int32_t rateKHz);

    uint32_t format = 0;
    // Frames at the sound's own rate; kNoEnd for a generated sound without end.
    uint32_t sampleCount = 0;
    const uint8_t* data = nullptr;
    int32_t dataLength = 0;
    // Frames that decoding drops at the start (an encoder's delay).
    int32_t seekSamples = 0;
    // All the data is there.
    bool complete = false;
    // Decoding ran out of data while the sound was still loading.
    bool underrun = false;
    // Stream sounds: frames per timeline frame; 0 for a sound that is not block-based.
    int32_t samplesPerBlock = 0;
    // The data block may be reallocated while the sound plays.
    bool dataMayMove = false;
};

}  // namespace lumio::media
