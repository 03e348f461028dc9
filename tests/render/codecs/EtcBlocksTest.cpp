// ETC1, ETC2 (individual, differential, T, H and planar modes) and EAC alpha blocks against Mesa's
// llvmpipe decoder of the same blocks, exact; the rules Mesa cannot show (ETC1's modulo-32 wrap, the
// alpha-only store, small levels) from hand-made blocks.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "render/codecs/BlockLevel.h"
#include "render/codecs/EtcBlocks.h"
#include "tests/render/codecs/MesaTextureOracle.h"

namespace lumio {
namespace {

using codectest::MesaTextureOracle;

// The mode the ETC2 standard gives a colour block: 0 individual or differential, 1 T, 2 H, 3 planar
// (differential bit set, and the first channel whose 5-bit base plus 3-bit signed difference leaves
// 0..31 picks T, H or planar).
int32_t etcTestMode(const uint8_t* colour) {
    if ((colour[3] & 2) == 0) return 0;
    for (int32_t c = 0; c < 3; ++c) {
        const int32_t difference = (colour[c] & 4) != 0 ? static_cast<int32_t>(colour[c] & 7) - 8 : colour[c] & 7;
        const int32_t sum = (colour[c] >> 3) + difference;
        if (sum < 0 || sum > 31) return c + 1;
    }
    return 0;
}

// Pseudo-random blocks, an equal share in each ETC2 mode; the colour block is the last 8 bytes.
std::vector<uint8_t> etcTestBlocks(int32_t count, int32_t blockBytes, uint32_t seed, bool modesOfEtc1Only) {
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 16> block{};
    for (int32_t made = 0; made < count;) {
        for (uint8_t& b : block) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        const int32_t mode = etcTestMode(block.data() + blockBytes - 8);
        if (modesOfEtc1Only ? mode != 0 : mode != made % 4) continue;
        bytes.insert(bytes.end(), block.begin(), block.begin() + blockBytes);
        ++made;
    }
    return bytes;
}

void expectEtcWords(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& theirs, const std::string& name) {
    ASSERT_EQ(ours.size(), theirs.size()) << name;
    for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], theirs[i]) << name << " pixel " << i;
}

TEST(EtcBlocks, EveryModeMatchesMesaExactly) {
    MesaTextureOracle& mesa = MesaTextureOracle::instance();
    if (!mesa.available()) GTEST_SKIP() << "no Mesa OpenGL context";
    constexpr int32_t kSide = 64;
    constexpr int32_t kBlocks = kSide * kSide / 16;
    struct Case {
        const char* name;
        uint32_t format;
        int32_t blockBytes;
        bool etc1;
    };
    const Case cases[] = {
        {"etc1 (modes it shares with etc2)", codectest::kMesaEtc2Rgb, 8, true},
        {"etc2 rgb", codectest::kMesaEtc2Rgb, 8, false},
        {"etc2 rgba", codectest::kMesaEtc2RgbaEac, 16, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> blocks = etcTestBlocks(kBlocks, c.blockBytes, 99, c.etc1);
        std::vector<uint32_t> ours(kSide * kSide, 0);
        const uint8_t* end = c.etc1 ? decodeEtc1Blocks(blocks.data(), ours.data(), kSide, kSide, false)
                                    : decodeEtc2Blocks(blocks.data(), ours.data(), kSide, kSide, c.blockBytes == 16);
        EXPECT_EQ(end, blocks.data() + blocks.size()) << c.name;
        expectEtcWords(ours, mesa.decode(c.format, blocks, kSide, kSide), c.name);
    }
}

TEST(EtcBlocks, SmallLevelsTakeTheirOwnIndexBitsAndMatchMesa) {
    MesaTextureOracle& mesa = MesaTextureOracle::instance();
    if (!mesa.available()) GTEST_SKIP() << "no Mesa OpenGL context";
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 2}, std::pair{8, 2}}) {
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        const std::vector<uint8_t> blocks =
            etcTestBlocks(static_cast<int32_t>(blockLevelBytes(width, height, 16) / 16), 16, 5, false);
        std::vector<uint32_t> ours(static_cast<size_t>(width * height) + 4, 0x5a5a5a5a);
        (void)decodeEtc2Blocks(blocks.data(), ours.data(), width, height, true);
        for (size_t i = static_cast<size_t>(width * height); i < ours.size(); ++i) {
            EXPECT_EQ(ours[i], 0x5a5a5a5au) << name << ": written past the level";
        }
        ours.resize(static_cast<size_t>(width * height));
        expectEtcWords(ours, mesa.decode(codectest::kMesaEtc2RgbaEac, blocks, width, height), name);
    }
}

TEST(EtcBlocks, HandMadeBlocks) {
    // Differential ETC1 with red base 31 and difference +3: subblock 2's red wraps to 2, expanded to
    // (2 << 3) | 0 = 16. Green and blue bases 0, difference 0. Tables 0 for both, flip clear, all indices
    // 0 (modifier +2): left half red 255 (clamped), right half red 18; green and blue 2.
    const uint8_t wrapping[8] = {0xfb, 0x00, 0x00, 0x02, 0, 0, 0, 0};
    uint32_t pixels[16] = {};
    (void)decodeEtc1Blocks(wrapping, pixels, 4, 4, false);
    EXPECT_EQ(pixels[0], 0xffff0202u) << "left subblock";
    EXPECT_EQ(pixels[3], 0xff120202u) << "right subblock, wrapped";
    // The same bytes as ETC2 overflow in red: T mode.
    uint32_t etc2Pixels[16] = {};
    (void)decodeEtc2Blocks(wrapping, etc2Pixels, 4, 4, false);
    EXPECT_NE(etc2Pixels[3], pixels[3]);

    // The alpha-only store writes the decoded green into the alpha byte and leaves the rest.
    std::vector<uint32_t> colour(16, 0x00abcdefu);
    (void)decodeEtc1Blocks(wrapping, colour.data(), 4, 4, true);
    EXPECT_EQ(colour[0], 0x02abcdefu);
    EXPECT_EQ(colour[15], 0x02abcdefu);

    // EAC with multiplier 0: the base alpha everywhere, whatever the table and indices.
    const uint8_t eac[16] = {77, 0x0d, 0xff, 0x12, 0x34, 0x56, 0x78, 0x9a, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0};
    uint32_t alphaPixels[16] = {};
    (void)decodeEtc2Blocks(eac, alphaPixels, 4, 4, true);
    for (const uint32_t p : alphaPixels) EXPECT_EQ(p >> 24, 77u);
}

TEST(EtcBlocks, EacProductTableIsBuiltOnce) {
    const EacProductTable& first = initEacTables();
    const EacProductTable& second = initEacTables();
    EXPECT_EQ(&first, &second);
    // Multiplier 3, table 0 (-3, -6, -9, -15, 2, 5, 8, 14): three times each.
    const std::array<int16_t, 8> expected = {-9, -18, -27, -45, 6, 15, 24, 42};
    EXPECT_EQ(first[3 << 4 | 0], expected);
    for (int32_t t = 0; t < 16; ++t) EXPECT_EQ(first[t], (std::array<int16_t, 8>{})) << "multiplier 0, table " << t;
}

}  // namespace
}  // namespace lumio
