// The Sorenson Spark video source: pictures drawn into the display object's bitmap, size changes,
// refused sizes and messages, key frames and what it says of itself.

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
    // Each request is logged before the size check, so `prepared` counts calls, not bitmaps made.
    // The bitmap is replaced only when the size differs; at an equal size the previous picture's
    // pixels stay in it, which the tests of undrawn and refused pictures rely on.
    NativeBitmapData* prepareOutput(int32_t width, int32_t height) override {
        prepared.push_back({width, height});
        if (!bitmap || bitmap->width() != width || bitmap->height() != height) {
            bitmap = std::make_unique<NativeBitmapData>(10, width, height, false, 0xFF000000u);
        }
        // An invalid bitmap stays in `bitmap`, but the decoder is given null, so a later request
        // of the same size gets null again.
        return bitmap->isValid() ? bitmap.get() : nullptr;
    }
    void pictureDrawn(int32_t width, int32_t height) override { drawn.push_back({width, height}); }

    // The defaulted comparison lets a test check the number, order and values of the recorded
    // sizes with one vector comparison.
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

// Gives the decoder up through release() instead of delete, because it is reference counted.
struct DecoderRelease {
    void operator()(SorensonVideoDecoder* decoder) const { decoder->release(); }
};
using DecoderHandle = std::unique_ptr<SorensonVideoDecoder, DecoderRelease>;

DecoderHandle makeDecoder() { return DecoderHandle(new SorensonVideoDecoder(nullptr, 0)); }

// The message of a picture: its tag header byte (frame kind, codec 2), then the picture.
std::vector<uint8_t> messageOf(const media::testing::SparkMessage& message) {
    // The frame kind fills the high four bits and the codec the low four: a key frame of kind 1
    // gives 0x12, a predicted one of kind 2 gives 0x22.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(message.frameKind << 4 | 2)};
    bytes.insert(bytes.end(), message.payload.begin(), message.payload.end());
    return bytes;
}

// Deblocking off (level 1), as ffmpeg shows its pictures.
constexpr uint8_t kDeblockingOff = 0x02;

TEST(SorensonVideoDecoderTest, AStreamOfAnotherSizeReMakesTheCodecAndDrawsEveryPictureIntoTheBitmap) {
    ScratchFolder folder;
    // A key frame interval of 3 over six pictures covers key pictures as well as those predicted
    // from the one before.
    const SparkStream stream = makeSparkStream(folder, 176, 144, 6, "-g 3 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 6u);
    DecoderHandle decoder = makeDecoder();
    ASSERT_NE(decoder->codecInstance(), nullptr);
    // The codec exists before any message, at the initial width; the first message must then bring
    // it to 176 x 144.
    EXPECT_EQ(decoder->codecInstance()->width, SorensonVideoDecoder::kInitialWidth);
    TestDisplay display(kDeblockingOff);
    for (size_t i = 0; i < stream.messages.size(); ++i) {
        const std::vector<uint8_t> message = messageOf(stream.messages[i]);
        // A failure ends the test here, since later pictures predict from this one.
        ASSERT_TRUE(decoder->decodeMessage(&display, message.data(), uint32_t(message.size()), 0)) << i;
        EXPECT_EQ(decoder->codecInstance()->width, 176);
        EXPECT_EQ(decoder->codecInstance()->height, 144);
        ASSERT_NE(display.bitmap, nullptr);
        EXPECT_LE(largestPixelDifference(*display.bitmap, stream, i), kLargestConvertedDifference) << "picture " << i;
    }
    EXPECT_EQ(decoder->framesDecoded(), 6);
    // One comparison checks both that there was a report for each picture and that each carried
    // the picture's size.
    EXPECT_EQ(display.drawn, std::vector<TestDisplay::Size>(6, {176, 144}));
}

TEST(SorensonVideoDecoderTest, DecodingWithoutDrawingLeavesTheBitmapAlone) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 48, 32, 2, "-q:v 4");
    ASSERT_EQ(stream.messages.size(), 2u);
    DecoderHandle decoder = makeDecoder();
    TestDisplay display(kDeblockingOff);
    const std::vector<uint8_t> first = messageOf(stream.messages[0]);
    // The display object is passed all the same, so it is the flag that keeps the picture from
    // being drawn.
    EXPECT_TRUE(decoder->decodeMessage(&display, first.data(), uint32_t(first.size()), SorensonVideoDecoder::kDecodeOnly));
    EXPECT_TRUE(display.drawn.empty());
    // Without a display object the picture only becomes the codec's; the next one predicts from it.
    EXPECT_TRUE(decoder->decodeFrameData(nullptr, stream.messages[1].payload.data(), uint32_t(stream.messages[1].payload.size())));
    // The count is of decoded pictures, not drawn ones: 2 here, with nothing drawn.
    EXPECT_EQ(decoder->framesDecoded(), 2);
    EXPECT_TRUE(display.drawn.empty());
}

TEST(SorensonVideoDecoderTest, RefusedPicturesAndMessagesLeaveThePictureAndTheCodec) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 48, 32, 1, "-q:v 4");
    ASSERT_EQ(stream.messages.size(), 1u);
    // The leading 0x12 is a valid key frame byte for codec 2, so a refusal has to come from the
    // picture header or the data missing behind it.
    const auto picture = [](uint32_t width, uint32_t height) {
        std::vector<uint8_t> message = headerOnlySparkPicture(width, height);
        message.insert(message.begin(), 0x12);
        return message;
    };
    std::vector<uint8_t> frameTypeZero = messageOf(stream.messages[0]);
    // The high four bits are now 0 and the low four 15; the picture behind them stays intact, so
    // only this byte can cause the refusal.
    frameTypeZero[0] = 0x0F;
    // The 8000 x 2000 case has both sides well under those of the last two cases, so it is refused
    // although neither side is extreme.
    const struct Case {
        std::vector<uint8_t> message;
        const char* what;
    } cases[] = {
        {frameTypeZero, "frame type 0"},
        {{}, "no bytes"},
        {{0x12, 0x00, 0x00, 0x00}, "no start code"},
        {picture(64, 48), "a header of another size without its picture"},
        {picture(8000, 2000), "8000 x 2000"},
        {picture(40000, 100), "40000 wide"},
        {picture(100, 32767), "32767 high"},
    };
    const std::vector<uint8_t> good = messageOf(stream.messages[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh decoder and display for each case keep one refusal from affecting the next and
        // start the counts at zero.
        DecoderHandle decoder = makeDecoder();
        TestDisplay display(kDeblockingOff);
        ASSERT_TRUE(decoder->decodeMessage(&display, good.data(), uint32_t(good.size()), 0));
        // For the case without bytes data() may be null, so the size of 0 has to be enough for the
        // refusal.
        EXPECT_FALSE(decoder->decodeMessage(&display, c.message.data(), uint32_t(c.message.size()), 0));
        // Nothing was sized for the refused picture: the one before stays shown.
        EXPECT_EQ(display.prepared, std::vector<TestDisplay::Size>(1, {48, 32}));
        ASSERT_NE(display.bitmap, nullptr);
        // The recorded sizes show only that no output was asked for; the pixels are compared as
        // well to show that the shown picture was not written over.
        EXPECT_LE(largestPixelDifference(*display.bitmap, stream, 0), kLargestConvertedDifference);
        EXPECT_EQ(decoder->framesDecoded(), 1);
        // The codec is still there: the next picture decodes.
        EXPECT_TRUE(decoder->decodeMessage(&display, good.data(), uint32_t(good.size()), 0));
        EXPECT_EQ(decoder->framesDecoded(), 2);
    }
}

TEST(SorensonVideoDecoderTest, KeyFramesVariantsAndDescription) {
    ScratchFolder folder;
    // With an interval of 2, pictures 0 and 2 are key frames and picture 1 is predicted; the last
    // check of this test needs that predicted one.
    const SparkStream stream = makeSparkStream(folder, 48, 32, 3, "-g 2 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 3u);
    DecoderHandle decoder = makeDecoder();
    for (const media::testing::SparkMessage& message : stream.messages) {
        // The payload is passed without its tag header byte, so the answer comes from the picture
        // itself and is held against the kind the stream's tag gave.
        EXPECT_EQ(decoder->isKeyFrame(message.payload.data(), uint32_t(message.payload.size())), message.frameKind == 1);
    }
    // Variant 0 maps to the codec number that messageOf puts in the low four bits; -1 says that a
    // variant has no codec.
    EXPECT_EQ(SorensonVideoDecoder::codecForVariant(0), 2);
    EXPECT_EQ(SorensonVideoDecoder::codecForVariant(1), -1);
    std::string description;
    EXPECT_TRUE(decoder->describe(description));
    EXPECT_EQ(description, "Software,Sorenson,Sorenson,,");
    // A refused size keeps the codec: key frames are still told from the others.
    std::vector<uint8_t> huge = headerOnlySparkPicture(40000, 100);
    // With no display object the refusal cannot come from a failed prepareOutput; the decoder
    // itself turns the size down.
    EXPECT_FALSE(decoder->decodeFrameData(nullptr, huge.data(), uint32_t(huge.size())));
    EXPECT_FALSE(decoder->isKeyFrame(stream.messages[1].payload.data(), uint32_t(stream.messages[1].payload.size())));
}

}  // namespace
}  // namespace lumio
