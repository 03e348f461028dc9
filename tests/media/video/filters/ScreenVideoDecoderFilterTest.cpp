// The screen video decoder filter: samples of ffmpeg's streams decoded into the surfaces the
// stream's context gives, the resume time, and samples that give no picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/video/filters/DecodeContext.h"
#include "media/video/filters/MediaSample.h"
#include "media/video/filters/ScreenVideoDecoderFilter.h"
#include "media/video/filters/VideoDecoderFilters.h"
#include "render/gpu/BitmapSurface.h"
#include "tests/media/video/screen/ScreenVideoStreams.h"

namespace lumio {
namespace screen_video_decoder_filter_test {
namespace {

using media::testing::ffmpegScreenVideo;
using media::testing::pictureMismatch;
using media::testing::ScratchFolder;
using media::testing::ScreenVideoStream;
using media::testing::surfacePixel;

// A stream's side that gives 32-bit surfaces (or none) and takes them back.
class SurfaceContext final : public DecodeContext {
public:
    // With no frames and no upload targets, allocateSurface() is the one way for a picture to get
    // its pixels.
    YuvFrame* allocateFrame(int32_t /*width*/, int32_t /*height*/, int32_t /*kind*/) override { return nullptr; }
    YuvUploadTarget* offerUploadTarget(int32_t /*width*/, int32_t /*height*/) override { return nullptr; }
    // The request is noted before it can be refused, so requests counts attempts and surfaces
    // counts what was handed out. The context keeps ownership: the filter gets a bare pointer,
    // which stays valid when the vector grows because the elements are unique_ptrs.
    BitmapSurface* allocateSurface(int32_t width, int32_t height, uint32_t format, int32_t flags) override {
        requests.push_back({width, height, int32_t(format), flags});
        if (refuse) return nullptr;
        surfaces.push_back(MemoryBitmapSurface::create(width - narrower, height,
                                                       wrongFormat ? uint32_t(SurfaceFormat::Rgb565) : format));
        return surfaces.back().get();
    }
    // Counts a return only if the picture held a surface, then empties the picture so that a
    // second call counts nothing. The memory itself stays in surfaces, where tests can still look
    // at it.
    void releasePicture(VideoPicture& picture) override {
        if (picture.surface != nullptr) ++released;
        picture = VideoPicture{};
    }

    // Width, height, format and flags of a request, in that order, with the size as asked for and
    // not as narrowed.
    std::vector<std::vector<int32_t>> requests;
    std::vector<std::unique_ptr<MemoryBitmapSurface>> surfaces;
    bool refuse = false;
    // Surfaces the picture cannot be painted into: narrower than asked, or 16-bit.
    int32_t narrower = 0;
    bool wrongFormat = false;
    int32_t released = 0;
};

// Filters are reference counted, so the handle gives up its reference and must not delete.
struct FilterRelease {
    void operator()(MediaFilter* filter) const { filter->release(); }
};
using FilterHandle = std::unique_ptr<MediaFilter, FilterRelease>;

// Gives an empty handle both when no filter exists for the codec and when the filter refuses the
// format. The filter works with the context through a bare pointer, so tests declare the context
// first and it is destroyed last.
FilterHandle openFilter(SurfaceContext& context, int32_t codec) {
    FilterHandle filter(createSoftwareVideoFilter(codec, nullptr));
    if (filter == nullptr) return filter;
    MediaFormat in;
    in.videoCodec = codec;
    in.kind = MediaFormat::kSoftwareDecoding;
    in.context = &context;
    MediaFormat out;
    if (!filter->setFormats(in, out)) filter.reset();
    return filter;
}

// The high four bits of the first byte are the frame type and the low four the codec: 0x13 is a
// key frame of codec 3, 0x23 an inter frame. The packet must not be empty. The sample belongs to
// the caller until pushSample() takes it.
MediaSample* sampleOf(const std::vector<uint8_t>& packet, int32_t timestampMs) {
    const auto kind = packet[0] >> 4 == 1 ? MediaSample::kKeyFrame : MediaSample::kInterFrame;
    return MediaSample::create(MediaSample::kVideo, timestampMs, kind, packet, 1);
}

TEST(ScreenVideoDecoderFilterTest, BothCodecsDecodeIntoTheContextsSurfaces) {
    for (const int32_t codec : {3, 6}) {
        SCOPED_TRACE("codec " + std::to_string(codec));
        ScratchFolder folder;
        // Neither 70 nor 40 is a multiple of 16, so blocks at the edges are cut short. A key frame
        // interval of 2 mixes key and inter frames among the four.
        const ScreenVideoStream stream = ffmpegScreenVideo(folder, codec, 70, 40, 4, "-g 2");
        ASSERT_EQ(stream.packets.size(), 4u);
        SurfaceContext context;
        FilterHandle filter = openFilter(context, codec);
        ASSERT_NE(filter, nullptr);
        std::string description;
        EXPECT_FALSE(filter->describe(description));
        for (size_t n = 0; n < stream.packets.size(); ++n) {
            ASSERT_TRUE(filter->pushSample(sampleOf(stream.packets[n], int32_t(n) * 100), false));
            VideoPicture picture;
            ASSERT_TRUE(filter->pullPicture(0, picture, false));
            ASSERT_NE(picture.surface, nullptr);
            EXPECT_EQ(picture.displayWidth, 70);
            EXPECT_EQ(picture.displayHeight, 40);
            EXPECT_EQ(picture.timestamp, int32_t(n) * 100);
            // Version 2's 15-bit colours keep their low bits clear here; ffmpeg repeats the top bits.
            const uint32_t mask = codec == 6 ? 0xF8F8F8 : 0xFFFFFF;
            std::vector<uint8_t> reference = stream.reference;
            // Clears the same low bits in the reference as the mask does in the surface. For a
            // 5-bit 10000 ffmpeg gives 0x84 and this decoder 0x80, and both become 0x80. For codec
            // 3 the mask is 0xFF and changes nothing.
            for (uint8_t& byte : reference) byte &= uint8_t(mask);
            EXPECT_EQ(
                pictureMismatch(stream, reference, n,
                                [&](int32_t x, int32_t y) { return surfacePixel(*picture.surface, x, y) & mask; }),
                "");
            // The masks above drop the top byte, so it is checked here, on the last pixel of the
            // last row: it must be opaque.
            EXPECT_EQ(surfacePixel(*picture.surface, 69, 39) >> 24, 0xFFu);
            filter->releasePicture(picture);
        }
        ASSERT_FALSE(context.requests.empty());
        EXPECT_EQ(context.requests[0],
                  (std::vector<int32_t>{70, 40, int32_t(SurfaceFormat::Xrgb32), kSurfaceFlagCpuMemory}));
        // One return for each of the four pictures: releasePicture() on the filter passes the
        // surface on to the context.
        EXPECT_EQ(context.released, 4);
    }
}

TEST(ScreenVideoDecoderFilterTest, FramesBeforeTheResumeTimeChangeTheBlocksButShowNothing) {
    ScratchFolder folder;
    const ScreenVideoStream stream = ffmpegScreenVideo(folder, 6, 70, 40, 3, "-g 10");
    ASSERT_EQ(stream.packets.size(), 3u);
    SurfaceContext context;
    FilterHandle filter = openFilter(context, 6);
    ASSERT_NE(filter, nullptr);
    // Sets the resume time before the first sample. The frames at 0 and 100 ms are then too early,
    // while the one at exactly 200 already shows.
    filter->flush(200);
    VideoPicture picture;
    for (size_t n = 0; n < 2; ++n) {
        ASSERT_TRUE(filter->pushSample(sampleOf(stream.packets[n], int32_t(n) * 100), false));
        EXPECT_FALSE(filter->pullPicture(0, picture, false));
    }
    ASSERT_TRUE(filter->pushSample(sampleOf(stream.packets[2], 200), false));
    ASSERT_TRUE(filter->pullPicture(0, picture, false));
    ASSERT_NE(picture.surface, nullptr);
    std::vector<uint8_t> reference = stream.reference;
    for (uint8_t& byte : reference) byte &= 0xF8;
    // Frame 2 is an inter frame and carries changes only, so it matches the reference just when
    // the two hidden frames were decoded into the blocks.
    EXPECT_EQ(pictureMismatch(stream, reference, 2,
                              [&](int32_t x, int32_t y) { return surfacePixel(*picture.surface, x, y) & 0xF8F8F8; }),
              "");
    filter->releasePicture(picture);
    // No surface is asked for on behalf of a hidden frame, so the single request is that of the
    // last one.
    EXPECT_EQ(context.requests.size(), 1u);
}

TEST(ScreenVideoDecoderFilterTest, SamplesWithoutAPictureOrASurfaceGiveNone) {
    ScratchFolder folder;
    const ScreenVideoStream stream = ffmpegScreenVideo(folder, 3, 32, 16, 1);
    ASSERT_EQ(stream.packets.size(), 1u);
    std::vector<uint8_t> noWidth = stream.packets[0];
    // The twelve bits of the width follow the four of the block width, so the upper half of this
    // byte must survive. A width of 32 is 0x020: clearing the low half here and the next byte
    // makes it 0.
    noWidth[1] &= 0xF0;
    noWidth[2] = 0;
    const std::vector<std::vector<uint8_t>> refused = {
        std::vector<uint8_t>(stream.packets[0].begin(), stream.packets[0].begin() + 6), noWidth};
    SurfaceContext context;
    FilterHandle filter = openFilter(context, 3);
    ASSERT_NE(filter, nullptr);
    VideoPicture picture;
    for (const std::vector<uint8_t>& packet : refused) {
        // pushSample() returns true although the packet cannot be decoded: the result says that
        // the sample was taken, and the lack of a picture shows in pullPicture().
        ASSERT_TRUE(filter->pushSample(sampleOf(packet, 0), false));
        EXPECT_FALSE(filter->pullPicture(0, picture, false));
    }
    EXPECT_TRUE(context.requests.empty());
    // A context without surfaces: the frame decodes, but there is nothing to show.
    context.refuse = true;
    ASSERT_TRUE(filter->pushSample(sampleOf(stream.packets[0], 0), false));
    EXPECT_FALSE(filter->pullPicture(0, picture, false));
    // Counts the frame that found no surface but neither of the two refused packets, so the
    // counter follows decoding and not what is shown.
    EXPECT_EQ(static_cast<ScreenVideoDecoderFilter*>(filter.get())->decodedFrames(), 1);
    // Surfaces it cannot paint into go back, and nothing is shown.
    context.refuse = false;
    // First a surface 31 pixels wide for a 32 pixel picture, then one of full width in Rgb565. The
    // same key frame serves both rounds, as it needs no earlier frame.
    for (const bool wrongFormat : {false, true}) {
        context.narrower = wrongFormat ? 0 : 1;
        context.wrongFormat = wrongFormat;
        ASSERT_TRUE(filter->pushSample(sampleOf(stream.packets[0], 0), false));
        EXPECT_FALSE(filter->pullPicture(0, picture, false));
    }
    EXPECT_EQ(context.surfaces.size(), 2u);
    // The refused request made no surface, so two were handed out and both came back, without the
    // host ever seeing a picture to release.
    EXPECT_EQ(context.released, 2);
}

TEST(ScreenVideoDecoderFilterTest, OnlyScreenVideoFormatsOpen) {
    SurfaceContext context;
    EXPECT_NE(openFilter(context, MediaFormat::kScreenVideo), nullptr);
    EXPECT_NE(openFilter(context, MediaFormat::kScreenVideo2), nullptr);
    // Created directly, because the factory chooses by codec and would not pair this filter with a
    // Spark format. The refusal has to come from setFormats() itself.
    FilterHandle filter(ScreenVideoDecoderFilter::create());
    MediaFormat in;
    in.videoCodec = MediaFormat::kSorensonSpark;
    in.kind = MediaFormat::kSoftwareDecoding;
    MediaFormat out;
    EXPECT_FALSE(filter->setFormats(in, out));
}

}  // namespace
}  // namespace screen_video_decoder_filter_test
}  // namespace lumio
