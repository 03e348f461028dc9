/*
 * Builds and refreshes a chain of half-size copies of a bitmap, averaged from 2 x 2 pixel blocks.
 * reducedLevelFor adds an empty level below a store, and buildReducedLevel later fills it from the
 * nearest larger store with pixels, or through a reduced decode when there is none. Where several
 * halvings lie between, they pass through a scratch band, one destination row at a time.
 * updateReducedLevels carries a changed area down the chain, larger levels first, since the
 * smaller ones read from them.
 */
#include "render/bitmap/ReducedLevels.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/geom/SRECT.h"
#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/StoreCacheItems.h"
#include "render/bitmap/decode/ImageDecodeContext.h"
#include "render/software/RasterTables.h"

namespace lumio {

namespace {

// The four 8-bit channels of source pixel x of a row, as an Argb32 word split into bytes.
struct ChannelSums {
    // Four samples add up to at most 4 * 255 = 1020, so a sum cannot overflow.
    uint32_t blue = 0, green = 0, red = 0, alpha = 0;
    void add(uint32_t w) {
        blue += w & 0xff;
        green += (w >> 8) & 0xff;
        red += (w >> 16) & 0xff;
        alpha += w >> 24;
    }
};

// Source pixel x of a row in Format (Indexed8 through the table, which is never null there).
template <SBitmapFormat Format>
uint32_t sourceWord(const uint8_t* row, int32_t x, const BitmapColorTable* table) {
    if constexpr (Format == SBitmapFormat::Argb32) {
        // Reading single bytes needs no alignment. Alpha is made unsigned before its shift,
        // because 24 places would carry it into the sign bit of an int.
        const uint8_t* p = row + x * 4;
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    } else if constexpr (Format == SBitmapFormat::Rgb555) {
        const auto& e = rasterTables().expand5;
        // The format stores no alpha, so its pixels come out opaque.
        const uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
        return 0xff000000u | (uint32_t{e[(v >> 10) & 31]} << 16) | (uint32_t{e[(v >> 5) & 31]} << 8) | e[v & 31];
    } else {
        return table->entries[row[x]];
    }
}

// Puts blue at the lowest address and alpha at the highest, as sourceWord reads Argb32, so the
// output of one halving can be the input of the next.
void storeWord(uint8_t* p, uint32_t w) {
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
    p[2] = static_cast<uint8_t>(w >> 16);
    p[3] = static_cast<uint8_t>(w >> 24);
}

// Tests the store's own buffer only. A surface-backed store has its pixels elsewhere, so callers
// check that flag as well.
bool storeHasPixels(const SBitmapCore& store) { return store.buffer() != nullptr; }

}  // namespace

namespace {

// downsampleRows for one source format, chosen once for the whole band rather than for every pixel.
template <SBitmapFormat Format>
void downsampleRowsOf(const uint8_t* srcAt, int32_t srcRowBytes, uint8_t* dstAt, int32_t dstRowBytes, int32_t width,
                      int32_t height, const BitmapColorTable* colorTable) {
    for (int32_t y = 0; y < height; ++y) {
        // Widening before the multiplication keeps the offset from overflowing 32 bits.
        const uint8_t* top = srcAt + static_cast<ptrdiff_t>(srcRowBytes) * 2 * y;
        const uint8_t* bottom = top + srcRowBytes;
        uint8_t* out = dstAt + static_cast<ptrdiff_t>(dstRowBytes) * y;
        for (int32_t x = 0; x < width; ++x) {
            // All four samples are read before the result is stored. Together with the
            // left-to-right, top-down order this lets source and destination be the same Argb32
            // band with the same row size, as buildReducedLevel uses it: a write never lands on a
            // pixel still to be read.
            ChannelSums sums;
            sums.add(sourceWord<Format>(top, 2 * x, colorTable));
            sums.add(sourceWord<Format>(top, 2 * x + 1, colorTable));
            sums.add(sourceWord<Format>(bottom, 2 * x, colorTable));
            sums.add(sourceWord<Format>(bottom, 2 * x + 1, colorTable));
            // Dropping two bits divides by 4 and rounds down: 255, 255, 255 and 254 sum to 1019
            // and give 254.
            storeWord(out + x * 4, (sums.alpha >> 2) << 24 | (sums.red >> 2) << 16 | (sums.green >> 2) << 8 |
                                       (sums.blue >> 2));
        }
    }
}

}  // namespace

void downsampleRows(const uint8_t* srcAt, int32_t srcRowBytes, uint32_t srcFormat, uint8_t* dstAt,
                    int32_t dstRowBytes, int32_t width, int32_t height, const BitmapColorTable* colorTable) {
    switch (srcFormat) {
        case formatCode(SBitmapFormat::Argb32):
            downsampleRowsOf<SBitmapFormat::Argb32>(srcAt, srcRowBytes, dstAt, dstRowBytes, width, height, colorTable);
            break;
        case formatCode(SBitmapFormat::Rgb555):
            downsampleRowsOf<SBitmapFormat::Rgb555>(srcAt, srcRowBytes, dstAt, dstRowBytes, width, height, colorTable);
            break;
        case formatCode(SBitmapFormat::Indexed8): {
            // Without a table every indexed pixel reads as 0.
            static const BitmapColorTable kNoColours{};
            downsampleRowsOf<SBitmapFormat::Indexed8>(srcAt, srcRowBytes, dstAt, dstRowBytes, width, height,
                                                      colorTable != nullptr ? colorTable : &kNoColours);
            break;
        }
        default: break;
    }
}

void downsampleHalf(const uint8_t* src, int32_t srcRowBytes, uint32_t srcFormat, uint8_t* dst, int32_t dstRowBytes,
                    const PixelBand& band, const BitmapColorTable* colorTable) {
    // Source column 2 * x0 starts at byte 2 * x0 * bits / 8, which is x0 * bits / 4. At 16 bits,
    // x0 = 3 gives byte 12, where pixel 6 begins.
    const uint8_t* srcAt = src + static_cast<ptrdiff_t>(srcRowBytes) * 2 * band.y0 +
                           static_cast<ptrdiff_t>(band.x0) * bitmapBitsPerPixel(srcFormat) / 4;
    uint8_t* dstAt = dst + static_cast<ptrdiff_t>(dstRowBytes) * band.y0 + static_cast<ptrdiff_t>(band.x0) * 4;
    downsampleRows(srcAt, srcRowBytes, srcFormat, dstAt, dstRowBytes, band.x1 - band.x0, band.y1 - band.y0,
                   colorTable);
}

// Returns the next smaller level, creating it without pixels on first use. Both sides must be even
// and at least 2, so a 12 x 8 store gets 6 x 4 and then 3 x 2, where the chain ends and the answer
// is null.
SBitmapCore* SBitmapCore::reducedLevelFor(ImageDecodeHost& player) {
    if (flags.noReducedLevels) return nullptr;
    if (reducedLevel_ != nullptr) return reducedLevel_.get();
    const int32_t w = width();
    const int32_t h = height();
    if ((w & 1) != 0 || h < 2 || w < 2 || (h & 1) != 0) return nullptr;
    auto level = std::make_unique<SBitmapCore>();
    level->setGeometry(SBitmapFormat::Argb32, w / 2, h / 2, 4 * (w / 2));
    // A plain back pointer, as the parent owns the level through reducedLevel_.
    level->parentLevel_ = this;
    level->flags.transparent = flags.transparent;
    level->flags.transparentBorder = flags.transparentBorder;
    level->flags.borderAnalyzed = flags.borderAnalyzed;
    // The item is what ensureBits calls to build the pixels, so a level without one would stay
    // empty when locked.
    level->setCacheItem(std::make_unique<ReducedLevelItem>(player.bitmapCache(), *level));
    reducedLevel_ = std::move(level);
    return reducedLevel_.get();
}

// Runs on the level to be filled. The rectangle is in this level's pixels with inclusive maxima,
// and null means the whole level.
void SBitmapCore::buildReducedLevel(const SRECT* rect) {
    SBitmapCore& level = *this;
    // Step 1: the work area in the level's pixels.
    int32_t x0 = 0, x1 = width(), y0 = 0, y1 = height();
    if (rect != nullptr) {
        x0 = std::max(rect->xmin, 0);
        // Adding 1 turns the inclusive maximum into an exclusive end: xmax 60 in a level 50 wide
        // gives min(61, 50) = 50.
        x1 = std::min(rect->xmax + 1, width());
        y0 = std::max(rect->ymin, 0);
        y1 = std::min(rect->ymax + 1, height());
    }
    if (x1 <= x0 || y1 <= y0) {
        if (cacheItem_ != nullptr) cacheItem_->insert();
        return;
    }
    // Step 2: the nearest larger store with pixels, and how many halvings lie between.
    SBitmapCore* source = parentLevel_;
    if (source == nullptr) return;
    // The source is 2 * factor times as large as this level, and steps halvings lead here. A
    // parent with pixels gives 1 and 1, the store two further up gives 4 and 3.
    int32_t factor = 1;
    int32_t steps = 1;
    while (!storeHasPixels(*source) && !source->flags.surfaceBacked && source->parentLevel_ != nullptr) {
        source = source->parentLevel_;
        factor *= 2;
        steps += 1;
    }
    // Step 3: with nothing decoded, decode reduced straight from the image record when it is close enough.
    if (!storeHasPixels(*source) && !source->flags.surfaceBacked) {
        // Beyond a reduction of 8, the level three halvings below the source is built first and
        // becomes the source. Dividing factor by 8 and taking 3 from steps accounts for that: 16
        // and 5 become 2 and 2.
        if (factor > 4) {
            SBitmapCore* third = source->reducedLevel_.get();
            for (int32_t i = 1; i < 3 && third != nullptr; ++i) third = third->reducedLevel_.get();
            if (third != nullptr && third != this) {
                third->buildReducedLevel(nullptr);
                source = third;
                factor /= 8;
                steps -= 3;
            }
        } else {
            // Both counts are put back after the decode, so locks and pins already held on this
            // level stay balanced.
            const int32_t lockCount = lockCount_;
            const int32_t pinCount = pinCount_;
            const bool decoded = decodeReduced(level, *source, 2 * factor);
            setLockAndPinCounts(lockCount, pinCount);
            if (decoded) {
                if (cacheItem_ != nullptr) cacheItem_->insert();
                return;
            }
        }
    }
    // Step 4: read the source.
    source->lockBits(false);
    const uint8_t* sourceBits = source->lockedBits();
    if (sourceBits == nullptr) {
        // The lock was counted even though it gave no pixels, so it still has to be undone.
        source->unlockBits();
        return;
    }
    // Step 5: the level's own buffer, rows aligned to 32 bytes.
    if (buffer() == nullptr) {
        // initialize sets the lock count to 0, but this may run inside lockBits, which has already
        // counted its lock and needs the count for ensureBits to publish the pixels.
        const int32_t lockCount = lockCount_;
        (void)initialize(SBitmapFormat::Argb32, width(), height(), nullptr, true, false);
        lockCount_ = lockCount;
        flags.transparent = source->flags.transparent;
        if (buffer() == nullptr) {
            source->unlockBits();
            return;
        }
    }
    // Step 6: a scratch band for the intermediate halvings.
    const int32_t scratchRowBytes = 4 * factor * width();
    std::unique_ptr<uint8_t[]> scratch;
    if (steps >= 2) {
        const int64_t scratchBytes = int64_t{scratchRowBytes} * factor;
        if (scratchBytes > INT32_MAX) std::abort();
        scratch = std::make_unique<uint8_t[]>(static_cast<size_t>(scratchBytes));
    }
    // Step 7: one destination row at a time.
    const BitmapColorTable* table = source->colorTablePointer();
    const uint32_t sourceFormat = source->format();
    const int32_t sourceRowBytes = source->rowBytes();
    uint8_t* levelBits = buffer();
    for (int32_t y = y0; y < y1; ++y) {
        // Level row y covers source rows 2f·y to 2f·(y + 1) and columns 2f·x0 to 2f·x1.
        const uint8_t* from = sourceBits + static_cast<ptrdiff_t>(sourceRowBytes) * 2 * y * factor +
                              static_cast<ptrdiff_t>(x0) * 2 * factor * bitmapBitsPerPixel(sourceFormat) / 8;
        int32_t fromRowBytes = sourceRowBytes;
        uint32_t fromFormat = sourceFormat;
        int32_t bandWidth = (x1 - x0) * factor;
        int32_t bandHeight = factor;
        for (int32_t step = 1; step < steps; ++step) {
            // From the second pass on, the scratch band is both source and destination.
            downsampleRows(from, fromRowBytes, fromFormat, scratch.get(), scratchRowBytes, bandWidth, bandHeight,
                           table);
            bandWidth /= 2;
            bandHeight /= 2;
            from = scratch.get();
            fromRowBytes = scratchRowBytes;
            fromFormat = formatCode(SBitmapFormat::Argb32);
        }
        uint8_t* to = levelBits + static_cast<ptrdiff_t>(rowBytes()) * y + static_cast<ptrdiff_t>(x0) * 4;
        downsampleRows(from, fromRowBytes, fromFormat, to, rowBytes(), x1 - x0, 1, table);
    }
    // Step 8.
    source->unlockBits();
    if (cacheItem_ != nullptr) cacheItem_->insert();
}

void SBitmapCore::updateReducedLevels(const SRECT& rect) {
    SBitmapCore* child = reducedLevel_.get();
    if (child == nullptr) return;
    // Halving inclusive bounds keeps each touched block: columns 5 to 9 become 2 to 4, which cover
    // 4 to 9.
    const SRECT half{rect.xmin / 2, rect.xmax / 2, rect.ymin / 2, rect.ymax / 2};
    // A child without pixels is not built here, but the walk goes on, since a smaller level may
    // still have some.
    if (child->buffer() != nullptr) child->buildReducedLevel(&half);
    child->updateReducedLevels(half);
}

}  // namespace lumio
