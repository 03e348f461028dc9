/*
 * Lets ImageMagick's convert draw small pictures into a scratch directory, reads them back as RGBA
 * pixels and checks the turning, scaling and flipping functions on them. The first test uses four
 * flat colours, so one corner pixel tells which way a picture was turned. The second compares
 * whole pictures, alpha included, for the codes 0 to 7.
 */
#include "platform/host/PngImage.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// The colour of a pixel as "R,G,B".
std::string colourAt(const RgbaImage& image, int32_t x, int32_t y) {
    // Rows follow each other without padding, four bytes a pixel: in a 4 x 2 picture, (3, 1)
    // starts at byte (1 * 4 + 3) * 4 = 28. The caller keeps x and y inside the picture.
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

TEST(PngImageTest, ReadsTurnsAndStretchesAPicture) {
    shelltest::ScratchDirectory scratch;
    const auto file = scratch.path() / "quarters.png";
    // Red over blue on the left column, green over white on the right, each quarter 2 x 1 pixels.
    const std::string command = "convert -size 2x1 xc:red xc:lime +append \\( -size 2x1 xc:blue xc:white +append \\) "
                                "-append " + file.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto image = readPngFile(file);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 4);
    ASSERT_EQ(image->height, 2);
    EXPECT_EQ(colourAt(*image, 0, 0), "255,0,0");
    EXPECT_EQ(colourAt(*image, 3, 1), "255,255,255");
    struct Case {
        int32_t code;
        int32_t width;
        std::string topLeft;
    };
    // Code 2 turns left, bringing the lime top right corner to the top left; code 3 turns right,
    // bringing the blue bottom left there. Both swap the sides, hence width 2.
    for (const Case& c : {Case{0, 4, "255,0,0"}, Case{1, 4, "255,255,255"}, Case{2, 2, "0,255,0"}, Case{3, 2, "0,0,255"}}) {
        const auto turned = imageRotatedToOrientation(*image, c.code);
        ASSERT_TRUE(turned.has_value());
        EXPECT_EQ(turned->width, c.width) << c.code;
        EXPECT_EQ(colourAt(*turned, 0, 0), c.topLeft) << c.code;
    }
    const RgbaImage stretched = scaledImage(*image, 8, 6);
    // Red now fills x 0 to 3 and y 0 to 2, so (3, 2) is its last pixel and would show blending
    // with its neighbours.
    EXPECT_EQ(colourAt(stretched, 7, 5), "255,255,255");
    EXPECT_EQ(colourAt(stretched, 3, 2), "255,0,0");
    EXPECT_EQ(colourAt(flippedRows(*image), 0, 0), "0,0,255");
    EXPECT_FALSE(readPngFile(scratch.path() / "missing.png").has_value());
}

// Every orientation against ImageMagick's turn or mirror of the same 5 x 3 noise picture, pixel for pixel.
TEST(PngImageTest, OrientationsEqualImageMagicksRotationsAndMirrors) {
    shelltest::ScratchDirectory scratch;
    const auto source = scratch.path() / "noise.png";
    const std::string make = "convert -size 5x3 -seed 7 xc: +noise Random -alpha set -channel A -evaluate set 60% +channel PNG32:" +
                             source.string();
    ASSERT_EQ(std::system(make.c_str()), 0);
    const auto image = readPngFile(source);
    ASSERT_TRUE(image.has_value());
    // Indexed by code. Options apply from left to right: code 7 turns right, then mirrors, which
    // swaps x and y.
    const char* const operations[] = {"", "-rotate 180", "-rotate -90", "-rotate 90", "-flop", "-flip",
                                      "-rotate -90 -flop", "-rotate 90 -flop"};
    for (int32_t code = 0; code < 8; ++code) {
        const auto expectedFile = scratch.path() / ("expected" + std::to_string(code) + ".png");
        const std::string command = "convert " + source.string() + " " + operations[code] + " PNG32:" + expectedFile.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const auto expected = readPngFile(expectedFile);
        const auto turned = imageRotatedToOrientation(*image, code);
        ASSERT_TRUE(expected.has_value() && turned.has_value()) << code;
        EXPECT_EQ(turned->width, expected->width) << code;
        EXPECT_EQ(turned->height, expected->height) << code;
        EXPECT_EQ(turned->pixels, expected->pixels) << code;
    }
    EXPECT_FALSE(imageRotatedToOrientation(*image, 8).has_value());
    EXPECT_FALSE(imageRotatedToOrientation(*image, -1).has_value());
}

}  // namespace
}  // namespace host
