#include "media/codecs/SoundDefinition.h"

namespace lumio::media {

int32_t SoundDefinition::rateOf(uint32_t format) {
    constexpr int32_t kRates[4] = {5512, 11025, 22050, 44100};
    return kRates[(format >> 2) & 3];
}

bool SoundDefinition::isExtractable(uint32_t format) {
    const uint32_t code = (format >> 4) & 0xFFF;
    return code < 12 && ((0xDFFu >> code) & 1) != 0;
}

void SoundDefinition::initStreamFormat(uint8_t header, int32_t framesPerPacket, int32_t rateKHz) {
    const uint32_t code = header >> 4;
    const int32_t shift = rateShiftOf(header);
    int32_t samples = samplesPerBlock;
    if (code == kPcmNative || code == kPcmLittleEndian) {
        samples = 1024 >> shift;
    } else if (code == kAdpcm) {
        samples = 2048 >> shift;
    } else if (code == kNellymoser16k) {
        samples = 768;
    } else if (code == kNellymoser8k) {
        samples = 256;
    } else if (code == kNellymoser) {
        samples = 2048 >> shift;
    } else if (code == kAlaw || code == kUlaw) {
        samples = 80 * framesPerPacket;
    } else if (code == kSpeex) {
        samples = framesPerPacket * (rateKHz > 8 ? 320 : 160);
    } else if (code != kMp3 && code != 10) {
        samples = 1024;
    }
    *this = SoundDefinition{};
    format = header;
    samplesPerBlock = samples;
}

}  // namespace lumio::media
