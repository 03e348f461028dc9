#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/codecs/SoundDefinition.h"
#include "media/sound/DecompressorCache.h"
#include "media/video/filters/MediaFilter.h"

namespace lumio {

// The decoder of a stream's compressed audio: each sample (an audio tag body, the tag header byte
// first) is handed to the engine's sound decompressor of its format as a sound definition, and its
// PCM pulled out in blocks stamped with stream times. The voice codecs (Nellymoser, G.711, Speex) are
// decoded a sample at a time into the filter's buffer and stretched from 8 or 16 kHz to 11025 or
// 22050 Hz; the other formats stream straight into the caller's buffer.
class AudioDecoderFilter final : public MediaFilter {
public:
    // The sound format of AAC, which no decompressor decodes.
    static constexpr int32_t kAacFormat = 160;
    // The sound flags (stereo, 16-bit, rate code) of a PCM format, and a PCM format from them.
    [[nodiscard]] static uint32_t soundFlagsOf(int32_t sampleRate, uint8_t channels, uint8_t sampleBytes);
    static void applySoundFlags(uint32_t flags, MediaFormat& format);
    // The frames to ask for when decoding one sample (its payload after the sample's header bytes);
    // -1 when the format gives no count.
    [[nodiscard]] static int32_t decodedSamplesFor(int32_t soundFormat, uint32_t payloadBytes, int32_t inputFrameBytes,
                                                   int32_t sampleRate);

    [[nodiscard]] static AudioDecoderFilter* create();

    bool getFormats(FormatLists& /*lists*/) override { return true; }
    // Takes software decoding of a sound format with a decompressor; the PCM format goes into out
    // (also when the call fails).
    bool setFormats(const MediaFormat& in, MediaFormat& out) override;
    bool pushSample(MediaSample* sample, bool wait) override;
    void getStatistics(MediaStatistics& /*statistics*/) override {}
    void endOfStream() override;
    void setQueueLimit(int32_t /*limit*/) override {}
    bool changeFormat(const MediaFormat& in, MediaFormat& out) override;
    bool setDeblocking(int32_t /*flags*/) override { return false; }
    void flush(int32_t resumeMs) override;
    bool stop(bool /*keep*/) override { return false; }
    bool resume(bool /*refilled*/) override { return true; }
    bool pullPicture(int32_t /*timeMs*/, VideoPicture& /*out*/, bool /*force*/) override { return false; }
    void releasePicture(VideoPicture& /*picture*/) override {}
    bool pullAudio(PcmPull& pull) override;
    int32_t platformClock() override { return 0; }
    void pause() override {}
    void setVolume(int32_t /*volume*/) override {}
    void detachDisplay() override {}
    void getDisplaySize(int32_t& /*width*/, int32_t& /*height*/) override {}
    bool describe(std::string& /*out*/) override { return false; }

    [[nodiscard]] const MediaFormat& outputFormat() const { return output_; }
    [[nodiscard]] bool loaded() const { return loaded_; }

private:
    AudioDecoderFilter() = default;
    ~AudioDecoderFilter() override;

    // Whether the format is decoded a sample at a time into the filter's buffer.
    [[nodiscard]] bool blockMode() const;
    bool pullBlock(PcmPull& pull);
    bool pullStream(PcmPull& pull);
    // Keeps a buffer of at least units 4-byte units.
    void reserveBuffer(int32_t units);
    // The frames the current sample decodes to.
    [[nodiscard]] int32_t currentSampleFrames() const;
    void dropCurrentSample();

    media::DecompressorCache decompressors_;
    media::SoundDecompressor* decompressor_ = nullptr;
    media::SoundDefinition definition_;
    bool reset_ = true;
    MediaFormat input_;
    MediaFormat output_;
    MediaSample* current_ = nullptr;
    int32_t frameBytes_ = 4;
    bool loaded_ = false;
    std::unique_ptr<int16_t[]> buffer_;
    int32_t bufferUnits_ = 0;
    int32_t available_ = 0;
    int32_t position_ = 0;
};

}  // namespace lumio
