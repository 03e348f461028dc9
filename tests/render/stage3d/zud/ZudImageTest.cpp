#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/ImageDecodeContext.h"
#include "render/stage3d/zud/ZudImage.h"
#include "tools/zudpack/pack/ZudPackWriter.h"

namespace lumio {
namespace {

std::vector<uint8_t> packed(int32_t code, int32_t log2Side, int32_t levels, bool cube) {
    zudpack::PackRequest request;
    request.code = code;
    request.log2Width = log2Side;
    request.log2Height = log2Side;
    request.levels = levels;
    request.cubeMap = cube;
    zudpack::PackedFile file;
    EXPECT_TRUE(zudpack::writeZud(request, file));
    return file.bytes;
}

// The preview's size and transparency by format, and its fill.
TEST(ZudImageTest, PreviewSizes) {
    struct Case {
        int32_t code, log2Side, levels;
        bool cube;
        int32_t width, height;
        bool transparent;
    };
    const Case cases[] = {{3, 8, 1, false, 768, 384, false},
                          {1, 6, 7, false, 64, 96, true},
                          {3, 5, 1, true, 384, 144, false},
                          {13, 3, 1, false, 8, 12, false},
                          {7, 3, 1, false, 8, 12, false}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = packed(c.code, c.log2Side, c.levels, c.cube);
        SBitmapCore store;
        ZudImage image({}, bytes.data(), bytes.size(), &store);
        int32_t width = 0, height = 0;
        bool transparent = false;
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(image.getInfo(width, height, transparent));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(transparent, c.transparent);
        ASSERT_TRUE(image.decodeInto());
        // Codes whose low four bits are above 5 show only the fill; the others leave the corner below
        // level 0's right half filled (level 1 is half as wide as the pass).
        store.lockBits(false);
        const uint8_t* corner =
            store.lockedBits() + static_cast<ptrdiff_t>(height - 1) * store.rowBytes() + 4 * (width - 1);
        EXPECT_EQ(corner[0], c.transparent ? 0x00 : 0xff);
        if (c.code == 1) {
            // A transparent preview holds its pixels premultiplied.
            ZudReader reader({}, bytes.data(), bytes.size(), true);
            ASSERT_TRUE(reader.parse(ZudTarget::decodeAny));
            uint32_t straight = 0, stored = 0;
            std::memcpy(&straight, reader.levelData(0, 0) + 4 * (20 * 64 + 10), 4);
            std::memcpy(&stored, store.lockedBits() + 20 * store.rowBytes() + 4 * 10, 4);
            const uint32_t a = straight >> 24;
            ASSERT_GT(a, 0u);
            ASSERT_LT(a, 255u);
            EXPECT_EQ(stored >> 24, a);
            EXPECT_EQ(stored >> 16 & 255, ((straight >> 16 & 255) * a + 127) / 255);
        }
        store.unlockBits();
    }
}

// A body whose first length field is damaged still gives the preview's size, and fails at decode:
// a level image, block sets, and raw pixels of a format that draws nothing.
TEST(ZudImageTest, DamagedBodyFailsAtDecode) {
    for (int32_t code : {1, 3, 7}) {
        std::vector<uint8_t> bytes = packed(code, 3, 1, false);
        // The levels follow the format, side and level count bytes after either header layout.
        const size_t bodyStart = bytes[6] == 0xff ? 16 : 10;
        std::memset(bytes.data() + bodyStart, 0xff, 4);
        SBitmapCore store;
        ZudImage image({}, bytes.data(), bytes.size(), &store);
        int32_t width = 0, height = 0;
        bool transparent = false;
        SCOPED_TRACE(code);
        EXPECT_TRUE(image.getInfo(width, height, transparent));
        EXPECT_FALSE(image.decodeInto());
    }
}

class ZudTestHost : public ImageDecodeHost {
public:
    BitmapCache& bitmapCache() override { return cache_; }
    bool acceptsImageSize(int32_t, int32_t) override { return true; }
    int32_t contentVersion() override { return 33; }
    void requestShutdown() override {}
    BackgroundThreadManager* backgroundWorkers() override { return nullptr; }
    bool rendersOnGpu() override { return false; }
    const ImageFileDecoder* zudDecoder() override { return &zudImageFileDecoder(); }

private:
    BitmapCache cache_{1};
};

// A ZUD file loaded as an image decodes through image decoding into the reader's pixels: each pass
// at its place, level 0 on top and level 1 below it.
TEST(ZudImageTest, DecodesThroughImageDecoding) {
    const std::vector<uint8_t> bytes = packed(3, 3, 2, false);
    // A bitmap tag record (code 21, long header, character id 1) holding the file.
    auto record = std::make_shared<std::vector<uint8_t>>();
    const uint16_t header = (21 << 6) | 0x3f;
    const auto length = static_cast<uint32_t>(bytes.size() + 2);
    *record = {static_cast<uint8_t>(header),
               static_cast<uint8_t>(header >> 8),
               static_cast<uint8_t>(length),
               static_cast<uint8_t>(length >> 8),
               static_cast<uint8_t>(length >> 16),
               static_cast<uint8_t>(length >> 24),
               1,
               0};
    record->insert(record->end(), bytes.begin(), bytes.end());
    // The host owns the cache the decoded store is listed in, so it outlives the store.
    ZudTestHost host;
    SBitmapCore store(ImageRecord{record->data(), static_cast<int32_t>(record->size()), record});
    decodeOnDemand(store, host, nullptr, true);
    EXPECT_EQ(store.width(), 24);
    EXPECT_EQ(store.buffer(), nullptr);
    decodeOnDemand(store, host, nullptr, false);
    ASSERT_EQ(store.width(), 24);
    ASSERT_EQ(store.height(), 12);
    ZudReader reader({}, bytes.data(), bytes.size(), true);
    const ZudTarget passes[3] = {ZudTarget::decodeDxt, ZudTarget::decodePvrtc, ZudTarget::decodeEtc1};
    store.lockBits(false);
    for (int32_t pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(reader.parse(passes[pass]));
        for (int32_t level = 0; level < 2; ++level) {
            const int32_t side = 8 >> level;
            const uint8_t* pixels = reader.levelData(level, 0);
            for (int32_t y = 0; y < side; ++y) {
                const uint8_t* row =
                    store.lockedBits() + static_cast<ptrdiff_t>(y + 8 * level) * store.rowBytes() + 4 * 8 * pass;
                ASSERT_EQ(std::memcmp(row, pixels + 4 * side * y, 4 * side), 0) << pass << " " << level << " " << y;
            }
        }
    }
    store.unlockBits();
}

}  // namespace
}  // namespace lumio
