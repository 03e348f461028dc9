// Row procedures against a numpy transcription (over, dither, 555 expansion), clipping of rectangle
// copies, alpha masks, GPU-resident destinations and fills, and copies split into bands giving the same pixels with 0, 1 and 15 workers.
#include <gtest/gtest.h>

#include <memory>

#include "platform/os/SpinLock.h"
#include "base/workers/BackgroundThreadManager.h"
#include "render/bitmap/CopyRect.h"
#include "tests/render/bitmap/WorkerPoolTest.h"
#include "render/bitmap/RowProcs.h"
#include "render/gpu/AcceleratedSurface.h"
#include "render/gpu/BitmapSurface.h"
#include "tests/render/bitmap/BitmapTestSupport.h"

namespace lumio {
namespace {

using CopyBands = bitmaptest::WorkerPoolTest;

using bitmaptest::fixturePath;
using bitmaptest::readFile;
using bitmaptest::readLe32;

// Each inner vector holds one fixture column of n words, in the order listed beside it. The tests
// address the columns by that position, so reordering the fixture means renumbering the indexes in
// MatchNumpyTranscription.
struct RowTables {
    uint32_t n = 0;
    std::vector<std::vector<uint32_t>> arrays;  // src, dst, over, dither, blended, dst16, words, expanded
};

// The file is a little-endian count followed by eight arrays of that many words, back to back. A
// file under four bytes gives no arrays. A shorter body still gives eight, but reading stops at
// the last whole word, so the later arrays come out short or empty.
RowTables readRowTables() {
    const std::vector<uint8_t> bytes = readFile(fixturePath("rowprocs.bin"));
    RowTables t;
    if (bytes.size() < 4) return t;
    t.n = readLe32(bytes.data());
    size_t at = 4;
    for (int a = 0; a < 8; ++a) {
        std::vector<uint32_t> words;
        for (uint32_t i = 0; i < t.n && at + 4 <= bytes.size(); ++i, at += 4) words.push_back(readLe32(bytes.data() + at));
        t.arrays.push_back(words);
    }
    return t;
}

TEST(RowProcs, MatchNumpyTranscription) {
    const RowTables t = readRowTables();
    ASSERT_EQ(t.arrays.size(), 8u);
    // Only the last array needs its length checked: the arrays are read in sequence, so it can be
    // full only when the seven before it are.
    ASSERT_EQ(t.arrays[7].size(), t.n);
    const auto n = static_cast<int32_t>(t.n);
    // Over compositing.
    std::vector<uint32_t> dst = t.arrays[1];
    // The job gives destination, source, pixel count, row and starting x. The blend reads the
    // destination it overwrites, which is why dst starts as a copy of array 1 and not as an empty
    // buffer.
    RowJob over{dst.data(), t.arrays[0].data(), n, 0, 0};
    rowBlendOver32(over);
    EXPECT_EQ(dst, t.arrays[2]);
    // Dithered 32 to 16 bits from x 0 on row 5, plain and blended over 16-bit pixels.
    std::vector<uint16_t> out16(t.n);
    RowJob dither{out16.data(), t.arrays[0].data(), n, 5, 0};
    rowDither32To16(dither);
    // The fixture keeps each 16-bit pixel in a 32-bit word, so the results are widened before
    // comparing.
    EXPECT_EQ(std::vector<uint32_t>(out16.begin(), out16.end()), t.arrays[3]);
    // Narrowing goes the other way here: this buffer is both the backdrop for the blend and its
    // output, so it must hold the 16-bit destination pixels before the call.
    std::vector<uint16_t> blended(t.arrays[5].begin(), t.arrays[5].end());
    RowJob blend{blended.data(), t.arrays[0].data(), n, 5, 0};
    rowBlendDither32To16(blend);
    EXPECT_EQ(std::vector<uint32_t>(blended.begin(), blended.end()), t.arrays[4]);
    EXPECT_EQ(blend.x, n) << "x advances for skipped pixels too";
    // 555 expansion.
    std::vector<uint16_t> words(t.arrays[6].begin(), t.arrays[6].end());
    std::vector<uint32_t> expanded(t.n);
    RowJob expand{expanded.data(), words.data(), n, 0, 0};
    rowExpand16To32(expand);
    EXPECT_EQ(expanded, t.arrays[7]);
}

// Pins which procedure each pair of formats selects. Format 0 is 16-bit, 1 is 32-bit with an
// ignored alpha byte, and 2 is 32-bit with premultiplied alpha. So a format 1 source needs its
// alpha forced to 255 when it goes into format 2, while a format 2 source is blended whatever the
// destination.
TEST(RowProcs, TableAndSmallCases) {
    struct Case {
        uint32_t destination, source;
        RowProc expected;
    };
    const Case table[] = {
        {0, 0, rowCopy16},       {0, 1, rowDither32To16},  {0, 2, rowBlendDither32To16},
        {1, 0, rowExpand16To32}, {1, 1, rowCopy32},        {1, 2, rowBlendOver32},
        {2, 0, rowExpand16To32}, {2, 1, rowForceOpaque32}, {2, 2, rowBlendOver32},
    };
    for (const Case& c : table) EXPECT_EQ(rowProcFor(c.destination, c.source), c.expected) << c.destination << c.source;
    // A destination format past the table must yield null, not an entry from beyond its end.
    EXPECT_EQ(rowProcFor(3, 0), nullptr);
    // 12 and 28 repeat their lower neighbours.
    const uint16_t fives[] = {12u << 10, 28u};
    uint32_t out[2] = {};
    RowJob job{out, fives, 2, 0, 0};
    rowExpand16To32(job);
    // Red sits in bits 10 to 14 and blue in bits 0 to 4. Repeating the top bits would turn 12 into
    // 12 << 3 | 12 >> 2 = 0x63 and 28 into 0xE7. The expected 0x5F and 0xDF are lower, so the
    // expansion can't be swapped for that shortcut.
    EXPECT_EQ(out[0], 0xFF5F0000u);
    EXPECT_EQ(out[1], 0xFF0000DFu);
    // Alpha masks: 255 keeps, 0 clears, 128 scales both channel pairs.
    uint32_t pixels[3] = {0x80402010u, 0xFFFFFFFFu, 0xFF804020u};
    const uint32_t mask[3] = {0xFF000000u, 0x00000000u, 0x80000000u};
    // The third pixel fits c * 128 >> 8: 0xFF becomes 0x7F, 0x80 becomes 0x40. The same formula
    // with 255 would lower the first pixel's 0x80 to 0x7F, so a full mask has to leave the word
    // exactly as it was.
    rowAlphaMask(pixels, mask, 3);
    EXPECT_EQ(pixels[0], 0x80402010u);
    EXPECT_EQ(pixels[1], 0u);
    EXPECT_EQ(pixels[2], 0x7F402010u);
}

// Rectangles are given as xmin, xmax, ymin, ymax. In the second row the point (-3, -2) pushes
// three columns and two rows off the destination, so the source starts at (3, 2) and ends at 3 + 6
// = 9 and 2 + 5 = 7. In the last row, clipping xmin from INT32_MIN to 0 moves the point by 2^31,
// from INT32_MIN to 0, a distance that needs more than 32 bits.
TEST(CopyRect, ClippingTable) {
    struct Case {
        SRECT source;
        PixelPoint point;
        bool ok;
        SRECT srcClip, dstClip;
    };
    // Source 10 x 8, destination 6 x 5.
    const Case cases[] = {
        {{0, 4, 0, 3}, {1, 1}, true, {0, 4, 0, 3}, {1, 5, 1, 4}},
        {{0, 10, 0, 8}, {-3, -2}, true, {3, 9, 2, 7}, {0, 6, 0, 5}},
        {{-2, 3, -1, 2}, {0, 0}, true, {0, 3, 0, 2}, {2, 5, 1, 3}},
        {{4, 0, 3, 0}, {0, 0}, true, {0, 4, 0, 3}, {0, 4, 0, 3}},
        {{0, 4, 0, 3}, {6, 0}, false, {}, {}},
        {{12, 14, 0, 3}, {0, 0}, false, {}, {}},
        {{0, 4, 0, 3}, {INT32_MAX - 1, 0}, false, {}, {}},
        // Offsets whose differences span more than the int32 range.
        {{0, 4, 0, 3}, {INT32_MIN, 0}, false, {}, {}},
        {{0, 4, 0, 3}, {0, INT32_MIN + 1}, false, {}, {}},
        {{INT32_MIN, 4, 0, 3}, {0, 0}, false, {}, {}},
        {{0, 4, INT32_MIN, 3}, {-2, 0}, false, {}, {}},
        {{INT32_MIN, 4, 0, 3}, {INT32_MIN, 1}, true, {0, 4, 0, 3}, {0, 4, 1, 4}},
    };
    for (const Case& c : cases) {
        SRECT src, dst;
        const bool ok = clipCopyRects(10, 8, 6, 5, c.source, c.point, src, dst);
        EXPECT_EQ(ok, c.ok) << c.source.xmin << "," << c.point.x;
        // The clipped rectangles are compared only after an accepted copy; nothing is required of
        // the two outputs when the call refuses.
        if (ok && c.ok) {
            EXPECT_EQ(src, c.srcClip);
            EXPECT_EQ(dst, c.dstClip);
        }
    }
}

// Fills a surface with repeatable pixels: the same size, format and seed give the same content,
// which lets tests rebuild identical inputs. 32-bit words are premultiplied, no colour exceeding
// alpha. With a = 128 and a state byte of 200, c is 200 * 128 / 255 = 100 and the word is
// 0x80643221. Format 0 takes the top 15 bits of the state, leaving the pixel's highest bit clear.
// The surface is returned unlocked.
std::unique_ptr<MemoryBitmapSurface> filledSurface(int32_t w, int32_t h, uint32_t format, uint32_t seed) {
    auto surface = MemoryBitmapSurface::create(w, h, format);
    EXPECT_TRUE(surface->lock());
    uint8_t* bits = surface->lockedBits();
    uint32_t state = seed;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            const uint32_t a = (state >> 24) & 0xff;
            const uint32_t c = ((state >> 8) & 0xff) * a / 255;
            const uint32_t word = (a << 24) | (c << 16) | ((c / 2) << 8) | (c / 3);
            if (format == 0) {
                reinterpret_cast<uint16_t*>(bits + static_cast<ptrdiff_t>(y) * surface->rowBytes())[x] =
                    static_cast<uint16_t>(state >> 17);
            } else {
                reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(y) * surface->rowBytes())[x] = word;
            }
        }
    }
    surface->unlock();
    return surface;
}

// Takes a snapshot of all rows at their full rowBytes() stride. Callers that index it as (y *
// width + x) * 4 depend on 32-bit rows having no padding.
std::vector<uint8_t> surfaceBytes(BitmapSurface& surface) {
    EXPECT_TRUE(surface.lock());
    const uint8_t* bits = surface.lockedBits();
    std::vector<uint8_t> out(bits, bits + static_cast<size_t>(surface.rowBytes()) * surface.height());
    surface.unlock();
    return out;
}

// Covers both values of replace with both 32-bit destinations. Only replacing into format 2 keeps
// the source words, alpha included; replacing into format 1 still composites, as that format has
// no alpha to store.
TEST(CopyRect, ReplaceCopiesAlphaExactlyAndOverCompositesIntoOpaque) {
    auto source = filledSurface(8, 8, 2, 1);
    for (const bool replace : {true, false}) {
        for (const uint32_t destFormat : {1u, 2u}) {
            auto dest = filledSurface(8, 8, destFormat, 2);
            const std::vector<uint8_t> before = surfaceBytes(*dest);
            const std::vector<uint8_t> src = surfaceBytes(*source);
            SRECT changed;
            copyRect(CopySource::fromSurface(*source), *dest, SRECT{0, 8, 0, 8}, {0, 0}, nullptr, nullptr, replace,
                     &changed, nullptr);
            EXPECT_EQ(changed, (SRECT{0, 8, 0, 8}));
            const std::vector<uint8_t> after = surfaceBytes(*dest);
            const bool exact = replace && destFormat == 2;
            for (size_t i = 0; i < after.size(); i += 4) {
                uint32_t s, d, r;
                std::memcpy(&s, &src[i], 4);
                std::memcpy(&d, &before[i], 4);
                std::memcpy(&r, &after[i], 4);
                uint32_t expected = d;
                // The expected value comes from the row procedure itself, run on a single pixel
                // with the old destination word as backdrop. This checks which operation copyRect
                // picked; the arithmetic is pinned by MatchNumpyTranscription.
                RowJob job{&expected, &s, 1, 0, 0};
                if (exact) {
                    expected = s;
                } else {
                    rowBlendOver32(job);
                }
                ASSERT_EQ(r, expected) << "replace " << replace << " format " << destFormat << " at " << i / 4;
            }
        }
    }
}

TEST(CopyRect, RefusedRectanglesChangeNothing) {
    auto source = filledSurface(8, 8, 2, 3);
    auto dest = filledSurface(8, 8, 2, 4);
    const std::vector<uint8_t> before = surfaceBytes(*dest);
    // A default rectangle, one with xmin above xmax, one of zero height, and one starting past the
    // source's eight columns. The reversed one must be turned down by copyRect itself, because
    // clipCopyRects accepts swapped edges and puts them in order, as ClippingTable shows.
    const SRECT refused[] = {SRECT{}, SRECT{5, 2, 0, 4}, SRECT{0, 4, 4, 4}, SRECT{9, 12, 0, 4}};
    for (const SRECT& r : refused) {
        copyRect(CopySource::fromSurface(*source), *dest, r, {0, 0}, nullptr, nullptr, true, nullptr, nullptr);
        EXPECT_EQ(surfaceBytes(*dest), before);
    }
}

TEST(CopyRect, AlphaBitmapMasksTheSource) {
    auto source = filledSurface(6, 6, 1, 5);
    auto alpha = filledSurface(4, 4, 2, 6);
    auto dest = MemoryBitmapSurface::create(6, 6, 2);
    // The destination has to start at zero, since pixels outside the alpha bitmap are expected to
    // read 0 after the copy.
    dest->clearRect();
    const PixelPoint alphaPoint{2, 2};
    copyRect(CopySource::fromSurface(*source), *dest, SRECT{0, 6, 0, 6}, {0, 0}, alpha.get(), &alphaPoint, true,
             nullptr, nullptr);
    const std::vector<uint8_t> src = surfaceBytes(*source);
    const std::vector<uint8_t> mask = surfaceBytes(*alpha);
    const std::vector<uint8_t> out = surfaceBytes(*dest);
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 6; ++x) {
            uint32_t got;
            std::memcpy(&got, &out[(y * 6 + x) * 4], 4);
            // The source's corner lands on alpha pixel (2, 2): only source 0..2 lies under the alpha bitmap.
            if (x >= 2 || y >= 2) {
                EXPECT_EQ(got, 0u) << x << "," << y;
                continue;
            }
            uint32_t s, m;
            std::memcpy(&s, &src[(y * 6 + x) * 4], 4);
            // Source pixel (x, y) is masked by alpha pixel (x + 2, y + 2). The alpha bitmap is 4 x
            // 4, so only a 2 x 2 corner of the source overlaps it.
            std::memcpy(&m, &mask[((y + 2) * 4 + (x + 2)) * 4], 4);
            // The source is format 1, whose stored alpha byte is arbitrary here, so it counts as
            // opaque before the mask scales it.
            uint32_t expected = s | 0xff000000u;
            rowAlphaMask(&expected, &m, 1);
            EXPECT_EQ(got, expected) << x << "," << y;
        }
    }
}

TEST_F(CopyBands, SamePixelsWithZeroOneAndFifteenWorkers) {
    platform::SpinLock reservations;
    BackgroundThreadManager two(reservations, 2);
    BackgroundThreadManager sixteen(reservations, 16);
    struct Setup {
        const char* name;
        BackgroundThreadManager* pool;
    };
    const Setup setups[] = {{"none", nullptr}, {"one", &two}, {"fifteen", &sixteen}};
    // Asked for 15 workers, the pool built with 2 answers 1 and the pool built with 16 answers 15,
    // which is where the names in setups come from.
    ASSERT_EQ(sixteen.acquireWorkers(15, nullptr, false), 15);
    ASSERT_EQ(two.acquireWorkers(15, nullptr, false), 1);
    for (const uint32_t destFormat : {0u, 1u, 2u}) {
        // The run without a pool comes first in setups and becomes the reference for this format,
        // so that entry has to stay first.
        std::vector<uint8_t> reference;
        for (const Setup& setup : setups) {
            // Both surfaces are rebuilt from the same seeds for every setup. The copy blends, so a
            // destination left from the previous run would change the result.
            auto source = filledSurface(300, 260, 2, 7);
            auto dest = filledSurface(300, 260, destFormat, 8);
            // The copy is 297 x 258 pixels, leaving three columns and two rows of the destination
            // untouched; comparing whole surfaces also catches a band that writes past its share.
            // For format 0 the row job carries a row number for the dither, so each band must
            // start from its real row.
            copyRect(CopySource::fromSurface(*source), *dest, SRECT{3, 300, 1, 259}, {0, 0}, nullptr, nullptr, false,
                     nullptr, setup.pool);
            const std::vector<uint8_t> out = surfaceBytes(*dest);
            if (reference.empty()) {
                reference = out;
            } else {
                EXPECT_EQ(out, reference) << setup.name << " format " << destFormat;
            }
        }
    }
    // Every reserved worker came back.
    EXPECT_EQ(sixteen.acquireWorkers(15, nullptr, false), 15);
    EXPECT_EQ(two.acquireWorkers(15, nullptr, false), 1);
}

// The rectangle reaches outside the 5 x 4 surface and clips to x 0 to 2 and y 1 to 4. The colour
// is stored as given, without blending, so colour 0 clears the pixels. Both colours use the same
// rectangle, which keeps the first snapshot valid for the pixels outside it.
TEST(FillSurfaceRect, FillsThirtyTwoBitSurfacesOnly) {
    for (const uint32_t format : {0u, 1u, 2u}) {
        auto surface = filledSurface(5, 4, format, 9);
        const std::vector<uint8_t> before = surfaceBytes(*surface);
        for (const uint32_t color : {0u, 0x80402010u}) {
            fillSurfaceRect(surface.get(), SRECT{-2, 2, 1, 9}, color);
            const std::vector<uint8_t> after = surfaceBytes(*surface);
            if (format == 0) {
                EXPECT_EQ(after, before);
                continue;
            }
            for (int32_t y = 0; y < 4; ++y) {
                for (int32_t x = 0; x < 5; ++x) {
                    uint32_t got, old;
                    std::memcpy(&got, &after[(y * 5 + x) * 4], 4);
                    std::memcpy(&old, &before[(y * 5 + x) * 4], 4);
                    EXPECT_EQ(got, (x < 2 && y >= 1) ? color : old) << x << "," << y;
                }
            }
        }
    }
}

// A 32-bit surface whose pixels the GPU also keeps: it notes what its accelerated interface is asked.
class GpuKeptTestSurface final : public BitmapSurface, public AcceleratedSurface {
public:
    // The base is constructed before storage_ exists, so the backing can only be attached in the
    // body. The surface then points into the vector, which must not be resized. The vector starts
    // zeroed, so untouched pixels read 0.
    GpuKeptTestSurface(int32_t width, int32_t height, int32_t flags)
        : BitmapSurface(nullptr, width, height, 2, flags), storage_(static_cast<size_t>(width) * height * 4) {
        setBacking(storage_.data(), width * 4, storage_.data() + storage_.size());
    }
    bool isValid() const override { return true; }
    AcceleratedSurface* accelerated() override { return this; }
    bool hasGpuContext() override { return gpuContext; }
    // Records the request and changes no pixels, even when it reports success. A test can
    // therefore tell from the stored pixels whether the CPU did the filling.
    bool fill(const SRECT& rect, uint32_t) override {
        fills.push_back(rect);
        return fillSucceeds;
    }
    // The return value is a marker: copyRect is expected to hand it back to its caller, while a
    // copy without an upload returns 0.
    int32_t upload(const SRECT& changed, bool merged) override {
        uploads.push_back(changed);
        uploadsMerged.push_back(merged);
        return 77;
    }

    bool gpuContext = true;
    bool fillSucceeds = true;
    std::vector<SRECT> fills;
    std::vector<SRECT> uploads;
    std::vector<bool> uploadsMerged;

private:
    std::vector<uint8_t> storage_;
};

// A GPU-resident destination takes the source's pixels as they are (the GPU merges them) and is told
// the changed rectangle and whether the caller asked to merge; without the flag the CPU composites.
TEST(CopyRect, GpuResidentDestinationsTakeAReplacingCopyAndAnUpload) {
    struct Case {
        const char* name;
        int32_t flags;
        bool replace;
        int32_t result;
        bool uploaded;
    };
    const Case cases[] = {
        {"resident, merging", kSurfaceFlagGpuResident, false, 77, true},
        {"resident, replacing", kSurfaceFlagGpuResident, true, 77, true},
        {"not resident, merging", 0, false, 0, false},
    };
    auto source = filledSurface(8, 8, 2, 5);
    const std::vector<uint8_t> src = surfaceBytes(*source);
    for (const Case& c : cases) {
        GpuKeptTestSurface dest(8, 8, c.flags);
        // Without a context the fill below goes to the CPU and really stores the backdrop. The
        // setting stays off during the copy, yet the resident cases still expect an upload: the
        // flag decides that, not the context.
        dest.gpuContext = false;
        fillSurfaceRect(&dest, SRECT{0, 8, 0, 8}, 0xff204060u);
        const std::vector<uint8_t> before = surfaceBytes(dest);
        const int32_t result = copyRect(CopySource::fromSurface(*source), dest, SRECT{2, 6, 1, 5}, {3, 2}, nullptr,
                                        nullptr, c.replace, nullptr, nullptr);
        EXPECT_EQ(result, c.result) << c.name;
        const std::vector<uint8_t> after = surfaceBytes(dest);
        const bool copiedAsIs = c.flags != 0 || c.replace;
        for (int32_t y = 2; y < 6; ++y) {
            for (int32_t x = 3; x < 7; ++x) {
                uint32_t s, d, r;
                std::memcpy(&s, &src[static_cast<size_t>((y - 1) * 8 + x - 1) * 4], 4);
                // The source corner (2, 1) lands on (3, 2), so each destination pixel comes from
                // one column left and one row up.
                std::memcpy(&d, &before[static_cast<size_t>(y * 8 + x) * 4], 4);
                std::memcpy(&r, &after[static_cast<size_t>(y * 8 + x) * 4], 4);
                uint32_t expected = d;
                RowJob job{&expected, &s, 1, 0, 0};
                if (copiedAsIs) {
                    expected = s;
                } else {
                    rowBlendOver32(job);
                }
                ASSERT_EQ(r, expected) << c.name << " at " << x << "," << y;
            }
        }
        ASSERT_EQ(dest.uploads.size(), c.uploaded ? 1u : 0u) << c.name;
        if (c.uploaded) {
            EXPECT_EQ(dest.uploads[0], (SRECT{3, 7, 2, 6})) << c.name;
            // The upload's merge argument is the opposite of the caller's replace, although the
            // pixels handed over are the same in both resident cases.
            EXPECT_EQ(dest.uploadsMerged[0], !c.replace) << c.name;
        }
    }
}

// A fill goes to the GPU when the surface's device has a context and the GPU fills it; otherwise the CPU
// fills the clipped rectangle.
TEST(FillSurfaceRect, TheGpuFillsWhenItCan) {
    struct Case {
        bool gpuContext;
        bool fillSucceeds;
        bool askedGpu;
        bool filledOnCpu;
    };
    // In order: the GPU fills and the CPU stays out; the GPU is asked but fails, so the CPU takes
    // over; without a context the GPU is not asked at all, even though it would succeed.
    const Case cases[] = {{true, true, true, false}, {true, false, true, true}, {false, true, false, true}};
    for (const Case& c : cases) {
        GpuKeptTestSurface surface(4, 4, 0);
        surface.gpuContext = c.gpuContext;
        surface.fillSucceeds = c.fillSucceeds;
        fillSurfaceRect(&surface, SRECT{-3, 2, 1, 9}, 0x80402010u);
        ASSERT_EQ(surface.fills.size(), c.askedGpu ? 1u : 0u);
        if (c.askedGpu) {
            EXPECT_EQ(surface.fills[0], (SRECT{0, 2, 1, 4})) << "the clipped rectangle";
        }
        const std::vector<uint8_t> after = surfaceBytes(surface);
        uint32_t corner;
        // Pixel (1, 1) lies inside the clipped rectangle, so it holds the colour after a CPU fill
        // and the initial 0 when only the GPU was asked.
        std::memcpy(&corner, &after[(1 * 4 + 1) * 4], 4);
        EXPECT_EQ(corner, c.filledOnCpu ? 0x80402010u : 0u) << c.gpuContext << c.fillSucceeds;
    }
}

}  // namespace
}  // namespace lumio
