// The PNG writer against libpng (decoding), zlib (the raw rows and their filter bytes) and pngcheck
// (the chunk list).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/bitmap/PngWriter.h"
#include "tests/render/bitmap/SurfaceTestSupport.h"

namespace lumio {
namespace {

using bitmaptest::arbitraryPremultipliedWords;
using bitmaptest::surfaceWithWords;

// A growable byte buffer with a position; optionally refuses every write that would pass a byte limit.
class PngTestSink final : public PngSink {
public:
    explicit PngTestSink(size_t limit = SIZE_MAX) : limit_(limit) {}
    bool begin(BitmapSurface&) override { return true; }
    bool write(const uint8_t* bytes, uint32_t count) override {
        if (position_ + count > limit_) return false;
        if (bytes_.size() < position_ + count) bytes_.resize(position_ + count);
        std::copy(bytes, bytes + count, bytes_.begin() + static_cast<ptrdiff_t>(position_));
        position_ += count;
        return true;
    }
    uint32_t position() override { return static_cast<uint32_t>(position_); }
    void seek(uint32_t offset) override { position_ = offset; }
    bool finish() override { return true; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    size_t limit_;
    size_t position_ = 0;
    std::vector<uint8_t> bytes_;
};

struct DecodedPng {
    png_byte colorType = 0;
    std::vector<uint8_t> rgba;  // four bytes per pixel, whatever the file's colour type
};

DecodedPng decodeWithLibpng(const std::vector<uint8_t>& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    DecodedPng decoded;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return decoded;
    decoded.colorType = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 ? 6 : 2;
    image.format = PNG_FORMAT_RGBA;
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr)) decoded.rgba.clear();
    return decoded;
}

uint32_t bigEndianAt(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// The inflated IDAT payload (the file has one IDAT right after the 33 bytes of signature and IHDR).
std::vector<uint8_t> inflatedImageData(const std::vector<uint8_t>& file, size_t expectedSize) {
    const uint32_t length = bigEndianAt(file, 33);
    std::vector<uint8_t> out(expectedSize);
    uLongf outLength = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &outLength, file.data() + 41, length) != Z_OK) return {};
    out.resize(outLength);
    return out;
}

// The bytes the file must decode to: colour un-premultiplied as min(255, c * 256 / a) for 0 < a < 255.
std::vector<uint8_t> expectedRgba(const std::vector<uint32_t>& words, bool opaqueFormat) {
    std::vector<uint8_t> out;
    for (uint32_t word : words) {
        const uint32_t alpha = opaqueFormat ? 255 : word >> 24;
        for (int shift = 16; shift >= 0; shift -= 8) {
            const uint32_t c = (word >> shift) & 0xFF;
            out.push_back(static_cast<uint8_t>(alpha == 0 || alpha == 255 ? c : std::min<uint32_t>(255, c * 256 / alpha)));
        }
        out.push_back(static_cast<uint8_t>(alpha));
    }
    return out;
}

TEST(PngWriterTest, DecodesToTheSourceWithTheColourTypeItsPixelsNeed) {
    struct Case {
        const char* name;
        uint32_t format;
        bool opaquePixels;
        bool fast;
        png_byte colorType;
    };
    const Case cases[] = {
        {"transparent, filtered", 2, false, false, 6},
        {"transparent, fast", 2, false, true, 6},
        {"opaque pixels in a transparent format", 2, true, false, 2},
        {"opaque pixels, fast keeps alpha", 2, true, true, 6},
        {"opaque format ignores its alpha byte", 1, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t width = 37;
        const int32_t height = 23;
        std::vector<uint32_t> words = arbitraryPremultipliedWords(size_t{width} * height, 77);
        if (c.opaquePixels) {
            for (uint32_t& word : words) word |= 0xFF000000u;
        }
        auto surface = surfaceWithWords(width, height, c.format, words);
        PngTestSink sink;
        ASSERT_TRUE(encodePng(*surface, SRECT{0, width, 0, height}, sink, c.fast));
        EXPECT_EQ(surface->lockCount(), 0);
        EXPECT_EQ(sink.bytes()[25], c.colorType);
        const DecodedPng decoded = decodeWithLibpng(sink.bytes());
        EXPECT_EQ(decoded.rgba, expectedRgba(words, c.format == 1));
    }
}

TEST(PngWriterTest, UnpremultipliesByTheFileRuleAndWritesOnlyTheRectangle) {
    // Stored words are taken as they are, valid premultiplication or not.
    const std::vector<uint32_t> words = {
        0x80400000u,  // alpha 128, red 64: red 128
        0x64C80000u,  // alpha 100, red 200: red clamps to 255
        0x00123456u,  // alpha 0 keeps its colour bytes
        0xFF010203u,  // opaque
        0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u,
    };
    auto surface = surfaceWithWords(4, 2, 2, words);
    PngTestSink sink;
    ASSERT_TRUE(encodePng(*surface, SRECT{0, 4, 0, 1}, sink, false));
    EXPECT_EQ(bigEndianAt(sink.bytes(), 16), 4u);  // width
    EXPECT_EQ(bigEndianAt(sink.bytes(), 20), 1u);  // height
    const std::vector<uint8_t> expected = {128, 0, 0, 128, 255, 0, 0, 100, 0x12, 0x34, 0x56, 0, 1, 2, 3, 255};
    EXPECT_EQ(decodeWithLibpng(sink.bytes()).rgba, expected);

    PngTestSink lower;
    ASSERT_TRUE(encodePng(*surface, SRECT{1, 3, 1, 2}, lower, false));
    // Colour equal to alpha un-premultiplies to min(255, 256) = 255.
    const std::vector<uint8_t> lowerExpected = {255, 255, 255, 0x22, 255, 255, 255, 0x33};
    EXPECT_EQ(decodeWithLibpng(lower.bytes()).rgba, lowerExpected);
}

TEST(PngWriterTest, ChoosesTheFilterWithTheSmallestSignedSumLowerTypeOnTies) {
    struct Case {
        const char* name;
        std::vector<uint32_t> rows;  // 3 pixels per row, opaque (colour type 2, 3 bytes per pixel)
        std::vector<uint8_t> filters;
    };
    const Case cases[] = {
        // All zero: every filter scores 0, None wins; Up on the first row equals None and must not win.
        {"zero rows", {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u}, {0, 0}},
        // A flat grey row: Sub leaves only the first pixel; the same row again is all zero under Up.
        {"flat rows", {0xFF0A0A0Au, 0xFF0A0A0Au, 0xFF0A0A0Au, 0xFF0A0A0Au, 0xFF0A0A0Au, 0xFF0A0A0Au}, {1, 2}},
        // Bytes 0xFF score 1 as signed: None (3 + 3 + 3) ties Sub (3 + 6 + 0) and wins as the lower type;
        // scored unsigned, Sub would win by far.
        {"signed scores", {0xFF010101u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFF000000u}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto surface = surfaceWithWords(3, 2, 2, c.rows);
        PngTestSink sink;
        ASSERT_TRUE(encodePng(*surface, SRECT{0, 3, 0, 2}, sink, false));
        const std::vector<uint8_t> raw = inflatedImageData(sink.bytes(), 2 * 10);
        ASSERT_EQ(raw.size(), 20u);
        EXPECT_EQ((std::vector<uint8_t>{raw[0], raw[10]}), c.filters);
    }
}

TEST(PngWriterTest, PngcheckSeesExactlyIhdrOneIdatAndIend) {
    const int32_t side = 300;  // large enough for the deflate output to pass through its buffer many times
    auto surface = surfaceWithWords(side, side, 2, arbitraryPremultipliedWords(size_t{side} * side, 5));
    PngTestSink sink;
    ASSERT_TRUE(encodePng(*surface, SRECT{0, side, 0, side}, sink, false));
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("lumio_png_writer_check_" + std::to_string(::getpid()) + ".png");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(sink.bytes().data()),
                                                static_cast<std::streamsize>(sink.bytes().size()));
    FILE* pipe = popen(("pngcheck -v " + path.string() + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    std::filesystem::remove(path);
    std::vector<std::string> chunks;
    for (size_t at = output.find("chunk "); at != std::string::npos; at = output.find("chunk ", at + 1))
        chunks.push_back(output.substr(at + 6, 4));
    EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"})) << output;
    EXPECT_NE(output.find("No errors detected"), std::string::npos) << output;
}

TEST(PngWriterTest, FailsWhenAnyWriteIsRefusedOrTheSurfaceCannotBeRead) {
    const int32_t side = 64;
    auto surface = surfaceWithWords(side, side, 2, arbitraryPremultipliedWords(size_t{side} * side, 9));
    PngTestSink whole;
    ASSERT_TRUE(encodePng(*surface, SRECT{0, side, 0, side}, whole, false));
    // A sink that takes only part of the file (a cut file) must never report success.
    for (size_t limit = 0; limit < whole.bytes().size(); limit += 1 + limit / 3) {
        SCOPED_TRACE(limit);
        PngTestSink cut(limit);
        EXPECT_FALSE(encodePng(*surface, SRECT{0, side, 0, side}, cut, false));
        EXPECT_EQ(surface->lockCount(), 0);
    }
    auto sixteenBit = MemoryBitmapSurface::create(4, 4, 0);
    PngTestSink sink;
    EXPECT_FALSE(encodePng(*sixteenBit, SRECT{0, 4, 0, 4}, sink, false));
    EXPECT_EQ(sixteenBit->lockCount(), 0);
    EXPECT_TRUE(sink.bytes().empty());
}

}  // namespace
}  // namespace lumio
