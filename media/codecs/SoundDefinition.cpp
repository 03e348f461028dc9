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

}  // namespace lumio::media
