// Fuzz entry for the Spark decoder: the input is a run of pictures, each preceded by its length in
// two bytes (big-endian). Pictures go to a codec instance as the decoder filter sends them: a picture
// of another size makes a new instance at the probed size. Every delivered picture is converted to
// ARGB and sampled, so the planes the instance hands out are read whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "media/video/VideoCodecInstance.h"
#include "tests/fuzz/FuzzChecks.h"
#include "tests/fuzz/SparkTablesHeld.h"

namespace {

using namespace lumio;

// Sizes up to this are decoded; larger ones only probed, to keep runs quick.
constexpr int32_t kLargestFuzzedSide = 1024;

void checkPicture(const VideoCodecInstance& instance) {
    require(instance.planes[VideoCodecInstance::kY] != nullptr && instance.yStride >= instance.width);
    std::vector<uint32_t> pixels(size_t(instance.width) * instance.height);
    const VideoImage image{VideoImage::kArgb32, instance.width, instance.height, true, instance.width * 4,
                           reinterpret_cast<uint8_t*>(pixels.data())};
    require(instance.convertToImage(&image) == VideoCodecStatus::kOk);
    // Bottom-up: the last picture row is the first in memory.
    uint32_t row[2];
    instance.sampleRow(0, (instance.height - 1) << 16, 1, row);
    require(row[0] == pixels[0]);
    instance.sampleRow((instance.width - 1) << 16, 0, 2, row);  // crosses the right edge
    require(row[0] == 0xFF000000u && row[1] == 0xFF000000u);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    holdSparkTables();
    std::unique_ptr<VideoCodecInstance> instance;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(size_t(data[at]) << 8 | data[at + 1], size - at - 2);
        const uint8_t* picture = data + at + 2;
        at += 2 + length;
        int32_t type = 0;
        int32_t width = 0;
        int32_t height = 0;
        if (!instance) {
            std::unique_ptr<VideoCodecInstance> probe = VideoCodecInstance::createSpark(16, 16);
            if (probe->probeHeader(picture, uint32_t(length), type, width, height) != VideoCodecStatus::kOk) continue;
            if (width > kLargestFuzzedSide || height > kLargestFuzzedSide) continue;
            instance = VideoCodecInstance::createSpark(width, height);
        }
        VideoCodecStatus status = instance->decode(picture, uint32_t(length), nullptr);
        if (status == VideoCodecStatus::kSizeChanged) {
            require(instance->probeHeader(picture, uint32_t(length), type, width, height) == VideoCodecStatus::kOk);
            require(width != instance->width || height != instance->height);
            if (width > kLargestFuzzedSide || height > kLargestFuzzedSide) continue;
            instance = VideoCodecInstance::createSpark(width, height);
            status = instance->decode(picture, uint32_t(length), nullptr);
            require(status != VideoCodecStatus::kSizeChanged);
        }
        if (status == VideoCodecStatus::kOk) checkPicture(*instance);
        if (length > 0 && picture[0] == 0xFF) {
            require(instance->setOption({VideoCodecOption::kPostFilterMode, picture[length > 1 ? 1 : 0] & 3}) ==
                    VideoCodecStatus::kOk);
        }
    }
    return 0;
}
