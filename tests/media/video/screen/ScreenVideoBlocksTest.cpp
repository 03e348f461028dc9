// The block grid of screen video: streams made by ffmpeg's encoders and by the test writer decoded
// and compared with ffmpeg's decode of them, the grid's layout, palettes, and damaged frames.

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/video/screen/ScreenVideoBlocks.h"
#include "render/gpu/BitmapSurface.h"
#include "tests/media/RefusedAllocations.h"
#include "tests/media/video/screen/ScreenVideoStreams.h"

namespace lumio {
namespace screen_video_blocks_test {
namespace {

using media::testing::ffmpegScreenVideo;
using media::testing::pictureMismatch;
using media::testing::ScratchFolder;
using media::testing::ScreenVideoStream;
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
        return media::testing::surfacePixel(*surface_, x, y);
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
        if (!readScreenVideoFrameSize(packet.data(), uint32_t(packet.size()), size))
            return "header of " + std::to_string(n);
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
    int32_t codec;
    int32_t width;
    int32_t height;
    const char* options;
};

TEST(ScreenVideoBlocksTest, StreamsOfFfmpegsEncodersDecodeToFfmpegsPictures) {
    // Sizes off the block grid cut the right and top blocks short (the encoders take even sizes
    // only); a long key interval makes most frames update some blocks only (ffmpeg's version 2
    // encoder codes them as palette data primed with the key frame's data over a row range).
    const FfmpegCase cases[] = {
        {3, 100, 70, "-g 3"},
        {3, 18, 10, ""},
        {6, 100, 70, "-g 50"},
        {6, 130, 66, "-g 3"},
    };
    for (const FfmpegCase& c : cases) {
        SCOPED_TRACE("codec " + std::to_string(c.codec) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        ScratchFolder folder;
        const ScreenVideoStream stream = ffmpegScreenVideo(folder, c.codec, c.width, c.height, 8, c.options);
        ASSERT_EQ(stream.packets.size(), 8u);
        EXPECT_EQ(decodeAndCompare(stream, stream.reference, c.codec == 6), "");
    }
}

struct WriterCase {
    int32_t width;
    int32_t height;
    const char* options;
    // ffmpeg decodes these alike (not palette or key image sections, and a range of no rows
    // otherwise).
    bool ffmpegDecodes;
};

TEST(ScreenVideoBlocksTest, WrittenStreamsDecodeToWhatWasDrawnAndToFfmpegsPictures) {
    // Key frames are whole blocks (24-bit or palette coded); the inter frames of each case code their
    // changed blocks as the options say.
    const WriterCase cases[] = {
        {37, 29, "codec=3 bw=16 bh=32 frames=4", true},
        {1, 1, "codec=3 bw=16 bh=16 frames=2", false},
        {37, 29, "codec=6 bw=64 bh=64 frames=5 prime=1 rows=1", true},
        {37, 29, "codec=6 bw=80 bh=16 frames=5 rows=1", true},
        {37, 29, "codec=6 bw=32 bh=16 frames=5 depth=2 prime=1 rows=1", true},
        {37, 29, "codec=6 bw=32 bh=16 frames=4 prime=1", true},
        {37, 29, "codec=6 bw=32 bh=16 frames=4 depth=2 prime=1", true},
        {37, 29, "codec=6 bw=48 bh=16 frames=4 rows=2", false},
        // A block of more than 64 KB primes its stream in more than one stored block.
        {160, 150, "codec=6 bw=256 bh=256 frames=3 prime=1 rows=1", true},
        {37, 29, "codec=6 bw=48 bh=16 frames=3 keyimage=1", false},
        {37, 29, "codec=6 bw=32 bh=16 frames=3 depth=2 palette=1", false},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.options);
        ScratchFolder folder;
        const ScreenVideoStream stream = writtenScreenVideo(folder, c.width, c.height, c.options);
        ASSERT_FALSE(stream.packets.empty());
        EXPECT_EQ(decodeAndCompare(stream, stream.drawn, false), "");
        if (c.ffmpegDecodes) {
            EXPECT_EQ(decodeAndCompare(stream, stream.reference, true), "");
        }
    }
}

struct LayoutCase {
    int32_t width;
    int32_t height;
    int32_t blockWidth;
    int32_t blockHeight;
    int32_t columns;
    int32_t rows;
    int32_t lastWidth;
    int32_t lastHeight;
};

TEST(ScreenVideoBlocksTest, TheGridCutsTheRightColumnAndTopRowShort) {
    const LayoutCase cases[] = {
        {100, 70, 64, 64, 2, 2, 36, 6},
        {128, 64, 64, 32, 2, 2, 64, 32},
        {1, 4095, 256, 16, 1, 256, 1, 15},
    };
    for (const LayoutCase& c : cases) {
        ScreenVideoBlocks blocks;
        ASSERT_TRUE(blocks.setup(c.width, c.height, c.blockWidth, c.blockHeight));
        EXPECT_EQ(blocks.columns(), c.columns);
        EXPECT_EQ(blocks.rows(), c.rows);
        EXPECT_EQ(blocks.blockAt(0, 0).width, std::min(c.width, c.blockWidth));
        EXPECT_EQ(blocks.blockAt(0, 0).height, std::min(c.height, c.blockHeight));
        EXPECT_EQ(blocks.blockAt(c.rows - 1, c.columns - 1).width, c.lastWidth);
        EXPECT_EQ(blocks.blockAt(c.rows - 1, c.columns - 1).height, c.lastHeight);
    }
    ScreenVideoBlocks blocks;
    EXPECT_FALSE(blocks.setup(0, 10, 16, 16));
}

// Hand-made frames: the header, then blocks.
std::vector<uint8_t> frameHeader(int32_t codec, int32_t width, int32_t height, int32_t blockSide) {
    const int32_t code = (blockSide / 16 - 1) << 4;
    return {uint8_t(0x10 | codec), uint8_t(code | width >> 8), uint8_t(width), uint8_t(code | height >> 8),
            uint8_t(height)};
}

std::vector<uint8_t> zlibOf(const std::vector<uint8_t>& bytes) {
    uLongf size = compressBound(bytes.size());
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress(out.data(), &size, bytes.data(), bytes.size()), Z_OK);
    out.resize(size);
    return out;
}

// Bytes deflated after a dictionary: raw deflate (windowBits -15), or zlib data that ask for the
// dictionary (15).
std::vector<uint8_t> deflatedAfter(const std::vector<uint8_t>& dictionary, const std::vector<uint8_t>& bytes,
                                   int windowBits) {
    z_stream stream{};
    std::vector<uint8_t> out(bytes.size() + 64);
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    EXPECT_EQ(deflateSetDictionary(&stream, dictionary.data(), uInt(dictionary.size())), Z_OK);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    (void)deflateEnd(&stream);
    return out;
}

// A block's size and data; head comes before the data (version 2's flags and row range).
void appendBlock(std::vector<uint8_t>& frame, const std::vector<uint8_t>& head, const std::vector<uint8_t>& data) {
    const size_t size = head.size() + data.size();
    frame.push_back(uint8_t(size >> 8));
    frame.push_back(uint8_t(size));
    frame.insert(frame.end(), head.begin(), head.end());
    frame.insert(frame.end(), data.begin(), data.end());
}

int32_t decode(ScreenVideoBlocks& blocks, const std::vector<uint8_t>& frame) {
    ScreenVideoFrameSize size;
    if (!readScreenVideoFrameSize(frame.data(), uint32_t(frame.size()), size) ||
        !blocks.setup(size.width, size.height, size.blockWidth, size.blockHeight)) {
        return -2;
    }
    return blocks.decodeFrame(frame.data(), uint32_t(frame.size()), frame[0] & 0x0F);
}

constexpr uint8_t kPaletteDepth = 2 << 3;

TEST(ScreenVideoBlocksTest, PaletteCodedPixelsTakeThePaletteOrA15BitColour) {
    // A 2 x 1 picture: palette entry 5 (white), then 15-bit colour 0x0510 (red 1, green 8, blue 16,
    // each at the top of its byte).
    std::vector<uint8_t> frame = frameHeader(6, 2, 1, 16);
    frame.push_back(0);
    appendBlock(frame, {kPaletteDepth}, zlibOf({0x05, 0x85, 0x10}));
    ZlibScreenVideoBlocks blocks;
    ASSERT_EQ(decode(blocks, frame), int32_t(frame.size()));
    const Picture picture(blocks);
    EXPECT_EQ(picture(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(picture(1, 0), 0xFF084080u);
}

TEST(ScreenVideoBlocksTest, APaletteSectionOf384BytesReplacesThePaletteAndOthersAreSkipped) {
    std::vector<uint8_t> palette(ScreenVideoBlocks::kPaletteBytes);
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 7);
    struct Case {
        std::vector<uint8_t> section;
        int32_t entry1;
    };
    const std::vector<uint8_t> whole = zlibOf(palette);
    const std::vector<uint8_t> cut = zlibOf(std::vector<uint8_t>(palette.begin(), palette.end() - 3));
    const Case cases[] = {
        {whole, 3 * 7 << 16 | 4 * 7 << 8 | 5 * 7},
        {cut, 0x333333},
        // Larger than the frame: only the size is skipped, and the blocks start right after it.
        {{}, 0x333333},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> frame = frameHeader(6, 1, 1, 16);
        frame.push_back(0x01);
        const size_t size = c.section.empty() ? 0xFFFF : c.section.size();
        frame.push_back(uint8_t(size >> 8));
        frame.push_back(uint8_t(size));
        frame.insert(frame.end(), c.section.begin(), c.section.end());
        appendBlock(frame, {kPaletteDepth}, zlibOf({0x01}));
        ZlibScreenVideoBlocks blocks;
        ASSERT_EQ(decode(blocks, frame), int32_t(frame.size()));
        EXPECT_EQ(blocks.paletteEntry(1), c.entry1);
        EXPECT_EQ(Picture(blocks)(0, 0), 0xFF000000u | uint32_t(c.entry1));
    }
}

TEST(ScreenVideoBlocksTest, BlocksThatNeverReceivedPixelsAreOpaqueBlack) {
    std::vector<uint8_t> frame = frameHeader(3, 20, 3, 16);
    appendBlock(frame, {}, {});
    appendBlock(frame, {}, zlibOf(std::vector<uint8_t>(4 * 3 * 3, 0x7F)));
    ZlibScreenVideoBlocks blocks;
    ASSERT_EQ(decode(blocks, frame), int32_t(frame.size()));
    const Picture picture(blocks);
    EXPECT_EQ(picture(0, 0), 0xFF000000u);
    EXPECT_EQ(picture(15, 2), 0xFF000000u);
    EXPECT_EQ(picture(16, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(picture(19, 2), 0xFF7F7F7Fu);
}

// A 16 x 2 picture's key frame, version 2, one 24-bit block.
std::vector<uint8_t> keyFrame() {
    std::vector<uint8_t> frame = frameHeader(6, 16, 2, 16);
    frame.push_back(0);
    appendBlock(frame, {0x00}, zlibOf(std::vector<uint8_t>(16 * 2 * 3, 0x40)));
    return frame;
}

TEST(ScreenVideoBlocksTest, DamagedFramesFailWithoutReadingPastThem) {
    const std::vector<uint8_t> rows = std::vector<uint8_t>(16 * 3, 0x20);
    struct Case {
        const char* name;
        bool afterKeyFrame;
        std::vector<uint8_t> frame;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> frame = frameHeader(3, 16, 2, 16);
        frame.insert(frame.end(), {0x01, 0x00, 0x78});
        cases.push_back({"a version 1 block size past the frame", false, frame});
    }
    {
        std::vector<uint8_t> frame = frameHeader(3, 16, 2, 16);
        appendBlock(frame, {}, {0x78, 0x9C, 0x01, 0x02, 0x03});
        cases.push_back({"version 1 zlib data that do not inflate", false, frame});
    }
    {
        std::vector<uint8_t> frame = frameHeader(3, 16, 2, 16);
        appendBlock(frame, {}, zlibOf(std::vector<uint8_t>(4000, 1)));
        cases.push_back({"a version 1 block larger than its buffer", false, frame});
    }
    {
        std::vector<uint8_t> frame = frameHeader(6, 16, 2, 16);
        frame.push_back(0);
        appendBlock(frame, {0x01}, zlibOf(rows));
        cases.push_back({"a block primed with data it never had", false, frame});
    }
    {
        std::vector<uint8_t> frame = frameHeader(6, 16, 2, 16);
        frame.push_back(0);
        appendBlock(frame, {0x04, 1, 2}, zlibOf(rows));
        cases.push_back({"a row range past the block", true, frame});
    }
    {
        std::vector<uint8_t> frame = frameHeader(6, 16, 2, 16);
        frame.push_back(0);
        appendBlock(frame, {0x04, 1}, {});
        cases.push_back({"a row range cut short", true, frame});
    }
    {
        std::vector<uint8_t> frame = frameHeader(6, 16, 2, 16);
        frame.push_back(0);
        cases.push_back({"no blocks at all", false, frame});
    }
    {
        std::vector<uint8_t> frame = frameHeader(6, 16, 2, 16);
        frame.push_back(0x02);
        appendBlock(frame, {}, {});
        frame.push_back(0x00);
        cases.push_back({"a key image cut short", false, frame});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZlibScreenVideoBlocks blocks;
        ASSERT_TRUE(blocks.setup(16, 2, 16, 16));
        if (c.afterKeyFrame) {
            ASSERT_GT(decode(blocks, keyFrame()), 0);
        }
        EXPECT_EQ(blocks.decodeFrame(c.frame.data(), uint32_t(c.frame.size()), c.frame[0] & 0x0F), -1);
    }

    // A primed inter frame changing the top row decodes whole; every cut of it fails.
    std::vector<uint8_t> inter = frameHeader(6, 16, 2, 16);
    inter[0] = 0x26;
    inter.push_back(0);
    appendBlock(inter, {0x05, 1, 1}, deflatedAfter(std::vector<uint8_t>(16 * 2 * 3, 0x40), rows, -15));
    for (size_t length = 0; length <= inter.size(); ++length) {
        SCOPED_TRACE(length);
        ZlibScreenVideoBlocks blocks;
        ASSERT_GT(decode(blocks, keyFrame()), 0);
        const int32_t consumed = blocks.decodeFrame(inter.data(), uint32_t(length), 6);
        if (length < inter.size()) {
            EXPECT_EQ(consumed, -1);
            continue;
        }
        ASSERT_EQ(consumed, int32_t(length));
        const Picture picture(blocks);
        EXPECT_EQ(picture(0, 0), 0xFF202020u);
        EXPECT_EQ(picture(15, 1), 0xFF404040u);
    }
}

TEST(ScreenVideoBlocksTest, ARowRangeChangesItsRowsAloneAndColourDepthsOneAndThreeNone) {
    // A 16 x 4 picture of one 24-bit block of 0x40, then a block changing row 1 from the bottom
    // (the picture's row 2); rows are listed from the top.
    constexpr uint32_t kKept = 0xFF404040;
    const std::vector<uint8_t> threeRows(16 * 3 * 3, 0x03);
    const std::vector<uint8_t> key(16 * 4 * 3, 0x40);
    // Palette entry 3 (0x999999) for the row, and one pixel past it.
    const std::vector<uint8_t> paletteRowAndMore(17, 0x03);
    struct Case {
        const char* name;
        std::vector<uint8_t> head;
        std::vector<uint8_t> data;
        std::array<uint32_t, 4> rows;
    };
    const Case cases[] = {
        {"24-bit data past the range", {0x04, 1, 1}, zlibOf(threeRows), {kKept, kKept, 0xFF030303, kKept}},
        {"palette data past the range",
         {0x04 | kPaletteDepth, 1, 1},
         zlibOf(paletteRowAndMore),
         {kKept, kKept, 0xFF999999, kKept}},
        {"a stream asking for a dictionary: the range reads as zeros",
         {0x04, 1, 1},
         deflatedAfter(key, threeRows, 15),
         {kKept, kKept, 0xFF000000, kKept}},
        {"a range of no rows: the data from the bottom",
         {0x04, 0, 0},
         zlibOf(threeRows),
         {kKept, 0xFF030303, 0xFF030303, 0xFF030303}},
        {"colour depth 1 over a range", {0x04 | 1 << 3, 1, 1}, zlibOf(threeRows), {kKept, kKept, kKept, kKept}},
        {"colour depth 3 over a range", {0x04 | 3 << 3, 1, 1}, zlibOf(threeRows), {kKept, kKept, kKept, kKept}},
        {"colour depth 3 whole", {3 << 3}, zlibOf(key), {kKept, kKept, kKept, kKept}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> keyFrame = frameHeader(6, 16, 4, 16);
        keyFrame.push_back(0);
        appendBlock(keyFrame, {0x00}, zlibOf(key));
        std::vector<uint8_t> inter = frameHeader(6, 16, 4, 16);
        inter[0] = 0x26;
        inter.push_back(0);
        appendBlock(inter, c.head, c.data);
        ZlibScreenVideoBlocks blocks;
        ASSERT_EQ(decode(blocks, keyFrame), int32_t(keyFrame.size()));
        ASSERT_EQ(decode(blocks, inter), int32_t(inter.size()));
        const Picture picture(blocks);
        for (int32_t y = 0; y < 4; ++y) {
            EXPECT_EQ(picture(0, y), c.rows[size_t(y)]) << "row " << y;
            EXPECT_EQ(picture(15, y), c.rows[size_t(y)]) << "row " << y;
        }
    }
}

// Allocations while a test has memory for only this many bytes more.
size_t allocationBudget = 0;
bool overBudget(size_t size) {
    if (size > allocationBudget) return true;
    allocationBudget -= size;
    return false;
}

TEST(ScreenVideoBlocksTest, RunningOutOfMemoryFailsTheSetupOrTheFrameWithoutThrowing) {
    // 16 x 16 blocks over 4095 x 4095: 65,536 blocks, each sent as a 24-bit block of no data.
    std::vector<uint8_t> frame = frameHeader(6, 4095, 4095, 16);
    frame.push_back(0);
    for (int32_t n = 0; n < 65536; ++n) appendBlock(frame, {0x00}, {});
    struct Case {
        size_t budget;
        int32_t decoded;
    };
    // No memory for the grid (a refused setup), then memory for the grid but not for every block's
    // buffer (a refused frame).
    const Case cases[] = {{size_t(1) << 20, -2}, {size_t(16) << 20, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        ZlibScreenVideoBlocks blocks;
        bool threw = false;
        int32_t decoded = 0;
        {
            allocationBudget = c.budget;
            const media::testing::RefusedAllocations refused(overBudget);
            try {
                decoded = decode(blocks, frame);
            } catch (...) {
                threw = true;
            }
        }
        ASSERT_FALSE(threw);
        EXPECT_EQ(decoded, c.decoded);
        // With memory again, the same frame decodes.
        EXPECT_EQ(decode(blocks, frame), int32_t(frame.size()));
    }
}

TEST(ScreenVideoBlocksTest, TheBaseBlocksInflateNothing) {
    ScreenVideoBlocks blocks;
    std::vector<uint8_t> frame = frameHeader(3, 16, 2, 16);
    appendBlock(frame, {}, zlibOf(std::vector<uint8_t>(16 * 2 * 3, 1)));
    EXPECT_EQ(decode(blocks, frame), -1);
}

}  // namespace
}  // namespace screen_video_blocks_test
}  // namespace lumio
