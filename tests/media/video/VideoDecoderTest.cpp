// The video decoder base: its colour matrices against libyuv's and ffmpeg's YCbCr conversions on the
// same random 4:2:0 frames (widths that take every path of the row converter: groups of 32 and 16
// pixels and single pixels), striped conversion on the background workers, the frame buffers and the
// play state.
#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "tests/media/MediaFixtures.h"
#include "media/video/VideoDecoder.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/SpinLock.h"
#include "player/core/workers/BackgroundThreadManager.h"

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

// The decoder's matrix adds the move to sRGB's primaries: none to speak of for BT.709, which shares
// them; for BT.601 it leaves greys alone.
TEST(VideoColorMatrixTest, DecoderMatrixKeepsGreysAndBt709Colours) {
    for (const ReferenceCase& reference : kReferenceCases) {
        SCOPED_TRACE(::testing::Message() << "colour space " << reference.colorSpace << " full range " << reference.fullRange);
        const bool sharesPrimaries = reference.colorSpace == 1;
        const VideoColorMatrix matrix = videoColorMatrix(reference.colorSpace, reference.fullRange);
        const YuvTestFrame frame(50, 30, 11, !reference.fullRange, sharesPrimaries ? 128 : 0);
        EXPECT_LE(largestDifference(convertedBy(matrix, frame), ffmpegConverted(reference, frame)), 2);
        const YuvTestFrame near(50, 30, 12, !reference.fullRange, sharesPrimaries ? reference.libyuvSpread : 0);
        EXPECT_LE(largestDifference(convertedBy(matrix, near), libyuvConverted(reference, near)), 2);
    }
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

class VideoDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCHeapSettings settings;
        settings.startPages = 16;
        ASSERT_NE(pelgc::GCHeap::init(settings), nullptr);
    }
    void TearDown() override {
        if (pelgc::GCHeap::instance() != nullptr) (void)pelgc::GCHeap::destroy();
    }
    std::atomic<int32_t> activeMedia_{0};
};

// Tall frames go to the workers in stripes; every row comes out as the calling thread alone makes
// it, also bottom-up and with an odd size.
TEST_F(VideoDecoderTest, StripedConversionEqualsWholeFrame) {
    platform::SpinLock lock;
    BackgroundThreadManager pool(lock, 4);
    auto* decoder = new VideoDecoder(&activeMedia_, 0);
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
    auto* decoder = new VideoDecoder(&activeMedia_, 5);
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

TEST_F(VideoDecoderTest, FrameBuffersAreReusedWhileLargeEnough) {
    VideoDecoder decoder(nullptr, 0);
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
    VideoDecoder decoder(nullptr, 0);
    // A 100 x 100 stage: 11,000 pixels is the most a frame may have for the object's own pixels.
    EXPECT_FALSE(decoder.prefersSurface(110, 100, false, 10000));
    EXPECT_TRUE(decoder.prefersSurface(111, 100, false, 10000));
    EXPECT_TRUE(decoder.surfacePreferred());
    EXPECT_TRUE(decoder.prefersSurface(1, 1, true, 10000));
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
