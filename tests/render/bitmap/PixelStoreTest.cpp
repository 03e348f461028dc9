// The pixel store: row layout, guarded fields, locking, initialisation, transparency, release while a
// background decode runs, and the pixel reads, smoothed samples and sRGB conversions over it.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "render/bitmap/PixelReading.h"
#include "render/bitmap/StoreCacheItems.h"
#include "tests/render/bitmap/BitmapTestSupport.h"

namespace lumio {
namespace {

using bitmaptest::FakeHost;

// A row is the width in bits rounded up to whole bytes and then to a multiple of four. Format 0 at
// 33 pixels needs 33 bits, so 5 bytes, which pad to 8; format 4 at 3 pixels needs 6 bytes, also
// padded to 8. Code 7 and a width of zero both give 0.
TEST(PixelStore, RowBytesAndBitsPerPixel) {
    struct Case {
        uint32_t format;
        int32_t width;
        int32_t rowBytes;
    };
    const Case cases[] = {{0, 1, 4},  {0, 33, 8},  {1, 17, 8}, {2, 9, 8},   {3, 5, 8},
                          {4, 3, 8},  {5, 3, 12},  {6, 3, 12}, {7, 10, 0},  {3, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(bitmapRowBytes(c.format, c.width), c.rowBytes) << c.format << " " << c.width;
    // Indexed by format code. Codes 5 and 6 share 32 bits, and code 7 has no pixel size, which is
    // why its row above is 0 bytes at any width.
    const int32_t bits[] = {1, 2, 4, 8, 16, 32, 32, 0};
    for (uint32_t f = 0; f < 8; ++f) EXPECT_EQ(bitmapBitsPerPixel(f), bits[f]) << f;
}

TEST(PixelStore, InitialiseSizesTheBufferAndPicksTransparencyFromTheTable) {
    // A zero width makes initialize fail without a buffer, yet the store stays usable: a read on
    // it must still fill in the pixel.
    SBitmapCore empty;
    EXPECT_FALSE(empty.initialize(SBitmapFormat::Argb32, 0, 10, nullptr, false, false));
    EXPECT_EQ(empty.buffer(), nullptr);
    RPixel p;
    empty.readPixel(0, 0, p);
    EXPECT_EQ(p, (RPixel{0, 0, 0, 255})) << "an empty store reads opaque black";

    BitmapColorTable table;
    table.count = 3;
    table.entries[0] = 0xFF102030u;
    table.entries[1] = 0xFF405060u;
    table.entries[2] = 0xFF708090u;
    table.entries[5] = 0x00000000u;  // past the count: ignored
    SBitmapCore opaque;
    ASSERT_TRUE(opaque.initialize(SBitmapFormat::Indexed8, 5, 2, &table, false, false));
    EXPECT_FALSE(opaque.flags.transparent);
    EXPECT_EQ(opaque.rowBytes(), 8);
    // One entry within the count with alpha below 255 is enough: 0xFE turns the whole store
    // transparent. The same five-pixel row takes 8 bytes by default and 32 with the wider
    // alignment.
    table.entries[1] = 0xFE405060u;
    SBitmapCore translucent;
    ASSERT_TRUE(translucent.initialize(SBitmapFormat::Indexed8, 5, 2, &table, true, false));
    EXPECT_TRUE(translucent.flags.transparent);
    EXPECT_EQ(translucent.rowBytes(), 32) << "rows aligned to 32 bytes on request";

    SBitmapCore external;
    EXPECT_TRUE(external.initialize(SBitmapFormat::External, 4, 4, nullptr, false, false));
    EXPECT_EQ(external.buffer(), nullptr);
}

TEST(PixelStore, LocksNestAndOnlyTheLastUnlockClearsTheBits) {
    SBitmapCore store;
    ASSERT_TRUE(store.initialize(SBitmapFormat::Argb32, 4, 4, nullptr, false, false));
    EXPECT_EQ(store.lockedBits(), nullptr);
    // Read and write locks share one count, so the three locks here need three unlocks whatever
    // their kind. The bits pointer has to stay the same until the count is back at zero.
    store.lockBits(true);
    uint8_t* bits = store.lockedBits();
    ASSERT_NE(bits, nullptr);
    store.lockBits(true);
    store.lockBits(false);
    EXPECT_EQ(store.lockCount(), 3);
    store.unlockBits();
    store.unlockBits();
    EXPECT_EQ(store.lockedBits(), bits);
    store.unlockBits();
    EXPECT_EQ(store.lockedBits(), nullptr);

    SBitmapCore external;
    ASSERT_TRUE(external.initialize(SBitmapFormat::External, 4, 4, nullptr, false, false));
    external.lockBits(false);
    external.unlockBits();
    EXPECT_EQ(external.lockCount(), 0) << "External stores do not count locks";
}

TEST(PixelStoreDeathTest, AnOverwrittenGuardedFieldStopsTheProcess) {
    // The statement runs in a child process, so the damaged store never reaches the other tests.
    // The empty pattern accepts whatever the child prints; only its death is checked.
    EXPECT_DEATH(
        {
            SBitmapCore store;
            (void)store.initialize(SBitmapFormat::Argb32, 4, 4, nullptr, false, false);
            // Overwrite the width's value word without its check copy.
            auto* raw = reinterpret_cast<unsigned char*>(&store);
            for (size_t offset = 0; offset + sizeof(int32_t) <= sizeof(SBitmapCore); offset += 4) {
                int32_t word;
                std::memcpy(&word, raw + offset, 4);
                // Fields are found by value, not by a known offset. The store is 4 x 4, so width
                // and height both match 4 and both may be forged to 5. That is why several getters
                // are called afterwards: one of them reading a damaged field is enough to stop the
                // process.
                if (word == 4) {
                    const int32_t forged = 5;
                    std::memcpy(raw + offset, &forged, 4);
                }
            }
            (void)store.width();
            (void)store.height();
            (void)store.rowBytes();
        },
        "");
}

// A texture and renderer that count what the store asks of them.
struct CountingRenderer : BitmapTextureRenderer {
    // Counts go to the renderer, so a test can read them without reaching the texture itself. The
    // texture keeps a reference to its renderer, so each test declares the renderer before the
    // store and it is destroyed after it.
    struct Texture : GpuBitmapTexture {
        explicit Texture(CountingRenderer& owner) : owner(owner) {}
        bool isCurrent(BitmapTextureRenderer&) override { return current; }
        void release(BitmapTextureRenderer&, int32_t) override { ++owner.releases; }
        int32_t use(BitmapTextureRenderer&, int32_t, int32_t) override { return 1; }
        void forward(int32_t, int32_t) override {}
        void markDirty(BitmapTextureRenderer&) override { ++owner.dirty; }
        bool acceptsDirty() override { return true; }
        void invalidate(BitmapTextureRenderer&) override {}
        bool allocate(BitmapTextureRenderer&, int32_t, int32_t, int32_t) override { return true; }
        bool upload(BitmapTextureRenderer&, int32_t, int32_t, int32_t width, int32_t, const uint8_t*, int32_t,
                    int32_t, const uint32_t*) override {
            owner.uploadedWidths.push_back(width);
            // A new texture reports itself as not current until its first upload. The upload marks
            // it current even when acceptUploads makes the call return false.
            current = true;
            return owner.acceptUploads;
        }
        CountingRenderer& owner;
        bool current = false;
    };
    std::unique_ptr<GpuBitmapTexture> createTexture(SBitmapCore&) override { return std::make_unique<Texture>(*this); }
    void registerStore(SBitmapCore&) override { ++registered; }
    void forgetStore(SBitmapCore&) override { ++forgotten; }
    // The format code goes into the bits from 8 up and 0x20 is set in every answer, so a test can
    // tell when the store has removed that bit.
    uint32_t formatFlags(int32_t gpuFormat) override { return static_cast<uint32_t>(gpuFormat) << 8 | 0x20; }
    ImageDecodeHost* player() override { return host; }

    ImageDecodeHost* host = nullptr;
    int releases = 0, dirty = 0, registered = 0, forgotten = 0;
    bool acceptUploads = true;
    std::vector<int32_t> uploadedWidths;
};

// Only the lock that takes the store from unlocked to write-locked releases the texture; a nested
// write lock belongs to the same change.
TEST(PixelStore, ASecondWriteLockDoesNotReportAnotherChange) {
    CountingRenderer renderer;
    SBitmapCore store;
    ASSERT_TRUE(store.initialize(SBitmapFormat::Argb32, 4, 4, nullptr, false, false));
    ASSERT_TRUE(store.prepareTexture(renderer, 0, 0, 0));
    // Read after prepareTexture, because there must be a texture for the lock to release, and so
    // that anything counted during preparation stays out of the comparison.
    const int before = renderer.releases;
    store.lockBits(true);
    EXPECT_EQ(renderer.releases, before + 1);
    store.lockBits(true);
    EXPECT_EQ(renderer.releases, before + 1);
    store.unlockBits();
    store.unlockBits();
}

TEST(PixelStore, RequestsDuringARunningDecodeWaitForTheFinisher) {
    FakeHost host;
    auto store = bitmaptest::storeForRecord({});
    ASSERT_TRUE(store->initialize(SBitmapFormat::Argb32, 4, 4, nullptr, false, false));
    // Set by hand in place of a real background decode. While it is set, releaseBits and
    // contentChanged only record their request in the pending flags, so the pixels a decode may be
    // using are not freed under it.
    store->flags.decodeRunning = true;
    store->releaseBits(true);
    EXPECT_NE(store->buffer(), nullptr) << "the release waits for the decode";
    EXPECT_TRUE(store->flags.releasePending);
    EXPECT_TRUE(store->flags.releasePendingLevels);
    store->contentChanged(nullptr, 0);
    EXPECT_TRUE(store->flags.changePending);
    // The finisher's part: the decode ends and the release it waited for runs.
    store->flags.decodeRunning = false;
    // The running flag has to be cleared before this call, or the release would only be recorded
    // again and the buffer would stay.
    store->releaseBits(true);
    EXPECT_EQ(store->buffer(), nullptr);
}

TEST(PixelStore, TransparentBorderAnalysis) {
    struct Case {
        uint32_t inner, border;
        bool transparentBorder;
    };
    // Only the border's alpha decides. An alpha of 1 is already enough for the border not to count
    // as transparent.
    const Case cases[] = {{0xFF000000u, 0x00000000u, true}, {0xFF000000u, 0x01000000u, false}};
    for (const Case& c : cases) {
        SBitmapCore store;
        ASSERT_TRUE(store.initialize(SBitmapFormat::Argb32, 4, 3, nullptr, false, false));
        store.lockBits(true);
        auto* words = reinterpret_cast<uint32_t*>(store.lockedBits());
        for (int i = 0; i < 12; ++i) words[i] = c.border;
        // On a 4-pixel row, word 5 is x 1, y 1, since 1 x 4 + 1 = 5. It is off the border, so its
        // opaque value must not affect the answer.
        words[5] = c.inner;
        store.unlockBits();
        store.analyzeTransparentBorder();
        EXPECT_TRUE(store.flags.borderAnalyzed);
        EXPECT_EQ(store.flags.transparentBorder, c.transparentBorder);
        RPixel p;
        store.lockBits(false);
        store.readPixel(1, 1, p);
        store.unlockBits();
        EXPECT_EQ(p.alpha, 0xFF) << "inner pixels read as stored";
        // The pixels may change under a write lock, so the earlier result can no longer be relied
        // on and analyzeTransparentBorder has to run again. The read lock above leaves it in
        // place.
        store.lockBits(true);
        EXPECT_FALSE(store.flags.borderAnalyzed) << "a write lock forgets the analysis";
        store.unlockBits();
    }
}

TEST(PixelReads, EveryFormatClampsToTheEdge) {
    BitmapColorTable table;
    table.count = 256;
    // Each entry's blue equals its index, so for the indexed formats the expected blue is the
    // index that was read.
    for (uint32_t i = 0; i < 256; ++i) table.entries[i] = 0xFF000000u | i;
    struct Case {
        SBitmapFormat format;
        std::vector<uint8_t> row;  // the first row; every row is the same
        int32_t x;
        RPixel expected;
    };
    // Packed indices start at the high bits: 0x1B is 00 01 10 11, so pixel 3 is 3, and the second
    // half of 0xA5 is 5. Columns outside the row take the nearest end: -5 reads pixel 0 and 12
    // reads pixel 3. The 16-bit words are little-endian, here 0x7FFF and 0x3000.
    const Case cases[] = {
        {SBitmapFormat::Indexed1, {0x40, 0, 0, 0}, 1, {1, 0, 0, 255}},
        {SBitmapFormat::Indexed1, {0x40, 0, 0, 0}, -5, {0, 0, 0, 255}},
        {SBitmapFormat::Indexed2, {0x1B, 0, 0, 0}, 3, {3, 0, 0, 255}},
        {SBitmapFormat::Indexed4, {0xA5, 0, 0, 0}, 1, {5, 0, 0, 255}},
        {SBitmapFormat::Indexed8, {9, 8, 7, 6}, 12, {6, 0, 0, 255}},
        {SBitmapFormat::Rgb555, {0xFF, 0x7F, 0x00, 0x30}, 0, {255, 255, 255, 255}},
        {SBitmapFormat::Rgb555, {0xFF, 0x7F, 0x00, 0x30}, 1, {0, 0, 95, 255}},
        {SBitmapFormat::Argb32, {1, 2, 3, 4, 5, 6, 7, 8}, 9, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SBitmapCore store;
        const int32_t width = c.format == SBitmapFormat::Argb32 ? 2 : 4;
        ASSERT_TRUE(store.initialize(c.format, width, 3, &table, false, false));
        store.lockBits(true);
        for (int32_t y = 0; y < 3; ++y) {
            std::memcpy(store.lockedBits() + static_cast<ptrdiff_t>(y) * store.rowBytes(), c.row.data(),
                        std::min<size_t>(c.row.size(), static_cast<size_t>(store.rowBytes())));
        }
        RPixel p;
        // Row 7 of a 3-row store is clamped to the last row. As the rows are identical, the
        // expected value depends on the column alone.
        store.readPixel(c.x, 7, p);
        store.unlockBits();
        EXPECT_EQ(p, c.expected) << "format " << formatCode(c.format) << " x " << c.x;
    }
}

// Returns with the store still write-locked, so the pixels can be sampled at once; the caller must
// call unlockBits. The check is an EXPECT because the ASSERT macros need a function that returns
// void.
SBitmapCore& twoPixelStore(SBitmapCore& store, uint32_t left, uint32_t right) {
    EXPECT_TRUE(store.initialize(SBitmapFormat::Argb32, 2, 1, nullptr, false, false));
    store.lockBits(true);
    auto* words = reinterpret_cast<uint32_t*>(store.lockedBits());
    words[0] = left;
    words[1] = right;
    return store;
}

TEST(PixelReads, SmoothedSamples) {
    struct Case {
        const char* what;
        uint32_t left, right;
        int32_t x;
        SampleParams params;
        RPixel expected;
    };
    SampleParams magnify;
    SampleParams minify;
    minify.a = 0x20000;
    SampleParams minifyAll = minify;
    minifyAll.sampleAllPixels = true;
    // Positions are 16.16 fixed point: 0x8000 lies halfway between the two pixels and 0x10000 on
    // the second. Halfway from 0 to 255 is 127.5, cut to 127. In the average of two, 0x1000000 /
    // 509 is 32961, and blue is 255 x 255 x 32961 >> 24 = 127.
    const Case cases[] = {
        {"bilinear halfway black to white", 0xFF000000u, 0xFFFFFFFFu, 0x8000, magnify, {127, 127, 127, 255}},
        {"bilinear on a pixel", 0xFF000000u, 0xFFFFFFFFu, 0x10000, magnify, {255, 255, 255, 255}},
        // Weights 254 and 255 (the first column and row take 255/256); the reciprocal of the total
        // W = 509 rounds down: alpha (0x1000000 / 509) x 129795 >> 24 = 254.
        {"area average of two", 0xFF000000u, 0xFF0000FFu, 0, minify, {127, 0, 0, 254}},
        {"area over transparent pixels: the nearest", 0x00000000u, 0x00000000u, 0, minify, {0, 0, 0, 0}},
        {"area over transparent pixels, all pixels: zeros", 0x00000000u, 0x00000000u, 0, minifyAll, {0, 0, 0, 0}},
        // One pixel of weight 255: 65793 x 65025 >> 24 = 254.
        {"transparent pixels are left out", 0x00000000u, 0xFF0000FFu, 0, minify, {254, 0, 0, 254}},
    };
    for (const Case& c : cases) {
        SBitmapCore store;
        twoPixelStore(store, c.left, c.right);
        // Filled with nines so that an expected result of all zeros shows the sampler wrote it,
        // not that the pixel was left untouched.
        RPixel out{9, 9, 9, 9};
        sampleFiltered(store, c.x, 0, out, c.params);
        store.unlockBits();
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(PixelReads, SrgbConversions) {
    struct Case {
        RPixel in;
        int32_t shift;
        bool toLinear;
        RPixel expected;
    };
    // The shift brings scaled sums back to bytes before the lookup: 55 x 4 >> 2 is 55, which
    // becomes 128. An alpha of 3 shifted by 2 is 0, and the whole pixel becomes zero. Towards
    // linear there is no shift, and a pixel with alpha 0 keeps its colours.
    const Case cases[] = {
        {{128, 128, 128, 255}, 0, true, {55, 55, 55, 255}},
        {{10, 20, 30, 0}, 0, true, {10, 20, 30, 0}},
        {{255, 0, 0, 255}, 0, true, {255, 0, 0, 255}},
        {{55, 55, 55, 255}, 0, false, {128, 128, 128, 255}},
        {{55 * 4, 55 * 4, 55 * 4, 255 * 4}, 2, false, {128, 128, 128, 255}},
        {{0, 0, 0, 3}, 2, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RPixel p = c.in;
        if (c.toLinear) {
            srgbToLinear(p);
        } else {
            linearToSrgb(p, c.shift);
        }
        EXPECT_EQ(p, c.expected) << c.in.blue << " shift " << c.shift;
    }
}

TEST(PixelStore, TextureFlagsAndLevelsTried) {
    FakeHost host;
    CountingRenderer renderer;
    // Without this, player() would answer null, the renderer's default.
    renderer.host = &host;
    struct Case {
        int32_t width, height;
        uint32_t halvable;
    };
    // The renderer always offers 0x20, but the store keeps it only where the size halves evenly:
    // 100 x 50 keeps it and 100 x 51 loses it. Format code 11 sits in the bits from 8 up, and 0x04
    // is expected for both, as both stores are marked transparent.
    for (const Case& c : {Case{100, 51, 0}, Case{100, 50, 0x20}}) {
        SBitmapCore store;
        ASSERT_TRUE(store.initialize(SBitmapFormat::Argb32, c.width, c.height, nullptr, false, false));
        store.flags.transparent = true;
        EXPECT_EQ(store.textureFlags(renderer), (11u << 8) | c.halvable | 0x04) << c.height;
    }
    // Two levels down on a 7 x 7 store: there is no smaller level, so the store itself is uploaded.
    SBitmapCore odd;
    ASSERT_TRUE(odd.initialize(SBitmapFormat::Argb32, 7, 7, nullptr, false, false));
    // The item refers to the host's cache and to the store that owns it, so the host is declared
    // first and is still there when the store goes.
    odd.setCacheItem(std::make_unique<ReducedLevelItem>(host.cache, odd));
    EXPECT_TRUE(odd.prepareTexture(renderer, 0, 2, 0));
    EXPECT_EQ(renderer.uploadedWidths, std::vector<int32_t>{7});
}

}  // namespace
}  // namespace lumio
