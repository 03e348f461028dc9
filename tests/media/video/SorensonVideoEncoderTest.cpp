// The camera's frames coded into video messages, on a clock the test moves.

#include "media/video/SorensonVideoEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "media/video/spark/SparkBitstream.h"
#include "media/video/spark/SparkDecoder.h"
#include "media/video/spark/SparkPictureHeader.h"
#include "tests/media/video/spark/SparkEncodedStreams.h"

namespace lumio {
namespace {

using media::testing::CodedPicture;
using media::testing::ScratchFolder;

// Bottom-up frames of a pattern that moves with the frame number; bright in its top half.
std::vector<uint8_t> cameraPixels(int32_t width, int32_t height, int32_t bytesPerPixel, int32_t frame) {
    std::vector<uint8_t> pixels(size_t(width) * height * bytesPerPixel, 255);
    for (int32_t row = 0; row < height; ++row) {
        const int32_t y = height - 1 - row;  // the picture row this memory row shows
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(row) * width + x) * bytesPerPixel];
            const int32_t base = y < height / 2 ? 200 : 40;
            p[0] = static_cast<uint8_t>(base + ((x + frame * 3) / 8 % 2) * 30);
            p[1] = static_cast<uint8_t>(base + ((y + frame) / 8 % 2) * 20);
            p[2] = static_cast<uint8_t>(base);
        }
    }
    return pixels;
}

class SorensonVideoEncoderTest : public ::testing::Test {
protected:
    SorensonVideoEncoderTest() : encoder_([this] { return now_; }) {}

    // Codes frame `index` at the size and advances the clock by one frame.
    std::optional<media::StreamMessage> encode(int32_t width, int32_t height, int32_t index, int32_t format = 4) {
        pixels_ = cameraPixels(width, height, format == 4 ? 4 : 3, index);
        CameraFrame frame;
        frame.settings = &settings_;
        frame.width = width;
        frame.height = height;
        frame.frameRate = 15;
        frame.pixels = pixels_.data();
        frame.pixelFormat = format;
        std::optional<media::StreamMessage> message = encoder_.encodeFrame(frame, &change_);
        now_ += 66;
        return message;
    }

    CameraEncodeSettings settings_;
    int32_t now_ = 5000;
    int32_t change_ = -1;
    std::vector<uint8_t> pixels_;
    SorensonVideoEncoder encoder_;
};

TEST_F(SorensonVideoEncoderTest, KeyFramesComeAtTheCamerasInterval) {
    struct Case {
        int32_t interval;
        std::vector<int32_t> keys;  // of frames 0..31
    };
    const Case cases[] = {
        {15, {0, 15, 30}}, {4, {0, 4, 8, 12, 16, 20, 24, 28}}, {0, {0}}, {-1, {}},  // every frame
    };
    for (const Case& c : cases) {
        SorensonVideoEncoder encoder([this] { return now_; });
        settings_ = {c.interval, 0, 80};
        bool disposableNext = true;
        for (int32_t f = 0; f < 32; ++f) {
            pixels_ = cameraPixels(64, 48, 4, f);
            const CameraFrame frame{&settings_, 64, 48, 15, pixels_.data(), 4};
            const std::optional<media::StreamMessage> message = encoder.encodeFrame(frame, &change_);
            ASSERT_TRUE(message) << c.interval << " frame " << f;
            EXPECT_EQ(message->tagType, 9);
            EXPECT_EQ(message->timestampMs, now_);
            now_ += 66;
            const bool key = c.interval == -1 || std::find(c.keys.begin(), c.keys.end(), f) != c.keys.end();
            // One disposable picture between predicted ones after every key frame.
            const uint8_t expected = key ? 0x12 : (disposableNext ? 0x32 : 0x22);
            EXPECT_EQ(message->payload[0], expected) << c.interval << " frame " << f;
            disposableNext = key || !disposableNext;
            SparkPictureHeader header;
            ASSERT_EQ(
                SparkDecoder::probeHeader(message->payload.data() + 1, uint32_t(message->payload.size() - 1), header),
                VideoCodecStatus::kOk);
            EXPECT_EQ(header.type, (expected >> 4) - 1);
            EXPECT_EQ(header.quantiser, 7) << "quality 80";
        }
    }
}

// While the measured rate is above the bandwidth frames are dropped; the first frame after a drop is
// a key frame, and sending resumes once the rate has fallen.
TEST_F(SorensonVideoEncoderTest, FramesAboveTheBandwidthAreDropped) {
    settings_ = {15, 16384, 80};
    std::vector<int32_t> sent;
    std::vector<uint8_t> kinds;
    for (int32_t f = 0; f < 60; ++f) {
        const std::optional<media::StreamMessage> message = encode(320, 240, f);
        if (!message) continue;
        sent.push_back(f);
        kinds.push_back(message->payload[0]);
    }
    ASSERT_GE(sent.size(), 3u);
    EXPECT_LT(sent.size(), 40u) << "frames of 320 x 240 at quality 80 need more than 16384 bytes a second";
    for (size_t i = 1; i < sent.size(); ++i) {
        if (sent[i] != sent[i - 1] + 1) {
            EXPECT_EQ(kinds[i], 0x12) << "frame " << sent[i] << " follows a drop";
        }
    }
    EXPECT_GT(sent.back(), 30) << "sending resumes";
}

// The bandwidth over the frame rate (at least 1) is the byte budget, even where it does not fit a
// float's integers: a budget codes the first key frame at quantiser 5, none at quality 0's 31.
TEST_F(SorensonVideoEncoderTest, TheBandwidthGivesEveryFrameAByteBudget) {
    struct Case {
        int32_t bandwidth;
        float frameRate;
        int32_t quantiser;
    };
    for (const Case c : {Case{16384, 15, 5}, Case{INT_MAX, 1, 5}, Case{INT_MAX, 0, 5}, Case{0, 15, 31}}) {
        SorensonVideoEncoder encoder([this] { return now_; });
        settings_ = {15, c.bandwidth, 0};
        pixels_ = cameraPixels(64, 48, 4, 0);
        const CameraFrame frame{&settings_, 64, 48, c.frameRate, pixels_.data(), 4};
        const std::optional<media::StreamMessage> message = encoder.encodeFrame(frame, &change_);
        ASSERT_TRUE(message) << c.bandwidth << " at " << c.frameRate;
        SparkPictureHeader header;
        ASSERT_EQ(
            SparkDecoder::probeHeader(message->payload.data() + 1, uint32_t(message->payload.size() - 1), header),
            VideoCodecStatus::kOk);
        EXPECT_EQ(header.quantiser, c.quantiser) << c.bandwidth << " at " << c.frameRate;
    }
}

TEST_F(SorensonVideoEncoderTest, ANewFrameRateGivesANewByteBudget) {
    // Key frames only, so that each frame's quantiser shows its budget alone.
    settings_ = {-1, 16384, 0};
    std::vector<int32_t> quantisers;
    for (const float rate : {15.0f, 15.0f, 15.0f, 1.0f, 1.0f, 1.0f, 1.0f}) {
        pixels_ = cameraPixels(320, 240, 4, 0);
        const CameraFrame frame{&settings_, 320, 240, rate, pixels_.data(), 4};
        const std::optional<media::StreamMessage> message = encoder_.encodeFrame(frame, &change_);
        now_ += 1000;
        ASSERT_TRUE(message) << rate;
        SparkPictureHeader header;
        ASSERT_EQ(
            SparkDecoder::probeHeader(message->payload.data() + 1, uint32_t(message->payload.size() - 1), header),
            VideoCodecStatus::kOk);
        quantisers.push_back(header.quantiser);
    }
    // At 15 fps the budget of 1,092 bytes a frame drives the quantiser up; at 1 fps fifteen times the bytes
    // bring it back down within a few frames.
    EXPECT_GT(quantisers[2], quantisers[0]);
    EXPECT_LT(quantisers.back(), quantisers[2]);
}

TEST_F(SorensonVideoEncoderTest, ANewSizeMakesANewEncoderAndStartsWithAKeyFrame) {
    settings_ = {15, 0, 60};
    for (int32_t f = 0; f < 5; ++f) ASSERT_TRUE(encode(320, 240, f, 2));
    std::optional<media::StreamMessage> message = encode(640, 480, 5, 2);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->payload[0], 0x12);
    SparkPictureHeader header;
    ASSERT_EQ(SparkDecoder::probeHeader(message->payload.data() + 1, uint32_t(message->payload.size() - 1), header),
              VideoCodecStatus::kOk);
    EXPECT_EQ(header.width, 640);
    EXPECT_EQ(header.height, 480);
    for (int32_t f = 6; f < 21; ++f) {
        message = encode(640, 480, f, 2);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->payload[0] == 0x12, f == 20) << "frame " << f;
    }
    // Another pixel format at the same size starts again too.
    message = encode(640, 480, 21, 4);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->payload[0], 0x12);
}

// A 24-bit bottom-up frame of 320 x 240 is coded with the fixed size code 5 and shows its last
// memory row at the top; ffmpeg decodes the messages as a stream.
TEST_F(SorensonVideoEncoderTest, BottomUpFramesDecodeUprightElsewhere) {
    settings_ = {15, 0, 70};
    std::vector<CodedPicture> pictures;
    std::unique_ptr<SparkDecoder> decoder = SparkDecoder::create(320, 240);
    for (int32_t f = 0; f < 6; ++f) {
        const std::optional<media::StreamMessage> message = encode(320, 240, f, 2);
        ASSERT_TRUE(message);
        SparkBitstream bits;
        bits.attach(message->payload.data() + 1, uint32_t(message->payload.size() - 1));
        (void)bits.readBits(30);
        EXPECT_EQ(bits.readBits(3), 5u) << "size code";
        pictures.push_back({(message->payload[0] >> 4) - 1, {message->payload.begin() + 1, message->payload.end()}});
        SparkPlanes planes;
        int32_t lumaStride = 0;
        int32_t chromaStride = 0;
        ASSERT_EQ(decoder->decodePicture(pictures.back().bytes.data(), uint32_t(pictures.back().bytes.size()), planes,
                                         lumaStride, chromaStride),
                  VideoCodecStatus::kOk);
        EXPECT_GT(planes.y[10 * lumaStride + 10], 150) << "the top is bright";
        EXPECT_LT(planes.y[230 * lumaStride + 10], 90) << "the bottom is dark";
    }
    ScratchFolder folder;
    media::testing::writeSparkFlv(folder, "camera.flv", pictures);
    const std::vector<uint8_t> decoded = media::testing::ffmpegDecode(folder, "camera.flv");
    // ffmpeg shows no disposable picture before its second reference.
    EXPECT_EQ(decoded.size(), 5 * media::testing::PictureView::packedBytes(320, 240));
    ASSERT_FALSE(decoded.empty());
    EXPECT_GT(decoded[10 * 320 + 10], 150);
    EXPECT_LT(decoded[230 * 320 + 10], 90);
}

TEST_F(SorensonVideoEncoderTest, NothingWithoutAPictureOrAnEncoder) {
    CameraFrame frame{&settings_, 64, 48, 15, nullptr, 4};
    EXPECT_FALSE(encoder_.encodeFrame(frame, &change_));
    pixels_.assign(16, 0);
    frame = {&settings_, 0, 48, 15, pixels_.data(), 4};
    EXPECT_FALSE(encoder_.encodeFrame(frame, &change_));
    EXPECT_EQ(change_, 0);
    frame = {nullptr, 64, 48, 15, pixels_.data(), 4};
    EXPECT_FALSE(encoder_.encodeFrame(frame, &change_));
    // The change estimate of a still camera, once there is a frame to compare with.
    settings_ = {0, 0, 90};
    ASSERT_TRUE(encode(64, 48, 0));
    pixels_ = cameraPixels(64, 48, 4, 0);
    frame = {&settings_, 64, 48, 15, pixels_.data(), 4};
    ASSERT_TRUE(encoder_.encodeFrame(frame, &change_));
    EXPECT_GE(change_, 95);
    EXPECT_EQ(SorensonVideoEncoder::codecId(), 2);
}

}  // namespace
}  // namespace lumio
