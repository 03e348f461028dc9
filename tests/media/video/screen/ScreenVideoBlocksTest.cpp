// The block grid of screen video: streams made by ffmpeg's encoders and by the test writer decoded
// and compared with ffmpeg's decode of them, the grid's layout, palettes, and damaged frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/video/screen/ScreenVideoBlocks.h"
#include "render/gpu/BitmapSurface.h"
#include "tests/media/video/screen/ScreenVideoStreams.h"

namespace lumio {
namespace {

using media::testing::ScratchFolder;
using media::testing::ScreenVideoStream;
using media::testing::ffmpegScreenVideo;
using media::testing::pictureMismatch;
using media::testing::writtenScreenVideo;

// The picture of the grid as 0x00RRGGBB pixels, through a 32-bit surface.
class Picture {
public:
    explicit Picture(const ScreenVideoBlocks& blocks)
        : surface_(MemoryBitmapSurface::create(blocks.width(), blocks.height(), uint32_t(SurfaceFormat::Xrgb32))) {
        painted_ = surface_ != nullptr && blocks.paintInto(*surface_);
    }
    [[nodiscard]] bool painted() const { return painted_; }
    [[nodiscard]] uint32_t operator()(int32_t x, int32_t y) const {
        if (!surface_->lock()) return 0xDEAD;
        const uint8_t* pixel = surface_->lockedBits() + int64_t(y) * surface_->rowBytes() + x * 4;
        const uint32_t value = uint32_t(pixel[3]) << 24 | uint32_t(pixel[2]) << 16 | uint32_t(pixel[1]) << 8 | pixel[0];
        surface_->unlock();
        return value;
    }

private:
    std::unique_ptr<MemoryBitmapSurface> surface_;
    bool painted_ = false;
};

// Decodes every packet into one grid; "" when each picture equals its reference frame (with colours
// compared at 5 bits a component when fiveBitColours: ffmpeg widens 15-bit colours by repeating their
// top bits, the decoder here leaves the low bits clear).
std::string decodeAndCompare(const ScreenVideoStream& stream, const std::vector<uint8_t>& frames, bool fiveBitColours) {
    ZlibScreenVideoBlocks blocks;
    for (size_t n = 0; n < stream.packets.size(); ++n) {
        const std::vector<uint8_t>& packet = stream.packets[n];
        ScreenVideoFrameSize size;
        if (!readScreenVideoFrameSize(packet.data(), uint32_t(packet.size()), size)) return "header of " + std::to_string(n);
        if (!blocks.setup(size.width, size.height, size.blockWidth, size.blockHeight)) return "setup";
        if (blocks.decodeFrame(packet.data(), uint32_t(packet.size()), packet[0] & 0x0F) < 0) {
            return "frame " + std::to_string(n) + " refused";
        }
        const Picture picture(blocks);
        if (!picture.painted()) return "not painted";
        const uint32_t mask = fiveBitColours ? 0xF8F8F8 : 0xFFFFFF;
        std::vector<uint8_t> masked = frames;
        for (uint8_t& byte : masked) byte &= uint8_t(mask);
        const std::string mismatch =
            pictureMismatch(stream, masked, n, [&](int32_t x, int32_t y) { return picture(x, y) & mask; });
        if (!mismatch.empty()) return mismatch;
        if ((picture(0, 0) >> 24) != 0xFF) return "not opaque";
    }
    return "";
}

struct FfmpegCase {
    const char* encoder;
    int32_t width;
    int32_t height;
    const char* options;
};

TEST(ScreenVideoBlocksTest, StreamsOfFfmpegsEncodersDecodeToFfmpegsPictures) {
    // Sizes off the block grid cut the right and top blocks short (the encoders take even sizes
    // only); a long key interval makes most frames update some blocks only (ffmpeg's version 2
    // encoder codes them as palette data primed with the key frame's data over a row range).
    const FfmpegCase cases[] = {
        {"flashsv", 100, 70, "-g 3"},
        {"flashsv", 18, 10, ""},
        {"flashsv2", 100, 70, "-g 50"},
        {"flashsv2", 130, 66, "-g 3"},
    };
    for (const FfmpegCase& c : cases) {
        SCOPED_TRACE(std::string(c.encoder) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        ScratchFolder folder;
        const ScreenVideoStream stream = ffmpegScreenVideo(folder, c.encoder, c.width, c.height, 8, c.options);
        ASSERT_EQ(stream.packets.size(), 8u);
        EXPECT_EQ(decodeAndCompare(stream, stream.reference, std::string(c.encoder) == "flashsv2"), "");
    }
}

}  // namespace
}  // namespace lumio
