// Each decoder against an independent decoder of the same files (tests/render/bitmap/oracle makes the
// fixtures and their expected pixels): libpng's samples with our conversions applied in numpy, giflib's
// index plane and palette, djpeg's pixels at full size and scaled, numpy's transcription of deblocking and
// CMYK, JxrDecApp's samples premultiplied.
#include <gtest/gtest.h>

#include <cstring>

#include "render/bitmap/JpegXrEncoder.h"
#include "render/bitmap/decode/GifDecoder.h"
#include "render/bitmap/decode/ImageRecordReader.h"
#include "render/bitmap/decode/JpegDecoder.h"
#include "render/bitmap/decode/JxrImage.h"
#include "render/bitmap/decode/PngDecoder.h"
#include "tests/render/bitmap/BitmapTestSupport.h"

namespace lumio {
namespace {

using bitmaptest::ArgbPicture;
using bitmaptest::FakeHost;
using bitmaptest::fixturePath;
using bitmaptest::readArgbFixture;
using bitmaptest::readFile;
using bitmaptest::storeWords;

// The ASSERT macros return from this helper only, so after a mismatch the calling loop still goes
// on to its next case. The expected picture must have pixels, because an empty one would otherwise
// agree with an empty store and the test would prove nothing. Dimensions are compared before the
// words, so that equal pixel counts in a different shape, say 8 by 2 against 4 by 4, cannot pass.
void expectPicture(SBitmapCore& store, const ArgbPicture& expected, const std::string& name) {
    ASSERT_FALSE(expected.pixels.empty()) << name;
    ASSERT_EQ(store.width(), expected.width) << name;
    ASSERT_EQ(store.height(), expected.height) << name;
    const std::vector<uint32_t> actual = storeWords(store);
    ASSERT_EQ(actual.size(), expected.pixels.size()) << name;
    for (size_t i = 0; i < actual.size(); ++i) {
        // The flat index is turned back into a column and a row for the message: in a picture 16
        // wide, index 37 is reported as pixel 5, 2.
        ASSERT_EQ(actual[i], expected.pixels[i]) << name << " pixel " << i % expected.width << ", " << i / expected.width;
    }
}

// Both names are given without extension. They are separate fields because one file can have
// several expected pictures, depending on the version.
struct PngCase {
    const char* file;
    const char* expected;
    int32_t version;
};

TEST(DecoderFixtures, PngMatchesLibpngSamplesWithOurConversions) {
    // The png_rgb8_gama45455 file appears twice, under versions 13 and 12, each with its own
    // expected picture. The pair pins down that the result depends on the host's version, so
    // neither row is redundant.
    const PngCase cases[] = {
        {"png_grey1", "png_grey1", 13},           {"png_grey2", "png_grey2", 13},
        {"png_grey4", "png_grey4", 13},           {"png_grey8", "png_grey8", 13},
        {"png_grey16", "png_grey16", 13},         {"png_grey16_trns", "png_grey16_trns", 13},
        {"png_palette1", "png_palette1", 13},     {"png_palette2", "png_palette2", 13},
        {"png_palette4", "png_palette4", 13},     {"png_palette8", "png_palette8", 13},
        {"png_palette8_trns", "png_palette8_trns", 13}, {"png_rgb8", "png_rgb8", 13},
        {"png_rgb16", "png_rgb16", 13},           {"png_rgb8_trns", "png_rgb8_trns", 13},
        {"png_greyalpha8", "png_greyalpha8", 13}, {"png_greyalpha16", "png_greyalpha16", 13},
        {"png_rgba8", "png_rgba8", 13},           {"png_rgba16", "png_rgba16", 13},
        {"png_rgba8_adam7", "png_rgba8_adam7", 13}, {"png_grey2_adam7", "png_grey2_adam7", 13},
        {"png_palette4_adam7", "png_palette4_adam7", 13}, {"png_rgba8_adam7_1x1", "png_rgba8_adam7_1x1", 13},
        {"png_rgb8_gama45455", "png_rgb8_gama45455", 13}, {"png_rgb8_gama45455", "png_rgb8_gama45455_v12", 12},
        {"png_rgb8_gama100000", "png_rgb8_gama100000", 13},
    };
    for (const PngCase& c : cases) {
        const std::vector<uint8_t> data = readFile(fixturePath(std::string(c.file) + ".png"));
        FakeHost host;
        // The version is set before the decoder receives the host's address, so it holds whether
        // the decoder reads it at construction or later.
        host.version = c.version;
        SBitmapCore store;
        PngDecoder decoder(data.data(), static_cast<int32_t>(data.size()), &store, &host);
        ASSERT_TRUE(decoder.readHeader()) << c.file;
        ASSERT_TRUE(decoder.decode()) << c.file;
        expectPicture(store, readArgbFixture(c.expected), c.expected);
    }
}

TEST(DecoderFixtures, GifMatchesGiflibIndexPlaneAndPalette) {
    for (const char* name : {"gif_8colors", "gif_interlaced", "gif_transparent", "gif_256colors", "gif_offset",
                             "gif_animated"}) {
        const std::vector<uint8_t> data = readFile(fixturePath(std::string(name) + ".gif"));
        const std::vector<uint8_t> expected = readFile(fixturePath(std::string(name) + ".idx"));
        // The .idx fixture starts with three little-endian 32-bit words (width, height, colour
        // count), followed by 256 palette entries of four bytes and then one index byte per pixel.
        // The index plane therefore begins at offset 12 + 1024 = 1036. This check must come before
        // the reads below, which take the header and palette straight from the buffer.
        ASSERT_GE(expected.size(), 12u + 1024u) << name;
        const auto width = static_cast<int32_t>(bitmaptest::readLe32(expected.data()));
        const auto height = static_cast<int32_t>(bitmaptest::readLe32(expected.data() + 4));
        const uint32_t count = bitmaptest::readLe32(expected.data() + 8);
        SBitmapCore store;
        GifDecoder decoder(data.data(), static_cast<int32_t>(data.size()), &store);
        ASSERT_TRUE(decoder.readHeader()) << name;
        ASSERT_TRUE(decoder.readImage()) << name;
        ASSERT_EQ(store.format(), formatCode(SBitmapFormat::Indexed8)) << name;
        ASSERT_EQ(store.width(), width) << name;
        ASSERT_EQ(store.height(), height) << name;
        // A negative transparentIndex means that the image has no transparent colour, so index 0
        // counts as a real one and must set the flag.
        EXPECT_EQ(store.flags.transparent, decoder.transparentIndex() >= 0) << name;
        const BitmapColorTable* table = store.colorTablePointer();
        ASSERT_NE(table, nullptr) << name;
        EXPECT_EQ(table->count, count) << name;
        // All 256 entries are compared, not just the first count of them, so the entries beyond an
        // image's own colours must also hold what the fixture has there.
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(table->entries[i], bitmaptest::readLe32(expected.data() + 12 + 4 * i)) << name << " entry " << i;
        }
        store.lockBits(false);
        const uint8_t* plane = expected.data() + 12 + 1024;
        for (int32_t y = 0; y < height; ++y) {
            // The store's rows are rowBytes() apart while the fixture's rows are packed at width.
            // With a width of 10 and a stride of 12, row 2 starts at byte 24 in the store and at
            // byte 20 in the fixture. Only width bytes are compared, which leaves any padding at
            // the row ends out of the test.
            ASSERT_EQ(0, std::memcmp(store.lockedBits() + static_cast<ptrdiff_t>(y) * store.rowBytes(),
                                     plane + static_cast<ptrdiff_t>(y) * width, static_cast<size_t>(width)))
                << name << " row " << y;
        }
        store.unlockBits();
    }
}

// The decodes without deblocking match djpeg; deblocking (two strengths, grey and YCbCr) and the CMYK
// conversion match the numpy transcription of their formulas over libjpeg's unconverted components.
TEST(DecoderFixtures, JpegMatchesDjpegAndTheFilterTranscription) {
    struct JpegCase {
        const char* file;
        const char* expected;
        int32_t scale;
        int32_t deblocking;
    };
    // One source file serves several rows here, and the suffix of the expected name tells which
    // scale or deblocking strength produced it. A scale of 1 is full size and a deblocking of 0
    // leaves the filter off.
    const JpegCase cases[] = {
        {"jpeg_420", "jpeg_420", 1, 0},
        {"jpeg_444", "jpeg_444", 1, 0},
        {"jpeg_grey", "jpeg_grey", 1, 0},
        {"jpeg_progressive", "jpeg_progressive", 1, 0},
        {"jpeg_420", "jpeg_420_scale2", 2, 0},
        {"jpeg_420", "jpeg_420_scale4", 4, 0},
        {"jpeg_420", "jpeg_420_scale8", 8, 0},
        {"jpeg_blocky_grey", "jpeg_blocky_grey_deblock64", 1, 64},
        {"jpeg_blocky_grey", "jpeg_blocky_grey_deblock1024", 1, 1024},
        {"jpeg_blocky_420", "jpeg_blocky_420_deblock64", 1, 64},
        {"jpeg_blocky_420", "jpeg_blocky_420_deblock1024", 1, 1024},
        {"jpeg_cmyk", "jpeg_cmyk", 1, 0},
    };
    for (const JpegCase& c : cases) {
        const std::vector<uint8_t> data = readFile(fixturePath(std::string(c.file) + ".jpg"));
        // decodeInto takes no reader, so the image data has to come through the one handed to
        // readHeader. The reader is declared before the decoder and so outlives it.
        ImageRecordReader reader(data.data(), static_cast<int32_t>(data.size()));
        auto decoder = JpegDecoder::create();
        ASSERT_NE(decoder, nullptr);
        // Starts as true so that the check after readHeader proves the call cleared it, rather
        // than merely left it alone.
        bool fatal = true;
        ASSERT_TRUE(decoder->readHeader(reader, fatal)) << c.expected;
        EXPECT_FALSE(fatal);
        SBitmapCore store;
        ASSERT_TRUE(decoder->decodeInto(store, fatal, c.deblocking, c.scale)) << c.expected;
        expectPicture(store, readArgbFixture(c.expected), c.expected);
        EXPECT_EQ(reader.position(), static_cast<int32_t>(data.size())) << "the reader ends after the image";
    }
}

TEST(DecoderFixtures, JpegXrMatchesJxrDecAppPremultiplied) {
    for (const char* name : {"jxr_bgr24", "jxr_bgr24_tiled", "jxr_grey8", "jxr_bgra32_interleaved",
                             "jxr_bgra32_planar", "jxr_grey16", "jxr_rgb48", "jxr_rgba64_interleaved",
                             "jxr_rgb96float", "jxr_bgr555", "jxr_bgr565", "jxr_bgr101010", "jxr_cmyk32",
                             "jxr_rgbe32", "jxr_pbgra32_interleaved", "jxr_pbgra32_planar", "jxr_grey16fixed",
                             "jxr_rgb48fixed", "jxr_rgba64fixed", "jxr_rgb64fixed", "jxr_grey32fixed",
                             "jxr_rgb96fixed", "jxr_rgba128fixed", "jxr_grey16half", "jxr_rgb48half",
                             "jxr_rgb64half", "jxr_rgba64half_planar", "jxr_rgb128float", "jxr_rgba128float",
                             "jxr_prgba128float", "jxr_prgba64", "jxr_blackwhite", "jxr_cmyk64", "jxr_cmyka40",
                             "jxr_cmyka80", "jxr_3channels24", "jxr_5channels40", "jxr_4channels64"}) {
        const std::vector<uint8_t> data = readFile(fixturePath(std::string(name) + ".jxr"));
        // The header read on its own and then the decode, or both in the decode's one exchange.
        for (const bool headerFirst : {true, false}) {
            // Host, store and image are new for each pass, so the second order of calls cannot
            // succeed on pixels or header state left by the first.
            FakeHost host;
            SBitmapCore store;
            JxrImage image(data.data(), static_cast<int32_t>(data.size()), &store, &host);
            bool separateAlpha = false;
            if (headerFirst) {
                ASSERT_TRUE(image.readHeader(separateAlpha)) << name;
                // The fixture's name is part of the test: one whose alpha is stored separately
                // must end in "_planar", and no other may. The flag is checked only in this pass
                // because decode() does not report it.
                EXPECT_EQ(separateAlpha, std::string(name).ends_with("_planar")) << name;
            }
            ASSERT_TRUE(image.decode()) << name;
            // A macroblock is 16 pixels wide and a stored pixel takes 4 bytes, hence 64. A picture
            // 17 pixels wide would need two macroblocks, or 128 bytes a row.
            EXPECT_EQ(store.rowBytes() % 64, 0) << name << ": rows of whole macroblocks";
            EXPECT_EQ(store.flags.transparent, image.hasAlpha()) << name;
            expectPicture(store, readArgbFixture(name), name);
        }
    }
}

// jxrlib dies of a memory fault on this damaged bitstream; it decodes in a child, so the decode fails
// and the next image decodes as usual.
TEST(DecoderFixtures, JpegXrBitstreamThatCrashesJxrlibIsAFailedDecode) {
    const std::vector<uint8_t> damaged = readFile(fixturePath("jxr_crash_significant_run.jxr"));
    FakeHost host;
    SBitmapCore failedStore;
    JxrImage failed(damaged.data(), static_cast<int32_t>(damaged.size()), &failedStore, &host);
    bool separateAlpha = false;
    ASSERT_TRUE(failed.readHeader(separateAlpha)) << "the header is intact";
    EXPECT_FALSE(failed.decode());
    // A new image and store make this failure independent of the one above: here decode() meets
    // the damaged data without a preceding readHeader.
    SBitmapCore failedAtOnceStore;
    JxrImage failedAtOnce(damaged.data(), static_cast<int32_t>(damaged.size()), &failedAtOnceStore, &host);
    EXPECT_FALSE(failedAtOnce.decode()) << "header and decode in one exchange";
    const std::vector<uint8_t> data = readFile(fixturePath("jxr_bgr24.jxr"));
    SBitmapCore store;
    JxrImage image(data.data(), static_cast<int32_t>(data.size()), &store, &host);
    ASSERT_TRUE(image.readHeader(separateAlpha));
    ASSERT_TRUE(image.decode());
    expectPicture(store, readArgbFixture("jxr_bgr24"), "jxr_bgr24");
}

// An image whose rows do not fit the memory kept for one-exchange decodes is answered undecoded, and
// decoded by a second request with memory of its own.
TEST(DecoderFixtures, JpegXrLargerThanTheKeptMemoryDecodesInASecondExchange) {
    // Rounding up to multiples of 16 gives 69 and 63 macroblocks, and 1104 x 1008 x 4 is 4451328
    // bytes against 4194304 in 4 MiB. Smaller dimensions could fall under that limit and the
    // second exchange would no longer be tested.
    constexpr int32_t kWidth = 1100, kHeight = 1000;  // 1104 x 1008 words of macroblocks: over 4 MiB
    std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * kHeight);
    // Values step by 7 along a row and by 3 down a column, wrapping at 256, so a picture shifted
    // by one pixel or one row shows up as wrong values. The later comparison is exact, so the
    // encoding has to be lossless.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>((i % kWidth) * 7 + (i / kWidth) * 3);
    JpegXrRowsEncoding grey;
    grey.pixelFormat = 0x08;
    grey.chroma = 0;
    std::vector<uint8_t> file;
    ASSERT_TRUE(encodeJpegXrRows(grey, kWidth, kHeight, rows, kWidth, file));
    FakeHost host;
    SBitmapCore store;
    JxrImage image(file.data(), static_cast<int32_t>(file.size()), &store, &host);
    ASSERT_TRUE(image.decode());
    ASSERT_EQ(store.width(), kWidth);
    store.lockBits(false);
    const uint8_t* pixels = store.lockedBits();
    ASSERT_NE(pixels, nullptr);
    // The first, an inner and the last position are sampled on both axes; the last row and column
    // would expose a picture cut short.
    for (const int32_t y : {0, 517, kHeight - 1}) {
        for (const int32_t x : {0, 301, kWidth - 1}) {
            const uint32_t v = rows[static_cast<size_t>(y) * kWidth + x];
            uint32_t word = 0;
            // The row offset uses rowBytes(), since rows are padded to whole macroblocks: 1100
            // pixels take 4400 bytes, but the stride is a multiple of 64. memcpy reads the word
            // without relying on the pointer's alignment or type.
            std::memcpy(&word, pixels + static_cast<ptrdiff_t>(y) * store.rowBytes() + x * 4, 4);
            // Grey is repeated in the three colour bytes under an opaque alpha. At x 301, y 517
            // the sample is 2107 + 1551 = 3658, which wraps to 74, so the word is 0xff4a4a4a.
            EXPECT_EQ(word, 0xff000000u | v << 16 | v << 8 | v) << x << "," << y;
        }
    }
    store.unlockBits();
}

// Luma and chroma layouts are not converted to colours: the image is refused, before anything is
// allocated, whether its header is read alone or in the decode's exchange.
TEST(DecoderFixtures, JpegXrLumaChromaLayoutsAreRefused) {
    for (const char* name : {"jxr_ycc420", "jxr_ycc422", "jxr_ycc444"}) {
        const std::vector<uint8_t> data = readFile(fixturePath(std::string(name) + ".jxr"));
        FakeHost host;
        SBitmapCore store;
        JxrImage image(data.data(), static_cast<int32_t>(data.size()), &store, &host);
        bool separateAlpha = false;
        EXPECT_FALSE(image.readHeader(separateAlpha)) << name;
        SBitmapCore atOnceStore;
        JxrImage atOnce(data.data(), static_cast<int32_t>(data.size()), &atOnceStore, &host);
        EXPECT_FALSE(atOnce.decode()) << name;
        EXPECT_EQ(store.buffer(), nullptr) << name;
        EXPECT_EQ(atOnceStore.buffer(), nullptr) << name;
    }
}

// The size check comes before anything is allocated; a refused size leaves the store empty.
TEST(DecoderFixtures, JpegXrSizeRefusedByThePlayerAllocatesNothing) {
    const std::vector<uint8_t> data = readFile(fixturePath("jxr_bgr24.jxr"));
    FakeHost host;
    // The limit sits in the host that both images below share, so it applies to each of them.
    host.maxPixels = 16;
    SBitmapCore store;
    JxrImage image(data.data(), static_cast<int32_t>(data.size()), &store, &host);
    bool separateAlpha = false;
    EXPECT_FALSE(image.readHeader(separateAlpha));
    // Decoding after a refused header must fail as well; otherwise a caller that ignored the first
    // result would get round the size limit.
    EXPECT_FALSE(image.decode());
    EXPECT_EQ(store.buffer(), nullptr);
    // This image has had no readHeader call, so decode() has to apply the size limit itself.
    SBitmapCore decodedAtOnceStore;
    JxrImage decodedAtOnce(data.data(), static_cast<int32_t>(data.size()), &decodedAtOnceStore, &host);
    EXPECT_FALSE(decodedAtOnce.decode()) << "header and decode in one exchange";
    EXPECT_EQ(decodedAtOnceStore.buffer(), nullptr);
}

}  // namespace
}  // namespace lumio
