// Fuzz entry for the VP6 decoder filter: the first byte picks VP6 (bit 0 clear) or VP6 with alpha,
// and the deblocking flags (bits 1 to 3); then a run of packets (the payload after the tag header
// byte: the adjustment byte, for alpha the alpha offset, the frames), each preceded by its length in
// two bytes (big-endian). Each packet goes to the filter as a video sample; every delivered picture's
// frame is read whole, its alpha plane included, and handed back. The third packet flushes, and
// packets past kMaxPackets are left out. A packet whose key frame (colour or alpha) is larger than
// kMaxMacroblocks is left out too: a small picture takes the decoder through the same paths, and a
// mutated size of up to 255 x 255 macroblocks would make one input take a second.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "media/video/YuvFrame.h"
#include "media/video/filters/DecodeContext.h"
#include "media/video/filters/MediaSample.h"
#include "media/video/filters/Vp6DecoderFilter.h"
#include "media/video/vp6/Vp6BoolDecoder.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

using namespace lumio;

// Lends one frame at a time and checks it comes back.
class Vp6FuzzContext final : public DecodeContext {
public:
    YuvFrame* allocateFrame(int32_t /*width*/, int32_t /*height*/, int32_t /*kind*/) override {
        require(!lent_);
        lent_ = true;
        return &frame_;
    }
    YuvUploadTarget* offerUploadTarget(int32_t /*width*/, int32_t /*height*/) override { return nullptr; }
    void releasePicture(VideoPicture& picture) override {
        if (picture.frame == &frame_) lent_ = false;
        picture = VideoPicture{};
    }
    [[nodiscard]] bool lent() const { return lent_; }

private:
    YuvFrame frame_;
    bool lent_ = false;
};

// Reads every byte of the frame's visible planes, so a plane shorter than its stride and rows say is found.
void readPicture(YuvFrame& frame, const VideoPicture& picture) {
    const YuvFrame::PlaneBlock* planes = frame.lockPlanes();
    require(frame.width() == picture.displayWidth && frame.height() == picture.displayHeight);
    const int32_t chromaRows = (frame.height() + 1) / 2;
    const int32_t rows[4] = {frame.height(), chromaRows, chromaRows, frame.height()};
    const int32_t widths[4] = {frame.width(), (frame.width() + 1) / 2, (frame.width() + 1) / 2, frame.width()};
    uint32_t sum = 0;
    for (int32_t plane = 0; plane < 4; ++plane) {
        if (plane == 3 && planes->planes[3] == nullptr) break;
        require(planes->planes[plane] != nullptr && planes->strides[plane] >= widths[plane]);
        for (int32_t y = 0; y < rows[plane]; ++y) {
            for (int32_t x = 0; x < widths[plane]; ++x) sum += planes->planes[plane][ptrdiff_t{y} * planes->strides[plane] + x];
        }
    }
    volatile uint32_t sink = sum;
    (void)sink;
}

constexpr uint32_t kMaxMacroblocks = 16;
constexpr int32_t kMaxPackets = 4;
constexpr int32_t kFlushingPacket = 3;

// The macroblocks of a key frame (as its header gives them: the rows and columns are the first two
// values its boolean decoder reads); 0 for an inter frame or one cut short.
uint32_t keyFrameMacroblocks(const uint8_t* frame, size_t length) {
    if (length < 2 || (frame[0] & 0x80) != 0) return 0;
    const bool separated = (frame[0] & 1) != 0;
    const uint32_t profile = (frame[1] >> 1) & 3;
    // The coefficient partition's offset comes first when the header says there is one.
    const size_t start = separated || profile == 0 ? 4 : 2;
    if (start >= length) return 0;
    Vp6BoolDecoder decoder;
    decoder.init(frame + start, frame + length);
    const uint32_t rows = decoder.decodeLiteral(8);
    return rows * decoder.decodeLiteral(8);
}

// The largest key frame of a packet (after the adjustment byte, for alpha the alpha offset).
uint32_t packetMacroblocks(const uint8_t* packet, size_t length, bool alpha) {
    if (length < 1) return 0;
    if (!alpha) return keyFrameMacroblocks(packet + 1, length - 1);
    if (length < 4) return 0;
    const size_t offset = size_t{packet[1]} << 16 | size_t{packet[2]} << 8 | packet[3];
    const size_t frames = length - 4;
    const uint32_t colour = keyFrameMacroblocks(packet + 4, std::min(offset, frames));
    const uint32_t alphaPlane = offset < frames ? keyFrameMacroblocks(packet + 4 + offset, frames - offset) : 0;
    return std::max(colour, alphaPlane);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int32_t codec = (data[0] & 1) != 0 ? MediaFormat::kVp6WithAlpha : MediaFormat::kVp6;
    Vp6FuzzContext context;
    Vp6DecoderFilter* filter = Vp6DecoderFilter::create();
    MediaFormat in;
    in.videoCodec = codec;
    in.kind = MediaFormat::kSoftwareDecoding;
    in.context = &context;
    in.deblocking = data[0] & 0x0E;
    MediaFormat out;
    require(filter->setFormats(in, out));
    size_t at = 1;
    int32_t count = 0;
    while (at + 2 <= size && count < kMaxPackets) {
        const size_t length = std::min<size_t>(size_t(data[at]) << 8 | data[at + 1], size - at - 2);
        if (packetMacroblocks(data + at + 2, length, codec == MediaFormat::kVp6WithAlpha) > kMaxMacroblocks) {
            at += 2 + length;
            continue;
        }
        std::vector<uint8_t> payload = {uint8_t(0x10 | codec)};
        payload.insert(payload.end(), data + at + 2, data + at + 2 + length);
        at += 2 + length;
        const int32_t timestamp = count * 10;
        MediaSample* sample = MediaSample::create(MediaSample::kVideo, timestamp, MediaSample::kKeyFrame,
                                                  std::move(payload), 1);
        require(filter->pushSample(sample, true));
        VideoPicture picture;
        if (filter->pullPicture(timestamp, picture, false)) {
            require(picture.frame != nullptr && picture.timestamp >= filter->resumeTime());
            readPicture(*picture.frame, picture);
            filter->releasePicture(picture);
        }
        require(!context.lent());
        if (++count == kFlushingPacket) filter->flush(timestamp + 15);
    }
    filter->release();
    return 0;
}
