// The Sorenson Spark video source: pictures drawn straight into the display object's bitmap, size
// changes, refused sizes and messages, key frames and what it says of itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/video/SorensonVideoDecoder.h"
#include "media/video/VideoCodecInstance.h"
#include "media/video/VideoDisplayTarget.h"
#include "render/bitmap/NativeBitmapData.h"
#include "tests/media/video/VideoPictureChecks.h"

namespace lumio {
namespace {

using media::testing::ScratchFolder;
using media::testing::SparkStream;
using media::testing::headerOnlySparkPicture;
using media::testing::kLargestConvertedDifference;
using media::testing::largestPixelDifference;
using media::testing::makeSparkStream;

// A display object with a bitmap of the last size asked for.
class TestDisplay final : public VideoDisplayTarget {
public:
    explicit TestDisplay(uint8_t flags) : flags_(flags) {}

    uint8_t videoFlags() const override { return flags_; }
    NativeBitmapData* prepareOutput(int32_t width, int32_t height) override {
        prepared.push_back({width, height});
        if (!bitmap || bitmap->width() != width || bitmap->height() != height) {
            bitmap = std::make_unique<NativeBitmapData>(10, width, height, false, 0xFF000000u);
        }
        return bitmap->isValid() ? bitmap.get() : nullptr;
    }
    void pictureDrawn(int32_t width, int32_t height) override { drawn.push_back({width, height}); }

    struct Size {
        int32_t width;
        int32_t height;
        bool operator==(const Size&) const = default;
    };
    std::unique_ptr<NativeBitmapData> bitmap;
    std::vector<Size> prepared;
    std::vector<Size> drawn;

private:
    uint8_t flags_;
};

struct DecoderRelease {
    void operator()(SorensonVideoDecoder* decoder) const { decoder->release(); }
};
using DecoderHandle = std::unique_ptr<SorensonVideoDecoder, DecoderRelease>;

DecoderHandle makeDecoder() { return DecoderHandle(new SorensonVideoDecoder(nullptr, 0)); }

// The message of a picture: its tag header byte (frame kind, codec 2), then the picture.
std::vector<uint8_t> messageOf(const media::testing::SparkMessage& message) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(message.frameKind << 4 | 2)};
    bytes.insert(bytes.end(), message.payload.begin(), message.payload.end());
    return bytes;
}

// Deblocking off (level 1), as ffmpeg shows its pictures.
constexpr uint8_t kDeblockingOff = 0x02;

TEST(SorensonVideoDecoderTest, AStreamOfAnotherSizeReMakesTheCodecAndDrawsEveryPictureIntoTheBitmap) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 176, 144, 6, "-g 3 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 6u);
    DecoderHandle decoder = makeDecoder();
    ASSERT_NE(decoder->codecInstance(), nullptr);
    EXPECT_EQ(decoder->codecInstance()->width, SorensonVideoDecoder::kInitialWidth);
    TestDisplay display(kDeblockingOff);
    for (size_t i = 0; i < stream.messages.size(); ++i) {
        const std::vector<uint8_t> message = messageOf(stream.messages[i]);
        ASSERT_TRUE(decoder->decodeMessage(&display, message.data(), uint32_t(message.size()), 0)) << i;
        EXPECT_EQ(decoder->codecInstance()->width, 176);
        EXPECT_EQ(decoder->codecInstance()->height, 144);
        ASSERT_NE(display.bitmap, nullptr);
        EXPECT_LE(largestPixelDifference(*display.bitmap, stream, i), kLargestConvertedDifference) << "picture " << i;
    }
    EXPECT_EQ(decoder->framesDecoded(), 6);
    EXPECT_EQ(display.drawn, std::vector<TestDisplay::Size>(6, {176, 144}));
}

TEST(SorensonVideoDecoderTest, DecodingWithoutDrawingLeavesTheBitmapAlone) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 48, 32, 2, "-q:v 4");
    ASSERT_EQ(stream.messages.size(), 2u);
    DecoderHandle decoder = makeDecoder();
    TestDisplay display(kDeblockingOff);
    const std::vector<uint8_t> first = messageOf(stream.messages[0]);
    EXPECT_TRUE(decoder->decodeMessage(&display, first.data(), uint32_t(first.size()), SorensonVideoDecoder::kDecodeOnly));
    EXPECT_TRUE(display.drawn.empty());
    // Without a display object the picture only becomes the codec's; the next one predicts from it.
    EXPECT_TRUE(decoder->decodeFrameData(nullptr, stream.messages[1].payload.data(), uint32_t(stream.messages[1].payload.size())));
    EXPECT_EQ(decoder->framesDecoded(), 2);
    EXPECT_TRUE(display.drawn.empty());
}

TEST(SorensonVideoDecoderTest, RefusedPicturesAndMessages) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 48, 32, 1, "-q:v 4");
    ASSERT_EQ(stream.messages.size(), 1u);
    struct Case {
        std::vector<uint8_t> message;
        bool keepsCodec;
        const char* what;
    };
    std::vector<uint8_t> frameTypeZero = messageOf(stream.messages[0]);
    frameTypeZero[0] = 0x0F;
    std::vector<uint8_t> huge = headerOnlySparkPicture(40000, 100);
    huge.insert(huge.begin(), 0x12);
    std::vector<uint8_t> tall = headerOnlySparkPicture(100, 32767);
    tall.insert(tall.begin(), 0x12);
    const Case cases[] = {
        {frameTypeZero, true, "frame type 0"},
        {{}, true, "no bytes"},
        {{0x12, 0x00, 0x00, 0x00}, true, "no start code"},
        {huge, false, "40000 wide"},
        {tall, false, "32767 high"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecoderHandle decoder = makeDecoder();
        TestDisplay display(0);
        EXPECT_FALSE(decoder->decodeMessage(&display, c.message.data(), uint32_t(c.message.size()), 0));
        EXPECT_EQ(decoder->codecInstance() != nullptr, c.keepsCodec);
        EXPECT_EQ(decoder->framesDecoded(), 0);
        EXPECT_TRUE(display.drawn.empty());
        // A decoder that lost its codec refuses everything after.
        const std::vector<uint8_t> good = messageOf(stream.messages[0]);
        EXPECT_EQ(decoder->decodeMessage(&display, good.data(), uint32_t(good.size()), 0), c.keepsCodec);
    }
}

TEST(SorensonVideoDecoderTest, KeyFramesVariantsAndDescription) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 48, 32, 3, "-g 2 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 3u);
    DecoderHandle decoder = makeDecoder();
    for (const media::testing::SparkMessage& message : stream.messages) {
        EXPECT_EQ(decoder->isKeyFrame(message.payload.data(), uint32_t(message.payload.size())), message.frameKind == 1);
    }
    EXPECT_EQ(SorensonVideoDecoder::codecForVariant(0), 2);
    EXPECT_EQ(SorensonVideoDecoder::codecForVariant(1), -1);
    std::string description;
    EXPECT_TRUE(decoder->describe(description));
    EXPECT_EQ(description, "Software,Sorenson,Sorenson,,");
    // A decoder that lost its codec calls every picture a key frame.
    std::vector<uint8_t> huge = headerOnlySparkPicture(40000, 100);
    EXPECT_FALSE(decoder->decodeFrameData(nullptr, huge.data(), uint32_t(huge.size())));
    EXPECT_TRUE(decoder->isKeyFrame(stream.messages[1].payload.data(), uint32_t(stream.messages[1].payload.size())));
}

}  // namespace
}  // namespace lumio
