#include "render/software/ProjectedBitmapFill.h"

#include <algorithm>
#include <cmath>

#include "base/geom/SaturatingConversion.h"
#include "render/software/BitmapFill.h"
#include "render/software/BitmapRunSampler.h"
#include "render/software/FillCompositing.h"
#include "render/software/FillKinds.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// A texel coordinate along one axis: the texel and, for smoothing, the weight of the next one.
struct TexelAxis {
    int32_t index, next;
    uint32_t fraction;  // 0..255
};

// Repeating: the fraction of the bitmap period, scaled to texels; the next texel wraps.
TexelAxis repeatingAxis(int32_t position, int32_t size) {
    const auto period = static_cast<uint32_t>(position) & 0xffff;
    const uint64_t texels = static_cast<uint64_t>(period) * static_cast<uint32_t>(size);  // 16.16 texels
    const auto index = static_cast<int32_t>(texels >> 16);
    return {index, index + 1 == size ? 0 : index + 1, static_cast<uint32_t>((texels >> 8) & 0xff)};
}

// Clipped: texel centres from the first to the last, held inside the limit.
TexelAxis clippedAxis(int32_t position, int32_t limit, int32_t size, bool smooth) {
    const int32_t p = std::clamp(position, 0, std::max(limit, 0));
    if (!smooth) {
        // Rounded in 64 bits: a limit near the top of the range would pass it.
        const auto index = static_cast<int32_t>(std::min<int64_t>((int64_t{p} + 0x8000) >> 16, size - 1));
        return {index, index, 0};
    }
    const int32_t index = std::min(p >> 16, size - 1);
    return {index, std::min(index + 1, size - 1), static_cast<uint32_t>((p >> 8) & 0xff)};
}

// The bilinear sample of the bitmap's four texels at the two axes' texels and fractions.
RPixel blendStoreTexels(const BitmapStore& b, const TexelAxis& u, const TexelAxis& v) {
    const RPixel p00 = b.pixel(u.index, v.index), p10 = b.pixel(u.next, v.index);
    const RPixel p01 = b.pixel(u.index, v.next), p11 = b.pixel(u.next, v.next);
    const TexelWeights w = texelWeights(u.fraction, v.fraction);
    const auto channel = [&](uint16_t RPixel::*c) {
        return static_cast<uint16_t>((w.w00 * (p00.*c) + w.w10 * (p10.*c) + w.w01 * (p01.*c) + w.w11 * (p11.*c)) >> 8);
    };
    return {channel(&RPixel::blue), channel(&RPixel::green), channel(&RPixel::red), channel(&RPixel::alpha)};
}

// The sample at the centre of device pixel (x, y); transparent where the mapping has no finite
// point (W is zero or not a number there).
RPixel projectedSample(const ProjectedBitmapFill& fill, int32_t x, int32_t y) {
    const ProjectedMapping& m = fill.mapping;
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const float w = m.wa * px + m.wb * py + m.wc;
    const float u = (m.ua * px + m.ub * py + m.uc) / w;
    const float v = (m.va * px + m.vb * py + m.vc) / w;
    if (!std::isfinite(u) || !std::isfinite(v)) return {};
    const int32_t iu = saturatingRound(u), iv = saturatingRound(v);
    const BitmapStore& b = *fill.sampled;
    const TexelAxis axisU = fill.clipped ? clippedAxis(iu, m.limitU, b.width, fill.sampleSmooth) : repeatingAxis(iu, b.width);
    const TexelAxis axisV = fill.clipped ? clippedAxis(iv, m.limitV, b.height, fill.sampleSmooth) : repeatingAxis(iv, b.height);
    if (!fill.sampleSmooth) return b.pixel(axisU.index, axisV.index);
    return blendStoreTexels(b, axisU, axisV);
}

void projectedRun(const RColor& record, int32_t x0, int32_t x1, RPixel* out) {
    const auto& fill = record.data<ProjectedBitmapFill>();
    const int32_t y = record.rasterizer->target().pixelRow;
    for (int32_t x = x0; x < x1; ++x) out[x - x0] = projectedSample(fill, x, y);
    if (fill.colorTable) fill.colorTable->apply(out, x1 - x0);
}

void projectedPaint(RColor& record, int32_t x0, int32_t x1, bool opaque) {
    const Rasterizer& r = *record.rasterizer;
    RPixelChunk chunk;
    for (int32_t x = x0; x < x1; x += kChunkPixels) {
        const int32_t end = std::min(x1, x + kChunkPixels);
        projectedRun(record, x, end, chunk);
        r.procs().writeRun(r.target(), x, end, chunk, opaque);
    }
}

void projectedCompositeOpaque(RColor& record, int32_t x0, int32_t x1, RPixel* dst) { projectedRun(record, x0, x1, dst); }

void projectedCompositeTransparent(RColor& record, int32_t x0, int32_t x1, RPixel* dst) {
    RPixelChunk chunk;
    projectedRun(record, x0, x1, chunk);
    compositeFillColors(record, chunk, false, dst, x1 - x0);
}

void projectedPixel(RColor& record, int32_t x) {
    projectedRun(record, x, x + 1, &record.color);
}

}  // namespace

void RColor::setProjectedBitmap(const ColorTransform* transform, std::shared_ptr<const BitmapStore> bitmap,
                                const ProjectedMapping& mapping, bool clipped, bool smooth) {
    releaseCache();
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) {
        setFillKind(FillKind::Solid);
        color = {};
        mode = kModeSourceOver;
        return;
    }
    setFillKind(FillKind::ProjectedBitmap);
    if (!kindData) kindData = std::make_shared<ProjectedBitmapFill>();
    auto& fill = data<ProjectedBitmapFill>();
    fill.bitmap = std::move(bitmap);
    fill.mapping = mapping;
    fill.clipped = clipped;
    fill.smooth = smooth;
    fill.colorTransform = transform ? *transform : ColorTransform{};
    const auto& alpha = fill.colorTransform.channels.alpha;
    const bool fades = transform && transform->flags != 0 && (alpha.multiply < 256 || alpha.add < 0);
    // Where a perspective mapping has no finite point (W = 0) nothing is painted: what lies below
    // shows there, so only an affine mapping can cover it.
    const bool affine = mapping.wa == 0 && mapping.wb == 0 && mapping.wc != 0 && std::isfinite(mapping.wc);
    mode = fill.bitmap->transparent || fades || !affine ? kModeSourceOver : kModeOpaque;
}

bool prepareProjectedBitmapFill(RColor& record, Rasterizer& rasterizer) {
    auto& fill = record.data<ProjectedBitmapFill>();
    if (!fill.bitmap || !fill.bitmap->hasPixels()) return false;
    fill.sampled = bitmapApartFromTarget(fill.bitmap, rasterizer);
    fill.sampleSmooth = fill.smooth && (rasterizer.bitmapFlags() & kBitmapFlagSmoothingAllowed) != 0;
    fill.colorTable = RColorTable::build(fill.colorTransform, record.mode != kModeOpaque, rasterizer.contentVersion());
    record.paintRun = projectedPaint;
    record.compositeRun = record.mode != kModeOpaque || record.blendGroup ? projectedCompositeTransparent : projectedCompositeOpaque;
    record.pixelColor = projectedPixel;
    return true;
}

void releaseProjectedBitmapFill(RColor& record) {
    if (!record.kindData) return;
    auto& fill = record.data<ProjectedBitmapFill>();
    fill.sampled.reset();
    fill.colorTable.reset();
}

void installPlainProjectedPainters(RColor& record) {
    if (record.isPrepared()) record.compositeRun = projectedCompositeTransparent;
}

}  // namespace lumio
