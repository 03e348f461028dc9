/*
 * Builds media samples and packs or unpacks the small payload of format change markers. The writer
 * and the two readers share one layout, so a change to either side must be made in both.
 */
#include "media/video/filters/MediaSample.h"

#include <new>

namespace lumio {

MediaSample* MediaSample::create(Kind kind, int32_t timestampMs, FrameKind frameKind, std::vector<uint8_t> payload,
                                 int32_t headerBytes) {
    // Null when the object cannot be allocated. The payload is moved in, so its bytes are not
    // copied here.
    return new (std::nothrow) MediaSample(kind, timestampMs, frameKind, std::move(payload), headerBytes);
}

namespace {

constexpr size_t kCodecBytes = 4;
constexpr size_t kAudioFormatBytes = 12;

void appendInt32(std::vector<uint8_t>& bytes, int32_t value) {
    // Low byte first: 44100 (0xAC44) is stored as 44 AC 00 00.
    for (int32_t shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

int32_t readInt32(const uint8_t* bytes) {
    // Widened to unsigned before shifting, so a top byte of 0x80 or more does not overflow a
    // signed int.
    return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                uint32_t{bytes[3]} << 24);
}

}  // namespace

MediaSample* MediaSample::createAudioFormatChange(int32_t timestampMs, int32_t soundFormat, const AudioFormat& format) {
    std::vector<uint8_t> payload;
    appendInt32(payload, soundFormat);
    appendInt32(payload, format.sampleRate);
    payload.push_back(format.sampleBytes);
    payload.push_back(format.channels);
    // Two zero bytes bring the 10 written so far to kAudioFormatBytes; without them audioFormat()
    // would find the payload too short and return zeros.
    payload.insert(payload.end(), 2, 0);
    return create(kAudioFormatChange, timestampMs, kOther, std::move(payload), 0);
}

int32_t MediaSample::formatCodec() const { return payload_.size() >= kCodecBytes ? readInt32(payload_.data()) : -1; }

MediaSample::AudioFormat MediaSample::audioFormat() const {
    AudioFormat format;
    if (payload_.size() < kAudioFormatBytes) return format;
    format.sampleRate = readInt32(payload_.data() + kCodecBytes);
    format.sampleBytes = payload_[8];
    format.channels = payload_[9];
    return format;
}

void MediaSample::release() {
    // fetch_sub gives the count before the decrement, so 1 marks the last holder.
    if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace lumio
