// The video decoder base: its colour matrices against libyuv's and ffmpeg's YCbCr conversions on the
// same random 4:2:0 frames (widths that take every path of the row converter: groups of 32 and 16
// pixels and single pixels), frames of a stream drawn through it into its target, the target's choice
// of surface or pixels and its render-state reports, the choice of a hardware decoder, striped
// conversion on the background workers, the frame buffers and the play state.
#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "media/video/SorensonVideoDecoder.h"
#include "media/video/VideoDecoder.h"
#include "media/video/VideoDecoderFactory.h"
#include "media/video/screen/ScreenVideoDecoder.h"
#include "platform/os/SpinLock.h"
#include "base/workers/BackgroundThreadManager.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/video/VideoDoubles.h"
#include "tests/platform/system/InstanceHeapTestSupport.h"

namespace lumio {
namespace {

struct YuvTestFrame {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> y, u, v;

    // Random samples; video-range frames keep to the legal codes (luma 16 to 235, chroma 16 to 240).
    // Chroma lies within chromaSpread of 128 (0: greys).
    YuvTestFrame(int32_t w, int32_t h, uint32_t seed, bool videoRange, int32_t chromaSpread = 128)
        : width(w), height(h), y(size_t(w) * h), u(size_t((w + 1) / 2) * ((h + 1) / 2)), v(u.size()) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> luma(videoRange ? 16 : 0, videoRange ? 235 : 255);
        std::uniform_int_distribution<int> chroma(std::max(videoRange ? 16 : 0, 128 - chromaSpread),
                                                  std::min(videoRange ? 240 : 255, 128 + chromaSpread));
        for (auto& s : y) s = uint8_t(luma(random));
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = uint8_t(chroma(random));
            v[i] = uint8_t(chroma(random));
        }
    }
    [[nodiscard]] YuvPlanes planes() const {
        const int32_t chromaWidth = (width + 1) / 2;
        return {y.data(), u.data(), v.data(), width, chromaWidth, chromaWidth, width, height};
    }
    [[nodiscard]] std::vector<uint8_t> raw() const {
        std::vector<uint8_t> bytes(y);
        bytes.insert(bytes.end(), u.begin(), u.end());
        bytes.insert(bytes.end(), v.begin(), v.end());
        return bytes;
    }
};

std::vector<uint8_t> convertedBy(const VideoColorMatrix& matrix, const YuvTestFrame& frame) {
    std::vector<uint8_t> pixels(size_t(frame.width) * frame.height * 4);
    convertYuvRows(yuvCoefficients(matrix), frame.planes(), {pixels.data(), frame.width * 4}, 0, frame.height);
    return pixels;
}

int32_t largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    EXPECT_EQ(a.size(), b.size());
    int32_t largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(int32_t(a[i]) - b[i]));
    return largest;
}

// libyuv keeps its chroma factors to a signed byte (64ths), which cuts BT.709's Cb factor for blue
// (2.112 x 64 = 135) to 128: its blue is within 2 of the exact value only while Cb stays within
// libyuvSpread of 128. ffmpeg's scaler is exact over the whole range.
struct ReferenceCase {
    int32_t colorSpace;
    bool fullRange;
    const libyuv::YuvConstants* libyuvConstants;
    int32_t libyuvSpread;
    const char* ffmpegMatrix;
};

const ReferenceCase kReferenceCases[] = {
    {0, false, &libyuv::kYuvI601Constants, 128, "bt601"},
    {0, true, &libyuv::kYuvJPEGConstants, 128, "bt601"},
    {1, false, &libyuv::kYuvH709Constants, 16, "bt709"},
    {1, true, &libyuv::kYuvF709Constants, 16, "bt709"},
};

std::vector<uint8_t> libyuvConverted(const ReferenceCase& reference, const YuvTestFrame& frame) {
    std::vector<uint8_t> pixels(size_t(frame.width) * frame.height * 4);
    const int32_t chromaWidth = (frame.width + 1) / 2;
    libyuv::I420ToARGBMatrix(frame.y.data(), frame.width, frame.u.data(), chromaWidth, frame.v.data(), chromaWidth,
                             pixels.data(), frame.width * 4, reference.libyuvConstants, frame.width, frame.height);
    return pixels;
}

// ffmpeg's scaler on the same raw frame, chroma taken from the nearest sample as ours is.
std::vector<uint8_t> ffmpegConverted(const ReferenceCase& reference, const YuvTestFrame& frame) {
    media::testing::ScratchFolder folder;
    {
        const std::vector<uint8_t> raw = frame.raw();
        std::ofstream(folder.path() / "frame.yuv", std::ios::binary).write(reinterpret_cast<const char*>(raw.data()), raw.size());
    }
    const std::string size = std::to_string(frame.width) + "x" + std::to_string(frame.height);
    const std::string command =
        std::string("ffmpeg -v error -y -f rawvideo -pix_fmt yuv420p -s ") + size + " -i frame.yuv -vf scale=in_color_matrix=" +
        reference.ffmpegMatrix + ":in_range=" + (reference.fullRange ? "pc" : "tv") +
        ":out_range=pc:flags=neighbor+accurate_rnd+full_chroma_int -f rawvideo -pix_fmt bgra frame.bgra";
    if (!folder.run(command)) return {};
    return folder.bytes("frame.bgra");
}

// The display object holding a decoder: its pixel store, the surfaces its view makes (when it makes
// them) and the render states reported to it, as "status/colour space".
class TargetDouble final : public VideoFrameTarget {
public:
    [[nodiscard]] bool hasStageVideoPlane() const override { return stagePlane; }
    [[nodiscard]] int64_t stagePixelCount() const override { return stagePixels; }
    ArgbRows preparePixels(int32_t width, int32_t height) override {
        pixels.assign(size_t(width) * height * 4, 0);
        return {pixels.data(), width * 4};
    }
    void pixelsChanged(int32_t width, int32_t height) override {
        changed = std::to_string(width) + "x" + std::to_string(height);
    }
    void releasePixels() override {
        pixels.clear();
        changed = "released";
    }
    std::unique_ptr<VideoSurface> createSurface(int32_t width, int32_t height, uint32_t flags) override {
        if (!makesSurfaces) return nullptr;
        auto surface = std::make_unique<SurfaceDouble>(width, height - surfaceShortfall, flags);
        lastSurface = surface.get();
        return surface;
    }
    void reportRenderState(VideoRenderStatus status, int32_t colorSpace) override {
        reports.push_back(std::string(videoRenderStatusName(status)) + "/" + videoColorSpaceName(colorSpace));
    }

    bool stagePlane = false;
    bool makesSurfaces = false;
    // Rows fewer than asked in the surfaces the view makes.
    int32_t surfaceShortfall = 0;
    int64_t stagePixels = 100 * 100;
    std::vector<uint8_t> pixels;
    std::string changed;
    SurfaceDouble* lastSurface = nullptr;
    std::vector<std::string> reports;
};

// What the net stream does with a decoded picture: hands its planes, colour space and range to the
// decoder of the video it plays into.
struct StreamDouble {
    VideoDecoder& decoder;
    VideoFrameTarget& target;
    bool play(const YuvTestFrame& frame, int32_t colorSpace, bool fullRange) {
        return decoder.drawFrame(frame.planes(), colorSpace, fullRange, target, nullptr);
    }
};

TEST(VideoColorMatrixTest, DecodingMatchesLibyuvAndFfmpeg) {
    for (const ReferenceCase& reference : kReferenceCases) {
        SCOPED_TRACE(::testing::Message() << "colour space " << reference.colorSpace << " full range " << reference.fullRange);
        const VideoColorMatrix matrix = ycbcrToRgbMatrix(reference.colorSpace, reference.fullRange);
        const YuvTestFrame frame(58, 48, 7, !reference.fullRange);
        const std::vector<uint8_t> ffmpeg = ffmpegConverted(reference, frame);
        ASSERT_FALSE(ffmpeg.empty()) << "ffmpeg failed";
        EXPECT_LE(largestDifference(convertedBy(matrix, frame), ffmpeg), 2);
        const YuvTestFrame near(58, 48, 8, !reference.fullRange, reference.libyuvSpread);
        EXPECT_LE(largestDifference(convertedBy(matrix, near), libyuvConverted(reference, near)), 2);
    }
}

// Frames of a stream drawn through the decoder base, whose matrix adds the move to sRGB's primaries:
// none to speak of for BT.709, which shares them; for BT.601 it leaves greys alone.
TEST(VideoColorMatrixTest, StreamFramesThroughTheDecoderKeepGreysAndBt709Colours) {
    FramelessDecoder decoder(nullptr, 0);
    TargetDouble target;
    StreamDouble stream{decoder, target};
    for (const ReferenceCase& reference : kReferenceCases) {
        SCOPED_TRACE(::testing::Message() << "colour space " << reference.colorSpace << " full range " << reference.fullRange);
        const bool sharesPrimaries = reference.colorSpace == 1;
        const YuvTestFrame frame(50, 30, 11, !reference.fullRange, sharesPrimaries ? 128 : 0);
        ASSERT_TRUE(stream.play(frame, reference.colorSpace, reference.fullRange));
        EXPECT_LE(largestDifference(target.pixels, ffmpegConverted(reference, frame)), 2);
        const YuvTestFrame near(50, 30, 12, !reference.fullRange, sharesPrimaries ? reference.libyuvSpread : 0);
        ASSERT_TRUE(stream.play(near, reference.colorSpace, reference.fullRange));
        EXPECT_LE(largestDifference(target.pixels, libyuvConverted(reference, near)), 2);
    }
    // One report for the first frame, one for each change of colour space or range.
    const std::vector<std::string> reports = {"software/BT.601", "software/BT.601", "software/BT.709",
                                              "software/BT.709"};
    EXPECT_EQ(target.reports, reports);
}

TEST(VideoColorMatrixTest, ScalesAndOffsets) {
    const VideoColorMatrix full601 = ycbcrToRgbMatrix(0, true);
    const float expected[9] = {1.0f, 1.772f, 0.0f, 1.0f, -0.344136f, -0.714136f, 1.0f, 0.0f, 1.402f};
    for (int32_t i = 0; i < 9; ++i) EXPECT_NEAR(full601.rows[i], expected[i], 1e-5) << i;
    EXPECT_EQ(full601.lumaOffset, 0);
    const VideoColorMatrix video709 = videoColorMatrix(1, false);
    EXPECT_NEAR(video709.at(0, 0), 1.1643835f, 2e-3);
    EXPECT_EQ(video709.lumaOffset, 16);
    EXPECT_EQ(video709.colorSpace, 1);
    // A colour space without primaries keeps the BT.601 decoding as it is.
    const VideoColorMatrix other = videoColorMatrix(9, false);
    const VideoColorMatrix plain = ycbcrToRgbMatrix(0, false);
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(other.rows[i], plain.rows[i]);
}

TEST(VideoColorMatrixTest, ColourSpaceNames) {
    const struct {
        int32_t code;
        const char* name;
    } cases[] = {{0, "BT.601"}, {1, "BT.709"}, {2, "SMP240M"}, {3, "USFCC"}, {4, "Custom"}, {6, "RGB"}, {7, "Unknown"},
                 {17, "BT.709 full range"}, {20, "Custom full range"}, {22, "Unknown"}, {-1, "Unknown"}};
    for (const auto& c : cases) EXPECT_STREQ(videoColorSpaceName(c.code), c.name) << c.code;
    EXPECT_EQ(videoColorSpaceName(21), nullptr);
}

class VideoDecoderTest : public ::platform::testing::ProcessHeapTest {
protected:
    std::atomic<int32_t> activeMedia_{0};
};

// Frames go to the object's pixels, or to a surface of the view when they are larger than the stage
// by a tenth (or the object has a stage-video plane) and the view makes one; a side above 32766 shows
// nothing. The first target, a change of destination and a change of colour space are reported.
TEST(VideoDecoderTargetTest, SurfaceOrPixelsAndTheirReports) {
    using Destination = VideoDecoder::FrameDestination;
    FramelessDecoder decoder(nullptr, 0);
    TargetDouble target;
    const struct {
        int32_t width;
        int32_t height;
        bool makesSurfaces;
        bool stagePlane;
        Destination destination;
        const char* newReport;  // null: none
    } steps[] = {
        {40, 30, true, false, Destination::kPixels, "software/BT.601"},
        {40, 30, true, false, Destination::kPixels, nullptr},
        {110, 100, true, false, Destination::kPixels, nullptr},   // 11,000 pixels: not above a tenth more
        {111, 100, false, false, Destination::kPixels, nullptr},  // no surface to be had
        {111, 100, true, false, Destination::kSurface, "software/BT.601"},
        {111, 100, true, false, Destination::kSurface, nullptr},
        {32767, 10, true, false, Destination::kNone, "unavailable/BT.601"},
        {10, 32767, true, false, Destination::kNone, nullptr},
        {40, 30, true, true, Destination::kSurface, "software/BT.601"},
    };
    const SurfaceDouble* previous = nullptr;
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.width << " x " << step.height);
        target.makesSurfaces = step.makesSurfaces;
        target.stagePlane = step.stagePlane;
        const size_t reportsBefore = target.reports.size();
        EXPECT_EQ(decoder.prepareTarget(target, step.width, step.height), step.destination);
        ASSERT_EQ(target.reports.size(), reportsBefore + (step.newReport != nullptr ? 1 : 0));
        if (step.newReport != nullptr) {
            EXPECT_EQ(target.reports.back(), step.newReport);
        }
        if (step.destination == Destination::kNone) {
            EXPECT_EQ(target.changed, "released");
        }
        if (step.destination != Destination::kSurface) continue;
        ASSERT_EQ(decoder.surface(), target.lastSurface);
        EXPECT_EQ(target.lastSurface->flags, VideoFrameTarget::kSoftwareSurfaceFlags);
        EXPECT_EQ(target.lastSurface->width(), step.width);
        // A surface of the same size is kept for the next frame.
        if (step.newReport == nullptr) {
            EXPECT_EQ(target.lastSurface, previous);
        }
        previous = target.lastSurface;
    }

    // A frame drawn into the surface is the whole-frame conversion, uploaded once; a new colour
    // space reaches the surface's matrix and the listeners.
    target.stagePlane = false;
    const YuvTestFrame frame(111, 100, 5, false);
    ASSERT_TRUE(decoder.drawFrame(frame.planes(), 1, false, target, nullptr));
    ASSERT_NE(target.lastSurface, nullptr);
    EXPECT_EQ(target.lastSurface->pixels, convertedBy(videoColorMatrix(1, false), frame));
    EXPECT_EQ(target.lastSurface->uploads, 1);
    EXPECT_EQ(target.lastSurface->colorSpace, 1);
    EXPECT_EQ(target.reports.back(), "software/BT.709");
}

// A surface of another size than the frame's is refused: the frame goes to the object's pixels, or
// is dropped when the object has none to give.
TEST(VideoDecoderTargetTest, ASurfaceSmallerThanTheFrameIsRefused) {
    FramelessDecoder decoder(nullptr, 0);
    TargetDouble target;
    target.makesSurfaces = true;
    target.surfaceShortfall = 1;
    const YuvTestFrame frame(111, 100, 9, false);
    ASSERT_TRUE(decoder.drawFrame(frame.planes(), 0, false, target, nullptr));
    EXPECT_EQ(decoder.surface(), nullptr);
    EXPECT_EQ(target.changed, "111x100");
    EXPECT_EQ(target.pixels, convertedBy(decoder.colorMatrix(), frame));
}

// A hardware decoder the view offers: which sources are asked, in which order, and what the
// decoder's render mode makes of the choice between surface and pixels.
class OfferedDecoderDouble final : public HardwareVideoDecoder {
public:
    OfferedDecoderDouble(int32_t mode, bool planeSurface) : mode_(mode), planeSurface_(planeSurface) {}
    [[nodiscard]] int32_t renderMode() const override { return mode_; }
    bool attachPlaneSurface() override { return planeSurface_; }

private:
    int32_t mode_;
    bool planeSurface_;
};

class DecoderSourceDouble final : public HardwareDecoderSource {
public:
    DecoderSourceDouble(const char* name, std::string& asks) : name_(name), asks_(asks) {}
    std::unique_ptr<HardwareVideoDecoder> offerDecoder(int32_t codecId, bool preferred) override {
        asks_ += std::string(asks_.empty() ? "" : " ") + name_ + (preferred ? "+" : "-") + std::to_string(codecId);
        if (preferred ? !offersPreferred : !offersOther) return nullptr;
        return std::make_unique<OfferedDecoderDouble>(renderMode, planeSurface);
    }

    bool offersPreferred = false;
    bool offersOther = false;
    int32_t renderMode = HardwareVideoDecoder::kBySize;
    bool planeSurface = false;

private:
    const char* name_;
    std::string& asks_;
};

TEST(VideoDecoderChoiceTest, SourcesAskedInOrderAndTheChoiceLogged) {
    const struct {
        const char* name;
        bool stagePlane;
        bool planesOffer;
        bool planeSurface;
        bool factoryOffersOther;
        bool rendererOffersOther;
        const char* asks;
        bool hardware;
    } cases[] = {
        {"none offered", false, false, false, false, false, "factory+4 factory-4 renderer+4 renderer-4", false},
        {"renderer's other", false, false, false, false, true, "factory+4 factory-4 renderer+4 renderer-4", true},
        {"factory's other", false, false, false, true, true, "factory+4 factory-4", true},
        {"planes asked only for a plane", false, true, true, false, false, "factory+4 factory-4 renderer+4 renderer-4",
         false},
        {"plane decoder with a plane surface", true, true, true, false, false, "planes+4", true},
        {"plane decoder without one given back", true, true, false, true, false, "planes+4 factory+4 factory-4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string asks;
        DecoderSourceDouble planes("planes", asks);
        DecoderSourceDouble factory("factory", asks);
        DecoderSourceDouble renderer("renderer", asks);
        planes.offersPreferred = c.planesOffer;
        planes.planeSurface = c.planeSurface;
        factory.offersOther = c.factoryOffersOther;
        renderer.offersOther = c.rendererOffersOther;
        TargetDouble target;
        target.stagePlane = c.stagePlane;
        FramelessDecoder decoder(nullptr, 0);
        std::string log;
        EXPECT_EQ(decoder.selectDecoder(4, target, {&planes, &factory, &renderer},
                                        [&](std::string_view line) { log += line; }),
                  c.hardware);
        EXPECT_EQ(asks, c.asks);
        EXPECT_EQ(log, std::string("INFO: ") + (c.hardware ? "HW" : "SW") + " decoder(4) has been enabled\r\n");
        EXPECT_EQ(decoder.renderStatus(), c.hardware ? VideoRenderStatus::kAccelerated : VideoRenderStatus::kSoftware);
    }
}

TEST(VideoDecoderChoiceTest, RenderModeDecidesSurfaceOrPixels) {
    std::string asks;
    DecoderSourceDouble renderer("renderer", asks);
    renderer.offersPreferred = true;
    TargetDouble target;
    target.makesSurfaces = true;
    const struct {
        int32_t mode;
        int32_t width;  // of 100 rows, on a 100 x 100 stage
        bool surface;
    } cases[] = {
        {HardwareVideoDecoder::kBySize, 111, true},
        {HardwareVideoDecoder::kBySize, 110, false},
        {HardwareVideoDecoder::kPixels, 500, false},
        {HardwareVideoDecoder::kSurface, 10, true},
        {7, 500, true},  // keeps the last answer
    };
    FramelessDecoder decoder(nullptr, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " width " << c.width);
        renderer.renderMode = c.mode;
        ASSERT_TRUE(decoder.selectDecoder(2, target, {nullptr, nullptr, &renderer}, {}));
        EXPECT_EQ(decoder.prefersSurface(c.width, 100, false, target.stagePixels), c.surface);
    }
    // A new decoder is reported; its surfaces are asked with the hardware flags.
    renderer.renderMode = HardwareVideoDecoder::kSurface;
    ASSERT_TRUE(decoder.selectDecoder(2, target, {nullptr, nullptr, &renderer}, {}));
    EXPECT_EQ(decoder.prepareTarget(target, 20, 20), VideoDecoder::FrameDestination::kSurface);
    EXPECT_EQ(target.lastSurface->flags, VideoFrameTarget::kHardwareSurfaceFlags);
    EXPECT_EQ(target.reports, std::vector<std::string>{"accelerated/BT.601"});
}

// A new choice of decoder remakes a surface made for the other kind, at the same frame size, and is
// reported with the new status.
TEST(VideoDecoderChoiceTest, ASurfaceOfTheOtherDecoderKindIsMadeAnew) {
    std::string asks;
    DecoderSourceDouble renderer("renderer", asks);
    TargetDouble target;
    target.makesSurfaces = true;
    target.stagePlane = true;
    FramelessDecoder decoder(nullptr, 0);
    const struct {
        bool offered;
        uint32_t flags;
        const char* report;
    } choices[] = {
        {true, VideoFrameTarget::kHardwareSurfaceFlags, "accelerated/BT.601"},
        {false, VideoFrameTarget::kSoftwareSurfaceFlags, "software/BT.601"},
    };
    ASSERT_EQ(decoder.prepareTarget(target, 20, 20), VideoDecoder::FrameDestination::kSurface);
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.report);
        renderer.offersPreferred = choice.offered;
        EXPECT_EQ(decoder.selectDecoder(2, target, {nullptr, nullptr, &renderer}, {}), choice.offered);
        ASSERT_EQ(decoder.prepareTarget(target, 20, 20), VideoDecoder::FrameDestination::kSurface);
        ASSERT_EQ(decoder.surface(), target.lastSurface);
        EXPECT_EQ(target.lastSurface->flags, choice.flags);
        EXPECT_EQ(target.reports.back(), choice.report);
    }
}

// Tall frames go to the workers in stripes; every row comes out as the calling thread alone makes
// it, also bottom-up and with an odd size.
TEST_F(VideoDecoderTest, StripedConversionEqualsWholeFrame) {
    platform::SpinLock lock;
    BackgroundThreadManager pool(lock, 4);
    auto* decoder = new FramelessDecoder(&activeMedia_, 0);
    decoder->setColorSpace(1, false);
    for (int32_t height : {479, 480, 723}) {
        SCOPED_TRACE(height);
        const YuvTestFrame frame(33, height, uint32_t(height), false);
        const std::vector<uint8_t> whole = convertedBy(decoder->colorMatrix(), frame);
        std::vector<uint8_t> striped(whole.size());
        const ptrdiff_t stride = frame.width * 4;
        decoder->convertYUVFrame(frame.planes(), {striped.data() + (height - 1) * stride, -stride}, &pool);
        for (int32_t row = 0; row < height; ++row) {
            ASSERT_EQ(0, std::memcmp(&whole[row * stride], &striped[(height - 1 - row) * stride], stride)) << row;
        }
    }
    decoder->release();
}

TEST_F(VideoDecoderTest, AlphaPlaneAndDefaults) {
    auto* decoder = new FramelessDecoder(&activeMedia_, 5);
    EXPECT_EQ(activeMedia_.load(), 1);
    EXPECT_STREQ(decoder->colorSpaceName(), "BT.601");
    EXPECT_EQ(decoder->colorMatrix().lumaOffset, 16);
    const YuvTestFrame frame(4, 2, 3, false);
    const uint8_t alpha[8] = {0, 1, 2, 3, 250, 251, 252, 255};
    YuvPlanes planes = frame.planes();
    planes.alpha = alpha;
    planes.alphaStride = 4;
    uint32_t pixels[8] = {};
    decoder->convertYUVFrame(planes, {reinterpret_cast<uint8_t*>(pixels), 16}, nullptr);
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(pixels[i] >> 24, alpha[i]) << i;
    decoder->addRef();
    decoder->release();
    EXPECT_EQ(activeMedia_.load(), 1);
    decoder->release();
    EXPECT_EQ(activeMedia_.load(), 0);
}

// The codecs with decoders of their own get one, counted as active media; the others get none.
TEST_F(VideoDecoderTest, CodecsWithDecodersOfTheirOwn) {
    const struct {
        int32_t codec;
        bool made;
    } cases[] = {{2, true}, {3, true}, {6, true}, {4, false}, {5, false}, {7, false}, {0, false}, {-1, false}};
    for (const auto& c : cases) {
        const VideoDecoderPtr decoder = createVideoDecoder(c.codec, &activeMedia_);
        EXPECT_EQ(decoder != nullptr, c.made) << c.codec;
        EXPECT_EQ(activeMedia_.load(), c.made ? 1 : 0) << c.codec;
    }
    EXPECT_NE(dynamic_cast<SorensonVideoDecoder*>(createVideoDecoder(2, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<ScreenVideoDecoder*>(createVideoDecoder(6, nullptr).get()), nullptr);
    EXPECT_EQ(activeMedia_.load(), 0);
}

TEST_F(VideoDecoderTest, FrameBuffersAreReusedWhileLargeEnough) {
    FramelessDecoder decoder(nullptr, 0);
    uint8_t* first = decoder.frameBuffer(100, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(decoder.frameBuffer(60, 3), first);
    EXPECT_EQ(decoder.frameBufferCapacity(3), 100);
    EXPECT_NE(decoder.frameBuffer(101, 3), nullptr);
    EXPECT_EQ(decoder.frameBufferCapacity(3), 101);
    EXPECT_EQ(decoder.frameBuffer(-1, 3), nullptr);
    EXPECT_EQ(decoder.frameBuffer(10, VideoDecoder::kFrameBufferCount), nullptr);

    const struct {
        int32_t frameId;
        int32_t size;
        bool mustFill;
    } steps[] = {{7, 50, true}, {7, 50, false}, {7, 40, false}, {7, 60, true}, {8, 10, true}, {-1, 0, true}, {-1, 0, true}};
    for (const auto& step : steps) {
        EXPECT_EQ(decoder.isBufferCurrent(step.frameId, step.size, 3), step.mustFill) << step.frameId << " " << step.size;
    }
}

TEST_F(VideoDecoderTest, SurfacePreferenceBySize) {
    FramelessDecoder decoder(nullptr, 0);
    // A 100 x 100 stage: 11,000 pixels is the most a frame may have for the object's own pixels.
    EXPECT_FALSE(decoder.prefersSurface(110, 100, false, 10000));
    EXPECT_TRUE(decoder.prefersSurface(111, 100, false, 10000));
    EXPECT_TRUE(decoder.surfacePreferred());
    EXPECT_TRUE(decoder.prefersSurface(1, 1, true, 10000));
    // A target that takes every frame: the largest frame stays in its pixels (the limit saturates).
    constexpr int32_t kSide = VideoDecoder::kLargestFrameSide;
    EXPECT_FALSE(decoder.prefersSurface(kSide, kSide, false, VideoFrameTarget::kEveryFrameToPixels));
}

TEST_F(VideoDecoderTest, PlayStateCountsActiveDecoders) {
    VideoActivity activity(&activeMedia_);
    struct Step {
        enum { Set, Defer, Resume, Draw, Shown } action;
        bool active;
        int32_t variant;
        int32_t state;
        int32_t count;
    };
    const Step steps[] = {
        {Step::Set, true, 1, 1, 1},   // already active: unchanged
        {Step::Set, false, 0, 2, 0},  // stopped, leaves the count
        {Step::Shown, true, 0, 3, 0},
        {Step::Set, false, 0, 2, 0},
        {Step::Defer, false, 0, 2, 0},
        {Step::Set, true, 1, 2, 0},  // kept while deferred
        {Step::Resume, false, 0, 0, 1},
        {Step::Draw, false, 0, 1, 1},  // the first frame decoded
        {Step::Set, false, 0, 2, 0},
    };
    for (const Step& step : steps) {
        switch (step.action) {
            case Step::Set: activity.setState(step.active, step.variant); break;
            case Step::Defer: activity.setDeferred(true); break;
            case Step::Resume: activity.setDeferred(false); break;
            case Step::Draw: activity.onDraw([] { return true; }, false); break;
            case Step::Shown: activity.onShown(true); break;
        }
        EXPECT_EQ(activity.state(), step.state);
        EXPECT_EQ(activeMedia_.load(), step.count);
    }
    int32_t decodes = 0;
    activity.onShown(true);
    activity.onDraw([&] { return ++decodes > 0; }, false);
    activity.onDraw([&] { return ++decodes > 0; }, true);
    EXPECT_EQ(decodes, 1);
}

}  // namespace
}  // namespace lumio
