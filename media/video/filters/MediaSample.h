#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace lumio {

// One compressed sample on its way from the stream to a decoder: an audio or video tag body (its
// first byte the tag header byte), or a marker. Reference counted across the stream's threads and the
// decode threads: the count starts at 1 and the last release deletes the sample.
class MediaSample {
public:
    enum Kind : int32_t {
        kAudio = 8,
        kVideo = 9,
        kAudioGap = 10,           // no payload
        kAudioFormatChange = 11,  // the new sound format (int32), then its PCM format (AudioFormat)
        kVideoFormatChange = 12,  // the payload starts with the new video codec id (int32)
    };
    // The PCM format after an audio format change's codec.
    struct AudioFormat {
        int32_t sampleRate = 0;
        uint8_t sampleBytes = 0;
        uint8_t channels = 0;
    };
    enum FrameKind : int32_t {
        kOther = 0,
        kKeyFrame = 1,
        kInterFrame = 2,
        kDisposableInterFrame = 3,
        kCodecConfiguration = 4,
    };

    // headerBytes: how many bytes of the payload precede the codec data (1 for most codecs).
    [[nodiscard]] static MediaSample* create(Kind kind, int32_t timestampMs, FrameKind frameKind,
                                             std::vector<uint8_t> payload, int32_t headerBytes);
    // An audio format change: the sound format, little-endian, then the rate (little-endian), bytes a
    // sample and channels.
    [[nodiscard]] static MediaSample* createAudioFormatChange(int32_t timestampMs, int32_t soundFormat,
                                                              const AudioFormat& format);
    MediaSample(const MediaSample&) = delete;
    MediaSample& operator=(const MediaSample&) = delete;

    void addRef() { refCount_.fetch_add(1, std::memory_order_relaxed); }
    void release();
    [[nodiscard]] int32_t referenceCount() const { return refCount_.load(std::memory_order_relaxed); }

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] int32_t timestamp() const { return timestamp_; }
    [[nodiscard]] FrameKind frameKind() const { return frameKind_; }
    [[nodiscard]] const uint8_t* data() const { return payload_.data(); }
    [[nodiscard]] uint32_t length() const { return static_cast<uint32_t>(payload_.size()); }
    [[nodiscard]] int32_t headerBytes() const { return headerBytes_; }
    // The codec id of a format change; -1 when the payload is too short for one.
    [[nodiscard]] int32_t formatCodec() const;
    // The PCM format of an audio format change (zeros when the payload is too short).
    [[nodiscard]] AudioFormat audioFormat() const;

private:
    MediaSample(Kind kind, int32_t timestampMs, FrameKind frameKind, std::vector<uint8_t> payload, int32_t headerBytes)
        : kind_(kind), timestamp_(timestampMs), frameKind_(frameKind), payload_(std::move(payload)),
          headerBytes_(headerBytes) {}
    ~MediaSample() = default;

    Kind kind_;
    int32_t timestamp_;
    FrameKind frameKind_;
    std::vector<uint8_t> payload_;
    int32_t headerBytes_;
    std::atomic<int32_t> refCount_{1};
};

}  // namespace lumio
