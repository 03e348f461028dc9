// compressBlocks: arguments, padding of sides that are not multiples of 4, bottom-up strides, and banded
// output on the background workers equal to the calling thread's alone.
#include "render/stage3d/TextureBlockCompressor.h"

#include "platform/os/SpinLock.h"
#include "base/workers/BackgroundThreadManager.h"
#include "render/codecs/DxtBlockEncoder.h"
#include "tests/platform/system/InstanceHeapTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace lumio {
namespace {

// Pixels that vary in every channel, so that any misplaced pixel changes some block.
std::vector<uint32_t> compressorTestImage(int32_t width, int32_t height, int32_t pitchPixels, uint32_t seed) {
    std::vector<uint32_t> pixels(static_cast<size_t>(pitchPixels) * height, 0xDEADBEEFu);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            pixels[y * pitchPixels + x] = (seed >> 8) ^ (static_cast<uint32_t>(x) * 0x01020304u + static_cast<uint32_t>(y) * 0x0F0E0D0Cu);
        }
    }
    return pixels;
}

const uint8_t* compressorBytes(const std::vector<uint32_t>& pixels) {
    return reinterpret_cast<const uint8_t*>(pixels.data());
}

TEST(TextureBlockCompressorTest, RefusesBadArguments) {
    const std::vector<uint32_t> image = compressorTestImage(8, 8, 8, 1);
    struct Case {
        const char* name;
        const uint8_t* source;
        int32_t width, height, stride, code;
    };
    const Case cases[] = {
        {"format 3", compressorBytes(image), 8, 8, 32, 3}, {"format 0", compressorBytes(image), 8, 8, 32, 0},
        {"format 6", compressorBytes(image), 8, 8, 32, 6}, {"no source", nullptr, 8, 8, 32, 1},
        {"no width", compressorBytes(image), 0, 8, 32, 1}, {"negative height", compressorBytes(image), 8, -4, 32, 5},
        {"short stride", compressorBytes(image), 8, 8, 28, 1}, {"short negative stride", compressorBytes(image), 8, 8, -28, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out{7};
        EXPECT_FALSE(compressBlocks(c.source, c.width, c.height, c.stride, c.code, out, nullptr));
        EXPECT_EQ(out, std::vector<uint8_t>{7});
    }
}

// A 5 x 3 image gives 2 x 1 blocks, encoded as the 8 x 4 image whose extra columns repeat each row's last
// pixel and whose extra row repeats the last row; a bottom-up stride reads the same rows.
TEST(TextureBlockCompressorTest, PadsSidesAndReadsNegativeStrides) {
    const std::vector<uint32_t> image = compressorTestImage(5, 3, 7, 2);
    std::vector<uint32_t> padded(8 * 4);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 8; ++x) padded[y * 8 + x] = image[std::min(y, 2) * 7 + std::min(x, 4)];
    }
    std::vector<uint32_t> flipped(image.size());
    for (int32_t y = 0; y < 3; ++y) std::memcpy(&flipped[(2 - y) * 7], &image[y * 7], 7 * 4);
    for (const int32_t code : {1, 2, 5}) {
        SCOPED_TRACE(code);
        const int32_t blockBytes = code == 5 ? 16 : 8;
        std::vector<uint8_t> expected(2 * blockBytes);
        for (int32_t b = 0; b < 2; ++b) {
            (code == 5 ? encodeDxt5Block : encodeDxt1Block)(compressorBytes(padded) + 16 * b, 32,
                                                              expected.data() + b * blockBytes);
        }
        std::vector<uint8_t> out;
        ASSERT_TRUE(compressBlocks(compressorBytes(image), 5, 3, 28, code, out, nullptr));
        EXPECT_EQ(out, expected);
        std::vector<uint8_t> bottomUp;
        ASSERT_TRUE(compressBlocks(compressorBytes(flipped) + 2 * 28, 5, 3, -28, code, bottomUp, nullptr));
        EXPECT_EQ(bottomUp, expected);
    }
}

// The workers' threads run inside the process heap.
class TextureBlockCompressorBandsTest : public ::platform::testing::ProcessHeapTest {
protected:
    platform::SpinLock lock_;
};

TEST_F(TextureBlockCompressorBandsTest, BandedOutputEqualsOneThreadOutput) {
    BackgroundThreadManager pool(lock_, 6);
    struct Case {
        int32_t width, height, pitchPixels;
    };
    // In place (aligned, sides multiples of 4), copied (odd sides, odd pitch), fewer block rows than
    // workers, and more rows than jobs divide evenly.
    for (const Case c : {Case{64, 256, 64}, Case{61, 203, 67}, Case{256, 8, 260}, Case{20, 300, 20}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::vector<uint32_t> image = compressorTestImage(c.width, c.height, c.pitchPixels, 3);
        for (const int32_t code : {1, 5}) {
            std::vector<uint8_t> alone;
            std::vector<uint8_t> banded;
            ASSERT_TRUE(compressBlocks(compressorBytes(image), c.width, c.height, 4 * c.pitchPixels, code, alone,
                                       nullptr));
            ASSERT_TRUE(compressBlocks(compressorBytes(image), c.width, c.height, 4 * c.pitchPixels, code, banded,
                                       &pool));
            EXPECT_EQ(banded, alone);
            EXPECT_EQ(alone.size(), static_cast<size_t>((c.width + 3) / 4) * ((c.height + 3) / 4) * (code == 5 ? 16 : 8));
        }
    }
    // Every worker was handed back.
    EXPECT_EQ(pool.acquireWorkers(16, nullptr, false), 5);
}

}  // namespace
}  // namespace lumio
