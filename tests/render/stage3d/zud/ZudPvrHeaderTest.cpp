/*
 * Writes a header for each row of a table and compares its thirteen 32-bit words with the row's
 * expected flags, bit count and masks, and with sizes that are the same for every row. headerWords
 * does the writing and turns the bytes back into words.
 */
#include <gtest/gtest.h>

#include <array>

#include "render/stage3d/zud/ZudPvrHeader.h"

namespace lumio {
namespace {

std::array<uint32_t, 13> headerWords(const ZudPvrHeaderFields& fields) {
    uint8_t bytes[kZudPvrHeaderBytes];
    writeZudPvrHeader(fields, bytes);
    std::array<uint32_t, 13> words{};
    for (size_t i = 0; i < words.size(); ++i) {
        // Assembled lowest byte first, so the result does not depend on the byte order of the
        // machine running the test.
        words[i] = bytes[4 * i] | uint32_t{bytes[4 * i + 1]} << 8 | uint32_t{bytes[4 * i + 2]} << 16 |
                   uint32_t{bytes[4 * i + 3]} << 24;
    }
    // These literal bytes tie the magic to fixed values, which the later comparison with
    // kZudPvrMagic alone would not do.
    EXPECT_EQ(bytes[44], 0x50);
    EXPECT_EQ(bytes[47], 0x21);
    return words;
}

// Every field of the header for each kind of output.
TEST(ZudPvrHeaderTest, TableOfCases) {
    constexpr uint32_t ones = 0xffffffffu;
    struct Case {
        uint32_t formatByte;
        ZudTarget target;
        bool alpha;
        int32_t levels;
        uint32_t flags, bitCount, red, green, blue, alphaMask;
    };
    // In the flags, 0x100 appears just where there is more than one level, and 0x1000 just where
    // the format byte has 0x80 set. The alpha mask does not follow the alpha input alone: format 7
    // expects 0x0f without it, and format 10 under decodeAny expects 0 with it.
    const Case cases[] = {
        {2, ZudTarget::dxt, false, 9, 0x120, 4, ones, ones, ones, 0},
        {4, ZudTarget::dxt, true, 9, 0x124, 8, ones, ones, ones, ones},
        {5, ZudTarget::pvrtc, true, 1, 0x10219, 4, ones, ones, ones, ones},
        {3, ZudTarget::pvrtc, false, 2, 0x10319, 4, ones, ones, ones, 0},
        {10, ZudTarget::decodeAny, true, 1, 0x20015, 32, 0xff, 0xff, 0xff, 0},
        {11, ZudTarget::etc1, true, 3, 0x30136, 8, ones, ones, ones, ones},
        {0, ZudTarget::dxt, false, 1, 0x15, 32, 0xff, 0xff, 0xff, 0},
        {1, ZudTarget::etc2, true, 1, 0x12, 32, 0xff, 0xff, 0xff, 0xff},
        {7, ZudTarget::dxt, false, 1, 0x10010, 16, 0x0f, 0x0f, 0x0f, 0x0f},
        {8, ZudTarget::dxt, false, 13, 0x10113, 16, 0x1f, 0x3f, 0x1f, 0},
        {0x82, ZudTarget::etc1, false, 1, 0x11036, 4, ones, ones, ones, 0},
        {12, ZudTarget::etc2, false, 1, 0x10037, 4, ones, ones, ones, 0},
        {13, ZudTarget::etc2, true, 1, 0x10038, 8, ones, ones, ones, ones},
        {0x8d, ZudTarget::decodeEtc1, true, 2, 0x1115, 32, 0xff, 0xff, 0xff, 0},
    };
    for (const Case& c : cases) {
        ZudPvrHeaderFields fields;
        fields.formatByte = c.formatByte;
        fields.target = c.target;
        fields.hasAlpha = c.alpha;
        fields.levelCount = c.levels;
        // The sides differ, so that a swapped width and height would show.
        fields.log2Width = 10;
        fields.log2Height = 8;
        // The output size includes the 52 header bytes; word 5 must hold only the 4096 after them.
        fields.outputSize = 52 + 4096;
        const std::array<uint32_t, 13> w = headerWords(fields);
        SCOPED_TRACE(testing::Message() << "format " << c.formatByte << " target " << static_cast<int>(c.target));
        EXPECT_EQ(w[0], 52u);
        EXPECT_EQ(w[1], 256u);   // height
        EXPECT_EQ(w[2], 1024u);  // width
        EXPECT_EQ(w[3], static_cast<uint32_t>(c.levels - 1));
        EXPECT_EQ(w[4], c.flags);
        EXPECT_EQ(w[5], 4096u);
        EXPECT_EQ(w[6], c.bitCount);
        EXPECT_EQ(w[7], c.red);
        EXPECT_EQ(w[8], c.green);
        EXPECT_EQ(w[9], c.blue);
        EXPECT_EQ(w[10], c.alphaMask);
        EXPECT_EQ(w[11], kZudPvrMagic);
        EXPECT_EQ(w[12], 1u);
    }
}

}  // namespace
}  // namespace lumio
