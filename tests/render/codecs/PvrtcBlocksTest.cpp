// PVRTC 4 bits per pixel against a separate Python decoder of the same blocks (no free PVRTC decoder
// exists; tests/render/codecs/oracle/make_pvrtc_fixtures.py is written from the format's definition
// apart from the engine and made the fixtures), exact; the rules a random block set rarely shows
// (equal colours, punch-through transparency, the twiddled order, short block data) from hand-made
// blocks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/codecs/PvrtcBlocks.h"
#include "tests/support/TestPaths.h"

namespace lumio {
namespace {

std::vector<uint8_t> readPvrtcFixture(const std::string& name) {
    std::ifstream in(testing::sourcePath(__FILE__).parent_path() / "fixtures" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint32_t> pvrtcFixtureWords(const std::string& name) {
    const std::vector<uint8_t> bytes = readPvrtcFixture(name);
    std::vector<uint32_t> words(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | uint32_t{bytes[4 * i + 3]} << 24;
    }
    return words;
}

struct PvrtcFixtureCase {
    int32_t width, height;
};

constexpr PvrtcFixtureCase kPvrtcFixtures[] = {{32, 32}, {32, 8}, {8, 32}, {4, 4}, {1, 1}, {2, 8}};

TEST(PvrtcBlocks, MatchesTheSeparateDecoderExactly) {
    for (const PvrtcFixtureCase& c : kPvrtcFixtures) {
        const std::string name = "pvrtc_" + std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::vector<uint8_t> blocks = readPvrtcFixture(name + ".pvrtc");
        const std::vector<uint32_t> expected = pvrtcFixtureWords(name + ".argb");
        ASSERT_EQ(expected.size(), static_cast<size_t>(c.width * c.height)) << name;
        std::vector<uint32_t> pixels(expected.size(), 0);
        EXPECT_TRUE(decodePvrtcBlocks(blocks.data(), pixels.data(), c.width, c.height, false, blocks.size())) << name;
        for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], expected[i]) << name << " pixel " << i;
        // The alpha-only store: decoded green in the alpha byte, the rest untouched.
        std::vector<uint32_t> alphaOnly(expected.size(), 0x00123456);
        EXPECT_TRUE(decodePvrtcBlocks(blocks.data(), alphaOnly.data(), c.width, c.height, true, blocks.size())) << name;
        for (size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_EQ(alphaOnly[i], ((expected[i] << 16) & 0xff000000u) | 0x00123456u) << name << " pixel " << i;
        }
    }
}

TEST(PvrtcBlocks, ShortBlockDataStopsWithTheEarlierPixelsWritten) {
    const std::vector<uint8_t> blocks = readPvrtcFixture("pvrtc_32x32.pvrtc");
    const std::vector<uint32_t> expected = pvrtcFixtureWords("pvrtc_32x32.argb");
    constexpr uint32_t kUntouched = 0xdeadbeef;
    for (const size_t given : {size_t{0}, size_t{7}, blocks.size() / 2, blocks.size() - 1}) {
        std::vector<uint32_t> pixels(expected.size(), kUntouched);
        EXPECT_FALSE(decodePvrtcBlocks(blocks.data(), pixels.data(), 32, 32, false, given)) << given;
        size_t written = 0;
        while (written < pixels.size() && pixels[written] != kUntouched) ++written;
        for (size_t i = 0; i < written; ++i) ASSERT_EQ(pixels[i], expected[i]) << given << " pixel " << i;
        for (size_t i = written; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], kUntouched) << given << " pixel " << i;
        EXPECT_LT(written, pixels.size()) << given;
    }
}

TEST(PvrtcBlocks, HandMadeBlocks) {
    struct Case {
        const char* name;
        uint32_t colourWord;
        uint32_t expectedForValue[4];
    };
    const Case cases[] = {
        // Both colours opaque (31, 0, 17; A's 4-bit blue 8 widens to 17): every modulation value gives
        // that colour in 8 bits (17 x 16 = 272 becomes 4 + 136 = 140).
        {"equal opaque colours", 0x80000000u | 31u << 26 | 17u << 16 | 0x8000u | 31u << 10 | 8u << 1,
         {0xffff008c, 0xffff008c, 0xffff008c, 0xffff008c}},
        // A opaque black, B opaque white, punch-through: 0, 4 and 4 eighths of white (value 2 transparent), 8.
        {"punch-through", 0xffff8001u, {0xff000000, 0xff7f7f7f, 0x007f7f7f, 0xffffffff}},
        // The same colours in standard mode: 0, 3, 5 and 8 eighths.
        {"standard", 0xffff8000u, {0xff000000, 0xff5f5f5f, 0xff9f9f9f, 0xffffffff}},
    };
    for (const Case& c : cases) {
        // Four equal blocks of an 8 x 8 level; the first row of each takes modulation values 0, 1, 2, 3.
        std::vector<uint8_t> blocks;
        for (int32_t b = 0; b < 4; ++b) {
            const uint32_t words[2] = {0xe4e4e4e4u, c.colourWord};
            for (const uint32_t w : words) {
                for (int32_t k = 0; k < 4; ++k) blocks.push_back(static_cast<uint8_t>(w >> (8 * k)));
            }
        }
        uint32_t pixels[64] = {};
        ASSERT_TRUE(decodePvrtcBlocks(blocks.data(), pixels, 8, 8, false, blocks.size())) << c.name;
        for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(pixels[x], c.expectedForValue[x % 4]) << c.name << " pixel " << x;
    }
}

TEST(PvrtcBlocks, TwiddledBlockOrder) {
    struct Case {
        uint32_t gridHeight, gridWidth, y, x, index;
    };
    const Case cases[] = {
        {4, 4, 0, 0, 0}, {4, 4, 1, 0, 1}, {4, 4, 0, 1, 2}, {4, 4, 1, 1, 3}, {4, 4, 2, 0, 4}, {4, 4, 3, 3, 15},
        // Wider than high: x's bits above the first are stacked on top.
        {2, 8, 1, 3, 7}, {2, 8, 0, 6, 12},
        // Higher than wide: y's.
        {8, 2, 3, 1, 7}, {8, 2, 6, 0, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pvrtcBlockIndex(c.gridHeight, c.gridWidth, c.y, c.x), c.index)
            << c.gridHeight << "x" << c.gridWidth << " block " << c.x << ", " << c.y;
    }
}

}  // namespace
}  // namespace lumio
