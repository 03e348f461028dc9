// Fuzz entry for the VP6 decoder: the input is a run of frames, each preceded by a selector byte and
// its length in two bytes (big-endian). Selector bit 0 sends the frame to the alpha instance instead
// of the picture instance; bit 1 attaches the alpha instance to the picture for its frame. Frames
// go through the calls the decoder filter makes: probe when it is a key frame, decode, finish at the
// probed size (cropped by the selector's high bits); every delivered picture is converted to ARGB.
// Bit 2 skips the decode after a probe (size changes with no frame decoded between); bit 3 has the
// finished rows handed to a callback that reads the last row of every plane.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "media/video/VideoCodecInstance.h"
#include "media/video/vp6/Vp6Codec.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

using namespace lumio;

// Sizes up to this (four macroblocks a side; the seeds' pictures are two by three) are decoded; larger ones only probed, so
// that an input's pictures cost little to decode, convert and allocate (the decoder's steps do not change
// with the size past a few macroblocks: edges, inner blocks and vectors beyond the picture all occur).
constexpr int32_t kLargestVp6Side = 64;

struct Stream {
    std::unique_ptr<VideoCodecInstance> instance = Vp6Codec::create();
    int32_t width = 0;
    int32_t height = 0;
};

void checkVp6Picture(const VideoCodecInstance& instance) {
    require(instance.planes[VideoCodecInstance::kY] != nullptr && instance.yStride >= instance.width);
    std::vector<uint32_t> pixels(size_t(instance.width) * instance.height);
    const VideoImage image{VideoImage::kArgb32, instance.width, instance.height, true, instance.width * 4,
                           reinterpret_cast<uint8_t*>(pixels.data())};
    require(instance.convertToImage(&image) == VideoCodecStatus::kOk);
}

void readLastRows(void* sink, int32_t firstRow, int32_t rowCount, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                  const uint8_t* a, int32_t yStride, int32_t chromaStride) {
    if (rowCount <= 0) return;
    const ptrdiff_t last = ptrdiff_t{firstRow + rowCount - 1};
    uint32_t sum = y[last * yStride];
    if (u != nullptr && v != nullptr) sum += u[last / 2 * chromaStride] + v[last / 2 * chromaStride];
    if (a != nullptr) sum += a[last * yStride];
    *static_cast<uint32_t*>(sink) += sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Stream streams[2];
    require(streams[0].instance && streams[1].instance);
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t selector = data[at];
        const size_t length = std::min<size_t>(size_t(data[at + 1]) << 8 | data[at + 2], size - at - 3);
        // The frame in a buffer of its own, so that a read past its end leaves the allocation.
        const std::vector<uint8_t> frame(data + at + 3, data + at + 3 + length);
        at += 3 + length;
        Stream& stream = streams[selector & 1];
        VideoCodecInstance& instance = *stream.instance;
        if (length == 0 || (frame[0] & 0x80) == 0) {
            int32_t width = 0;
            int32_t height = 0;
            if (Vp6Codec::probeHeader(instance, frame.data(), uint32_t(length), width, height) != VideoCodecStatus::kOk) {
                continue;
            }
            require(width % 16 == 0 && height % 16 == 0);
            stream.width = width;
            stream.height = height;
        }
        if (stream.width > kLargestVp6Side || stream.height > kLargestVp6Side) continue;
        const bool probedOnly = (selector & 4) != 0 && (length == 0 || (frame[0] & 0x80) == 0);
        if (!probedOnly && Vp6Codec::decode(instance, frame.data(), uint32_t(length)) != VideoCodecStatus::kOk) continue;
        // The picture instance is given its alpha source, or none, before every finish.
        if ((selector & 1) == 0) (void)Vp6Codec::setAlphaSource(instance, selector & 2 ? streams[1].instance.get() : nullptr);
        const int32_t crop = selector >> 4;
        const int32_t width = std::max(0, stream.width - crop);
        const int32_t height = std::max(0, stream.height - crop);
        uint32_t rowSum = 0;
        const Vp6RowCallback callback = selector & 8 ? readLastRows : nullptr;
        if (Vp6Codec::finishFrame(instance, nullptr, width, height, &rowSum, callback) == VideoCodecStatus::kOk &&
            width > 0 && height > 0) {
            checkVp6Picture(instance);
        }
    }
    return 0;
}
