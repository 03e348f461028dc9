#include "media/codecs/MpegFrameProbe.h"

namespace lumio::media {

namespace {

// Bitrates in kbit/s by bitrate index: the MPEG-1 rows of Layers I, II and III, then the rows of the
// low sampling frequencies (MPEG-2 and 2.5) for Layer I and for Layers II and III.
constexpr int32_t kMpegBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int32_t kMpegBaseRates[3] = {44100, 48000, 32000};

}  // namespace

bool probeMpegFrame(const uint8_t* header, MpegFrameInfo& info) {
    const int32_t keptRate = info.sampleRate;
    info = MpegFrameInfo{};
    info.sampleRate = keptRate;
    // Sync word, then the reserved values of version, layer, bitrate and rate.
    if (header[0] != 0xFF || (header[1] & 0xE0) != 0xE0) return false;
    const int32_t versionBits = (header[1] >> 3) & 3;
    const int32_t layerBits = (header[1] >> 1) & 3;
    const int32_t bitrateIndex = header[2] >> 4;
    const int32_t rateIndex = (header[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;

    const int32_t layer = 4 - layerBits;
    const int32_t versionIndex = (versionBits & 1) != 0 ? 0 : (versionBits & 2) != 0 ? 1 : 2;
    const int32_t row = versionIndex == 0 ? layer - 1 : (layer == 1 ? 3 : 4);
    const int32_t bitrate = kMpegBitrates[row][bitrateIndex] * 1000;
    const int32_t sampleRate = kMpegBaseRates[rateIndex] >> versionIndex;
    const int32_t padding = (header[2] >> 1) & 1;
    if (layer == 1) {
        info.frameBits = (12 * bitrate / sampleRate + padding) * 32;
        info.samplesPerFrame = 384;
    } else {
        const bool lowRateLayer3 = layer == 3 && versionIndex != 0;
        info.frameBits = ((lowRateLayer3 ? 72 : 144) * bitrate / sampleRate + padding) * 8;
        info.samplesPerFrame = lowRateLayer3 ? 576 : 1152;
    }
    info.versionIndex = versionIndex;
    info.rateIndex = rateIndex;
    info.sampleRate = sampleRate;
    info.channels = header[3] >= 0xC0 ? 1 : 2;
    info.durationMs = static_cast<float>(info.samplesPerFrame) * 1000.0f / static_cast<float>(sampleRate);
    return true;
}

}  // namespace lumio::media
