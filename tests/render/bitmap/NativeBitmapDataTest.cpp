// The native bitmap object: construction and fill, images shared until first needed and purged on
// dispose, copies, change notification to the display objects showing it, and the byte and word
// transfers over clipped rectangles, and the surfaces counted in the player's bitmap cache.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/EnterFrame.h"
#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/BitmapTransfers.h"
#include "render/bitmap/CurrentMemorySampler.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/SurfaceCacheItems.h"
#include "tests/platform/gc/HeapTestSupport.h"
#include "tests/render/bitmap/SurfaceTestSupport.h"

namespace lumio {
namespace {

constexpr int32_t kNewestContent = 13;

std::vector<uint32_t> bitmapWords(const NativeBitmapData& bitmap) {
    return bitmaptest::surfaceWords(*bitmap.surface());
}

// A decoded 2 x 1 image store; with a record it can be decoded again, so its pixels may be purged.
std::shared_ptr<SBitmapCore> decodedImage(bool withRecord, bool transparent, uint32_t first, uint32_t second) {
    static const uint8_t kRecordBytes[4] = {1, 2, 3, 4};
    auto image = withRecord ? std::make_shared<SBitmapCore>(ImageRecord{kRecordBytes, 4, nullptr})
                            : std::make_shared<SBitmapCore>();
    EXPECT_TRUE(image->initialize(SBitmapFormat::Argb32, 2, 1, nullptr, false, true));
    image->lockBits(true);
    const uint32_t words[2] = {first, second};
    std::memcpy(image->bits(), words, sizeof words);
    image->unlockBits();
    image->flags.transparent = transparent;
    return image;
}

struct RecordingListener final : BitmapListener {
    std::vector<SRECT> changes;
    void bitmapChanged(const SRECT& rect) override { changes.push_back(rect); }
};

TEST(NativeBitmapDataTest, SizeConstructorFillsByTheColourRuleOrStaysInvalid) {
    NativeBitmapData transparent(kNewestContent, 2, 1, true, 0x80FF0000u);
    ASSERT_TRUE(transparent.isValid());
    EXPECT_EQ(bitmapWords(transparent), (std::vector<uint32_t>{0x80800000u, 0x80800000u}));
    NativeBitmapData opaque(kNewestContent, 1, 1, false, 0x00123456u);
    EXPECT_EQ(bitmapWords(opaque), (std::vector<uint32_t>{0xFF123456u}));
    EXPECT_FALSE(opaque.isTransparent());
    const BitmapPixels pixels = transparent.lockedPixels();
    EXPECT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.strideBytes, 8);
    EXPECT_TRUE(pixels.transparent);
    EXPECT_EQ(pixels.pixels[1], 0x80800000u);
    for (const auto& [version, width, height] : {std::tuple{9, 2881, 1}, {10, 8192, 1}, {13, 0, 4}, {13, 4, -1}}) {
        NativeBitmapData refused(version, width, height, true, 0);
        EXPECT_FALSE(refused.isValid()) << version << " " << width << "x" << height;
        EXPECT_EQ(refused.width(), 0);
        EXPECT_EQ(refused.lockedPixels().pixels, nullptr);
    }
}

TEST(NativeBitmapDataTest, SharedImageAnswersItsSizeThenBecomesOwnPixelsOnRefresh) {
    std::shared_ptr<SBitmapCore> image = decodedImage(false, false, 0x00102030u, 0x00405060u);
    NativeBitmapData bitmap(image);
    EXPECT_TRUE(bitmap.isValid());
    EXPECT_EQ(bitmap.width(), 2);
    EXPECT_EQ(bitmap.height(), 1);
    EXPECT_FALSE(bitmap.hasSurface());
    EXPECT_EQ(image->pinCount(), 1);
    ASSERT_TRUE(bitmap.refresh());
    EXPECT_FALSE(bitmap.hasSharedImage());
    EXPECT_EQ(image->pinCount(), 0);
    // An opaque image's pixels get alpha 255.
    EXPECT_EQ(bitmapWords(bitmap), (std::vector<uint32_t>{0xFF102030u, 0xFF405060u}));
    bitmap.setPixel32(0, 0, 0xFFFFFFFFu);
    image->lockBits(false);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(image->bits())[0], 0x00102030u);
    image->unlockBits();
}

// A transparent shared image's words are the bitmap's own already: they are read in place, the image
// locked while the lock lives and no surface made, and equal what refresh makes of them. An opaque
// image's words get their alpha only on refresh, so they are not read in place (nothing stays locked).
TEST(NativeBitmapDataTest, SharedImageIsReadInPlaceOnlyWhenItsWordsAreTheBitmapsOwn) {
    std::shared_ptr<SBitmapCore> image = decodedImage(false, true, 0x80800000u, 0x00000000u);
    NativeBitmapData bitmap(image);
    {
        NativeBitmapData::SharedImageLock lock;
        const BitmapPixels pixels = bitmap.sharedPixelsInPlace(lock);
        ASSERT_NE(pixels.pixels, nullptr);
        EXPECT_EQ(pixels.width, 2);
        EXPECT_EQ(pixels.height, 1);
        EXPECT_EQ(pixels.strideBytes, 8);
        EXPECT_EQ(image->lockCount(), 1);
        EXPECT_FALSE(bitmap.hasSurface());
        NativeBitmapData refreshed(image);
        ASSERT_TRUE(refreshed.refresh());
        EXPECT_EQ(bitmapWords(refreshed), (std::vector<uint32_t>(pixels.pixels, pixels.pixels + 2)));
        // One lock holds one image.
        EXPECT_EQ(bitmap.sharedPixelsInPlace(lock).pixels, nullptr);
    }
    EXPECT_EQ(image->lockCount(), 0);
    EXPECT_TRUE(bitmap.hasSharedImage());
    NativeBitmapData opaque(decodedImage(false, false, 0x00102030u, 0x00405060u));
    NativeBitmapData::SharedImageLock lock;
    EXPECT_EQ(opaque.sharedPixelsInPlace(lock).pixels, nullptr);
    NativeBitmapData own(kNewestContent, 2, 1, true, 0);
    EXPECT_EQ(own.sharedPixelsInPlace(lock).pixels, nullptr);
}

// A decoded GIF (or colour-mapped lossless image) is a store of colour-table indices: its bitmap shows
// the table's colours, index by index, a transparent entry as 0.
TEST(NativeBitmapDataTest, IndexedImageBecomesItsTableColoursOnRefresh) {
    for (const SBitmapFormat format : {SBitmapFormat::Indexed8, SBitmapFormat::Indexed4, SBitmapFormat::Indexed1}) {
        BitmapColorTable table;
        table.count = 2;
        table.entries[0] = 0u;
        table.entries[1] = 0xFF336699u;
        auto image = std::make_shared<SBitmapCore>();
        ASSERT_TRUE(image->initialize(format, 3, 2, &table, false, true));
        image->flags.transparent = true;
        image->lockBits(true);
        // Indices 1 0 1 on the first row, 0 1 1 on the second, each row packed from its high bits.
        const uint8_t rows8[2][3] = {{1, 0, 1}, {0, 1, 1}};
        const uint8_t rows4[2][2] = {{0x10, 0x10}, {0x01, 0x10}};
        const uint8_t rows1[2] = {0xA0, 0x60};
        for (int32_t y = 0; y < 2; ++y) {
            uint8_t* row = image->bits() + static_cast<ptrdiff_t>(y) * image->rowBytes();
            if (format == SBitmapFormat::Indexed8) std::memcpy(row, rows8[y], 3);
            if (format == SBitmapFormat::Indexed4) std::memcpy(row, rows4[y], 2);
            if (format == SBitmapFormat::Indexed1) row[0] = rows1[y];
        }
        image->unlockBits();
        NativeBitmapData bitmap(image);
        ASSERT_TRUE(bitmap.refresh()) << formatCode(format);
        EXPECT_EQ(bitmapWords(bitmap), (std::vector<uint32_t>{0xFF336699u, 0u, 0xFF336699u, 0u, 0xFF336699u, 0xFF336699u}))
            << formatCode(format);
        EXPECT_EQ(bitmap.getPixel32(2, 1), 0xFF336699u) << formatCode(format);
    }
}

TEST(NativeBitmapDataTest, DisposePurgesAnImageNobodyElseShares) {
    std::shared_ptr<SBitmapCore> image = decodedImage(true, true, 0x80800000u, 0u);
    NativeBitmapData bitmap(image);
    std::shared_ptr<NativeBitmapData> copy = bitmap.clone();
    EXPECT_TRUE(copy->hasSharedImage());
    bitmap.dispose();
    EXPECT_NE(image->buffer(), nullptr) << "the copy still shares the pixels";
    copy->dispose();
    EXPECT_EQ(image->buffer(), nullptr);
    EXPECT_FALSE(copy->isValid());
    EXPECT_EQ(copy->getPixel32(0, 0), 0u);

    // An image that cannot be decoded again keeps its pixels.
    std::shared_ptr<SBitmapCore> kept = decodedImage(false, true, 0x80800000u, 0u);
    NativeBitmapData(kept).dispose();
    EXPECT_NE(kept->buffer(), nullptr);
}

TEST(NativeBitmapDataTest, CloneOwnsACopyOfThePixels) {
    NativeBitmapData bitmap(kNewestContent, 2, 1, true, 0xFF00FF00u);
    std::shared_ptr<NativeBitmapData> copy = bitmap.clone();
    copy->setPixel32(0, 0, 0xFF0000FFu);
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(copy->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(copy->getPixel32(1, 0), 0xFF00FF00u);
    EXPECT_TRUE(copy->isTransparent());
}

TEST(NativeBitmapDataTest, ShownBitmapNotifiesItsOwnersUnlessSuspended) {
    auto bitmap = std::make_shared<NativeBitmapData>(kNewestContent, 4, 4, true, 0);
    RecordingListener first, second;
    auto firstRef = std::make_unique<BitmapRef>(bitmap, &first);
    BitmapRef secondRef(bitmap, &second);
    bitmap->setPixel32(1, 2, 0xFFFFFFFFu);
    ASSERT_EQ(first.changes.size(), 1u);
    EXPECT_EQ(first.changes[0], (SRECT{1, 2, 2, 3}));
    EXPECT_EQ(second.changes.size(), 1u);
    EXPECT_EQ(firstRef->changedArea(), (SRECT{0, 3, 1, 4}));

    bitmap->setNotificationsSuspended(true);
    bitmap->setPixel(0, 0, 0x123456u);
    bitmap->invalidateAll(true);
    EXPECT_EQ(first.changes.size(), 1u);
    bitmap->setNotificationsSuspended(false);
    bitmap->invalidateAll(false);
    EXPECT_EQ(first.changes.size(), 2u);
    EXPECT_EQ(first.changes[1], (SRECT{0, 4, 0, 4}));

    firstRef.reset();
    bitmap->setPixel32(0, 0, 0u);
    EXPECT_EQ(first.changes.size(), 2u);
    EXPECT_EQ(second.changes.size(), 3u);
    EXPECT_EQ(secondRef.pixelSnapping, PixelSnapping::Auto);
    EXPECT_FALSE(secondRef.smoothing);
}

TEST(NativeBitmapDataTest, PixelsAreChargedToTheHeapWhileBound) {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCConfig config;
    config.stress = false;
    pelgc::GC heap(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), config);
    const size_t before = heap.externalMemory(pelgc::GC::kExternalOtherStorage);
    auto bitmap = std::make_shared<NativeBitmapData>(kNewestContent, 16, 8, true, 0);
    bitmap->bind(heap);
    bitmap->bind(heap);
    EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before + 16 * 8 * 4);
    bitmap->unbind();
    EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before + 16 * 8 * 4) << "another holder is left";
    bitmap->dispose();
    EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before);
    bitmap->unbind();
    auto kept = std::make_shared<NativeBitmapData>(kNewestContent, 4, 4, false, 0);
    kept->bind(heap);
    kept.reset();
    EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before);
}

TEST(NativeBitmapDataTest, ScaledCopyIsKeptAndChargedUntilThePixelsChange) {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCConfig config;
    config.stress = false;
    pelgc::GC heap(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), config);
    const size_t before = heap.externalMemory(pelgc::GC::kExternalOtherStorage);
    // Columns 0xFF000010 + x, rows + 0x100 * y: a copy's pixel tells which source pixel it took.
    auto bitmap = std::make_shared<NativeBitmapData>(kNewestContent, 4, 2, false, 0);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 4; ++x) bitmap->setPixel32(x, y, 0xFF000010u + static_cast<uint32_t>(x + 0x100 * y));
    }
    bitmap->bind(heap);
    BitmapSurface* half = bitmap->scaledCopy(2, 1);
    ASSERT_NE(half, nullptr);
    // Each copy pixel takes the source pixel under its centre: (1, 1) and (3, 1).
    EXPECT_EQ(bitmaptest::surfaceWords(*half), (std::vector<uint32_t>{0xFF000111u, 0xFF000113u}));
    EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before + (4 * 2 + 2 * 1) * 4);
    EXPECT_EQ(bitmap->scaledCopy(2, 1), half) << "the same size is served from the kept copy";
    bitmap->setPixel32(3, 1, 0xFF0000FFu);
    BitmapSurface* redrawn = bitmap->scaledCopy(2, 1);
    ASSERT_NE(redrawn, nullptr);
    EXPECT_EQ(bitmaptest::surfaceWords(*redrawn), (std::vector<uint32_t>{0xFF000111u, 0xFF0000FFu}));
    ASSERT_NE(bitmap->scaledCopy(8, 4), nullptr);
    EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before + (4 * 2 + 8 * 4) * 4);
    EXPECT_EQ(bitmap->scaledCopy(0, 4), nullptr);
    EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before + 4 * 2 * 4);
    ASSERT_NE(bitmap->scaledCopy(2, 2), nullptr);
    bitmap->dispose();
    EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before);
    EXPECT_EQ(bitmap->scaledCopy(2, 2), nullptr);
    bitmap->unbind();
}

// What the heap's memory sampler hears: the name and the bytes, negative for a release.
class NamedMemorySampler final : public BitmapMemorySampler {
public:
    void allocated(std::string_view name, uint32_t bytes, const BitmapCacheItem&) override {
        heard.emplace_back(std::string(name), static_cast<int64_t>(bytes));
    }
    void released(std::string_view name, uint32_t bytes, const BitmapCacheItem&) override {
        heard.emplace_back(std::string(name), -static_cast<int64_t>(bytes));
    }
    std::vector<std::pair<std::string, int64_t>> heard;
};

class NativeBitmapCacheTest : public pelgc::testing::HeapTest {};

// A bound bitmap's surfaces are counted in the player's cache by kind while they live (own pixels 3,
// scaled copy 6, a clone's copied pixels 7), and each one made or freed reaches the heap's sampler.
TEST_F(NativeBitmapCacheTest, SurfacesAreCountedByKindAndHeardByTheHeapsSampler) {
    pelgc::GCConfig config;
    config.stress = false;
    pelgc::GC gc(heap(), config);
    NamedMemorySampler sampler;
    attachMemorySampler(&heap(), &sampler);
    auto cache = std::make_shared<BitmapCache>(1);
    using Heard = std::vector<std::pair<std::string, int64_t>>;
    EXPECT_TRUE(pelgc::runInsideHeap([&] {
        auto bitmap = std::make_shared<NativeBitmapData>(kNewestContent, 16, 8, true, 0);
        EXPECT_TRUE(sampler.heard.empty()) << "nothing is counted before the bitmap is bound";
        bitmap->bind(gc, cache);
        ASSERT_NE(bitmap->scaledCopy(4, 2), nullptr);
        std::shared_ptr<NativeBitmapData> copy = bitmap->clone(NativeBitmapData::CopiedPixels::Clone);
        copy->bind(gc, cache);
        const std::pair<int32_t, uint32_t> counted[] = {{3, 512}, {6, 32}, {7, 512}};
        for (const auto& [kind, bytes] : counted) {
            EXPECT_EQ(cache->bytes(kind), bytes) << "kind " << kind;
            EXPECT_EQ(cache->count(kind), 1u) << "kind " << kind;
        }
        // New pixels make the scaled copy stale; another size replaces it.
        bitmap->setPixel32(0, 0, 0xFFFFFFFFu);
        ASSERT_NE(bitmap->scaledCopy(8, 4), nullptr);
        EXPECT_EQ(cache->bytes(6), 128u);
        bitmap->dispose();
        EXPECT_EQ(cache->bytes(0), 512u) << "only the clone's pixels are left";
        // A bitmap over a decoded image counts its own pixels once they are made.
        auto shared = std::make_shared<NativeBitmapData>(decodedImage(false, true, 0u, 0u));
        shared->bind(gc, cache);
        EXPECT_EQ(cache->count(3), 0u);
        ASSERT_TRUE(shared->refresh());
        EXPECT_EQ(cache->bytes(3), 8u);
        shared->unbind();
        shared.reset();
        copy->unbind();
        bitmap->unbind();
        EXPECT_EQ(sampler.heard, (Heard{{".mem.bitmap.data", 512},
                                        {".mem.bitmap.filter", 32},
                                        {"", 512},
                                        {".mem.bitmap.filter", -32},
                                        {".mem.bitmap.filter", 128},
                                        {".mem.bitmap.data", -512},
                                        {".mem.bitmap.filter", -128},
                                        {".mem.bitmap.data", 8},
                                        {".mem.bitmap.data", -8}}));
        // The bitmap keeps the cache its surfaces are counted in.
        cache.reset();
        copy.reset();
        EXPECT_EQ(sampler.heard.back(), (std::pair<std::string, int64_t>{"", -512}));
    }));
    attachMemorySampler(&heap(), nullptr);
}

// The copies the player makes for its own use (a class-bound bitmap's, a self-draw's) count their
// pixels as a bitmap's own, whatever made the source's.
TEST_F(NativeBitmapCacheTest, PlayerCopiesCountAsOwnPixels) {
    pelgc::GCConfig config;
    config.stress = false;
    pelgc::GC gc(heap(), config);
    auto cache = std::make_shared<BitmapCache>(1);
    EXPECT_TRUE(pelgc::runInsideHeap([&] {
        auto bitmap = std::make_shared<NativeBitmapData>(kNewestContent, 16, 8, true, 0);
        std::shared_ptr<NativeBitmapData> scriptCopy = bitmap->clone(NativeBitmapData::CopiedPixels::Clone);
        std::shared_ptr<NativeBitmapData> playerCopy = scriptCopy->clone();
        playerCopy->bind(gc, cache);
        EXPECT_EQ(cache->count(3), 1u);
        EXPECT_EQ(cache->count(7), 0u);
        playerCopy->unbind();
    }));
}

TEST(NativeBitmapDataTest, TransfersCoverTheClippedRectangleInEitherByteOrder) {
    NativeBitmapData bitmap(kNewestContent, 3, 2, true, 0);
    const SRECT clip = clipToBitmap(SRECT{1, 9, -4, 9}, 3, 2);
    EXPECT_EQ(clip, (SRECT{1, 3, 0, 2}));
    EXPECT_EQ(pixelCount(clip), 4u);
    EXPECT_TRUE(clipToBitmap(SRECT{5, 7, 0, 1}, 3, 2).isEmpty());
    EXPECT_EQ(pixelCount(clipToBitmap(SRECT{1, 1, 0, 2}, 3, 2)), 0u);

    // Nine bytes hold two whole pixels: the third and fourth stay as they were.
    const std::vector<uint8_t> bigEndian = {0xFF, 0x11, 0x22, 0x33, 0x80, 0xFF, 0x00, 0x00, 0x44};
    EXPECT_EQ(writePixelBytes(bitmap, clip, bigEndian, false), 2u);
    EXPECT_EQ(bitmapWords(bitmap), (std::vector<uint32_t>{0, 0xFF112233u, 0x80800000u, 0, 0, 0}));
    const std::vector<uint32_t> words = {0xFF0000FFu, 0x00FFFFFFu, 0xFF00FF00u, 0xFFFFFFFFu, 0x1u};
    EXPECT_EQ(writePixelWords(bitmap, clip, words), 4u);
    std::vector<uint8_t> little(16);
    readPixelBytes(bitmap, clip, true, little.data());
    EXPECT_EQ(little, (std::vector<uint8_t>{0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    NativeBitmapData disposed(kNewestContent, 3, 2, true, 0);
    disposed.dispose();
    EXPECT_EQ(writePixelWords(disposed, clip, words), 0u);
}

}  // namespace
}  // namespace lumio
