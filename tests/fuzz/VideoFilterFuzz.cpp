// Fuzz entry for the Sorenson Spark decoder filter: the input is a run of pictures, each preceded by
// its length in two bytes (big-endian), as the codec's own target reads them. Each picture goes to the
// filter as a video sample after a tag header byte; every delivered picture's frame is read whole and
// handed back. The deblocking flags follow the picture count, and every fifth picture flushes, so
// samples before the resume time decode without a picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "media/video/YuvFrame.h"
#include "media/video/filters/DecodeContext.h"
#include "media/video/filters/MediaSample.h"
#include "media/video/filters/SorensonDecoderFilter.h"
#include "tests/fuzz/FuzzChecks.h"
#include "tests/fuzz/SparkTablesHeld.h"

namespace {

using namespace lumio;

class FuzzContext final : public DecodeContext {
public:
    YuvFrame* allocateFrame(int32_t /*width*/, int32_t /*height*/, int32_t /*kind*/) override {
        frames_.push_back(std::make_unique<YuvFrame>());
        return frames_.back().get();
    }
    YuvUploadTarget* offerUploadTarget(int32_t /*width*/, int32_t /*height*/) override { return nullptr; }
    void releasePicture(VideoPicture& picture) override {
        for (auto it = frames_.begin(); it != frames_.end(); ++it) {
            if (it->get() == picture.frame) {
                frames_.erase(it);
                break;
            }
        }
        picture = VideoPicture{};
    }
    [[nodiscard]] size_t liveFrames() const { return frames_.size(); }

private:
    std::vector<std::unique_ptr<YuvFrame>> frames_;
};

// Reads every byte of the frame's planes, so a plane shorter than its stride and rows says is found.
void readFrame(YuvFrame& frame) {
    const YuvFrame::PlaneBlock* planes = frame.lockPlanes();
    if (frame.format() == YuvFrame::kEmpty) return;
    const int32_t rows[3] = {frame.height(), (frame.height() + 1) / 2, (frame.height() + 1) / 2};
    uint32_t sum = 0;
    for (int32_t plane = 0; plane < 3; ++plane) {
        require(planes->planes[plane] != nullptr && planes->strides[plane] >= (plane == 0 ? frame.width() : 1));
        for (size_t i = 0; i < size_t(rows[plane]) * planes->strides[plane]; ++i) sum += planes->planes[plane][i];
    }
    volatile uint32_t sink = sum;
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    holdSparkTables();
    FuzzContext context;
    SorensonDecoderFilter* filter = SorensonDecoderFilter::create(nullptr);
    MediaFormat in;
    in.videoCodec = MediaFormat::kSorensonSpark;
    in.kind = MediaFormat::kSoftwareDecoding;
    in.context = &context;
    MediaFormat out;
    require(filter->setFormats(in, out));
    size_t at = 0;
    int32_t count = 0;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(size_t(data[at]) << 8 | data[at + 1], size - at - 2);
        std::vector<uint8_t> payload = {0x12};
        payload.insert(payload.end(), data + at + 2, data + at + 2 + length);
        at += 2 + length;
        const int32_t timestamp = count * 10;
        require(filter->setDeblocking((count % 8) * 2));
        MediaSample* sample = MediaSample::create(MediaSample::kVideo, timestamp, MediaSample::kKeyFrame,
                                                  std::move(payload), 1);
        require(filter->pushSample(sample, true));
        VideoPicture picture;
        if (filter->pullPicture(timestamp, picture, false)) {
            require(picture.frame != nullptr && picture.timestamp >= filter->resumeTime());
            readFrame(*picture.frame);
            filter->releasePicture(picture);
        }
        if (++count % 5 == 0) filter->flush(timestamp + 15);
    }
    filter->release();
    require(context.liveFrames() == 0);
    return 0;
}
