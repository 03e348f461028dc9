/*
 * Reads rates and block sizes out of the packed format word. A stream's header byte has the same
 * low eight bits, so the same shift and frame-size helpers serve both.
 */
#include "media/codecs/SoundDefinition.h"

namespace lumio::media {

int32_t SoundDefinition::rateOf(uint32_t format) {
    constexpr int32_t kRates[4] = {5512, 11025, 22050, 44100};
    return kRates[(format >> 2) & 3];
}

int32_t SoundDefinition::streamRateOf(uint32_t format) {
    const uint32_t code = (format >> 4) & 0xFFF;
    if (code == kNellymoser16k || code == kSpeex) return 16000;
    if (code == kNellymoser8k || code == kAlaw || code == kUlaw) return 8000;
    return rateOf(format);
}

bool SoundDefinition::isExtractable(uint32_t format) {
    const uint32_t code = (format >> 4) & 0xFFF;
    // The mask has bits 0 to 8, 10 and 11 set, so code 9 fails. The test against 12 comes first
    // because a code can reach 4095, far beyond a valid shift.
    return code < 12 && ((0xDFFu >> code) & 1) != 0;
}

int32_t SoundDefinition::streamBlockSamples(uint8_t header, int32_t payloadLength, int32_t previous,
                                            int32_t framesPerPacket, int32_t rateKHz) {
    const uint32_t code = header >> 4;
    const int32_t shift = rateShiftOf(header);
    if (payloadLength > 0) {
        // Raw samples count by their size; Nellymoser blocks of 64 bytes hold 256 samples each.
        if (code == kPcmNative || code == kPcmLittleEndian) return payloadLength / bytesPerFrameOf(header);
        // Four samples a byte, rounded down to whole blocks: 100 bytes give 400, cut to 256.
        if (code == kNellymoser16k || code == kNellymoser8k || code == kNellymoser) return (payloadLength * 4) & ~255;
    }
    // The shift scales a 44.1 kHz count to the declared rate: at 11025 Hz it is 2, so 1024 becomes
    // 256.
    if (code == kPcmNative || code == kPcmLittleEndian) return 1024 >> shift;
    if (code == kAdpcm) return 2048 >> shift;
    if (code == kNellymoser16k) return 768;
    if (code == kNellymoser8k) return 256;
    if (code == kNellymoser) return 2048 >> shift;
    if (code == kAlaw || code == kUlaw) return 80 * framesPerPacket;
    if (code == kSpeex) return framesPerPacket * (rateKHz > 8 ? 320 : 160);
    if (code == kMp3 || code == 10) return previous;
    return 1024;
}

void SoundDefinition::initStreamFormat(uint8_t header, int32_t framesPerPacket, int32_t rateKHz) {
    // Worked out before the fields are cleared, since MP3 and AAC carry the old samplesPerBlock
    // over.
    const int32_t samples = streamBlockSamples(header, 0, samplesPerBlock, framesPerPacket, rateKHz);
    *this = SoundDefinition{};
    format = header;
    samplesPerBlock = samples;
}

}  // namespace lumio::media
