#include "tools/assetgen/pack/SilentMp3.h"

namespace assetgen {

namespace {

constexpr uint32_t kSampleRate = 44100;
constexpr uint32_t kSamplesPerFrame = 1152;
// 144 × 64,000 / 44,100 bytes, rounded down: every frame without its padding byte.
constexpr std::size_t kFrameBytes = 208;

}  // namespace

std::string silentMp3(uint32_t milliseconds) {
    const uint64_t samples = (static_cast<uint64_t>(milliseconds) * kSampleRate + 999) / 1000;
    const uint64_t frames = samples == 0 ? 1 : (samples + kSamplesPerFrame - 1) / kSamplesPerFrame;
    // The header: sync, MPEG-1, Layer III, no CRC (FF FB); bit rate index 5 (64 kbit/s), 44.1 kHz,
    // no padding (50); mono (C0). The side information after it is all zero, so each granule has no
    // main data and decodes to silence; the rest of the frame is zero as well.
    std::string frame(kFrameBytes, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x50';
    frame[3] = '\xC0';
    std::string sound;
    sound.reserve(frames * kFrameBytes);
    for (uint64_t i = 0; i < frames; ++i) sound.append(frame);
    return sound;
}

}  // namespace assetgen
