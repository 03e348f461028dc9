/*
 * Per-channel arithmetic on 32-bit surfaces. Channel copy, merge, palette map and threshold each
 * pass a small function to forEachChannelOpPixelPair(), which clips, locks and walks source and
 * destination together. The colour transform works in place instead: it builds lookup tables once,
 * then runs colorTransformRows() on bands of rows, some on pool workers and the last on the
 * calling thread. Where straight colours are needed, words are un-premultiplied on the way in and
 * premultiplied again on the way out.
 */
#include "render/bitmap/ChannelOps.h"

#include <algorithm>

#include "base/geom/ColorTransform.h"
#include "render/bitmap/BandWork.h"
#include "render/bitmap/LockedSurfaceWords.h"
#include "render/software/RasterTables.h"

namespace lumio {

namespace {

// Runs `visit(destinationWord, sourceWord)` over every pixel pair of the clipped rectangles, rows top
// to bottom, each left to right.
template <typename Visit>
void forEachChannelOpPixelPair(BitmapSurface& destination, BitmapSurface& source, const SRECT& sourceRect, PixelPoint destPoint,
                      Visit&& visit) {
    if (!destination.isValid() || !source.isValid()) return;
    SRECT srcClip, dstClip;
    // The two clipped rectangles are walked with the source's size, row for row and column for
    // column. With nothing left to copy, visit never runs.
    if (!clipCopyRects(source.width(), source.height(), destination.width(), destination.height(), sourceRect,
                       destPoint, srcClip, dstClip))
        return;
    LockedSurfaceWords to(destination, dstClip);
    LockedSurfaceWords from(source, srcClip);
    if (!to.ready() || !from.ready()) return;
    for (int32_t y = 0; y < srcClip.ymax - srcClip.ymin; ++y) {
        uint32_t* out = to.row(dstClip.ymin + y) + dstClip.xmin;
        const uint32_t* in = from.row(srcClip.ymin + y) + srcClip.xmin;
        for (int32_t x = 0; x < srcClip.xmax - srcClip.xmin; ++x) visit(out[x], in[x]);
    }
}

uint32_t channelOpStraightWord(const BitmapSurface& surface, uint32_t word) {
    return isOpaqueWordSurface(surface) ? word : argbUnpremultiply(word);
}

// A straight colour stored into a surface: premultiplied by `alpha` when transparent, opaque otherwise.
uint32_t channelOpStoredWord(const BitmapSurface& surface, uint32_t straight, uint32_t alpha) {
    const uint32_t color = straight | kOpaqueAlphaBits;
    return isOpaqueWordSurface(surface) ? color : argbScale(color, alpha);
}

// Answers the bit position of a single channel, or -1 for any other value, including a combination
// of channels. Callers must test for -1 before shifting.
int32_t bitmapChannelShift(uint32_t channel) {
    switch (channel) {
        case kChannelRed: return 16;
        case kChannelGreen: return 8;
        case kChannelBlue: return 0;
        case kChannelAlpha: return 24;
        default: return -1;
    }
}

// The tables and mode of one colour transform pass.
struct ColorTransformPass {
    BitmapSurface* surface = nullptr;
    SRECT rect;
    ColorTransform transform;
    bool alphaScaleOnly = false;
    bool plain = false;
    std::array<uint8_t, 256> red{}, green{}, blue{}, alpha{};
};

uint32_t scaleAllChannels(uint32_t p, uint32_t f) {
    // Scales two channels per multiplication, with 8 spare bits above each. This holds for f up to
    // 256, where the word comes back unchanged. With f 128, 0x80402010 becomes 0x40201008.
    return ((f * ((p >> 8) & 0x00FF00FFu)) & 0xFF00FF00u) | (((f * (p & 0x00FF00FFu)) >> 8) & 0x00FF00FFu);
}

uint32_t colorTransformPixel(const ColorTransformPass& pass, uint32_t p, const std::array<uint32_t, 256>& recip) {
    const uint32_t a = p >> 24;
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // On this path the surface is opaque and alpha stays at 255, so the stored channels already
    // are straight colours and go directly through the tables.
    if (pass.plain)
        return uint32_t{pass.alpha[a]} << 24 | uint32_t{pass.red[r]} << 16 | uint32_t{pass.green[g]} << 8 | pass.blue[b];
    const uint32_t newAlpha = pass.alpha[a];
    if (newAlpha == 0) return 0;
    // Undoes the premultiplication through the reciprocal table. Masking to 16 bits and dividing
    // by 256 keeps the result within 0 to 255, so it is always a valid table index.
    auto straight = [&](uint32_t c) { return a < 255 ? ((c * recip[a]) & 0xFFFF) / 256 : c; };
    auto channel = [&](const std::array<uint8_t, 256>& table, uint32_t c) {
        // Premultiplies by the new alpha. Using newAlpha + 1 lets 255 leave the value unchanged;
        // with newAlpha 127 a table value of 200 becomes 128 * 200 >> 8 = 100.
        return ((newAlpha + 1) * table[straight(c)]) >> 8;
    };
    return newAlpha << 24 | channel(pass.red, r) << 16 | channel(pass.green, g) << 8 | channel(pass.blue, b);
}

// Runs on a worker or on the caller, over its own rows only. The band is cut to the surface first,
// and an empty one returns before anything is locked.
void colorTransformRows(void* context, int32_t firstRow, int32_t endRow) {
    const ColorTransformPass& pass = *static_cast<const ColorTransformPass*>(context);
    BitmapSurface& surface = *pass.surface;
    const SRECT band{std::max(pass.rect.xmin, 0), std::min(pass.rect.xmax, surface.width()), std::max(firstRow, 0),
                     std::min(endRow, surface.height())};
    if (band.xmin >= band.xmax || band.ymin >= band.ymax) return;
    LockedSurfaceWords words(surface, band);
    if (!words.ready()) return;
    const std::array<uint32_t, 256>& recip = rasterTables().alphaReciprocal;
    // Limited to 0 to 256 because scaleAllChannels() would spill one channel into the next above
    // that.
    const uint32_t factor = static_cast<uint32_t>(std::clamp<int32_t>(pass.transform.channels.alpha.multiply, 0, 256));
    for (int32_t y = band.ymin; y < band.ymax; ++y) {
        uint32_t* row = words.row(y);
        for (int32_t x = band.xmin; x < band.xmax; ++x)
            row[x] = pass.alphaScaleOnly ? scaleAllChannels(row[x], factor) : colorTransformPixel(pass, row[x], recip);
    }
}

// Compares whole masked words as unsigned numbers, so the highest channel left by the mask weighs
// most. An operation outside the listed ones passes no pixel.
bool thresholdPasses(ThresholdOperation operation, uint32_t value, uint32_t threshold) {
    switch (operation) {
        case ThresholdOperation::Less: return value < threshold;
        case ThresholdOperation::Greater: return value > threshold;
        case ThresholdOperation::Equal: return value == threshold;
        case ThresholdOperation::NotEqual: return value != threshold;
        case ThresholdOperation::LessEqual: return value <= threshold;
        case ThresholdOperation::GreaterEqual: return value >= threshold;
    }
    return false;
}

}  // namespace

std::array<uint8_t, 256> buildChannelTable(int32_t multiplier, int32_t offset) {
    std::array<uint8_t, 256> table{};
    for (int32_t i = 0; i < 256; ++i) {
        // The multiplier counts in 256ths and the offset in whole channel steps. Multiplier 128
        // with offset 10 turns 200 into (2560 + 25600) >> 8 = 110; sums outside 0 to 255 are
        // clamped, so nothing wraps.
        const int32_t sum = offset * 256 + i * multiplier;
        table[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(sum >> 8, 0, 255));
    }
    return table;
}

void colorTransformSurface(BitmapSurface& surface, const SRECT& rect, const ColorTransform& transform,
                           BackgroundThreadManager* workers) {
    if (transform.flags == 0 || !surface.isValid() || rect.xmin >= rect.xmax || rect.ymin >= rect.ymax) return;
    // Finds out before any worker is reserved whether the rectangle can be locked, and stays in
    // scope until the bands are done.
    LockedSurfaceWords whole(surface, rect);
    if (!whole.ready()) return;

    ColorTransformPass pass;
    pass.surface = &surface;
    pass.rect = rect;
    pass.transform = transform;
    const auto& c = transform.channels;
    // With the colours untouched and only alpha multiplied, a premultiplied pixel changes by the
    // same factor in all four channels, so no table lookup or un-premultiplying is needed.
    pass.alphaScaleOnly = c.red.multiply == 256 && c.green.multiply == 256 && c.blue.multiply == 256 &&
                          c.red.add == 0 && c.green.add == 0 && c.blue.add == 0 && c.alpha.add == 0;
    // Both alpha conditions make sure that an alpha of 255 maps to 255 again, so an opaque surface
    // needs no premultiplying.
    pass.plain = c.alpha.multiply >= 256 && c.alpha.add >= 0 && isOpaqueWordSurface(surface);
    pass.red = buildChannelTable(c.red.multiply, c.red.add);
    pass.green = buildChannelTable(c.green.multiply, c.green.add);
    pass.blue = buildChannelTable(c.blue.multiply, c.blue.add);
    pass.alpha = buildChannelTable(c.alpha.multiply, c.alpha.add);
    // Without this a positive alpha offset would make empty pixels visible.
    pass.alpha[0] = 0;  // a fully transparent pixel stays transparent

    BandWorkers bands(workers, BackgroundJobKind::kBitmapRowConversion, BandWorkers::kMaxBandWorkers);
    const int32_t n = bands.count();
    // The caller counts as one more band and also takes the remainder. With 15 workers, 100 rows
    // give 6 each, 90 together, and the caller does the last 10. With fewer rows than bands the
    // workers get empty ranges and the caller does everything.
    const int32_t rows = (rect.ymax - rect.ymin) / (n + 1);
    for (int32_t i = 0; i < n; ++i)
        bands.start(i, colorTransformRows, &pass, rect.ymin + i * rows, rect.ymin + (i + 1) * rows);
    colorTransformRows(&pass, rect.ymin + n * rows, rect.ymax);
    // The bands point at pass on this stack frame, so they must end before it goes away.
    bands.finish();
}

void copySurfaceChannel(BitmapSurface& destination, BitmapSurface& source, const SRECT& sourceRect,
                        PixelPoint destPoint, uint32_t sourceChannel, uint32_t destChannel) {
    const int32_t from = bitmapChannelShift(sourceChannel);
    const int32_t to = bitmapChannelShift(destChannel);
    forEachChannelOpPixelPair(destination, source, sourceRect, destPoint, [&](uint32_t& d, uint32_t s) {
        // An unknown source channel supplies 0; an unknown destination channel leaves the colour
        // as it was.
        const uint32_t value = from < 0 ? 0 : (channelOpStraightWord(source, s) >> from) & 0xFF;
        uint32_t straight = channelOpStraightWord(destination, d);
        if (to >= 0) straight = (straight & ~(uint32_t{0xFF} << to)) | value << to;
        // Uses the alpha after the replacement, so writing the alpha channel premultiplies the
        // colour afresh with the new value.
        d = channelOpStoredWord(destination, straight, straight >> 24);
    });
}

void mergeSurfaces(BitmapSurface& destination, BitmapSurface& source, const SRECT& sourceRect, PixelPoint destPoint,
                   int32_t redMultiplier, int32_t greenMultiplier, int32_t blueMultiplier, int32_t alphaMultiplier) {
    forEachChannelOpPixelPair(destination, source, sourceRect, destPoint, [&](uint32_t& d, uint32_t s) {
        const uint32_t su = channelOpStraightWord(source, s);
        const uint32_t du = channelOpStraightWord(destination, d);
        auto blend = [&](int shift, int32_t m) {
            const int64_t sc = (su >> shift) & 0xFF;
            const int64_t dc = (du >> shift) & 0xFF;
            // A multiplier of 256 takes the source alone and 0 keeps the destination. Source 200
            // and destination 100 with 64 give (12800 + 19200) >> 8 = 125. Multipliers outside
            // that range can leave the byte range, and the mask then wraps the result: 512 gives
            // 300, stored as 44. The 64-bit terms hold any 32-bit multiplier.
            return static_cast<uint32_t>(((sc * m + dc * (256 - int64_t{m})) >> 8) & 0xFF);
        };
        const uint32_t straight = blend(16, redMultiplier) << 16 | blend(8, greenMultiplier) << 8 | blend(0, blueMultiplier);
        d = channelOpStoredWord(destination, straight, blend(24, alphaMultiplier));
    });
}

void paletteMapSurface(BitmapSurface& destination, BitmapSurface& source, const SRECT& sourceRect,
                       PixelPoint destPoint, const uint32_t* redTable, const uint32_t* greenTable,
                       const uint32_t* blueTable, const uint32_t* alphaTable) {
    forEachChannelOpPixelPair(destination, source, sourceRect, destPoint, [&](uint32_t& d, uint32_t s) {
        const uint32_t su = channelOpStraightWord(source, s);
        // A null table passes its channel through in place. A table entry is a full word, so one
        // channel can feed another: a red entry of 0x000000FF adds to blue.
        const uint32_t r = redTable != nullptr ? redTable[(su >> 16) & 0xFF] : su & 0xFF0000u;
        const uint32_t g = greenTable != nullptr ? greenTable[(su >> 8) & 0xFF] : su & 0xFF00u;
        const uint32_t b = blueTable != nullptr ? blueTable[su & 0xFF] : su & 0xFFu;
        const uint32_t a = alphaTable != nullptr ? alphaTable[su >> 24] : su & 0xFF000000u;
        const uint32_t sum = r + g + b + a;  // a wrapping sum: table values may carry into other channels
        d = channelOpStoredWord(destination, sum, sum >> 24);
    });
}

uint32_t thresholdSurface(BitmapSurface& destination, BitmapSurface& source, const SRECT& sourceRect,
                          PixelPoint destPoint, uint32_t threshold, uint32_t color, uint32_t mask,
                          ThresholdOperation operation, bool copySource) {
    // Both sides are masked, so bits outside the mask never decide. With mask 0x00FF0000 a
    // threshold of 0x12800034 becomes 0x00800000 and only that one byte is compared.
    const uint32_t limit = threshold & mask;
    uint32_t passed = 0;
    forEachChannelOpPixelPair(destination, source, sourceRect, destPoint, [&](uint32_t& d, uint32_t s) {
        if (thresholdPasses(operation, s & mask, limit)) {
            d = color;
            ++passed;
        } else if (copySource) {
            // Without copySource a pixel that fails the test keeps its destination word. Only
            // passing pixels inside the clip are counted, so the answer is 0 when nothing
            // overlaps.
            d = s;
        }
    });
    return passed;
}

}  // namespace lumio
