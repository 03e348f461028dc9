#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/gpu/BitmapSurface.h"
#include "render/software/RColor.h"
#include "render/software/RColorTable.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "render/software/RasterTables.h"
#include "render/software/RasterTarget.h"

namespace lumio {
namespace {

// A one-row target over a buffer.
struct Row {
    std::vector<uint8_t> bytes;
    RasterTarget target;
    Row(int32_t pixels, uint32_t format, int32_t pixelBytes) : bytes(static_cast<size_t>(pixels * pixelBytes)) {
        target.rowPixels = bytes.data();
        target.bitsEnd = bytes.data() + bytes.size();
        target.format = format;
    }
    uint16_t pixel16(int32_t x) const { return static_cast<uint16_t>(bytes[2 * x] | (bytes[2 * x + 1] << 8)); }
    uint32_t pixel32(int32_t x) const {
        return static_cast<uint32_t>(bytes[4 * x]) | (bytes[4 * x + 1] << 8) | (bytes[4 * x + 2] << 16) |
               (static_cast<uint32_t>(bytes[4 * x + 3]) << 24);
    }
};

TEST(PixelFormatsTest, SixteenBitWritesDitherAndSaturate) {
    Row row(4, 0, 2);
    // Row 0, column 0 has the dither value 7: red 255 saturates at 31.
    const RPixel red{0, 0, 255, 255};
    pixelFormatProcs(0).writeRun(row.target, 0, 1, &red, false);
    EXPECT_EQ(row.pixel16(0), 31 << 10);
    // Without dither, channels are cut to 5 bits.
    row.target.dither = false;
    const RPixel grey{100, 100, 100, 255};
    pixelFormatProcs(0).writeRun(row.target, 1, 2, &grey, false);
    EXPECT_EQ(row.pixel16(1), (12 << 10) | (12 << 5) | 12);
}

TEST(PixelFormatsTest, SixteenBitStoresEqualRunWrites) {
    // A pixel stored alone and the same pixel written as a run of one agree, dithered or not, on
    // every row and column of the dither pattern (band edges change which the resolve uses).
    const RPixel colors[] = {{0, 0, 0, 0}, {13, 77, 201, 255}, {255, 255, 255, 255}, {6, 130, 9, 128}};
    for (const bool dither : {true, false}) {
        for (int32_t pixelRow = 0; pixelRow < 4; ++pixelRow) {
            Row stored(4, 0, 2), written(4, 0, 2);
            for (Row* row : {&stored, &written}) {
                row->target.dither = dither;
                row->target.pixelRow = pixelRow;
            }
            for (int32_t x = 0; x < 4; ++x) {
                const RPixel& c = colors[static_cast<size_t>((x + pixelRow) % 4)];
                pixelFormatProcs(0).storePixel(stored.target, x, c);
                pixelFormatProcs(0).writeRun(written.target, x, x + 1, &c, false);
                EXPECT_EQ(stored.pixel16(x), written.pixel16(x)) << "dither " << dither << ", row " << pixelRow << ", x " << x;
            }
        }
    }
}

// The dithered 16-bit pixel of a colour at (x, y) of the target.
uint16_t dithered565(const RPixel& color, int32_t x, int32_t y) {
    return pack565Dithered(color, kDither4x4[static_cast<size_t>((y & 3) * 4 + (x & 3))]);
}

TEST(PixelFormatsTest, SixteenBitSolidFillsDitherFromTheirTableOrWithout) {
    // A solid record prepared on a 16-bit target carries its dither table; the same record without
    // it builds the pixels in the fill. Both give the dithered pixel of every column, from any start.
    auto surface = MemoryBitmapSurface::create(4, 4, 0);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, 1);
    RColor withTable, withoutTable;
    for (RColor* fill : {&withTable, &withoutTable}) {
        fill->setSolid(nullptr, 77, 130, 201, 255);
        fill->prepare(&rasterizer);
        ASSERT_TRUE(fill->hasDither565);
    }
    withoutTable.hasDither565 = false;
    constexpr int32_t kPixels = 9;
    for (int32_t ditherRow = 0; ditherRow < 4; ++ditherRow) {
        for (int32_t start = 0; start < 4; ++start) {
            for (const RColor* fill : {&withTable, &withoutTable}) {
                SCOPED_TRACE("row " + std::to_string(ditherRow) + ", start " + std::to_string(start) +
                             (fill->hasDither565 ? ", table" : ", no table"));
                Row row(kPixels, 0, 2);
                row.target.pixelRow = ditherRow;
                pixelFormatProcs(0).fillRun(row.target, *fill, start, kPixels, true);
                for (int32_t x = 0; x < kPixels; ++x) {
                    EXPECT_EQ(row.pixel16(x), x < start ? 0 : dithered565(fill->color, x, ditherRow)) << x;
                }
            }
        }
    }
    // Prepared while its rasteriser drew into a 32-bit target, the record has no table when the
    // rasteriser moves to a 16-bit one, and still paints dithered there.
    auto wide = MemoryBitmapSurface::create(6, 5, 2);
    RColor fill;
    fill.setSolid(nullptr, 77, 130, 201, 255);
    fill.order = 1;
    rasterizer.setTarget(wide.get(), nullptr, 1);
    rasterizer.reset();
    fill.prepare(&rasterizer);
    ASSERT_FALSE(fill.hasDither565);
    auto narrow = MemoryBitmapSurface::create(6, 5, 0);
    rasterizer.setTarget(narrow.get(), nullptr, 1);
    rasterizer.reset();
    REdgeList edges;
    edges.addLine({0, 0}, {0, 5}, &fill);
    edges.addLine({6, 5}, {6, 0}, &fill);
    ASSERT_TRUE(rasterizer.addShapeEdges(edges.head(), &fill));
    rasterizer.paintAll();
    ASSERT_TRUE(narrow->lock());
    for (int32_t y = 0; y < 5; ++y) {
        const uint8_t* bytes = narrow->lockedBits() + static_cast<ptrdiff_t>(y) * narrow->rowBytes();
        for (int32_t x = 0; x < 6; ++x) {
            EXPECT_EQ(static_cast<uint16_t>(bytes[2 * x] | (bytes[2 * x + 1] << 8)), dithered565(fill.color, x, y)) << x << ", " << y;
        }
    }
    narrow->unlock();
}

TEST(PixelFormatsTest, PackedSourceOverEqualsTheChannelOver) {
    // Every source alpha with channels below it (premultiplied), at it and above it (the 8-bit
    // wrap), and runs of four clear and four opaque sources, over targets from clear to opaque;
    // below pixels read as they are and as opaque. One run of them all (four pixels at a time) and
    // each pixel alone.
    std::vector<uint32_t> sources(8, 0);
    std::fill(sources.begin() + 4, sources.end(), 0xff123456u);
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (const uint32_t channel : {0u, alpha / 2, alpha, std::min(alpha + 1, 255u), 255u}) {
            sources.push_back((alpha << 24) | (channel << 16) | ((255 - channel) << 8) | (channel ^ alpha));
        }
    }
    for (const uint32_t below : {0x00000000u, 0xffffffffu, 0x80402010u, 0xff00ff00u, 0x7f7f7f7fu, 0x01fe02fdu}) {
        for (const bool opaqueBelow : {false, true}) {
            std::vector<uint32_t> run(sources.size(), below);
            compositeArgbOverRun(sources.data(), run.data(), static_cast<int32_t>(run.size()), opaqueBelow);
            for (size_t i = 0; i < sources.size(); ++i) {
                uint32_t alone = below;
                compositeArgbOverRun(&sources[i], &alone, 1, opaqueBelow);
                const RPixel expected =
                    over(rpixelFromArgb(sources[i]), rpixelFromArgb(opaqueBelow ? below | 0xff000000u : below));
                EXPECT_EQ(run[i], argbFromRPixel(expected)) << std::hex << sources[i] << " over " << below;
                EXPECT_EQ(alone, argbFromRPixel(expected)) << std::hex << sources[i] << " over " << below;
            }
        }
    }
}

TEST(PixelFormatsTest, SixteenBitReadsExpandWithTheTable) {
    Row row(2, 0, 2);
    // 0x7fff, then a pixel whose red field is 12 (bits 10..14: 12 << 10 = 0x3000)
    row.bytes = {0xff, 0x7f, 0x00, 0x30};
    row.target.rowPixels = row.bytes.data();
    row.target.bitsEnd = row.bytes.data() + row.bytes.size();
    RPixel out[2];
    pixelFormatProcs(0).readRun(row.target, 0, 2, out);
    EXPECT_EQ(out[0], (RPixel{255, 255, 255, 255}));
    EXPECT_EQ(out[1].red, 95);  // not 103: step 12 repeats step 11
}

TEST(PixelFormatsTest, ThirtyTwoBitWritesAndReads) {
    Row row(3, 1, 4);
    const RPixel run[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    pixelFormatProcs(1).writeRun(row.target, 0, 3, run, true);
    EXPECT_EQ(row.pixel32(0), 0xff030201u);  // the opaque flag writes alpha 255
    pixelFormatProcs(1).writeRun(row.target, 1, 2, &run[1], false);
    EXPECT_EQ(row.pixel32(1), 0x08070605u);
    RPixel back[2];
    row.target.readsOpaque = true;
    pixelFormatProcs(1).readRun(row.target, 1, 2, back);
    EXPECT_EQ(back[0].alpha, 255);  // opaque targets read opaque
    row.target.format = 2;
    pixelFormatProcs(2).readRun(row.target, 1, 2, back);
    EXPECT_EQ(back[0].alpha, 8);
}

TEST(PixelFormatsTest, WritersStopAtTheEndOfTheTarget) {
    Row row(4, 2, 4);
    row.bytes.push_back(0xee);  // a guard byte past the pixels
    row.target.bitsEnd = row.bytes.data() + 16;
    row.target.rowPixels = row.bytes.data();
    std::vector<RPixel> run(8, RPixel{255, 255, 255, 255});
    pixelFormatProcs(2).writeRun(row.target, 2, 10, run.data(), false);
    EXPECT_EQ(row.bytes[16], 0xee);
    EXPECT_EQ(row.pixel32(3), 0xffffffffu);
}

TEST(PixelFormatsTest, RasterTablesHoldTheirConstants) {
    const RasterTables& t = rasterTables();
    EXPECT_EQ(t.alphaReciprocal[0], 0u);
    EXPECT_EQ(t.alphaReciprocal[255], 0xff00u / 255);
    EXPECT_EQ(t.stepReciprocal[512], 0x1000000u / 512);
    EXPECT_EQ(t.expand5[28], t.expand5[27]);
    EXPECT_EQ(t.red5[32], t.red5[31]);
    EXPECT_GE(t.workerThreadCount, 1);
    EXPECT_LE(t.workerThreadCount, kMaxRasterWorkers);
}

TEST(ColorTableTest, ChannelTables) {
    struct Case {
        int32_t multiplier, offset;
        uint8_t in, out;
    };
    const Case cases[] = {
        {256, 0, 77, 77}, {512, 0, 127, 254}, {512, 0, 128, 255}, {256, -40, 30, 0}, {128, 10, 200, 110}, {-256, 255, 55, 200},
    };
    for (const Case& c : cases) {
        uint8_t table[256];
        buildChannelTable(c.multiplier, c.offset, table);
        EXPECT_EQ(table[c.in], c.out) << c.multiplier << " " << c.offset;
    }
}

ColorTransform transform(int16_t aMul, int16_t aAdd, int16_t rMul, int16_t rAdd) {
    ColorTransform t;
    t.channels.alpha = {aMul, aAdd};
    t.channels.red = {rMul, rAdd};
    t.flags = 3;
    return t;
}

TEST(ColorTableTest, BuildChoosesTheMethod) {
    EXPECT_EQ(RColorTable::build(transform(256, 0, 256, 0), false, 10), nullptr);
    // Alpha-only scaling is the alpha-scale form from version 7 on, a full table before.
    auto alphaOnly = RColorTable::build(transform(128, 0, 256, 0), false, 7);
    ASSERT_TRUE(alphaOnly);
    EXPECT_EQ(alphaOnly->method, RColorTable::Method::AlphaScale);
    EXPECT_EQ(RColorTable::build(transform(128, 0, 256, 0), false, 6)->method, RColorTable::Method::Premultiplied);
    EXPECT_EQ(RColorTable::build(transform(256, 0, 256, 30), false, 10)->method, RColorTable::Method::Direct);
    EXPECT_EQ(RColorTable::build(transform(256, 0, 256, 30), true, 10)->method, RColorTable::Method::Premultiplied);
    EXPECT_EQ(RColorTable::build(transform(256, -1, 256, 30), false, 10)->method, RColorTable::Method::Premultiplied);
}

TEST(ColorTableTest, ApplyByMethod) {
    // Alpha scale halves every channel.
    RPixel p{100, 50, 20, 200};
    RColorTable::build(transform(128, 0, 256, 0), false, 10)->apply(&p, 1);
    EXPECT_EQ(p, (RPixel{50, 25, 10, 100}));
    // A looked-up alpha of 0 clears the pixel.
    RPixel gone{10, 20, 30, 40};
    RColorTable::build(transform(0, 0, 256, 10), true, 10)->apply(&gone, 1);
    EXPECT_EQ(gone, RPixel{});
    // Premultiplied: un-premultiply, map red (+ 100), re-premultiply with the same alpha.
    RPixel half{0, 0, 64, 128};
    RColorTable::build(transform(256, 0, 256, 100), true, 10)->apply(&half, 1);
    EXPECT_EQ(half.alpha, 128);
    EXPECT_EQ(half.red, ((128 + 1) * (127 + 100)) >> 8);
    // Direct: every channel through its table.
    RPixel opaque{5, 6, 7, 255};
    RColorTable::build(transform(256, 0, 256, 100), false, 10)->apply(&opaque, 1);
    EXPECT_EQ(opaque, (RPixel{5, 6, 107, 255}));
}

}  // namespace
}  // namespace lumio
