#include <gtest/gtest.h>

#include "base/geom/ColorTransform.h"

namespace lumio {
namespace {

ColorTransform redTransform(int16_t multiply, int16_t add) {
    ColorTransform t;
    t.channels.red = {multiply, add};
    t.flags = ColorTransform::kMultiplierBit | ColorTransform::kOffsetBit;
    return t;
}

TEST(ColorTransformTest, ChannelsClampToTheByteRange) {
    struct Case {
        int16_t multiply, add;
        uint32_t color, expected;
    };
    const Case cases[] = {
        {256, 0, 0x80402010, 0x80402010},
        {256, 300, 0x80402010, 0x80ff2010},        // offset beyond 255
        {-256, 0, 0x80402010, 0x80002010},         // negative product
        {128, 10, 0xff808080, 0xff4a8080},         // 128·128 >> 8 = 64, plus 10
        {256, 32767, 0x00ff0000, 0x00ff0000},      // a sum above 32767 saturates instead of wrapping to 0
        {32767, 200, 0x00ff0000, 0x00ff0000},      // product and offset above 32767 as well
        {-32768, -32768, 0x00ff0000, 0x00000000},  // the most negative sum is 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redTransform(c.multiply, c.add).applyToColor(c.color), c.expected)
            << c.multiply << " " << c.add << " " << std::hex << c.color;
    }
}

TEST(ColorTransformTest, FlagsZeroSkipsTheArithmetic) {
    ColorTransform t = redTransform(0, 0);
    t.flags = 0;
    EXPECT_EQ(t.applyToColor(0x12345678), 0x12345678u);
    ColorTransform identity;
    identity.flags = ColorTransform::kMultiplierBit;
    EXPECT_EQ(identity.applyToColor(0x12345678), 0x12345678u);
}

TEST(ColorTransformTest, ChannelWordsShareTheFields) {
    ColorTransform t;
    t.channels.green = {256, -1};
    EXPECT_EQ(t.words[2], 0xffff0100u);  // multiplier low, offset high
}

TEST(ArgbTest, ScaleAndUnpremultiply) {
    struct Case {
        uint32_t argb, factor, scaled;
    };
    const Case cases[] = {
        {0xff808080, 128, 0x80404040},
        {0xff808080, 0, 0},
        {0xff808080, 255, 0xff808080},
        {0xff808080, 0x1ff, 0xff808080},  // only the low byte counts
        {0xffffffff, 1, 0x01010101},
    };
    for (const Case& c : cases) EXPECT_EQ(argbScale(c.argb, c.factor), c.scaled) << std::hex << c.argb;
    EXPECT_EQ(argbUnpremultiply(0x80404040), 0x807f7f7fu);
    EXPECT_EQ(argbUnpremultiply(0), 0u);
    EXPECT_EQ(argbUnpremultiply(0xff123456), 0xff123456u);
    EXPECT_EQ(argbUnpremultiply(0x00102030), 0u);
    // Red 200 above alpha 128 becomes 398 and spills into the alpha byte.
    EXPECT_EQ(argbUnpremultiply(0x80c80000), 0x80000000u + (398u << 16));
}

}  // namespace
}  // namespace lumio
