/*
 * Paints and composites bitmap fills. Setting a bitmap records it with its matrix, flags and mode;
 * preparing picks the size level, the sampling flags and offsets and the painters to install;
 * those painters then map device pixels back to 16.16 bitmap coordinates and sample there. Runs go
 * through a fast 32-bit sampler where it applies, straight into the target if no colour change is
 * needed, and through the per-pixel sampler otherwise. Preparation must come before painting, and
 * releasing drops what it built.
 */
#include "render/software/BitmapFill.h"

#include <algorithm>
#include <cmath>

#include "base/geom/SaturatingConversion.h"
#include "render/software/BitmapRunSampler.h"
#include "render/software/FillCompositing.h"
#include "render/software/FillKinds.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// Repeating fills wrap at widths beyond this.
constexpr int32_t kMaxRepeatSpan = 32766;

// The remainder of a negative index is negative in C++, so the span is added back: for size 10,
// index -1 gives 9 and 23 gives 3. The size must not be zero, which setBitmap sees to by refusing
// empty bitmaps.
int32_t wrapIndex(int64_t i, int32_t size) {
    const int64_t span = std::min(size, kMaxRepeatSpan);
    const int64_t r = i % span;
    return static_cast<int32_t>(r < 0 ? r + span : r);
}

struct Sampler {
    const BitmapFill& fill;
    const BitmapStore& bitmap;
    bool clipped;

    RPixel at(int64_t i, int64_t j) const {
        if (i >= 0 && j >= 0 && i < bitmap.width && j < bitmap.height) {
            return bitmap.pixel(static_cast<int32_t>(i), static_cast<int32_t>(j));
        }
        if (clipped) {
            // Clamps before narrowing, because a distant 64-bit index cut to 32 bits could land on
            // the wrong side of the bitmap.
            return bitmap.clampedPixel(static_cast<int32_t>(std::clamp<int64_t>(i, INT32_MIN, INT32_MAX)),
                                       static_cast<int32_t>(std::clamp<int64_t>(j, INT32_MIN, INT32_MAX)));
        }
        return bitmap.pixel(wrapIndex(i, bitmap.width), wrapIndex(j, bitmap.height));
    }

    // The shift rounds down, also below zero: -0x8000, half a pixel left of the edge, gives column
    // -1 and not 0.
    RPixel nearest(int64_t u, int64_t v) const { return at(u >> 16, v >> 16); }

    RPixel bilinear(int64_t u, int64_t v) const {
        const int64_t i = u >> 16, j = v >> 16;
        // The top 8 bits of the fraction place the sample between neighbours: u = 0x28000 gives
        // column 2 and fx = 0x80, halfway to column 3.
        const uint32_t fx = static_cast<uint32_t>((u >> 8) & 0xff), fy = static_cast<uint32_t>((v >> 8) & 0xff);
        // The right and lower neighbours wrap to the first column and row of a repeating fill; inside
        // the bitmap the four are read directly.
        const bool inside = i >= 0 && j >= 0 && i + 1 < bitmap.width && j + 1 < bitmap.height;
        const auto x0 = static_cast<int32_t>(i), y0 = static_cast<int32_t>(j);
        const RPixel p00 = inside ? bitmap.pixel(x0, y0) : at(i, j);
        const RPixel p10 = inside ? bitmap.pixel(x0 + 1, y0) : at(i + 1, j);
        const RPixel p01 = inside ? bitmap.pixel(x0, y0 + 1) : at(i, j + 1);
        const RPixel p11 = inside ? bitmap.pixel(x0 + 1, y0 + 1) : at(i + 1, j + 1);
        const TexelWeights w = texelWeights(fx, fy);
        const auto channel = [&](uint16_t RPixel::*c) {
            return static_cast<uint16_t>((w.w00 * (p00.*c) + w.w10 * (p10.*c) + w.w01 * (p01.*c) + w.w11 * (p11.*c)) >> 8);
        };
        return {channel(&RPixel::blue), channel(&RPixel::green), channel(&RPixel::red), channel(&RPixel::alpha)};
    }

    // The weighted average of the source pixels under a footprint of sx by sy (16.16).
    RPixel areaAverage(int64_t u, int64_t v, int64_t sx, int64_t sy, bool transparentRecord) const {
        // Both end indices are included, with the first and last weighted by how much of them is
        // covered. With u = 0x4000 and sx = 0x20000, columns 0 to 2 weigh 191, 256 and 64.
        const int64_t i0 = u >> 16, i1 = (u + sx) >> 16, j0 = v >> 16, j1 = (v + sy) >> 16;
        uint64_t sums[4] = {0, 0, 0, 0};
        uint64_t weightSum = 0;
        for (int64_t j = j0; j <= j1; ++j) {
            const uint32_t rowWeight = j == j0 ? 255 - static_cast<uint32_t>((v >> 8) & 0xff)
                                       : j == j1 ? static_cast<uint32_t>(((v + sy) >> 8) & 0xff)
                                                 : 256;
            for (int64_t i = i0; i <= i1; ++i) {
                const uint32_t columnWeight = i == i0 ? 255 - static_cast<uint32_t>((u >> 8) & 0xff)
                                              : i == i1 ? static_cast<uint32_t>(((u + sx) >> 8) & 0xff)
                                                        : 256;
                // Multiplies two weights in 256ths and scales back, so a fully covered pixel
                // counts 256.
                const uint32_t weight = (columnWeight * rowWeight) >> 8;
                const RPixel p = at(i, j);
                // In an opaque fill, clear pixels add neither colour nor weight, so they don't
                // darken the average. In a transparent one they count and thin it out.
                if (p.alpha == 0 && !transparentRecord) continue;
                sums[0] += static_cast<uint64_t>(weight) * p.blue;
                sums[1] += static_cast<uint64_t>(weight) * p.green;
                sums[2] += static_cast<uint64_t>(weight) * p.red;
                sums[3] += static_cast<uint64_t>(weight) * p.alpha;
                weightSum += weight;
            }
        }
        // With no alpha gathered, the result is a clear pixel or the nearest pixel to the
        // footprint's start. Past this point some weight was added, so the division below can't be
        // by zero.
        if (sums[3] == 0) {
            if (transparentRecord && weightSum > 0) return {};
            return bitmap.clampedPixel(static_cast<int32_t>(std::clamp<int64_t>(i0, 0, bitmap.width - 1)),
                                       static_cast<int32_t>(std::clamp<int64_t>(j0, 0, bitmap.height - 1)));
        }
        const auto divide = [weightSum](uint64_t s) { return static_cast<uint16_t>(std::min<uint64_t>(s / weightSum, 255)); };
        return {divide(sums[0]), divide(sums[1]), divide(sums[2]), divide(sums[3])};
    }
};

RPixel sampleAt(const RColor& record, int32_t x, int32_t y) {
    const auto& fill = record.data<BitmapFill>();
    const BitmapInverse& m = fill.sampledInverse;
    // Works in 64 bits, as the product of a 16.16 factor and a device coordinate can exceed 32.
    int64_t u = static_cast<int64_t>(m.a) * x + static_cast<int64_t>(m.c) * y + m.tx;
    int64_t v = static_cast<int64_t>(m.b) * x + static_cast<int64_t>(m.d) * y + m.ty;
    if (fill.sampleFlags & kSamplePixelCentres) {
        u += fill.offsetX;
        v += fill.offsetY;
    }
    const Sampler sampler{fill, *fill.sampled, (fill.fillType & kBitmapFillClipped) != 0};
    RPixel p;
    if (!(fill.sampleFlags & kSampleSmooth)) {
        p = sampler.nearest(u, v);
    } else {
        // A footprint wider than the bitmap covers all of it: the larger ones add nothing but work.
        const int64_t sx = std::min(std::max(std::abs(static_cast<int64_t>(m.a)), std::abs(static_cast<int64_t>(m.c))),
                                    static_cast<int64_t>(fill.sampled->width) << 16);
        const int64_t sy = std::min(std::max(std::abs(static_cast<int64_t>(m.b)), std::abs(static_cast<int64_t>(m.d))),
                                    static_cast<int64_t>(fill.sampled->height) << 16);
        // Averaging pays off once a device step spans more than one source pixel: a step of
        // 0x18000, 1.5 pixels, qualifies in either direction. Smaller steps use the four nearest
        // pixels.
        const bool average = (fill.sampleFlags & kSampleAreaAverage) && (sx > 0x10000 || sy > 0x10000);
        p = average ? sampler.areaAverage(u, v, sx, sy, record.mode != kModeOpaque) : sampler.bilinear(u, v);
    }
    if (fill.colorTable) fill.colorTable->apply(&p, 1);
    return p;
}

void bitmapRun(const RColor& record, int32_t x0, int32_t x1, RPixel* out) {
    const int32_t y = record.rasterizer->target().pixelRow;
    const auto& fill = record.data<BitmapFill>();
    // The slow path returns early because sampleAt has already applied the colour table; reaching
    // the end of the function would apply it twice.
    if (!fill.runSampler) {
        for (int32_t x = x0; x < x1; ++x) out[x - x0] = sampleAt(record, x, y);
        return;
    }
    uint32_t argb[kChunkPixels];
    for (int32_t x = x0; x < x1; x += kChunkPixels) {
        // Out starts at x0, so each chunk is written at its distance from x0. The last chunk may
        // be shorter.
        const int32_t end = std::min(x1, x + kChunkPixels);
        sampleBitmapArgbRun(record, x, end, y, argb);
        argbToRPixel(out + (x - x0), argb, end - x);
    }
    if (fill.colorTable) fill.colorTable->apply(out, x1 - x0);
}

// Samples straight into a 32-bit target row, as far as the target's memory goes.
void bitmapPaintDirect(RColor& record, int32_t x0, int32_t x1, bool opaque) {
    const RasterTarget& target = record.rasterizer->target();
    uint32_t* row = reinterpret_cast<uint32_t*>(target.rowPixels) + target.firstPixel + x0;
    const auto* end = reinterpret_cast<const uint32_t*>(target.bitsEnd);
    if (row >= end) return;
    // Trims the run to the words left before the end of the target: with 5 left, a run of 8 writes
    // 5.
    const auto n = static_cast<int32_t>(std::min<ptrdiff_t>(x1 - x0, end - row));
    sampleBitmapArgbRun(record, x0, x0 + n, target.pixelRow, row);
    if (opaque) {
        // Forces full alpha, whatever the samples carried.
        for (int32_t i = 0; i < n; ++i) row[i] |= 0xff000000u;
    }
}

}  // namespace

bool compositesBitmapOverTarget(const RColor& record) {
    // The bitmap data is read last, after the kind has been confirmed. directToTarget comes from
    // prepareBitmapFill, so the answer counts for a prepared record.
    return record.kind == FillKind::Bitmap && record.mode == kModeSourceOver && !record.blendGroup &&
           record.blendShader == nullptr && record.data<BitmapFill>().directToTarget;
}

// Meant for records that compositesBitmapOverTarget accepts: colour tables, blend groups and blend
// shaders are not looked at here.
void compositeBitmapOverTarget(const RColor& record, const RasterTarget& target, int32_t x0, int32_t x1) {
    uint32_t* row = reinterpret_cast<uint32_t*>(target.rowPixels) + target.firstPixel + x0;
    const auto* end = reinterpret_cast<const uint32_t*>(target.bitsEnd);
    if (row >= end) return;
    const auto n = static_cast<int32_t>(std::min<ptrdiff_t>(x1 - x0, end - row));
    const bool opaqueBelow = target.readsOpaque && target.format == 1;
    const int32_t y = target.pixelRow;
    // When the source row can be used as it stands, it is composited without a copy. Otherwise the
    // samples pass through a stack buffer, one chunk at a time.
    if (const uint32_t* span = bitmapArgbSpan(record, x0, x0 + n, y)) {
        compositeArgbOverRun(span, row, n, opaqueBelow);
        return;
    }
    uint32_t argb[kChunkPixels];
    for (int32_t x = 0; x < n; x += kChunkPixels) {
        const int32_t count = std::min(n - x, kChunkPixels);
        sampleBitmapArgbRun(record, x0 + x, x0 + x + count, y, argb);
        compositeArgbOverRun(argb, row + x, count, opaqueBelow);
    }
}

namespace {

void bitmapPaint(RColor& record, int32_t x0, int32_t x1, bool opaque) {
    const Rasterizer& r = *record.rasterizer;
    if (record.data<BitmapFill>().directToTarget) {
        bitmapPaintDirect(record, x0, x1, opaque);
        return;
    }
    // Without direct access, samples are gathered in a chunk and the target's own writer converts
    // them.
    RPixelChunk chunk;
    for (int32_t x = x0; x < x1; x += kChunkPixels) {
        const int32_t end = std::min(x1, x + kChunkPixels);
        bitmapRun(record, x, end, chunk);
        r.procs().writeRun(r.target(), x, end, chunk, opaque);
    }
}

// An opaque fill replaces what is below, so it samples straight into the destination.
void bitmapCompositeOpaque(RColor& record, int32_t x0, int32_t x1, RPixel* dst) { bitmapRun(record, x0, x1, dst); }

// The run must fit in one chunk, since the samples go to a single stack buffer without a loop.
void bitmapCompositeTransparent(RColor& record, int32_t x0, int32_t x1, RPixel* dst) {
    RPixelChunk chunk;
    bitmapRun(record, x0, x1, chunk);
    compositeFillColors(record, chunk, false, dst, x1 - x0);
}

void bitmapPixel(RColor& record, int32_t x) { record.color = sampleAt(record, x, record.rasterizer->target().pixelRow); }

bool isIdentityTransform(const ColorTransform& t) {
    const auto& c = t.channels;
    // A factor of 256 stands for one here, so with zero offsets the colours stay as they are.
    return c.alpha.multiply == 256 && c.red.multiply == 256 && c.green.multiply == 256 && c.blue.multiply == 256 &&
           c.alpha.add == 0 && c.red.add == 0 && c.green.add == 0 && c.blue.add == 0;
}

}  // namespace

BitmapInverse bitmapDeviceInverse(const MATRIX& m) {
    const MATRIX::FloatLinear l = m.linearAsFloat();
    const double det = static_cast<double>(l.a) * l.d - static_cast<double>(l.b) * l.c;
    // A matrix that flattens the plane has no inverse, and comparing det with itself catches NaN.
    // Both give all zeros.
    if (det == 0.0 || !(det == det)) return {0, 0, 0, 0, 0, 0};
    const double a = l.d / det, b = -l.b / det, c = -l.c / det, d = l.a / det;
    const double tx = m.tx, ty = m.ty;
    // Converts to 16.16 and saturates instead of overflowing. Scaling by 2 with tx = 10 has
    // determinant 4 and gives a = 0.5, stored as 32768, and tx = -5, stored as -327680; device x
    // 10 then maps to column 0.
    return {saturatingRound(a * 65536.0), saturatingRound(b * 65536.0), saturatingRound(c * 65536.0),
            saturatingRound(d * 65536.0), saturatingRound(-(a * tx + c * ty) * 65536.0),
            saturatingRound(-(b * tx + d * ty) * 65536.0)};
}

void RColor::setBitmap(const ColorTransform* transform, std::shared_ptr<const BitmapStore> bitmap, const MATRIX& matrix,
                       bool clipped, bool smooth) {
    releaseCache();
    // A missing or empty bitmap turns the record into a solid fill with a default colour, so the
    // samplers don't meet a zero size.
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) {
        setFillKind(FillKind::Solid);
        color = {};
        mode = kModeSourceOver;
        return;
    }
    setFillKind(FillKind::Bitmap);
    if (!kindData) kindData = std::make_shared<BitmapFill>();
    auto& fill = data<BitmapFill>();
    fill.matrix = matrix;
    fill.bitmap = std::move(bitmap);
    fill.fillType = static_cast<uint16_t>(kBitmapFillRepeat + (clipped ? kBitmapFillClipped : 0) +
                                          (smooth ? 0 : kBitmapFillNotSmoothed));
    fill.colorTransform = transform ? *transform : ColorTransform{};
    const auto& alpha = fill.colorTransform.channels.alpha;
    // A transform that lowers alpha makes even an opaque bitmap see-through, for example a
    // multiplier of 128. The mode must then be source-over, or the background would be lost.
    const bool fades = transform && !isIdentityTransform(*transform) && (alpha.multiply < 256 || alpha.add < 0);
    mode = fill.bitmap->transparent || fades ? kModeSourceOver : kModeOpaque;
}

std::shared_ptr<const BitmapStore> bitmapApartFromTarget(std::shared_ptr<const BitmapStore> bitmap,
                                                         const Rasterizer& rasterizer) {
    // Drawing a bitmap onto itself would sample pixels already painted over, so it reads from a
    // copy instead.
    if (bitmap && rasterizer.targetHolds(*bitmap)) return bitmap->copy();
    return bitmap;
}

bool prepareBitmapFill(RColor& record, Rasterizer& rasterizer) {
    auto& fill = record.data<BitmapFill>();
    // Returns before the painters are installed, so the record must not be painted after a false
    // result.
    if (!fill.bitmap || !fill.bitmap->hasPixels()) return false;
    // Strongly shrunk bitmaps sample a half-size level.
    fill.level = 0;
    fill.sampled = bitmapApartFromTarget(fill.bitmap, rasterizer);
    // Halving changes this copy and leaves fill.inverse intact, so preparing again starts from
    // full size.
    fill.sampledInverse = fill.inverse;
    BitmapInverse& m = fill.sampledInverse;
    const auto squared = [](int64_t p, int64_t q) { return static_cast<double>(p) * p + static_cast<double>(q) * q; };
    // Takes the smallest step among the matrix rows and columns, so a bitmap shrunk in one
    // direction alone keeps its detail in the other.
    double s = std::sqrt(std::min({squared(m.a, m.b), squared(m.c, m.d), squared(m.a, m.c), squared(m.b, m.d)}));
    while (s > 0x1ffff && fill.sampled->halfSize) {
        fill.sampled = fill.sampled->halfSize;
        m = {m.a / 2, m.b / 2, m.c / 2, m.d / 2, m.tx / 2, m.ty / 2};
        ++fill.level;
        // One halving brings a step below 4 under 2, which is enough. A step of 5 is halved to 2.5
        // and then to 1.25, ending at level 2; a step of 3 stops at level 1. A missing smaller
        // level also ends the loop.
        if (s < 0x40000) break;
        s /= 2;
    }
    fill.colorTable = RColorTable::build(fill.colorTransform, record.mode != kModeOpaque, rasterizer.contentVersion());
    fill.sampleFlags = 0;
    fill.offsetX = fill.offsetY = 0;
    const bool modern = rasterizer.contentVersion() >= 8;
    if (modern) {
        fill.sampleFlags |= kSamplePixelCentres;
        if (rasterizer.bitmapFlags() & kBitmapFlagAreaAverage) fill.sampleFlags |= kSampleAreaAverage;
    }
    const int64_t absA = m.a < 0 ? -int64_t{m.a} : m.a;
    // A scale within about 16/65536 of one, without rotation or skew, counts as unscaled and is
    // not smoothed. From content version 8 on, the bitmap must also sit exactly at the origin.
    const bool unscaled = absA >= 0xfff1 && absA <= 0x10010 && m.b == 0 && m.c == 0 && (!modern || (m.tx == 0 && m.ty == 0));
    const bool smooth = (rasterizer.bitmapFlags() & kBitmapFlagSmoothingAllowed) &&
                        !(fill.fillType & kBitmapFillNotSmoothed) && !unscaled;
    if (smooth) fill.sampleFlags |= kSampleSmooth;
    if (modern) {
        // Sample where the middle of each device pixel lands (half a row step in each direction);
        // bilinear samples are centred on source pixels, so they sit half a source pixel lower.
        const int32_t texelCentre = smooth ? 0x8000 : 0;
        // Uses the matrix of the chosen level. At scale one without smoothing the offset is
        // 0x8000, the middle of the pixel; a step of 2 with smoothing gives 0x10000 - 0x8000 =
        // 0x8000.
        fill.offsetX = static_cast<int32_t>((static_cast<int64_t>(m.a) + m.c) / 2) - texelCentre;
        fill.offsetY = static_cast<int32_t>((static_cast<int64_t>(m.b) + m.d) / 2) - texelCentre;
    }
    fill.runSampler = bitmapRunSamplerApplies(record);
    // The direct path skips the colour table, so it is open to fills that have none. The table
    // must therefore be built before this.
    fill.directToTarget = fill.runSampler && !fill.colorTable && rasterizer.target().format != 0;
    record.paintRun = bitmapPaint;
    // A blend group sends even an opaque fill through the compositing step instead of plain
    // replacement.
    record.compositeRun = record.mode != kModeOpaque || record.blendGroup ? bitmapCompositeTransparent : bitmapCompositeOpaque;
    record.pixelColor = bitmapPixel;
    return true;
}

void releaseBitmapFill(RColor& record) {
    if (!record.kindData) return;
    auto& fill = record.data<BitmapFill>();
    // Frees the sampled level, which may be a private copy, and the colour table. The bitmap and
    // matrix stay, so the record can be prepared again, and must be before it next paints.
    fill.sampled.reset();
    fill.colorTable.reset();
}

void installPlainBitmapPainters(RColor& record) {
    // Has to follow prepareBitmapFill, which sets compositeRun itself and would overwrite this
    // choice.
    if (record.isPrepared()) record.compositeRun = bitmapCompositeTransparent;
}

}  // namespace lumio
