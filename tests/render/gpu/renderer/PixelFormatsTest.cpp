// Pixel-format conversion of the display renderer's textures: the storage table a device adapts,
// the row readers and writers of every engine format, and the nearest-neighbour row copy.
#include <gtest/gtest.h>

#include "render/gpu/renderer/GLPixelFormats.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lumio::test {
namespace {

// Feeds hand-made byte rows through the pixel-format readers, writers and scaled copy, and
// compares the results with exact bytes. Engine formats are named by number, and a row access
// bundles the pixels, the bytes per row and a palette, which is null where no palette is read.
// Pixels cross the reader and writer as four RGBA bytes, which this helper folds into one word
// with red on top so that a failure prints legibly. The last test checks how the storage table
// changes with two device capabilities.
uint32_t rgbaWord(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

TEST(PixelFormatRows, ReadersOfEveryFormat) {
    // Palette entries are ARGB while the reader gives RGBA, so entry 15, with four different
    // bytes, shows the reordering: 0x11223344 must come out as 0x22334411. The translucent entries
    // show that reading does not premultiply: 0x8000ff00 keeps its full green beside alpha 0x80.
    const std::array<uint32_t, 16> palette = {0xff000000, 0xffff0000, 0x8000ff00, 0x400000ff, 0, 0, 0, 0,
                                              0,          0,          0,          0,          0, 0, 0, 0x11223344};
    struct Case {
        const char* what;
        int32_t format;
        std::vector<uint8_t> row;
        int32_t x;
        uint32_t expectedRGBA;
    };
    // Packed 16-bit formats store the low byte first: {0x34, 0x12} is the word 0x1234, whose
    // nibbles from the top are red, green, blue and alpha, each doubled to 0x11, 0x22, 0x33 and
    // 0x44. In the 2-bit case 0x9C is 10 01 11 00, so x 2 picks entry 3, 0x400000ff.
    const Case cases[] = {
        {"1-bit palette, x 0 reads bit 7 of byte 0", 0, {0x80, 0x00}, 0, 0xff0000ff},
        {"1-bit palette, x 8 reads bit 7 of byte 1", 0, {0x00, 0x80}, 8, 0xff0000ff},
        {"2-bit palette, most significant pair first", 1, {0x9C}, 2, 0x0000ff40},
        {"4-bit palette 0x12: entry 1 first", 2, {0x12}, 0, 0xff0000ff},
        {"4-bit palette 0x12: then entry 2", 2, {0x12}, 1, 0x00ff0080},
        {"8-bit palette", 3, {15}, 0, 0x22334411},
        {"4-4-4-4", 4, {0x34, 0x12}, 0, 0x11223344},
        {"1-5-5-5 all ones", 5, {0xff, 0xff}, 0, 0xffffffff},
        {"1-5-5-5 red without alpha", 5, {0x00, 0x7c}, 0, 0xff000000},
        {"5-5-5 ignores the top bit", 7, {0x00, 0x7c}, 0, 0xff0000ff},
        {"5-6-5 green", 8, {0xe0, 0x07}, 0, 0x00ff00ff},
        {"24-bit", 9, {1, 2, 3, 4, 5, 6}, 1, 0x040506ff},
        {"blue first without alpha", 10, {1, 2, 3, 4}, 0, 0x030201ff},
        {"blue first with alpha", 11, {1, 2, 3, 4}, 0, 0x03020104},
        {"red first without alpha", 13, {1, 2, 3, 4}, 0, 0x010203ff},
        {"alpha replicated", 14, {0x7f}, 0, 0x7f7f7f7f},
        {"RGBA copied", 15, {1, 2, 3, 4}, 0, 0x01020304},
    };
    for (const Case& c : cases) {
        // The row access takes a writable pointer because the writers share it, so the constant
        // case's bytes are copied first.
        std::vector<uint8_t> row = c.row;
        const PixelRowAccess rows{row.data(), static_cast<int32_t>(row.size()), palette.data()};
        std::array<uint8_t, 4> out{};
        readPixelRow(c.format, rows, c.x, 0, out.data(), 1);
        EXPECT_EQ(rgbaWord(out.data()), c.expectedRGBA) << c.what;
    }
}

TEST(PixelFormatRows, WritersRoundTripWhatTheFormatHolds) {
    // A pixel each format can hold exactly survives a write and a read.
    struct Case {
        int32_t format;
        std::array<uint8_t, 4> rgba;
    };
    // The values are chosen to survive quantising. In a five-bit field 0x09 is kept as 1 and must
    // widen back to 9, and 0x80 is kept as 16 and must widen back to 128. Formats without alpha
    // read back 0xff, so their cases carry that value, and format 14 holds one byte that fills all
    // four channels.
    const Case cases[] = {
        {5, {0xff, 0x00, 0x80, 0xff}},
        {7, {0x09, 0x80, 0xff, 0xff}},
        {8, {0xff, 0x80, 0x09, 0xff}},
        {9, {1, 2, 3, 0xff}},
        {10, {1, 2, 3, 0xff}},
        {11, {1, 2, 3, 4}},
        {13, {1, 2, 3, 0xff}},
        {14, {9, 9, 9, 9}},
        {15, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // Eight bytes hold two pixels of the widest format. Writing and reading at x 1 makes both
        // sides apply the pixel size to the offset, which x 0 would not show.
        std::array<uint8_t, 8> storage{};
        const PixelRowAccess rows{storage.data(), 8, nullptr};
        ASSERT_TRUE(writePixelRow(c.format, rows, 1, 0, c.rgba.data(), 1)) << c.format;
        std::array<uint8_t, 4> back{};
        readPixelRow(c.format, rows, 1, 0, back.data(), 1);
        EXPECT_EQ(back, c.rgba) << "format " << c.format;
    }
    std::array<uint8_t, 4> storage{};
    const std::array<uint8_t, 4> pixel{1, 2, 3, 4};
    EXPECT_FALSE(writePixelRow(3, {storage.data(), 4, nullptr}, 0, 0, pixel.data(), 1)) << "palettes are read-only";
    // 4-4-4-4 dithers by position before quantising: (8, 8, 8, 8) stays 0 at (0, 0), rounds up at (1, 0).
    std::array<uint8_t, 4> dithered{};
    // Both pixels are equal and go through one call, so a different result can only come from the
    // position. In four bits a value of 8 lies about halfway between 0 and 1, where the dither
    // decides.
    const std::array<uint8_t, 8> grey{8, 8, 8, 8, 8, 8, 8, 8};
    ASSERT_TRUE(writePixelRow(4, {dithered.data(), 4, nullptr}, 0, 0, grey.data(), 2));
    EXPECT_EQ(dithered[0] | dithered[1] << 8, 0);
    EXPECT_EQ(dithered[2] | dithered[3] << 8, 0x1111);
}

TEST(PixelFormatRows, ScaledCopyIsNearestNeighbour) {
    // 4 x 2 RGBA source scaled to 2 x 4 blue-first: columns 0 and 2, rows 0, 0, 1, 1.
    std::array<uint8_t, 32> source{};
    // Only the red byte is set, to ten times the pixel's index: the first source row holds 0 to 30
    // and the second 40 to 70, so each value names the pixel it came from.
    for (size_t i = 0; i < 8; ++i) source[4 * i] = static_cast<uint8_t>(i * 10);
    std::array<uint8_t, 32> dest{};
    convertPixelRows(15, {source.data(), 16, nullptr}, 4, 2, 11, {dest.data(), 8, nullptr}, 2, 4);
    const uint8_t expectedRed[8] = {0, 20, 0, 20, 40, 60, 40, 60};
    // Red is the third byte of a blue-first pixel. Destination pixel 5 is column 1 of row 2, which
    // samples source column 2 of row 1, pixel 6, and so holds 60.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(dest[4 * i + 2], expectedRed[i]) << i;
    std::array<uint8_t, 32> untouched{};
    convertPixelRows(15, {source.data(), 16, nullptr}, 4, 2, 11, {untouched.data(), 8, nullptr}, 2, 0);
    EXPECT_EQ(untouched, (std::array<uint8_t, 32>{})) << "a destination height of 0 copies nothing";
}

TEST(PixelFormatTableAdapt, DeviceCapabilitiesChangeStorageAndSwizzle) {
    const GLPixelFormatTable& shipped = defaultPixelFormatTable();
    EXPECT_EQ(shipped[11].storage, 11u);
    const GLPixelFormatTable plain = adaptPixelFormatTable(false, false);
    EXPECT_EQ(plain[11].swap, 1) << "blue-first storage needs the program's swizzle";
    EXPECT_EQ(plain[0].swap, 1) << "palettes are stored as the 32-bit blue-first row";
    const GLPixelFormatTable bgra = adaptPixelFormatTable(false, true);
    EXPECT_EQ(bgra[11].internalFormat, kGLBgraExt);
    EXPECT_EQ(bgra[11].swap, 0) << "uploaded as BGRA: no conversion and no swizzle";
    EXPECT_EQ(bgra[10].internalFormat, static_cast<GLenum>(GL_RGB)) << "only RGBA rows become BGRA";
    EXPECT_EQ(bgra[2].swap, 0);
    // With the first capability set, the palette rows and the 32-bit blue-first rows all move to
    // the 4-4-4-4 storage of row 4. That storage already has red first, so the swizzle goes away
    // without the BGRA extension.
    const GLPixelFormatTable small = adaptPixelFormatTable(true, false);
    for (int32_t row : {0, 1, 2, 3, 11, 12}) EXPECT_EQ(small[static_cast<size_t>(row)].storage, 4u) << row;
    EXPECT_EQ(small[0].swap, 0) << "4-4-4-4 storage needs no swizzle";
}

}  // namespace
}  // namespace lumio::test
