#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/os/SpinLock.h"
#include "base/workers/BackgroundThreadManager.h"
#include "render/bitmap/decode/JxrImage.h"
#include "render/codecs/DxtBlocks.h"
#include "render/codecs/EtcBlocks.h"
#include "render/codecs/PvrtcBlocks.h"
#include "render/stage3d/zud/ZudLzma.h"
#include "render/stage3d/zud/ZudPvrHeader.h"
#include "render/stage3d/zud/ZudReader.h"
#include "tests/platform/system/InstanceHeapTestSupport.h"
#include "tools/zudpack/pack/ZudPackEncoders.h"
#include "tools/zudpack/pack/ZudPackWriter.h"

namespace lumio {
namespace {

zudpack::PackedFile pack(const zudpack::PackRequest& request) {
    zudpack::PackedFile file;
    EXPECT_TRUE(zudpack::writeZud(request, file));
    return file;
}

uint32_t word(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }

// The pixels the engine's block decoders make of a raw block set.
// An absent set decodes as zero blocks.
std::vector<uint32_t> decodeRaw(ZudBlockSet set, int32_t code, const ZudLevelGeometry& g, std::vector<uint8_t> raw) {
    std::vector<uint32_t> pixels(static_cast<size_t>(g.pixelCount()));
    if (raw.empty()) raw.resize(static_cast<size_t>(16 * g.pvrtcCount()));
    const bool alpha = kZudFormats[code].hasAlpha;
    switch (set) {
        case ZudBlockSet::Dxt:
            alpha ? decodeDxt5Blocks(raw.data(), pixels.data(), g.width, g.height)
                  : decodeDxt1Blocks(raw.data(), pixels.data(), g.width, g.height);
            break;
        case ZudBlockSet::Pvrtc:
            decodePvrtcBlocks(raw.data(), pixels.data(), g.width, g.height, false, raw.size());
            break;
        case ZudBlockSet::Etc1:
            decodeEtc1Blocks(raw.data(), pixels.data(), g.width, g.height, false);
            if (alpha) decodeEtc1Blocks(raw.data() + 8 * g.blockCount(), pixels.data(), g.width, g.height, true);
            break;
        case ZudBlockSet::Etc2: decodeEtc2Blocks(raw.data(), pixels.data(), g.width, g.height, alpha); break;
    }
    if (kZudFormats[code].lumaChroma) ycocgToBgra(pixels.data(), pixels.data(), g.width, g.height);
    return pixels;
}

// Every compressed format and block-set target, raw and packed, flat and cube, with levels down to
// 1 x 1: each level of each face equals the raw blocks zudpack made it from, byte for byte.
TEST(ZudReaderTest, BlockSetTargetsGiveTheRawBlocks) {
    struct Case {
        int32_t code;
        int32_t log2Width, log2Height, levels;
        bool cube;
    };
    const Case cases[] = {{2, 3, 3, 4, false},  {3, 4, 2, 5, false},  {4, 3, 4, 5, false},  {5, 2, 2, 3, true},
                          {10, 3, 3, 2, false}, {11, 3, 2, 2, false}, {12, 4, 4, 3, false}, {13, 3, 3, 4, true}};
    for (const Case& c : cases) {
        zudpack::PackRequest request;
        request.code = c.code;
        request.log2Width = c.log2Width;
        request.log2Height = c.log2Height;
        request.levels = c.levels;
        request.cubeMap = c.cube;
        const zudpack::PackedFile file = pack(request);
        ZudReader reader({}, file.bytes.data(), file.bytes.size(), true);
        for (int32_t set = 0; set < 4; ++set) {
            const auto target = static_cast<ZudTarget>(set);
            const bool refused = kZudFormats[c.code].lumaChroma && target == ZudTarget::pvrtc;
            SCOPED_TRACE(testing::Message() << "code " << c.code << " set " << set);
            ASSERT_EQ(reader.parse(target), !refused);
            if (refused) continue;
            EXPECT_EQ(reader.faceCount(), c.cube ? 6 : 1);
            for (int32_t face = 0; face < reader.faceCount(); ++face) {
                for (int32_t level = 0; level < c.levels; ++level) {
                    const std::vector<uint8_t>& raw = file.faces[face][level][set];
                    const uint8_t* data = reader.levelData(level, face);
                    ASSERT_NE(data, nullptr);
                    ASSERT_EQ(std::memcmp(data, raw.data(), raw.size()), 0) << "face " << face << " level " << level;
                    EXPECT_FALSE(reader.levelAbsent(level));
                }
            }
            EXPECT_EQ(reader.levelData(c.levels, 0), nullptr);
            // The container's header: its size, the texture's sides and mip count, the data size.
            const uint8_t* header = reader.output();
            EXPECT_EQ(word(header), kZudPvrHeaderBytes);
            EXPECT_EQ(word(header + 4), 1u << c.log2Height);
            EXPECT_EQ(word(header + 8), 1u << c.log2Width);
            EXPECT_EQ(word(header + 12), static_cast<uint32_t>(c.levels - 1));
            EXPECT_EQ((word(header + 16) & kZudPvrCubeMap) != 0, c.cube);
            EXPECT_EQ(word(header + 20), reader.outputSize() - kZudPvrHeaderBytes);
            EXPECT_EQ(word(header + 44), kZudPvrMagic);
            // The last level ends the output exactly.
            const ZudLevelGeometry last = zudLevelGeometry(c.log2Width, c.log2Height, c.levels - 1);
            EXPECT_EQ(
                reader.levelData(c.levels - 1, reader.faceCount() - 1) + zudOutputLevelBytes(c.code, target, last),
                reader.output() + reader.outputSize());
        }
    }
}

// Software targets decode the named set (decodeAny the first present) with the engine's decoders.
TEST(ZudReaderTest, DecodeTargetsAndTheFallbackOfDecodeAny) {
    zudpack::PackRequest request;
    request.code = 4;
    request.log2Width = 3;
    request.log2Height = 2;
    request.levels = 3;
    // Level 1 has no DXT set (decodeAny takes PVRTC); level 2 has none at all.
    request.absentLevels = {0b110, 0b100, 0b100, 0b100};
    const zudpack::PackedFile file = pack(request);
    ZudReader reader({}, file.bytes.data(), file.bytes.size(), true);
    struct Case {
        ZudTarget target;
        ZudBlockSet set[3];  // the set each level decodes from (decodeAny's level 2: none, all zero)
    };
    const Case cases[] = {{ZudTarget::decodeAny, {ZudBlockSet::Dxt, ZudBlockSet::Pvrtc, ZudBlockSet::Dxt}},
                          {ZudTarget::decodeDxt, {ZudBlockSet::Dxt, ZudBlockSet::Dxt, ZudBlockSet::Dxt}},
                          {ZudTarget::decodePvrtc, {ZudBlockSet::Pvrtc, ZudBlockSet::Pvrtc, ZudBlockSet::Pvrtc}},
                          {ZudTarget::decodeEtc1, {ZudBlockSet::Etc1, ZudBlockSet::Etc1, ZudBlockSet::Etc1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        ASSERT_TRUE(reader.parse(c.target));
        for (int32_t level = 0; level < 3; ++level) {
            const ZudLevelGeometry g = zudLevelGeometry(3, 2, level);
            const bool nothing = c.target == ZudTarget::decodeAny && level == 2;
            const std::vector<uint32_t> expected =
                nothing ? std::vector<uint32_t>(static_cast<size_t>(g.pixelCount()))
                        : decodeRaw(c.set[level], 4, g, file.faces[0][level][static_cast<size_t>(c.set[level])]);
            const uint8_t* data = reader.levelData(level, 0);
            for (int64_t i = 0; i < g.pixelCount(); ++i)
                ASSERT_EQ(word(data + 4 * i), expected[i]) << level << " " << i;
        }
    }
    // The block-set targets mark the levels whose set is absent, and leave their blocks zero.
    ASSERT_TRUE(reader.parse(ZudTarget::dxt));
    EXPECT_FALSE(reader.levelAbsent(0));
    EXPECT_TRUE(reader.levelAbsent(1));
    EXPECT_TRUE(reader.levelAbsent(2));
    EXPECT_EQ(word(reader.levelData(1, 0)), 0u);
}

// Level images and raw 16-bit pixels, in both header layouts, give the pixels they were made of.
TEST(ZudReaderTest, PixelFormats) {
    for (int32_t code : {0, 1, 6, 7, 8, 9}) {
        for (bool secondLayout : {true, false}) {
            zudpack::PackRequest request;
            request.code = code;
            request.log2Width = code == 1 ? 5 : 3;  // code 1 at 32 x 16: whole macroblocks
            request.log2Height = code == 1 ? 4 : 1;
            request.levels = 2;
            request.secondLayout = secondLayout;
            request.version = 1;
            request.absentLevels[0] = 0b10;
            const zudpack::PackedFile file = pack(request);
            ZudReader reader({}, file.bytes.data(), file.bytes.size(), false);
            SCOPED_TRACE(testing::Message() << "code " << code << " second layout " << secondLayout);
            ASSERT_TRUE(reader.parse(ZudTarget::decodeAny));
            EXPECT_EQ(reader.version(), secondLayout ? 1 : 0);
            const std::vector<uint8_t>& expected = file.faces[0][0][0];
            EXPECT_EQ(std::memcmp(reader.levelData(0, 0), expected.data(), expected.size()), 0);
            EXPECT_FALSE(reader.levelAbsent(0));
            EXPECT_TRUE(reader.levelAbsent(1));
        }
    }
}

// A reader decodes each JPEG XR image and each LZMA stream of its file once across parses for one
// target after another (an upload tries several; the decoding targets read the raw targets' sets): a
// packed file parsed for every target sends as many image decodes and decodes as many streams as the
// four raw targets do on fresh readers, with the same output each time; an image that failed is not
// sent again, and the parses that reach it still fail.
TEST(ZudReaderTest, EachImageAndStreamIsDecodedOnceAcrossParses) {
    DecodeProcessPool& decodes = jxrDecodeProcesses();
    zudpack::PackRequest packedRequest;
    packedRequest.code = 13;
    packedRequest.log2Width = 4;
    packedRequest.log2Height = 4;
    packedRequest.levels = 2;
    const zudpack::PackedFile packedFile = pack(packedRequest);
    // Image decodes sent and streams decoded: by fresh readers for the raw targets, by the shared one.
    int64_t freshDecodes = 0;
    int64_t sharedDecodes = 0;
    int64_t freshStreams = 0;
    int64_t sharedStreams = 0;
    ZudReader shared({}, packedFile.bytes.data(), packedFile.bytes.size(), true);
    for (int32_t t = 0; t < kZudTargetCount; ++t) {
        const auto target = static_cast<ZudTarget>(t);
        SCOPED_TRACE(testing::Message() << "target " << t);
        ZudReader fresh({}, packedFile.bytes.data(), packedFile.bytes.size(), true);
        const int64_t before = decodes.requestsRun();
        const int64_t streamsBefore = zudLzmaStreamsDecoded();
        ASSERT_TRUE(fresh.parse(target));
        if (target <= ZudTarget::etc2) {
            freshDecodes += decodes.requestsRun() - before;
            freshStreams += zudLzmaStreamsDecoded() - streamsBefore;
        }
        const int64_t beforeShared = decodes.requestsRun();
        const int64_t streamsBeforeShared = zudLzmaStreamsDecoded();
        ASSERT_TRUE(shared.parse(target));
        const int64_t sharedNow = decodes.requestsRun() - beforeShared;
        const int64_t sharedStreamsNow = zudLzmaStreamsDecoded() - streamsBeforeShared;
        sharedDecodes += sharedNow;
        sharedStreams += sharedStreamsNow;
        if (target > ZudTarget::etc2) {
            EXPECT_EQ(sharedNow, 0) << "its set's images were decoded before";
            EXPECT_EQ(sharedStreamsNow, 0) << "its set's streams were decoded before";
        }
        ASSERT_EQ(shared.outputSize(), fresh.outputSize());
        EXPECT_EQ(std::memcmp(shared.output(), fresh.output(), fresh.outputSize()), 0);
    }
    EXPECT_GT(freshDecodes, 0);
    EXPECT_EQ(sharedDecodes, freshDecodes);
    EXPECT_GT(freshStreams, 0);
    EXPECT_EQ(sharedStreams, freshStreams);

    // A level image whose pixel format is unknown does not open in the decode process; one whose
    // signature is damaged is refused before any process sees it.
    zudpack::PackRequest imageRequest;
    imageRequest.code = 0;
    imageRequest.log2Width = 3;
    imageRequest.log2Height = 3;
    const zudpack::PackedFile imageFile = pack(imageRequest);
    constexpr size_t kFirstImage = 16 + 4;  // after the second layout's header and the level's length
    constexpr size_t kPixelFormatEnd = kFirstImage + 8 + 15;  // the format identifier's last byte
    ASSERT_GT(imageFile.bytes.size(), kPixelFormatEnd);
    for (const size_t damagedByte : {kPixelFormatEnd, kFirstImage}) {
        SCOPED_TRACE(testing::Message() << "damaged byte " << damagedByte);
        std::vector<uint8_t> bytes = imageFile.bytes;
        bytes[damagedByte] ^= 0xff;
        ZudReader damaged({}, bytes.data(), bytes.size(), false);
        const int64_t beforeDamaged = decodes.requestsRun();
        EXPECT_FALSE(damaged.parse(ZudTarget::decodeAny));
        const int64_t firstParse = decodes.requestsRun() - beforeDamaged;
        EXPECT_EQ(firstParse, damagedByte == kFirstImage ? 0 : 1);
        for (ZudTarget target : {ZudTarget::dxt, ZudTarget::decodeAny, ZudTarget::etc1}) {
            EXPECT_FALSE(damaged.parse(target));
        }
        EXPECT_EQ(decodes.requestsRun() - beforeDamaged, firstParse);
    }
}

// Packed sets rebuild the same with four background workers (each endpoint image then in a decode
// process of its own, beside the streams) as on the caller alone, for every block set and with alpha.
// The workers' threads run inside the process heap: without one they would never run.
TEST(ZudReaderTest, WorkersChangeNothing) {
    ASSERT_NE(::platform::testing::startInstanceHeap(), nullptr);
    platform::SpinLock lock;
    auto pool = std::make_unique<BackgroundThreadManager>(lock, 5);
    ASSERT_EQ(pool->workerCount(), 5);
    for (const int32_t code : {2, 4, 13}) {
        zudpack::PackRequest request;
        request.code = code;
        request.log2Width = 5;
        request.log2Height = 5;
        request.levels = 3;
        const zudpack::PackedFile file = pack(request);
        ZudReader alone({}, file.bytes.data(), file.bytes.size(), true);
        ZudReaderOwner withWorkers;
        withWorkers.workers = pool.get();
        ZudReader shared(withWorkers, file.bytes.data(), file.bytes.size(), true);
        for (ZudTarget target :
             {ZudTarget::dxt, ZudTarget::etc1, ZudTarget::pvrtc, ZudTarget::etc2, ZudTarget::decodeAny}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " target " << static_cast<int>(target));
            const bool parsed = alone.parse(target);
            ASSERT_EQ(shared.parse(target), parsed);
            if (!parsed) continue;
            ASSERT_EQ(alone.outputSize(), shared.outputSize());
            EXPECT_EQ(std::memcmp(alone.output(), shared.output(), alone.outputSize()), 0);
        }
    }
    pool.reset();
    ::platform::testing::destroyInstanceHeap();
}

}  // namespace
}  // namespace lumio
