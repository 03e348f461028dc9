// DXT1 and DXT5 blocks against libsquish's decoder of the same blocks (an independent decoder; it rounds
// the interpolated entries differently, hence ±1), and the three-colour rules, which libsquish treats
// otherwise (transparent fourth entry in DXT1, no three-colour case in DXT5), from hand-made blocks.
#include <gtest/gtest.h>
#if LUMIO_HAVE_SQUISH
#include <squish.h>
#endif

#include <cstdlib>
#include <vector>

#include "render/codecs/BlockLevel.h"
#include "render/codecs/DxtBlocks.h"
#include "tests/render/codecs/MesaTextureOracle.h"

namespace lumio {
namespace {

// Deterministic pseudo-random blocks whose colour endpoints satisfy c0 > c1 (the four-colour case both
// decoders agree on).
std::vector<uint8_t> dxtTestBlocks(int32_t count, int32_t blockBytes, uint32_t seed) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * blockBytes);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* colour = bytes.data() + static_cast<size_t>(i) * blockBytes + (blockBytes - 8);
        uint16_t c0 = static_cast<uint16_t>(colour[0] | colour[1] << 8);
        uint16_t c1 = static_cast<uint16_t>(colour[2] | colour[3] << 8);
        if (c0 == c1) c1 = static_cast<uint16_t>(c0 ^ 1);
        if (c0 < c1) std::swap(c0, c1);
        colour[0] = static_cast<uint8_t>(c0);
        colour[1] = static_cast<uint8_t>(c0 >> 8);
        colour[2] = static_cast<uint8_t>(c1);
        colour[3] = static_cast<uint8_t>(c1 >> 8);
    }
    return bytes;
}

#if LUMIO_HAVE_SQUISH
TEST(DxtBlocks, FourColourBlocksMatchLibsquish) {
    struct Case {
        const char* name;
        int32_t blockBytes;
        int squishFlags;
        const uint8_t* (*decode)(const uint8_t*, uint32_t*, int32_t, int32_t);
        int32_t alphaTolerance;
    };
    const Case cases[] = {{"dxt1", 8, squish::kDxt1, decodeDxt1Blocks, 0}, {"dxt5", 16, squish::kDxt5, decodeDxt5Blocks, 1}};
    constexpr int32_t kSide = 64;
    for (const Case& c : cases) {
        const std::vector<uint8_t> blocks = dxtTestBlocks(kSide * kSide / 16, c.blockBytes, 77);
        std::vector<uint32_t> ours(kSide * kSide, 0);
        EXPECT_EQ(c.decode(blocks.data(), ours.data(), kSide, kSide), blocks.data() + blocks.size()) << c.name;
        std::vector<uint8_t> theirs(kSide * kSide * 4);
        squish::DecompressImage(theirs.data(), kSide, kSide, blocks.data(), c.squishFlags);
        for (int32_t i = 0; i < kSide * kSide; ++i) {
            const uint8_t* rgba = &theirs[static_cast<size_t>(i) * 4];
            const uint32_t p = ours[static_cast<size_t>(i)];
            ASSERT_LE(std::abs(static_cast<int32_t>((p >> 16) & 0xff) - rgba[0]), 1) << c.name << " red at " << i;
            ASSERT_LE(std::abs(static_cast<int32_t>((p >> 8) & 0xff) - rgba[1]), 1) << c.name << " green at " << i;
            ASSERT_LE(std::abs(static_cast<int32_t>(p & 0xff) - rgba[2]), 1) << c.name << " blue at " << i;
            ASSERT_LE(std::abs(static_cast<int32_t>(p >> 24) - rgba[3]), c.alphaTolerance) << c.name << " alpha at " << i;
        }
    }
#endif
}

// Mesa's S3TC decoder: DXT1 as RGB (its three-colour fourth entry opaque black, as ours) on blocks of
// both cases, DXT5 on four-colour blocks.
TEST(DxtBlocks, BlocksMatchMesa) {
    codectest::MesaTextureOracle& mesa = codectest::MesaTextureOracle::instance();
    if (!mesa.available()) GTEST_SKIP() << "no Mesa OpenGL context";
    constexpr int32_t kSide = 32;
    std::vector<uint8_t> dxt1 = dxtTestBlocks(kSide * kSide / 16, 8, 1234);
    // Every other block swapped into the three-colour case.
    for (size_t b = 0; b < dxt1.size(); b += 16) {
        std::swap(dxt1[b], dxt1[b + 2]);
        std::swap(dxt1[b + 1], dxt1[b + 3]);
    }
    const std::vector<uint8_t> dxt5 = dxtTestBlocks(kSide * kSide / 16, 16, 4321);
    struct Case {
        const char* name;
        const std::vector<uint8_t>* blocks;
        uint32_t format;
        const uint8_t* (*decode)(const uint8_t*, uint32_t*, int32_t, int32_t);
    };
    const Case cases[] = {{"dxt1", &dxt1, codectest::kMesaDxt1Rgb, decodeDxt1Blocks},
                          {"dxt5", &dxt5, codectest::kMesaDxt5, decodeDxt5Blocks}};
    for (const Case& c : cases) {
        std::vector<uint32_t> ours(kSide * kSide, 0);
        (void)c.decode(c.blocks->data(), ours.data(), kSide, kSide);
        const std::vector<uint32_t> theirs = mesa.decode(c.format, *c.blocks, kSide, kSide);
        ASSERT_EQ(theirs.size(), ours.size()) << c.name;
        for (size_t i = 0; i < ours.size(); ++i) {
            for (int32_t shift = 0; shift < 32; shift += 8) {
                const int32_t a = static_cast<int32_t>((ours[i] >> shift) & 0xff);
                const int32_t b = static_cast<int32_t>((theirs[i] >> shift) & 0xff);
                ASSERT_LE(std::abs(a - b), 1) << c.name << " pixel " << i << " byte " << shift / 8;
            }
        }
    }
}

// One hand-made block and the words its pixels 0..3 (indices 0, 1, 2, 3 in the first row) decode to.
struct HandBlockCase {
    const char* name;
    bool dxt5;
    uint8_t bytes[16];
    uint32_t firstRow[4];
};

TEST(DxtBlocks, ThreeColourAndAlphaRulesFromHandMadeBlocks) {
    const HandBlockCase cases[] = {
        // c0 = c1 = pure red (0xf800): entries 0, 1, 2 red; entry 3 opaque black. Indices 0,1,2,3 = 0xe4.
        {"dxt1 equal endpoints", false, {0x00, 0xf8, 0x00, 0xf8, 0xe4, 0, 0, 0},
         {0xffff0000, 0xffff0000, 0xffff0000, 0xff000000}},
        // c0 = blue (0x001f) < c1 = green (0x07e0): entry 2 the rounded-down mean, entry 3 opaque black.
        {"dxt1 three colours", false, {0x1f, 0x00, 0xe0, 0x07, 0xe4, 0, 0, 0},
         {0xff0000ff, 0xff00ff00, 0xff007f7f, 0xff000000}},
        // c0 = white > c1 = black: thirds rounded, (2*255 + 0 + 1) / 3 = 170 and (255 + 1) / 3 = 85.
        {"dxt1 four colours", false, {0xff, 0xff, 0x00, 0x00, 0xe4, 0, 0, 0},
         {0xffffffff, 0xff000000, 0xffaaaaaa, 0xff555555}},
        // DXT5, alpha a0 = 10 <= a1 = 250 with indices 6, 7, 0, 1 (bits 110 111 000 001); colour c0 < c1:
        // entry 3 black under the alpha block's alpha.
        {"dxt5 three colours, six alphas", true, {10, 250, 0x3e, 0x02, 0, 0, 0, 0, 0x1f, 0x00, 0xe0, 0x07, 0xe4, 0, 0, 0},
         {0x000000ff, 0xff00ff00, 0x0a007f7f, 0xfa000000}},
        // DXT5, alpha a0 = 200 > a1 = 4 with indices 2, 7, 1, 0 (bits 010 111 001 000): (6*200 + 4 + 3) / 7 =
        // 172, (200 + 6*4 + 3) / 7 = 32.
        {"dxt5 four colours, eight alphas", true, {200, 4, 0x7a, 0x00, 0, 0, 0, 0, 0xff, 0xff, 0x00, 0x00, 0xe4, 0, 0, 0},
         {0xacffffff, 0x20000000, 0x04aaaaaa, 0xc8555555}},
    };
    for (const HandBlockCase& c : cases) {
        uint32_t pixels[16] = {};
        if (c.dxt5) {
            (void)decodeDxt5Blocks(c.bytes, pixels, 4, 4);
        } else {
            (void)decodeDxt1Blocks(c.bytes, pixels, 4, 4);
        }
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(pixels[i], c.firstRow[i]) << c.name << " pixel " << i;
    }
}

TEST(DxtBlocks, SmallLevelsWriteOnlyTheirPixels) {
    struct Case {
        int32_t width, height;
    };
    // Each block's pixel (i, j) is index i (row-constant indices 0xe4 per row), on a four-colour palette.
    const uint8_t block[8] = {0xff, 0xff, 0x00, 0x00, 0xe4, 0xe4, 0xe4, 0xe4};
    const uint32_t rowWords[4] = {0xffffffff, 0xff000000, 0xffaaaaaa, 0xff555555};
    constexpr uint32_t kUntouched = 0x12345678;
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{2, 1}, Case{1, 4}, Case{8, 2}, Case{4, 8}}) {
        const int64_t blockCount = blockLevelBytes(c.width, c.height, 8) / 8;
        std::vector<uint8_t> blocks;
        for (int64_t b = 0; b < blockCount; ++b) blocks.insert(blocks.end(), block, block + 8);
        std::vector<uint32_t> pixels(static_cast<size_t>(c.width * c.height) + 8, kUntouched);
        EXPECT_EQ(decodeDxt1Blocks(blocks.data(), pixels.data(), c.width, c.height), blocks.data() + blocks.size());
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                EXPECT_EQ(pixels[static_cast<size_t>(y * c.width + x)], rowWords[x % 4]) << c.width << "x" << c.height;
            }
        }
        for (size_t i = static_cast<size_t>(c.width * c.height); i < pixels.size(); ++i) {
            EXPECT_EQ(pixels[i], kUntouched) << c.width << "x" << c.height << ": written past the level";
        }
    }
}

TEST(DxtBlocks, LumaChromaToColourClampsAndWorksInPlace) {
    struct Case {
        uint32_t source;
        uint32_t expected;
    };
    const Case cases[] = {
        // Y = 128, Co = Cg = 0: grey 128, alpha from the low byte.
        {0x80808033, 0x33808080},
        // Y = 255, Co = +127 (s2 = 255), Cg = 0: red clamped from 382, green 255, blue 128.
        {0xffff80ff, 0xffffff80},
        // Y = 0, Co = -128, Cg = -128: blue 0 - 0 - 0 + 256 clamped to 255, green and red clamped to 0.
        {0x00000000, 0x000000ff},
    };
    std::vector<uint32_t> inPlace;
    for (const Case& c : cases) {
        uint32_t out = 0;
        ycocgToBgra(&c.source, &out, 1, 1);
        EXPECT_EQ(out, c.expected) << std::hex << c.source;
        inPlace.push_back(c.source);
    }
    ycocgToBgra(inPlace.data(), inPlace.data(), static_cast<int32_t>(inPlace.size()), 1);
    for (size_t i = 0; i < inPlace.size(); ++i) EXPECT_EQ(inPlace[i], cases[i].expected) << i;
}

}  // namespace
}  // namespace lumio
