// Decoding movie bitmap records into stores: sniffing, header passes, the lossless and JPEG-with-alpha
// tags, refusals and shutdown requests, the decoders' edge cases built byte by byte, background decodes
// (and out-of-memory aborts inside decodes) and the video band split.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCHeap.h"
#include "render/bitmap/VideoFrames.h"
#include "render/bitmap/decode/GifDecoder.h"
#include "render/bitmap/decode/ImageDecodeContext.h"
#include "render/bitmap/decode/ImageDecodeJob.h"
#include "render/bitmap/decode/JpegDecoder.h"
#include "render/bitmap/decode/PngDecoder.h"
#include "tests/platform/gc/HeapTestSupport.h"
#include "tests/render/bitmap/BitmapTestSupport.h"

namespace lumio {
namespace {

using bitmaptest::appendLe;
using bitmaptest::FakeHost;
using bitmaptest::fixturePath;
using bitmaptest::readFile;
using bitmaptest::storeForRecord;
using bitmaptest::tagRecord;

std::vector<uint8_t> fixture(const char* name) { return readFile(fixturePath(name)); }

TEST(ImageRecords, SniffingPicksTheDecoder) {
    struct Case {
        const char* file;
        ImageKind kind;
        int32_t width;
        uint32_t format;
    };
    // The GIF reports format 3, while the PNG, JPEG and JPEG XR files all report format 5, so a
    // wrong decoder choice also shows in the format.
    const Case cases[] = {
        {"png_rgba8.png", ImageKind::Png, 13, 5},
        {"gif_8colors.gif", ImageKind::Gif, 17, 3},
        {"jpeg_444.jpg", ImageKind::Jpeg, 64, 5},
        {"jxr_bgr24.jxr", ImageKind::JpegXr, 37, 5},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> data = fixture(c.file);
        EXPECT_EQ(sniffImageKind(data.data(), static_cast<int32_t>(data.size())), c.kind) << c.file;
        // A new host per file starts with an empty cache, so the head checked below can only be
        // this file's own item.
        FakeHost host;
        auto store = storeForRecord(tagRecord(21, data));
        decodeOnDemand(*store, host, nullptr, true);
        EXPECT_EQ(store->width(), c.width) << c.file;
        EXPECT_EQ(store->format(), c.format) << c.file;
        EXPECT_EQ(store->buffer(), nullptr) << c.file << ": a header pass decodes no pixels";
        // The second call runs on the store whose header was already read; it has to go on to the
        // pixels and not stop because size and format are known.
        decodeOnDemand(*store, host, nullptr, false);
        EXPECT_NE(store->buffer(), nullptr) << c.file;
        EXPECT_EQ(host.cache.head(), store->cacheItem()) << c.file << ": decoded pixels join the cache";
    }
    // A GIF's transparency is provisional after its header: asking for it decodes the image.
    FakeHost host;
    auto gif = storeForRecord(tagRecord(21, fixture("gif_8colors.gif")));
    // The flags must be checked between this header pass and isTransparent(), because that call
    // decodes the image and settles the provisional answer, here from true to false.
    decodeOnDemand(*gif, host, nullptr, true);
    EXPECT_TRUE(gif->flags.transparent);
    EXPECT_TRUE(gif->flags.transparencyNeedsDecode);
    EXPECT_FALSE(gif->isTransparent(host));
    EXPECT_NE(gif->buffer(), nullptr);
    const uint8_t zud[] = {'Z', 'U', 'D', 0};
    EXPECT_EQ(sniffImageKind(zud, 4), ImageKind::Zud);
}

// Builds the body of a lossless tag: format byte, little-endian width and height, a table count
// for formats up to 3, then one zlib stream holding the table followed directly by the rows.
// Callers pad the rows themselves and choose 3 or 4 bytes per table entry to suit the tag.
std::vector<uint8_t> losslessBody(uint8_t format, uint16_t width, uint16_t height, const std::vector<uint8_t>& table,
                                  int32_t tableCount, const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> body{format};
    appendLe(body, width, 2);
    appendLe(body, height, 2);
    // The count is stored less one, so a table of 2 entries writes 1. Formats above 3 have no such
    // byte, and their callers pass 0, which is ignored.
    if (format <= 3) body.push_back(static_cast<uint8_t>(tableCount - 1));
    std::vector<uint8_t> stream = table;
    stream.insert(stream.end(), rows.begin(), rows.end());
    const std::vector<uint8_t> z = bitmaptest::deflate(stream);
    body.insert(body.end(), z.begin(), z.end());
    return body;
}

TEST(ImageRecords, LosslessRecords) {
    FakeHost host;
    // 15-bit pixels are big-endian in the record.
    auto rgb555 = storeForRecord(tagRecord(20, losslessBody(4, 2, 1, {}, 0, {0x7C, 0x00, 0x00, 0x1F})));
    decodeOnDemand(*rgb555, host, nullptr, false);
    ASSERT_EQ(rgb555->format(), formatCode(SBitmapFormat::Rgb555));
    rgb555->lockBits(false);
    // The record's bytes 7C 00 are swapped to 00 7C in the store, so the pixel 0x7C00 can be read
    // as a little-endian word.
    EXPECT_EQ(rgb555->lockedBits()[0], 0x00);
    EXPECT_EQ(rgb555->lockedBits()[1], 0x7C);
    RPixel p;
    rgb555->readPixel(0, 0, p);
    // 0x7C00 has all five red bits set and no green or blue, so 31 widens to 255 in the third
    // field; the fourth is the opaque alpha.
    EXPECT_EQ(p, (RPixel{0, 0, 255, 255}));
    rgb555->unlockBits();
    EXPECT_FALSE(rgb555->flags.transparent);

    // Tag 36 is transparent even with an opaque table; tag 20 never is.
    const std::vector<uint8_t> rgbaTable = {1, 2, 3, 255, 4, 5, 6, 255};
    // The rows are 3 pixels wide but padded to 4 bytes: 0 1 0 then a pad byte, and 1 0 1 then a
    // pad byte. Without the padding the second row would start one byte early.
    auto indexed36 = storeForRecord(tagRecord(36, losslessBody(3, 3, 2, rgbaTable, 2, {0, 1, 0, 0, 1, 0, 1, 0})));
    decodeOnDemand(*indexed36, host, nullptr, false);
    EXPECT_TRUE(indexed36->flags.transparent);
    ASSERT_NE(indexed36->colorTablePointer(), nullptr);
    // Entry 1 is the bytes 4, 5, 6, 255 in red, green, blue, alpha order, which the store holds as
    // the word 0xFF040506.
    EXPECT_EQ(indexed36->colorTablePointer()->entries[1], 0xFF040506u);
    // The same picture under tag 20 has 3 bytes per table entry, with no alpha. The decoder fills
    // in 0xFF, so 1, 2, 3 becomes 0xFF010203.
    auto indexed20 = storeForRecord(tagRecord(20, losslessBody(3, 3, 2, {1, 2, 3, 4, 5, 6}, 2, {0, 1, 0, 0, 1, 0, 1, 0})));
    decodeOnDemand(*indexed20, host, nullptr, false);
    EXPECT_FALSE(indexed20->flags.transparent);
    EXPECT_EQ(indexed20->colorTablePointer()->entries[0], 0xFF010203u);
    // 32-bit rows of tag 20 keep the reserved byte but stay opaque to readers.
    auto argb20 = storeForRecord(tagRecord(20, losslessBody(5, 1, 1, {}, 0, {0x00, 0x11, 0x22, 0x33})));
    decodeOnDemand(*argb20, host, nullptr, false);
    EXPECT_EQ(bitmaptest::storeWords(*argb20), std::vector<uint32_t>{0x00112233u});
    EXPECT_FALSE(argb20->flags.transparent);

    // Format byte 7 fails.
    auto bad = storeForRecord(tagRecord(20, losslessBody(7, 1, 1, {}, 0, {0, 0, 0, 0})));
    decodeOnDemand(*bad, host, nullptr, false);
    EXPECT_EQ(bad->buffer(), nullptr);
    // An unsupported format leaves the store without pixels but does not ask the player to shut
    // down, unlike the damaged lengths tested further down.
    EXPECT_EQ(host.shutdownRequests, 0);
}

// Builds a JPEG record with a separate alpha plane: the JPEG's length, which is also where the
// alpha starts, a deblocking field for tag 90 alone, the JPEG, then the zlib-compressed alpha. The
// length leaves out the two deblocking bytes. With tag 35 the deblocking argument is ignored.
std::vector<uint8_t> jpegWithAlpha(int tag, const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& alpha,
                                   uint16_t deblocking) {
    std::vector<uint8_t> body;
    appendLe(body, static_cast<uint32_t>(jpeg.size()), 4);
    if (tag == 90) appendLe(body, deblocking, 2);
    body.insert(body.end(), jpeg.begin(), jpeg.end());
    // With no alpha nothing is appended, not even an empty zlib stream, so the JPEG ends exactly
    // where the tag ends.
    if (!alpha.empty()) {
        const std::vector<uint8_t> z = bitmaptest::deflate(alpha);
        body.insert(body.end(), z.begin(), z.end());
    }
    return tagRecord(tag, body);
}

TEST(ImageRecords, JpegAlphaPlanes) {
    const std::vector<uint8_t> jpeg = fixture("jpeg_444.jpg");
    const bitmaptest::ArgbPicture opaque = bitmaptest::readArgbFixture("jpeg_444");
    const size_t count = opaque.pixels.size();
    std::vector<uint8_t> alpha(count);
    // The alpha wraps at 256, so index 36 gives 252 and index 37 gives 3. Neighbouring pixels
    // differ, which exposes a plane that is shifted or read in the wrong order.
    for (size_t i = 0; i < count; ++i) alpha[i] = static_cast<uint8_t>(i * 7);
    for (const int tag : {35, 90}) {
        FakeHost host;
        auto store = storeForRecord(jpegWithAlpha(tag, jpeg, alpha, 0));
        // Just a header pass is asked for, yet transparency is already known, and storeWords()
        // below returns the full picture without a further decodeOnDemand() here.
        decodeOnDemand(*store, host, nullptr, true);
        EXPECT_TRUE(store->flags.transparent) << tag;
        const std::vector<uint32_t> words = bitmaptest::storeWords(*store);
        ASSERT_EQ(words.size(), count);
        for (size_t i = 0; i < count; ++i) {
            // The alpha replaces the opaque alpha; each colour is lowered to at most the alpha.
            const uint32_t a = alpha[i];
            const uint32_t p = opaque.pixels[i];
            // Colours are capped, not multiplied. Pixel 2 has alpha 14, so a colour of 200 becomes
            // 14 and a colour of 9 stays 9; multiplying would turn 200 into about 11.
            const uint32_t expected = (a << 24) | (std::min((p >> 16) & 0xff, a) << 16) |
                                      (std::min((p >> 8) & 0xff, a) << 8) | std::min(p & 0xff, a);
            ASSERT_EQ(words[i], expected) << tag << " pixel " << i;
        }
    }
    // A tag 90 record whose image data fills the tag is opaque.
    FakeHost host;
    auto filled = storeForRecord(jpegWithAlpha(90, jpeg, {}, 0));
    EXPECT_EQ(bitmaptest::storeWords(*filled), std::vector<uint32_t>{}) << "no cache item before a decode";
    decodeOnDemand(*filled, host, nullptr, false);
    EXPECT_FALSE(filled->flags.transparent);
    EXPECT_EQ(bitmaptest::storeWords(*filled), opaque.pixels);
}

// Separates two kinds of failure. Both leave the store without pixels, but a negative length or
// offset requests one shutdown, while a record that is incomplete, unknown or undecodable requests
// none.
TEST(ImageRecords, DamagedRecordsAskThePlayerToShutDown) {
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        int shutdowns;
    };
    std::vector<uint8_t> negativeAlpha;
    // The four bytes are the JPEG length field of the tag 35 body. Read as a signed 32-bit number
    // they give -1.
    appendLe(negativeAlpha, 0xFFFFFFFFu, 4);
    // The little-endian word 0x08FF is the record header: its upper ten bits are tag 35, and its
    // low six bits are all set, meaning that a 32-bit length follows. That length, 0x80000000, is
    // negative when signed.
    std::vector<uint8_t> negativeLength = {0xFF, 0x08};
    appendLe(negativeLength, 0x80000000u, 4);
    std::vector<uint8_t> incomplete = tagRecord(21, fixture("jpeg_grey.jpg"));
    // The header still declares the full length, so half the bytes look like a record that has not
    // finished arriving, not like a damaged one.
    incomplete.resize(incomplete.size() / 2);
    const Case cases[] = {
        {"alpha offset -1", tagRecord(35, negativeAlpha), 1},
        {"negative tag length", negativeLength, 1},
        {"record still loading", incomplete, 0},
        {"DefineBits without its movie", tagRecord(6, fixture("jpeg_grey.jpg")), 0},
        {"unknown tag", tagRecord(7, {1, 2, 3}), 0},
        {"garbage after a JPEG tag", tagRecord(21, {0xFF, 0xD8, 0xFF, 0x00, 0x01}), 0},
    };
    for (const Case& c : cases) {
        FakeHost host;
        auto store = storeForRecord(c.record);
        decodeOnDemand(*store, host, nullptr, false);
        EXPECT_EQ(store->buffer(), nullptr) << c.what;
        EXPECT_EQ(host.shutdownRequests, c.shutdowns) << c.what;
    }
}

// A minimal PNG: signature, IHDR, then the given chunks. `crcFix` false corrupts the last chunk's CRC.
std::vector<uint8_t> pngChunk(const char* type, const std::vector<uint8_t>& data, bool goodCrc = true) {
    std::vector<uint8_t> out;
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(data.size() >> (8 * i)));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, so it starts at byte 4 and runs over
    // data.size() + 4 bytes.
    uint32_t crc = static_cast<uint32_t>(crc32(0, out.data() + 4, static_cast<uInt>(data.size() + 4)));
    // Flipping one bit is enough to guarantee a mismatch, whatever the right value is.
    if (!goodCrc) crc ^= 1;
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return out;
}

// Puts the given chunks after the signature and a header for a 2 x 1 image. No IEND chunk is
// added, so the cases that succeed also show that the decoder accepts data that stops after IDAT.
std::vector<uint8_t> tinyPng(uint8_t colorType, uint8_t depth, const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const std::vector<uint8_t> ihdr = {0, 0, 0, 2, 0, 0, 0, 1, depth, colorType, 0, 0, 0};  // 2 x 1
    const std::vector<uint8_t> header = pngChunk("IHDR", ihdr);
    png.insert(png.end(), header.begin(), header.end());
    for (const auto& c : chunks) png.insert(png.end(), c.begin(), c.end());
    return png;
}

TEST(PngEdges, ChunkRulesAndRefusals) {
    // Two RGBA pixels: white at alpha 128, then black opaque (one filter byte, no filter).
    const std::vector<uint8_t> rows = bitmaptest::deflate({0, 255, 255, 255, 128, 0, 0, 0, 255});
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        bool header, decoded;
        std::vector<uint32_t> pixels;
    };
    // `header` and `decoded` say at which stage a file is refused: a bad colour type or depth
    // fails in readHeader(), a bad or missing later chunk in decode(). In the first case white at
    // alpha 128 is stored as 0x7F, one below the alpha 0x80, so the rounding of the multiplication
    // is fixed too.
    const Case cases[] = {
        {"alpha 128 on white", tinyPng(6, 8, {pngChunk("IDAT", rows)}), true, true, {0x807F7F7Fu, 0xFF000000u}},
        {"only IDAT has a bad CRC: success, nothing written", tinyPng(6, 8, {pngChunk("IDAT", rows, false)}), true,
         true, {}},
        {"palette without PLTE", tinyPng(3, 8, {pngChunk("IDAT", rows)}), true, false, {}},
        {"PLTE not a multiple of 3", tinyPng(3, 8, {pngChunk("PLTE", {1, 2}), pngChunk("IDAT", rows)}), true, false,
         {}},
        {"gAMA of 3 bytes", tinyPng(6, 8, {pngChunk("gAMA", {0, 0, 1}), pngChunk("IDAT", rows)}), true, false, {}},
        {"RGB tRNS of 4 bytes", tinyPng(2, 8, {pngChunk("tRNS", {0, 0, 0, 0}), pngChunk("IDAT", rows)}), true, false,
         {}},
        {"RGB with depth 4", tinyPng(2, 4, {}), false, false, {}},
        {"colour type 5", tinyPng(5, 8, {}), false, false, {}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        SBitmapCore store;
        PngDecoder decoder(c.png.data(), static_cast<int32_t>(c.png.size()), &store, &host);
        ASSERT_EQ(decoder.readHeader(), c.header) << c.what;
        // decode() is called only after a header that was accepted; a refused file ends its case
        // here.
        if (!c.header) continue;
        EXPECT_EQ(decoder.decode(), c.decoded) << c.what;
        if (c.decoded) {
            // For the IDAT with the bad CRC the expected list is empty: decode() reports success,
            // but the store has no words to read.
            EXPECT_EQ(bitmaptest::storeWords(store), c.pixels) << c.what;
        }
    }
    // The player's size limit is checked before anything is allocated.
    FakeHost small;
    // The image has 2 x 1 = 2 pixels, one more than this host takes.
    small.maxPixels = 1;
    const std::vector<uint8_t> png = tinyPng(6, 8, {pngChunk("IDAT", rows)});
    // The store is null, so the refusal has to come from the header and the host alone.
    PngDecoder refused(png.data(), static_cast<int32_t>(png.size()), nullptr, &small);
    EXPECT_FALSE(refused.readHeader());
}

// A GIF of a 4 x 2 screen with a 16-entry global table, an optional graphic control block, and one
// image of the given size and place, its pixels sent as 4-bit codes, each led by a clear code.
std::vector<uint8_t> tinyGif(const char* version, std::vector<uint8_t> control, int left, int top, int width,
                             int height, const std::vector<uint8_t>& indices) {
    // Copies the six version characters without the string's terminating zero.
    std::vector<uint8_t> gif(version, version + 6);
    gif.insert(gif.end(), {4, 0, 2, 0, 0x83, 7, 0});  // screen 4 x 2, global table of 16, background 7
    for (int i = 0; i < 16; ++i) gif.insert(gif.end(), {uint8_t(i * 16), uint8_t(i), uint8_t(255 - i)});
    if (!control.empty()) {
        // The block's size byte follows the vector, so a control block of 5 bytes is consistent in
        // itself and is refused for its size, not because the data got out of step.
        gif.insert(gif.end(), {'!', 0xF9, uint8_t(control.size())});
        gif.insert(gif.end(), control.begin(), control.end());
        gif.push_back(0);
    }
    gif.push_back(',');
    for (int v : {left, top, width, height}) appendLe(gif, static_cast<uint32_t>(v), 2);
    // Zero means no colour table of the image's own and no interlacing, so indices refer to the
    // global table and rows come in order.
    gif.push_back(0);
    // Minimum code size 8: clear 256, end 257, 9-bit codes; a clear before every code keeps the
    // table empty so each code is one index.
    gif.push_back(8);
    std::vector<uint8_t> packed;
    uint32_t buffer = 0;
    int bits = 0;
    // Packs 9-bit codes with the lowest bits first. Code 256 emits 0x00 and leaves a single 1 bit;
    // code 1 then lands above it, making 3, and emits 0x03. At most 7 bits wait between calls, so
    // the buffer never holds more than 16.
    const auto put = [&](uint32_t code) {
        buffer |= code << bits;
        bits += 9;
        while (bits >= 8) {
            packed.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (uint8_t index : indices) {
        put(256);
        put(index);
    }
    put(257);
    // The bits left over from the end code go out in a last byte padded with zeros; without it the
    // end code would be cut.
    if (bits > 0) packed.push_back(static_cast<uint8_t>(buffer));
    // All codes go into one sub-block, whose length must fit in a byte. An index costs 18 bits and
    // the end code 9, so at most 112 indices fit (2025 bits, 254 bytes).
    gif.push_back(static_cast<uint8_t>(packed.size()));
    gif.insert(gif.end(), packed.begin(), packed.end());
    // The zero ends the list of sub-blocks, and the semicolon is the GIF trailer.
    gif.insert(gif.end(), {0, ';'});
    return gif;
}

TEST(GifEdges, HeaderImagesAndClipping) {
    struct Case {
        const char* what;
        std::vector<uint8_t> gif;
        bool header, image;
        std::vector<uint8_t> plane;  // 4 x 2
        bool transparent;
    };
    // Pixels outside the image keep the background index 7. Index 200 is reduced to its low four
    // bits, 200 - 192 = 8. The 2 x 2 image placed at (3, 1) has just its first pixel on the 4 x 2
    // screen, so the plane ends in 1.
    const Case cases[] = {
        {"index 200 in a 16-entry table becomes 8", tinyGif("GIF89a", {}, 0, 0, 2, 1, {200, 3}), true, true,
         {8, 3, 7, 7, 7, 7, 7, 7}, false},
        {"image partly outside the screen is clipped", tinyGif("GIF89a", {}, 3, 1, 2, 2, {1, 2, 3, 4}), true, true,
         {7, 7, 7, 7, 7, 7, 7, 1}, false},
        {"transparent index from the control block", tinyGif("GIF89a", {1, 0, 0, 5}, 0, 0, 1, 1, {5}), true, true,
         {5, 7, 7, 7, 7, 7, 7, 7}, true},
        {"control block of 5 bytes fails", tinyGif("GIF89a", {1, 0, 0, 5, 0}, 0, 0, 1, 1, {5}), true, false, {},
         false},
        {"GIF8x is refused", tinyGif("GIF88a", {}, 0, 0, 1, 1, {1}), false, false, {}, false},
    };
    for (const Case& c : cases) {
        SBitmapCore store;
        GifDecoder decoder(c.gif.data(), static_cast<int32_t>(c.gif.size()), &store);
        ASSERT_EQ(decoder.readHeader(), c.header) << c.what;
        if (!c.header) continue;
        // The control block is parsed here, not in readHeader(), which is why the 5-byte block
        // passes the header and fails now.
        ASSERT_EQ(decoder.readImage(), c.image) << c.what;
        if (!c.image) continue;
        EXPECT_EQ(store.flags.transparent, c.transparent) << c.what;
        if (c.transparent) {
            // Transparency is expressed in the table: entry 5 becomes 0, while the plane keeps the
            // index 5.
            EXPECT_EQ(store.colorTablePointer()->entries[5], 0u) << c.what;
        }
        store.lockBits(false);
        std::vector<uint8_t> plane;
        // Rows lie rowBytes() apart, which may be more than 4, so four bytes are taken from the
        // start of each row and any padding is left out.
        for (int y = 0; y < 2; ++y) {
            plane.insert(plane.end(), store.lockedBits() + y * store.rowBytes(),
                         store.lockedBits() + y * store.rowBytes() + 4);
        }
        store.unlockBits();
        EXPECT_EQ(plane, c.plane) << c.what;
    }
    // A screen larger than the player takes is refused before anything is allocated.
    FakeHost small;
    // The screen is 4 x 2 = 8 pixels, one over this limit, although the image on it is a single
    // pixel. It is the screen size that counts.
    small.maxPixels = 7;
    const std::vector<uint8_t> eight = tinyGif("GIF89a", {}, 0, 0, 1, 1, {1});
    SBitmapCore untouched;
    GifDecoder refused(eight.data(), static_cast<int32_t>(eight.size()), &untouched, &small);
    EXPECT_FALSE(refused.readHeader());
    // Cut short anywhere: a failure or a partial image, never a read past the end.
    const std::vector<uint8_t> whole = tinyGif("GIF89a", {}, 0, 0, 2, 1, {1, 2});
    for (size_t n = 0; n < whole.size(); ++n) {
        SBitmapCore store;
        GifDecoder decoder(whole.data(), static_cast<int32_t>(n), &store);
        // The results are not checked, since either outcome is allowed for a cut file. A new store
        // for each length keeps one partial image from affecting the next.
        if (decoder.readHeader()) (void)decoder.readImage();
    }
}

TEST(JpegEdges, StreamsCutShortAndOversizedImages) {
    const std::vector<uint8_t> jpeg = fixture("jpeg_420.jpg");
    // Cut before the end-of-image marker: what arrived still decodes.
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.end() - 200);
    ImageRecordReader reader(cut.data(), static_cast<int32_t>(cut.size()));
    // One decoder serves all three streams of this test, so the last one shows that neither a
    // truncated nor a refused stream leaves it in a bad state.
    auto decoder = JpegDecoder::create();
    bool fatal = false;
    ASSERT_TRUE(decoder->readHeader(reader, fatal));
    SBitmapCore store;
    EXPECT_TRUE(decoder->decodeInto(store, fatal, 0, 1));
    EXPECT_EQ(store.width(), 64);
    // A frame header claiming 65501 columns is refused (by the library's own header check, or by ours
    // with -42 when the library lets it pass), and the store gets no pixels.
    std::vector<uint8_t> wide = jpeg;
    // Looks for the first baseline or progressive frame header. After the two marker bytes come
    // length (2), precision (1) and height (2), so the width is at offsets 7 and 8; 0xFFDD is
    // 65501. The loop bound keeps i + 8 inside the data.
    for (size_t i = 0; i + 8 < wide.size(); ++i) {
        if (wide[i] == 0xFF && (wide[i + 1] == 0xC0 || wide[i + 1] == 0xC2)) {
            wide[i + 7] = 0xFF;
            wide[i + 8] = 0xDD;
            break;
        }
    }
    ImageRecordReader wideReader(wide.data(), static_cast<int32_t>(wide.size()));
    SBitmapCore wideStore;
    if (decoder->readHeader(wideReader, fatal)) {
        EXPECT_FALSE(decoder->decodeInto(wideStore, fatal, 0, 1));
        EXPECT_EQ(decoder->lastError(), -42);
    }
    EXPECT_EQ(wideStore.buffer(), nullptr);
    // The decoder is still usable afterwards.
    ImageRecordReader again(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    ASSERT_TRUE(decoder->readHeader(again, fatal));
    SBitmapCore fresh;
    EXPECT_TRUE(decoder->decodeInto(fresh, fatal, 0, 1));
}

// Stores posted jobs without running them, so a test decides when, and on which thread, a job
// runs. It owns the jobs: the raw pointers that startBackgroundDecode() returns are usable only
// while the queue lives.
class ThreadQueue : public ImageDecodeQueue {
public:
    void post(std::unique_ptr<ImageDecodeJob> job) override { jobs.push_back(std::move(job)); }
    std::vector<std::unique_ptr<ImageDecodeJob>> jobs;
};

TEST(BackgroundDecode, ThePlayerThreadWaitsAndRequestsAreDeferred) {
    FakeHost host;
    auto store = storeForRecord(tagRecord(21, fixture("png_rgba8.png")));
    ThreadQueue queue;
    int loaded = 0;
    EXPECT_EQ(startBackgroundDecode(*store, host, nullptr, 1, queue, [&] { ++loaded; }), nullptr)
        << "only loaded image files decode in the background";
    // With 16 in place of 1 the store qualifies. The job is now in the queue and the store is
    // marked pending, but nothing has been decoded.
    ImageDecodeJob* job = startBackgroundDecode(*store, host, nullptr, 16, queue, [&] { ++loaded; });
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(store->flags.decodePending);
    EXPECT_EQ(startBackgroundDecode(*store, host, nullptr, 16, queue, [&] { ++loaded; }), nullptr)
        << "one pending decode per store";
    // The player thread asks for the pixels while the worker has not run yet: it waits for the job.
    std::thread worker([job] {
        // The delay gives the main thread time to reach decodeOnDemand() while the job is still
        // pending, so that it has to wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        job->run();
    });
    decodeOnDemand(*store, host, nullptr, false);
    // Joining first makes sure the worker has finished before the flags and the buffer are read
    // here.
    worker.join();
    EXPECT_FALSE(store->flags.decodePending);
    EXPECT_NE(store->buffer(), nullptr) << "decoded once, by the job";
    // A release that arrives while the worker writes is carried out by the finisher.
    store->flags.decodeRunning = true;
    store->releaseBits(false);
    store->flags.decodeRunning = false;
    EXPECT_NE(store->buffer(), nullptr);
    // The remembered release survives the clearing of decodeRunning and takes effect here, on
    // completion.
    job->complete();
    EXPECT_EQ(store->buffer(), nullptr);
    // The two refused starts were given the same callback, so a count of 1 shows that neither of
    // them called it.
    EXPECT_EQ(loaded, 1);
}

TEST(BackgroundDecode, CancellingAJobThatNeverRanReleasesWaiters) {
    FakeHost host;
    auto store = storeForRecord(tagRecord(21, fixture("gif_8colors.gif")));
    ThreadQueue queue;
    ImageDecodeJob* job = startBackgroundDecode(*store, host, nullptr, 32, queue, nullptr);
    ASSERT_NE(job, nullptr);
    // The job was posted but never run. If cancel() left decodePending set, the decodeOnDemand()
    // below would wait for a job that never finishes.
    job->cancel();
    EXPECT_FALSE(store->flags.decodePending);
    // With no job pending, the decode happens on the calling thread.
    decodeOnDemand(*store, host, nullptr, false);
    EXPECT_NE(store->buffer(), nullptr);
}

// A player whose size check runs the heap out of memory, so that the abort lands inside a decode; it
// notes its telemetry spans.
class AbortingDecodeHost : public FakeHost {
public:
    // Never returns normally: it takes 16 pages at a time and keeps none of the pointers until the
    // heap gives up. Under the 128-page limit set below, that is after eight blocks at most.
    bool acceptsImageSize(int32_t, int32_t) override {
        for (;;) (void)pelgc::GCHeap::instance()->allocPages(16);
    }
    void beginTelemetrySpan(const char* key) override { spans.push_back(std::string("begin ") + key); }
    void endTelemetrySpan(const char* key) override { spans.push_back(std::string("end ") + key); }
    std::vector<std::string> spans;
};

class DecodeAbortTest : public pelgc::testing::HeapTest {
protected:
    void SetUp() override {
        pelgc::GCHeapSettings settings = pelgc::testing::cleanSettings();
        // The limit has to be in the settings before the heap starts. It keeps the run to
        // exhaustion short.
        settings.hardLimitPages = 128;
        startHeap(settings);
    }
};

TEST_F(DecodeAbortTest, AnAbortInsideAnOnDemandDecodeStillClosesItsSpan) {
    AbortingDecodeHost host;
    auto store = storeForRecord(tagRecord(21, fixture("png_rgba8.png")));
    ::testing::internal::CaptureStdout();
    // A false result means the heap call was aborted, so this also proves that the decode reached
    // the size check and did not simply fail earlier.
    EXPECT_FALSE(pelgc::runInsideHeap([&] { decodeOnDemand(*store, host, nullptr, false); }));
    (void)::testing::internal::GetCapturedStdout();
    // The end entry is the point: it must be recorded even though the abort leaves the decode
    // without a normal return.
    EXPECT_EQ(host.spans, (std::vector<std::string>{"begin .rend.buildbits", "end .rend.buildbits"}));
}

TEST_F(DecodeAbortTest, AnAbortInsideABackgroundDecodeReleasesThePlayerThread) {
    AbortingDecodeHost host;
    auto store = storeForRecord(tagRecord(21, fixture("png_rgba8.png")));
    ThreadQueue queue;
    ImageDecodeJob* job = startBackgroundDecode(*store, host, nullptr, 16, queue, nullptr);
    ASSERT_NE(job, nullptr);
    ::testing::internal::CaptureStdout();
    // The heap is entered inside the worker's own function, because the abort happens on that
    // thread and has to be caught there.
    std::thread worker([job] { EXPECT_FALSE(pelgc::runInsideHeap([job] { job->run(); })); });
    worker.join();
    (void)::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(store->flags.decodePending) << "a waiting player thread would hang";
    // Both flags must be cleared on the abort path. A decodeRunning left set would also keep
    // postponing releases of the store's pixels.
    EXPECT_FALSE(store->flags.decodeRunning);
}

TEST(VideoFrames, BandPlans) {
    struct Case {
        int32_t height, reserved;
        VideoBandPlan plan;
    };
    // The first guess is height / (reserved + 1), raised to at least 64 rows. 1080 / 16 gives 67,
    // so 15 bands cover 1005 rows and the caller has the last 75. At 65 rows one band of 64 leaves
    // the caller one row. At 60 rows, or with nothing reserved, the plan is {0, 0}: no split.
    const Case cases[] = {
        {720, 15, {64, 11}},  // bands of 45 would be too small: 11 bands of 64, the caller from 704
        {1080, 15, {67, 15}}, {60, 15, {0, 0}}, {65, 15, {64, 1}}, {720, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        const VideoBandPlan plan = planVideoBands(c.height, c.reserved);
        EXPECT_EQ(plan.bandRows, c.plan.bandRows) << c.height;
        EXPECT_EQ(plan.workerBands, c.plan.workerBands) << c.height;
    }
}

}  // namespace
}  // namespace lumio
