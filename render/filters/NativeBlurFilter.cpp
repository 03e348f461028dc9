#include "render/filters/NativeBlurFilter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "base/workers/BackgroundThreadManager.h"
#include "render/bitmap/LockedSurfaceWords.h"
#include "render/filters/BoxBlur.h"
#include "render/filters/FilterBands.h"
#include "render/filters/FilterPixels.h"
#include "render/filters/FilterRecordStream.h"
#include "render/filters/LegacyFilterArguments.h"

namespace lumio {

namespace {

// One half of the blur: lines of words blurred in place, in bands of lines that the workers share
// (each line is blurred on its own, so each band writes only its own lines).
struct BlurHalf {
    BlurHalf(uint8_t* pixels, BlurLineLayout layout, int32_t length, int32_t passes, double amount)
        : pixels(pixels), layout(layout), length(length), passes(passes), amount(amount) {}
    uint8_t* pixels;
    BlurLineLayout layout;
    int32_t length;
    int32_t passes;
    double amount;
    std::atomic<bool> failed{false};
};

void blurLines(void* context, int32_t firstLine, int32_t endLine) {
    auto& half = *static_cast<BlurHalf*>(context);
    uint8_t* first = half.pixels + firstLine * half.layout.lineStep;
    if (endLine > firstLine &&
        !boxBlurArgbLines(first, half.layout, first, half.layout, half.length, endLine - firstLine, half.passes, half.amount)) {
        half.failed.store(true, std::memory_order_relaxed);
    }
}

// Blurs the lines [0, lines) of the half, on the host's workers when the area is large enough.
bool blurHalf(const FilterHost& host, BlurHalf& half, int32_t lines) {
    runFilterBands(host, 0, lines, int64_t{lines} * half.length, true, &blurLines, &half);
    return !half.failed.load(std::memory_order_relaxed);
}

}  // namespace

double clampBlurAmount(double value) {
    if (value < 0.0) return 0.0;
    if (value > 255.0) return 255.0;
    return value;
}

NativeBlurFilter::NativeBlurFilter(const LegacyFilterArguments& arguments) : NativeBlurFilter() {
    if (arguments.has(0)) setBlurX(arguments.number(0));
    if (arguments.has(1)) setBlurY(arguments.number(1));
    if (arguments.has(2)) setQuality(arguments.integer(2));
}

NativeBlurFilter::NativeBlurFilter(FilterRecordStream& record) : NativeBlurFilter() {
    blurX_ = std::min(record.readUnsignedFixed(), 255.0);
    blurY_ = std::min(record.readUnsignedFixed(), 255.0);
    quality_ = record.readU8() >> 3;
}

void NativeBlurFilter::setBlurX(double value) { blurX_ = clampBlurAmount(value); }
void NativeBlurFilter::setBlurY(double value) { blurY_ = clampBlurAmount(value); }
void NativeBlurFilter::setQuality(int32_t value) { quality_ = std::clamp(value, 0, 15); }

SPOINT NativeBlurFilter::extents(FilterScale scale) const {
    const double factor = blurPassFactor(quality_);
    const double bx = scaledBlurAmount(blurX_, scale.x), by = scaledBlurAmount(blurY_, scale.y);
    return {static_cast<int32_t>(std::lrint(bx * factor + 1.0) >> 1), static_cast<int32_t>(std::lrint(by * factor + 1.0) >> 1)};
}

bool NativeBlurFilter::computeBounds(const SRECT&, const SRECT& changed, SRECT& out, int32_t unit, FilterScale scale) const {
    const SPOINT e = extents(scale);
    const int32_t gx = e.x * unit, gy = e.y * unit;
    out = {changed.xmin - gx, changed.xmax + gx, changed.ymin - gy, changed.ymax + gy};
    return true;
}

bool NativeBlurFilter::blursInPlace(const FilterApply& call, const SRECT& target, bool clipped, FilterScale scale) const {
    if (target != surfaceArea(*call.target)) return false;
    const FilterHost& host = call.hostOrDefault();
    if (host.contentVersion() < 10) return true;
    const int32_t width = target.xmax - target.xmin, height = target.ymax - target.ymin;
    if ((blurX_ - 1.0) * scale.x + 1.0 > width / 2 || (blurY_ - 1.0) * scale.y + 1.0 > height / 2) return false;
    BackgroundThreadManager* workers = host.backgroundWorkers();
    if (!clipped && areaOf(call.sourceRect) > 4000 && workers != nullptr && !workers->isDisabled()) {
        const int32_t idle = workers->acquireWorkers(BackgroundThreadManager::kMaxWorkers, nullptr, false);
        const int32_t sourceHeight = call.sourceRect.ymax - call.sourceRect.ymin;
        if (blurY_ * scale.y <= static_cast<double>(sourceHeight) / (idle + 1)) return false;
    }
    return true;
}

bool NativeBlurFilter::applyFilter(const FilterApply& call) const {
    if (call.source == nullptr || call.target == nullptr || !isWordSurface(*call.target)) return false;
    const FilterScale scale = call.scale;
    const SPOINT e = extents(scale);
    // The output area in target coordinates, clipped to the target.
    const SRECT shifted = movedArea(call.targetRect, e.x, e.y);
    const SRECT target = clipArea(shifted, surfaceArea(*call.target));
    if (isEmptyArea(target)) return false;
    // The pixels blurred: the output area (in source coordinates) with transparent margins beyond the
    // reach of the kernels, or the output area alone with its edge pixels repeated.
    const int32_t margin = blursInPlace(call, target, target != shifted, scale) ? 0 : 1;
    const SRECT region = grownArea(movedArea(target, -e.x, -e.y), margin * (e.x + 1), margin * (e.y + 1));
    // The pixels and the scratch buffer must be addressable (sides of up to 2^20 blur amounts stay so).
    if (areaOf(region) > (int64_t{1} << 28)) return false;
    SourcePixels blurred(*call.source, region, call.sourceBounds, 0);
    if (!blurred.ready()) return false;
    const int32_t width = region.xmax - region.xmin, height = region.ymax - region.ymin;

    const double bx = scaledBlurAmount(blurX_, scale.x), by = scaledBlurAmount(blurY_, scale.y);
    if (quality_ > 0 && (bx > 1.00001 || by > 1.00001)) {
        // The rows, then the columns, each in place: the bands of either half write only their own
        // lines, so no worker waits on another's pages or cache lines but at the bands' borders.
        auto* bytes = reinterpret_cast<uint8_t*>(blurred.data());
        const FilterHost& host = call.hostOrDefault();
        BlurHalf rows(bytes, {width * 4, 4}, width, quality_, bx);
        if (!blurHalf(host, rows, height)) return false;
        BlurHalf columns(bytes, {4, width * 4}, height, quality_, by);
        if (!blurHalf(host, columns, width)) return false;
    }
    LockedSurfaceWords out(*call.target, target);
    if (!out.ready()) return false;
    const int32_t left = margin * (e.x + 1), top = margin * (e.y + 1);
    for (int32_t y = target.ymin; y < target.ymax; ++y) {
        const uint32_t* from = blurred.data() + static_cast<size_t>(y - target.ymin + top) * static_cast<size_t>(width) + left;
        std::copy(from, from + (target.xmax - target.xmin), out.row(y) + target.xmin);
    }
    return true;
}

std::unique_ptr<NativeBitmapFilter> NativeBlurFilter::clone() const {
    auto copy = std::make_unique<NativeBlurFilter>();
    copy->blurX_ = blurX_;
    copy->blurY_ = blurY_;
    copy->quality_ = quality_;
    return copy;
}

bool NativeBlurFilter::equals(const NativeBitmapFilter& other) const {
    if (other.kind() != kind()) return false;
    const auto& o = static_cast<const NativeBlurFilter&>(other);
    return blurX_ == o.blurX_ && blurY_ == o.blurY_ && quality_ == o.quality_;
}

}  // namespace lumio
