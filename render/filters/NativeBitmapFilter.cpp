/*
 * Implements what all filter kinds share: the kind table, blur size helpers, GPU data lifetime and
 * the stage window's interface. The window calls and originShift are built on the computeBounds
 * and applyFilter that each kind supplies.
 */
#include "render/filters/NativeBitmapFilter.h"

#include <array>
#include <cmath>

#include "base/geom/RectOps.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

namespace {

// The table and the FilterKind enum expand the same list, so an enumerator's value is its row.
constexpr std::array<FilterKindInfo, kFilterKindCount> kFilterKindTable{{
#define FILTER_KIND(name, className, movieFilterId, legacyKind) {className, movieFilterId, legacyKind},
#include "render/filters/FilterKinds.def"
#undef FILTER_KIND
}};

}  // namespace

const FilterKindInfo& filterKindInfo(FilterKind kind) { return kFilterKindTable[static_cast<size_t>(kind)]; }

bool isLegacyFilterKind(int32_t legacyKind) { return legacyKind >= 28 && legacyKind <= 36; }

float blurPassFactor(int32_t quality) {
    static constexpr std::array<float, 11> kFactors{0.0f, 1.0f, 2.1f, 2.7f, 3.1f, 3.5f, 3.8f, 4.0f, 4.2f, 4.4f, 4.6f};
    if (quality >= 0 && quality <= 10) return kFactors[static_cast<size_t>(quality)];
    // Half the passes beyond the table (11 and 12 give 5, 15 gives 7); negative counts truncate.
    return static_cast<float>(quality > 10 ? (quality - 1) / 2 : quality / 2);
}

double scaledBlurAmount(double blur, double scale) {
    // Beyond 2^20 pixels no surface is reached; the cap keeps the extents' integers in range.
    const double scaled = (blur - 1.0) * scale + 1.0;
    // Written as a negation so that NaN, which fails every comparison, also gives 1. Amount 5 at
    // scale 2 gives 9.
    if (!(scaled > 1.0)) return 1.0;
    return scaled < 1048576.0 ? scaled : 1048576.0;
}

NativeBitmapFilter::~NativeBitmapFilter() {
    // The derived part is already destroyed here, so detachResource must not count on the kind's
    // overrides.
    releaseGpuData();
    next_ = nullptr;
    previous_ = nullptr;
}

FilterScriptObject* NativeBitmapFilter::createScriptObject(FilterScriptHost& host) const {
    return host.createFilterObject(className(), clone());
}

SPOINT NativeBitmapFilter::originShift(FilterScale scale) const {
    const SRECT reference{0, 100, 0, 100};
    SRECT grown;
    if (!computeBounds(reference, reference, grown, 1, scale)) return {};
    // Growth to the left or up makes the minimum negative; the sign flip turns a corner at (-4,
    // -2) into a shift of (4, 2).
    return {-grown.xmin, -grown.ymin};
}

FilterGpuImplementation* NativeBitmapFilter::acquireGpuImplementation(FilterGpuDevice& device) {
    // An existing implementation is returned whichever device is passed. A null result is not
    // remembered, so the next call asks again.
    if (!gpuImplementation_) {
        gpuImplementation_ = device.createFilterImplementation(*this);
        if (gpuImplementation_) {
            gpuDevice_ = &device;
            device.attachResource(*this);
        }
    }
    return gpuImplementation_.get();
}

void NativeBitmapFilter::releaseGpuData() {
    // Detaching comes before the reset, so the device still finds the implementation in place. A
    // second call does nothing.
    if (gpuImplementation_ && gpuDevice_ != nullptr) gpuDevice_->detachResource(*this);
    gpuDevice_ = nullptr;
    gpuImplementation_.reset();
}

bool NativeBitmapFilter::filterRect(const SRECT& in, SRECT& out, int32_t factor, double viewScale) const {
    return computeBounds(in, in, out, factor, {viewScale, viewScale});
}

void NativeBitmapFilter::apply(BitmapSurface& src, const SRECT& srcRect, BitmapSurface& dst, const SRECT& dstRect) const {
    // The window's rectangles: the destination in its own pixels, the source in the cache's.
    const SPOINT shift = originShift({});
    FilterApply call;
    call.source = &src;
    call.sourceRect = srcRect;
    call.target = &dst;
    // Target pixels move back by the shift into source coordinates: with a shift of 2, columns
    // 0..104 become -2..102.
    call.targetRect = {dstRect.xmin - shift.x, dstRect.xmax - shift.x, dstRect.ymin - shift.y, dstRect.ymax - shift.y};
    call.sourceBounds = {0, src.width(), 0, src.height()};
    (void)applyFilter(call);
}

}  // namespace lumio
