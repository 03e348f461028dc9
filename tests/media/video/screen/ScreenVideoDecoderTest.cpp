// The screen video source: pictures drawn into the display object's bitmap, refused packets, key
// frames and its codec variants.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/video/VideoDisplayTarget.h"
#include "media/video/screen/ScreenVideoDecoder.h"
#include "render/bitmap/NativeBitmapData.h"
#include "tests/media/video/screen/ScreenVideoStreams.h"

namespace lumio {
namespace screen_video_decoder_test {
namespace {

using media::testing::ffmpegScreenVideo;
using media::testing::pictureMismatch;
using media::testing::ScratchFolder;
using media::testing::ScreenVideoStream;

// A display object with a bitmap of the last size asked for.
class BitmapDisplay final : public VideoDisplayTarget {
public:
    uint8_t videoFlags() const override { return 0; }
    // The call is counted even when the bitmap is kept, so a test can tell that a packet was
    // refused before the decoder asked for any output.
    NativeBitmapData* prepareOutput(int32_t width, int32_t height) override {
        ++prepared;
        if (!bitmap || bitmap->width() != width || bitmap->height() != height) {
            bitmap = std::make_unique<NativeBitmapData>(10, width, height, false, 0xFF123456u);
        }
        return bitmap.get();
    }
    void pictureDrawn(int32_t /*width*/, int32_t /*height*/) override { ++drawn; }

    std::unique_ptr<NativeBitmapData> bitmap;
    int32_t prepared = 0;
    int32_t drawn = 0;
};

struct DecoderRelease {
    // Runs in place of delete when a DecoderHandle goes out of scope, so a decoder is given up
    // through its own release() even when an ASSERT leaves the test early.
    void operator()(ScreenVideoDecoder* decoder) const { decoder->release(); }
};
using DecoderHandle = std::unique_ptr<ScreenVideoDecoder, DecoderRelease>;

TEST(ScreenVideoDecoderTest, EveryFrameOfAStreamIsDrawnIntoTheDisplaysBitmap) {
    ScratchFolder folder;
    // "-g 2" makes every second frame a key frame: 0, 2 and 4 are key, 1 and 3 are inter. Neither
    // 100 nor 70 is a multiple of 16, so the blocks at two edges are cut off.
    const ScreenVideoStream stream = ffmpegScreenVideo(folder, 3, 100, 70, 5, "-g 2");
    // Without a usable ffmpeg the stream comes back with no packets, and the test stops here
    // instead of passing over an empty loop.
    ASSERT_EQ(stream.packets.size(), 5u);
    // One decoder takes all five packets in order, because an inter frame leaves out the blocks
    // that did not change.
    DecoderHandle decoder(new ScreenVideoDecoder(nullptr, 0));
    BitmapDisplay display;
    for (size_t n = 0; n < stream.packets.size(); ++n) {
        const std::vector<uint8_t>& packet = stream.packets[n];
        EXPECT_EQ(decoder->isKeyFrame(packet.data(), uint32_t(packet.size())), n % 2 == 0);
        // Messages and embedded frames are both whole tag bodies.
        const bool decoded = n % 2 == 0 ? decoder->decodeMessage(&display, packet.data(), uint32_t(packet.size()), 0)
                                        : decoder->decodeFrameData(&display, packet.data(), uint32_t(packet.size()));
        ASSERT_TRUE(decoded);
        ASSERT_NE(display.bitmap, nullptr);
        // The comparison masks off the top byte, so only the colour counts; a failure names the
        // first pixel that differs.
        EXPECT_EQ(pictureMismatch(stream, stream.reference, n,
                                  [&](int32_t x, int32_t y) { return display.bitmap->getPixel32(x, y); }),
                  "");
    }
    EXPECT_EQ(decoder->framesDecoded(), 5);
    EXPECT_EQ(display.drawn, 5);

    // Decoding only changes the blocks.
    const std::vector<uint8_t>& last = stream.packets.back();
    EXPECT_TRUE(decoder->decodeMessage(&display, last.data(), uint32_t(last.size()), ScreenVideoDecoder::kDecodeOnly));
    EXPECT_EQ(display.drawn, 5);
}

TEST(ScreenVideoDecoderTest, PacketsWithoutAPictureAreRefusedBeforeAnyOutput) {
    ScratchFolder folder;
    const ScreenVideoStream stream = ffmpegScreenVideo(folder, 6, 32, 16, 1);
    ASSERT_EQ(stream.packets.size(), 1u);
    const std::vector<uint8_t> good = stream.packets[0];
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
    };
    // For codec 6 six bytes are the whole header: type and codec, two bytes for each side, and
    // flags. No block data follows.
    std::vector<Case> cases = {
        {"six bytes", std::vector<uint8_t>(good.begin(), good.begin() + 6)},
        {"frame type 0", good},
        {"width 0", good},
        {"height 0", good},
        {"a block cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
    };
    // The frame type is the high half of the byte; the codec id below it stays, so 0x16 becomes
    // 0x06.
    cases[1].packet[0] &= 0x0F;
    // The width is the low 12 bits of bytes 1 and 2. The high four bits hold the block width and
    // are kept, so only the width is wrong.
    cases[2].packet[1] &= 0xF0;
    cases[2].packet[2] = 0;
    cases[3].packet[3] &= 0xF0;
    cases[3].packet[4] = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecoderHandle decoder(new ScreenVideoDecoder(nullptr, 0));
        BitmapDisplay display;
        EXPECT_FALSE(decoder->decodeMessage(&display, c.packet.data(), uint32_t(c.packet.size()), 0));
        // This holds for the cut block too, though its header is good: the packet is checked to
        // its end before the display is asked for a bitmap.
        EXPECT_EQ(display.prepared, 0);
        EXPECT_EQ(decoder->framesDecoded(), 0);
    }
}

TEST(ScreenVideoDecoderTest, KeyFramesAndVariants) {
    DecoderHandle decoder(new ScreenVideoDecoder(nullptr, 0));
    // 0x13 is frame type 1 with codec 3. 0x30 0x10 is a block side of (3 + 1) * 16 = 64 and a
    // picture side of 16.
    const uint8_t key[] = {0x13, 0x30, 0x10, 0x30, 0x10};
    const uint8_t inter[] = {0x23, 0x30, 0x10, 0x30, 0x10};
    EXPECT_TRUE(decoder->isKeyFrame(key, 5));
    // The first byte still says key frame, but four bytes cannot hold the five-byte header.
    EXPECT_FALSE(decoder->isKeyFrame(key, 4));
    EXPECT_FALSE(decoder->isKeyFrame(inter, 5));
    const int32_t variants[][2] = {{0, 3}, {1, 6}, {2, -1}, {-1, -1}};
    for (const auto& variant : variants) EXPECT_EQ(ScreenVideoDecoder::codecForVariant(variant[0]), variant[1]);
}

}  // namespace
}  // namespace screen_video_decoder_test
}  // namespace lumio
