#include "media/codecs/SoundDefinition.h"

#include <cmath>

#include "media/codecs/MpegFrameProbe.h"

namespace lumio::media {

int32_t SoundDefinition::rateOf(uint32_t format) {
    constexpr int32_t kRates[4] = {5512, 11025, 22050, 44100};
    return kRates[(format >> 2) & 3];
}

bool SoundDefinition::isExtractable(uint32_t format) {
    const uint32_t code = (format >> 4) & 0xFFF;
    return code < 12 && ((0xDFFu >> code) & 1) != 0;
}

void SoundDefinition::computeSampleCount() {
    exactSampleCount = 0;
    const uint32_t code = formatCode();
    if (code > 6 || data == nullptr) return;
    double frames = 0;
    switch (code) {
    case kPcmNative:
    case kPcmLittleEndian: frames = dataLength / bytesPerFrame(); break;
    case 1:
        if (dataLength > 0) frames = double(dataLength) * 8 / ((data[0] >> 6) + 2) / channels();
        break;
    case kMp3: {
        // Every frame the header check accepts, converted to the declared rate.
        MpegFrameInfo info;
        int32_t offset = 0;
        while (offset + 4 <= dataLength) {
            if (probeMpegFrame(data + offset, info)) {
                frames += double(info.samplesPerFrame) * rateOf(format) / info.sampleRate;
                offset += info.frameBits / 8;
            } else {
                ++offset;
            }
        }
        break;
    }
    default: frames = double(dataLength) * 4; break;
    }
    exactSampleCount = frames;
    if (frames < sampleCount) sampleCount = static_cast<uint32_t>(std::lround(frames));
}

}  // namespace lumio::media
