#include <gtest/gtest.h>
#include <lzma.h>

#include <functional>
#include <vector>

#include "render/stage3d/zud/ZudLzma.h"
#include "render/stage3d/zud/ZudReader.h"
#include "tools/zudpack/pack/ZudPackWriter.h"

namespace lumio {
namespace {

std::vector<uint8_t> packed(int32_t code, uint8_t version = 3, bool secondLayout = true) {
    zudpack::PackRequest request;
    request.code = code;
    request.log2Width = 3;
    request.log2Height = 3;
    request.levels = 2;
    request.version = version;
    request.secondLayout = secondLayout;
    zudpack::PackedFile file;
    EXPECT_TRUE(zudpack::writeZud(request, file));
    return file.bytes;
}

bool parses(const std::vector<uint8_t>& bytes, ZudTarget target, uint32_t ceiling = 78, bool permit = true) {
    ZudReaderOwner owner;
    owner.lmvVersionCeiling = ceiling;
    ZudReader reader(owner, bytes.data(), bytes.size(), permit);
    return reader.parse(target);
}

// Offsets of the second header layout's fields.
constexpr size_t kVersion = 7, kFormat = 12, kLog2Width = 13, kLog2Height = 14, kLevels = 15;

// Every refusal of the header and of a level, each from a file that parses until it is changed.
TEST(ZudRefusalsTest, EachRefusal) {
    const std::vector<uint8_t> raw = packed(3);
    ASSERT_TRUE(parses(raw, ZudTarget::etc2));
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        ZudTarget target = ZudTarget::dxt;
    };
    const Case cases[] = {
        {"shorter than 7 bytes", [](auto& b) { b.resize(6); }},
        {"no signature", [](auto& b) { b[2] = 'E'; }},
        {"shorter than its length", [](auto& b) { b.pop_back(); }},
        {"etc2 below version 3", [](auto& b) { b[kVersion] = 2; }, ZudTarget::etc2},
        {"format 14", [](auto& b) { b[kFormat] = 14; }},
        {"log2 width 13", [](auto& b) { b[kLog2Width] = 13; }},
        {"log2 height 13", [](auto& b) { b[kLog2Height] = 13; }},
        {"no level", [](auto& b) { b[kLevels] = 0; }},
        {"more levels than halvings", [](auto& b) { b[kLevels] = 5; }},
        {"a single level above 1024", [](auto& b) { b[kLog2Width] = 11, b[kLevels] = 1; }},
        {"a raw set of the wrong length", [](auto& b) { b[16 + 3] -= 8; }},
        {"a sub-block past the input", [](auto& b) { b[16] = 0x7f; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = raw;
        c.change(bytes);
        EXPECT_FALSE(parses(bytes, c.target)) << c.what;
    }
    // Formats 12 and 13 need version 3; formats 4 and 5 the permit flag; 10 and 11 get no PVRTC target.
    std::vector<uint8_t> allModes = packed(12);
    allModes[kVersion] = 2;
    EXPECT_FALSE(parses(allModes, ZudTarget::dxt));
    EXPECT_FALSE(parses(packed(5), ZudTarget::dxt, 78, false));
    EXPECT_TRUE(parses(packed(5), ZudTarget::dxt, 78, true));
    EXPECT_FALSE(parses(packed(11), ZudTarget::pvrtc));
    EXPECT_FALSE(parses(packed(11), ZudTarget::decodePvrtc));
    // A level image of another pixel format: code 8's 565 images read as code 0's 24-bit ones.
    std::vector<uint8_t> image = packed(8);
    ASSERT_TRUE(parses(image, ZudTarget::decodeAny));
    image[kFormat] = 0;
    EXPECT_FALSE(parses(image, ZudTarget::decodeAny));
    // A level image larger than its level: the 8 x 8 images read as a 4 x 8 texture's.
    std::vector<uint8_t> large = packed(8);
    large[kLog2Width] = 2;
    EXPECT_FALSE(parses(large, ZudTarget::decodeAny));
    // A raw 16-bit level of the wrong length.
    std::vector<uint8_t> pixels = packed(9);
    ASSERT_TRUE(parses(pixels, ZudTarget::decodeAny));
    pixels[16 + 3] -= 2;
    EXPECT_FALSE(parses(pixels, ZudTarget::decodeAny));
    // Packed streams: one shorter than its 5-byte header, one whose properties are not LZMA's.
    std::vector<uint8_t> stream = packed(2);
    ASSERT_TRUE(parses(stream, ZudTarget::dxt));
    std::vector<uint8_t> shortStream = stream;
    shortStream[16 + 3] = 4;  // the first stream's length
    EXPECT_FALSE(parses(shortStream, ZudTarget::dxt));
    stream[20] = 0xff;  // its properties byte: above the largest lc, lp, pb
    EXPECT_FALSE(parses(stream, ZudTarget::dxt));
}

// The second layout's header length is four bytes whatever the version (only the lengths inside the
// data are three bytes in version 0), so its shape starts at byte 12 in every version; the packer
// writes it so too.
TEST(ZudRefusalsTest, TheSecondLayoutsHeaderLengthIsFourBytesInEveryVersion) {
    for (const uint8_t version : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "version " << int{version});
        // "ZUD", the layout mark at byte 6, the version, the length of the four shape bytes, then the
        // shape: plain pixels (format 0), 4 x 8, one level.
        const std::vector<uint8_t> header = {'Z', 'U', 'D', 0, 0, 0, 0xff, version, 0, 0, 0, 4, 0, 2, 3, 1};
        ZudReaderOwner owner;
        ZudReader reader(owner, header.data(), header.size(), true);
        ASSERT_TRUE(reader.readHeaderFor(ZudTarget::dxt));
        EXPECT_EQ(reader.version(), version);
        EXPECT_EQ(reader.formatCode(), 0);
        EXPECT_EQ(reader.log2Width(), 2);
        EXPECT_EQ(reader.log2Height(), 3);
        EXPECT_EQ(reader.levelCount(), 1);
        const std::vector<uint8_t> bytes = packed(3, version);
        ASSERT_GT(bytes.size(), kLevels);
        EXPECT_EQ(bytes[kFormat], 3);
        EXPECT_EQ(bytes[kLog2Width], 3);
        EXPECT_EQ(bytes[kLog2Height], 3);
        EXPECT_EQ(bytes[kLevels], 2);
        const uint32_t length = uint32_t{bytes[8]} << 24 | uint32_t{bytes[9]} << 16 | uint32_t{bytes[10]} << 8 | bytes[11];
        EXPECT_EQ(length, bytes.size() - 12) << "the bytes after the header";
        EXPECT_TRUE(parses(bytes, ZudTarget::dxt));
    }
}

// The second header layout needs an LMV version ceiling of 30, versions above 2 one above 45; the
// first layout has no ceiling.
TEST(ZudRefusalsTest, VersionCeilingGates) {
    struct Case {
        uint8_t version;
        bool secondLayout;
        uint32_t ceiling;
        bool parses;
    };
    const Case cases[] = {{3, true, 78, true}, {3, true, 46, true},  {3, true, 45, false}, {2, true, 45, true},
                          {2, true, 30, true}, {2, true, 29, false}, {0, true, 30, true},  {0, false, 1, true}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = packed(3, c.version, c.secondLayout);
        EXPECT_EQ(parses(bytes, ZudTarget::dxt, c.ceiling), c.parses)
            << "version " << int{c.version} << " ceiling " << c.ceiling;
    }
}

// A packed stream's header may declare any dictionary, up to 4 GB: the decoder's dictionary is cut to
// the output's size, so the stream decodes without asking for the declared memory.
TEST(ZudRefusalsTest, AStreamDeclaringAHugeDictionaryDecodesWithinItsOutput) {
    std::vector<uint8_t> plain(3000);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 % 251);
    lzma_options_lzma options;
    ASSERT_FALSE(lzma_lzma_preset(&options, 6));
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::vector<uint8_t> packed(plain.size() + 1024);
    size_t packedBytes = 0;
    ASSERT_EQ(lzma_raw_buffer_encode(filters, nullptr, plain.data(), plain.size(), packed.data(), &packedBytes,
                                     packed.size()),
              LZMA_OK);
    // Properties: lc 3, lp 0, pb 2, then the dictionary size as a little-endian word.
    std::vector<uint8_t> stream{0x5D, 0xFF, 0xFF, 0xFF, 0xFF};
    stream.insert(stream.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedBytes));
    std::vector<uint8_t> out(plain.size());
    ASSERT_TRUE(decodeZudLzmaStream(stream.data(), stream.size(), out.data(), out.size()));
    EXPECT_EQ(out, plain);
}

}  // namespace
}  // namespace lumio
