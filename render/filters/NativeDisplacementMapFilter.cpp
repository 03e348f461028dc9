/*
 * Moves source pixels by amounts read from a second bitmap, the map. The setters store the
 * parameters, and those that change the map or a component also drop the cached largest deviation
 * that reach turns into a margin. computeBounds and, in colour mode, applyFilter both go through
 * reach, so the margin and the shift of the output have the same origin. applyFilter first fills
 * the target with undisplaced source or the colour, then lets runBand overwrite the part the map
 * covers.
 */
#include "render/filters/NativeDisplacementMapFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "api_constants.h"
#include "base/geom/ColorTransform.h"
#include "base/geom/RectOps.h"
#include "render/bitmap/LockedSurfaceWords.h"
#include "render/filters/FilterBands.h"
#include "render/filters/FilterPixels.h"
#include "render/filters/LegacyFilterArguments.h"
#include "render/filters/NativeConvolutionFilter.h"

namespace lumio {

namespace {

float displacementScaleOf(double value) {
    // std::clamp would pass NaN through, so it is turned into 0 first; infinities end up at plus
    // or minus 65535.
    if (std::isnan(value)) return 0.0f;
    return static_cast<float>(std::clamp(value, -65535.0, 65535.0));
}

int32_t displacementTruncated(double value) {
    // NaN and the infinities give 0 rather than a limit. Finite values are clamped to the int32_t
    // range before the cast, and the fraction is cut towards zero, so -3.7 gives -3.
    if (!std::isfinite(value)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// 128 is the neutral map value. Returning it for an unselected channel makes the deviation 0, so
// that axis adds nothing to the maxima.
int32_t displacementChannel(uint32_t pixel, int32_t shift) { return shift < 0 ? 128 : static_cast<int32_t>((pixel >> shift) & 0xff); }

}  // namespace

int32_t displacementChannelShift(uint32_t component) {
    // The component is a single bit naming one channel: 1 red, 2 green, 4 blue, 8 alpha. Combined
    // bits such as 3, and 0, give -1, meaning no channel.
    switch (component) {
        case 1: return 16;
        case 2: return 8;
        case 4: return 0;
        case 8: return 24;
        default: return -1;
    }
}

NativeDisplacementMapFilter::NativeDisplacementMapFilter(const LegacyFilterArguments& arguments)
    : NativeDisplacementMapFilter() {
    if (arguments.has(0)) setMapBitmap(arguments.bitmap(0));
    double x = 0.0, y = 0.0;
    // When point() reports failure the stored map point is left as it was, and the zeros above are
    // not applied.
    if (arguments.has(1) && arguments.point(1, x, y)) setMapPoint(x, y);
    if (arguments.has(2)) setComponentX(static_cast<uint32_t>(arguments.integer(2)));
    if (arguments.has(3)) setComponentY(static_cast<uint32_t>(arguments.integer(3)));
    if (arguments.has(4)) setScaleX(arguments.number(4));
    if (arguments.has(5)) setScaleY(arguments.number(5));
    // The mode's name is compared with its case, as the setter compares it: "Clamp" is no mode.
    if (arguments.has(6) && !setModeName(arguments.text(6))) mode_ = DisplacementMode::Wrap;
    // The alpha argument overwrites the top byte set here, so it has to be handled afterwards.
    if (arguments.has(7)) color_ = static_cast<uint32_t>(arguments.integer(7)) | 0xff000000u;
    if (arguments.has(8)) setAlpha(arguments.number(8));
}

void NativeDisplacementMapFilter::setMapBitmap(std::shared_ptr<DisplacementMapSource> map) {
    map_ = std::move(map);
    // The cached maxima describe the old map's pixels, so the next reach has to scan again. The
    // map point and the scales need no such reset, as they do not enter the scan.
    maxValid_ = false;
}

void NativeDisplacementMapFilter::setMapPoint(double x, double y) {
    mapPointX_ = displacementTruncated(x);
    mapPointY_ = displacementTruncated(y);
}

void NativeDisplacementMapFilter::setComponentX(uint32_t component) {
    componentX_ = component;
    maxValid_ = false;
}

void NativeDisplacementMapFilter::setComponentY(uint32_t component) {
    componentY_ = component;
    maxValid_ = false;
}

void NativeDisplacementMapFilter::setScaleX(double value) { scaleX_ = displacementScaleOf(value); }
void NativeDisplacementMapFilter::setScaleY(double value) { scaleY_ = displacementScaleOf(value); }
void NativeDisplacementMapFilter::setAlpha(double alpha) { color_ = (color_ & 0xffffffu) | clampedAlphaByteOf(alpha) << 24; }

bool NativeDisplacementMapFilter::setModeName(const std::string& name) {
    // The index found is cast straight to DisplacementMode, so this table has to follow the
    // enumerators' values. An unknown name leaves the mode alone and returns false, which the
    // constructor answers with Wrap.
    static constexpr const char* kNames[] = {vexcore::api_constants::DisplacementMapFilterMode::WRAP,
                                             vexcore::api_constants::DisplacementMapFilterMode::CLAMP,
                                             vexcore::api_constants::DisplacementMapFilterMode::IGNORE,
                                             vexcore::api_constants::DisplacementMapFilterMode::COLOR};
    for (int32_t i = 0; i < 4; ++i) {
        if (name == kNames[i]) {
            mode_ = static_cast<DisplacementMode>(i);
            return true;
        }
    }
    return false;
}

const char* NativeDisplacementMapFilter::scriptModeName() const {
    const char* name = modeName();
    // Comparing through string_view tests the characters, where comparing two const char* would
    // test addresses. A mode outside the four named ones is reported as "wrap".
    return std::string_view(name) == "unknown" ? "wrap" : name;
}

const char* NativeDisplacementMapFilter::modeName() const {
    switch (mode_) {
        case DisplacementMode::Wrap: return "wrap";
        case DisplacementMode::Clamp: return "clamp";
        case DisplacementMode::Ignore: return "ignore";
        case DisplacementMode::Color: return "color";
    }
    return "unknown";
}

void NativeDisplacementMapFilter::computeMaxDisplacement() const {
    BitmapSurface* surface = map_ ? map_->surface() : nullptr;
    // Without a surface nothing is stored and maxValid_ stays false, so a later reach tries again.
    if (surface == nullptr) return;
    maxX_ = maxY_ = 0;
    const int32_t shiftX = displacementChannelShift(componentX_), shiftY = displacementChannelShift(componentY_);
    const SRECT whole = surfaceArea(*surface);
    LockedSurfaceWords map(*surface, whole);
    if (map.ready()) {
        const bool premultiplied = !isOpaqueWordSurface(*surface);
        for (int32_t y = 0; y < whole.ymax; ++y) {
            for (int32_t x = 0; x < whole.xmax; ++x) {
                // runBand measures deviations on straight map values, so the scan has to
                // un-premultiply under the same condition.
                const uint32_t n = premultiplied ? argbUnpremultiply(map.at(x, y)) : map.at(x, y);
                // The maxima hold the largest distance from 128 on either side, at most 128.
                // Channel values between 100 and 200 give 72.
                maxX_ = std::max(maxX_, std::abs(displacementChannel(n, shiftX) - 128));
                maxY_ = std::max(maxY_, std::abs(displacementChannel(n, shiftY) - 128));
            }
        }
    }
    maxValid_ = true;
}

SPOINT NativeDisplacementMapFilter::reach(FilterScale scale, int32_t unit) const {
    if (!maxValid_) computeMaxDisplacement();
    // A deviation of 72 with scaleX_ 50 at display scale 1 gives 72 * 50 / 256 = 14.06, so a reach
    // of 14 pixels, times the unit. abs is needed because scales may be negative.
    return {unit * std::abs(displacementTruncated(scale.x * scaleX_ * maxX_ / 256.0)),
            unit * std::abs(displacementTruncated(scale.y * scaleY_ * maxY_ / 256.0))};
}

bool NativeDisplacementMapFilter::computeBounds(const SRECT& sourceBounds, const SRECT& changed, SRECT& out, int32_t unit,
                                                FilterScale scale) const {
    const bool colorMode = mode_ == DisplacementMode::Color;
    // Outside colour mode the result is clipped to the source bounds, so a change covering all of
    // them cannot grow. Answering here also spares the scan of the map.
    if (!colorMode && sourceBounds == changed) {
        out = changed;
        return true;
    }
    const SPOINT r = reach(scale, unit);
    SRECT grown{changed.xmin - r.x, changed.xmax + r.x, changed.ymin - r.y, changed.ymax + r.y};
    // Colour mode skips the clip because displaced pixels may show beyond the source there.
    if (!colorMode) grown = rectIntersection(grown, sourceBounds);
    out = grown;
    return true;
}

// What every band shares.
struct NativeDisplacementMapFilter::Band {
    const NativeDisplacementMapFilter* filter = nullptr;
    const SourcePixels* source = nullptr;
    const LockedSurfaceWords* target = nullptr;
    const LockedSurfaceWords* map = nullptr;
    bool premultipliedMap = true;
    SRECT area;     // the displaced area, in source coordinates
    SRECT bounds;   // the source bounds
    SPOINT shift;   // target = source + shift
    SPOINT mapAt;   // the map's top-left corner in source coordinates
    // Displacement scales, including the display scale, in 1/256 pixel: a scale of 50 at display
    // scale 1 is held as 12800.
    int32_t kx = 0;
    int32_t ky = 0;
    uint32_t color = 0;  // premultiplied
};

void NativeDisplacementMapFilter::runBand(void* context, int32_t firstRow, int32_t endRow) {
    const auto& band = *static_cast<const Band*>(context);
    const NativeDisplacementMapFilter& f = *band.filter;
    const SRECT& b = band.bounds;
    const int32_t w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    const int32_t shiftX = displacementChannelShift(f.componentX_), shiftY = displacementChannelShift(f.componentY_);
    // One of the four pixels, by the mode, at a position relative to the bounds.
    const auto read = [&](int32_t u, int32_t v) -> uint32_t {
        switch (f.mode_) {
            case DisplacementMode::Wrap:
                // The remainder keeps the sign of u, so -1 with a width of 10 gives -1 and the
                // correction below makes it 9. Neither w nor h is 0, because applyFilter returns
                // before the bands when the bounds are empty.
                u %= w;
                v %= h;
                if (u < 0) u += w;
                if (v < 0) v += h;
                break;
            case DisplacementMode::Color:
                if (u < 0 || u >= w || v < 0 || v >= h) return band.color;
                break;
            default:
                // Ignore mode lands here as well as Clamp: its base position has been handled by
                // the caller, but the neighbours at u + 1 and v + 1 can still step past the edge.
                u = std::clamp(u, 0, w - 1);
                v = std::clamp(v, 0, h - 1);
                break;
        }
        return band.source->at(u + b.xmin, v + b.ymin);
    };
    for (int32_t y = firstRow - band.shift.y; y < endRow - band.shift.y; ++y) {
        // The band's rows are target rows, while the loops run in source coordinates. Adding
        // shift.x to the pointer lets out[x] take a source x.
        uint32_t* out = band.target->row(y + band.shift.y) + band.shift.x;
        for (int32_t x = band.area.xmin; x < band.area.xmax; ++x) {
            uint32_t n = band.map->at(x - band.mapAt.x, y - band.mapAt.y);
            if (band.premultipliedMap) n = argbUnpremultiply(n);
            // The result is in 1/256 pixel. A channel of 192 with a scale of 10 gives 64 * 2560 >>
            // 8 = 640, or 2.5 pixels. The product is formed in 64 bits because a large scale
            // combined with a display scale above 1 can exceed 32.
            const auto dx = static_cast<int32_t>(shiftX < 0 ? 0 : (int64_t{displacementChannel(n, shiftX) - 128} * band.kx) >> 8);
            const auto dy = static_cast<int32_t>(shiftY < 0 ? 0 : (int64_t{displacementChannel(n, shiftY) - 128} * band.ky) >> 8);
            const int32_t x0 = x - b.xmin, y0 = y - b.ymin;
            // The shift rounds down and the mask below keeps a non-negative fraction, so the two
            // parts add up for negative moves too: -384 (-1.5 pixels) splits into -2 and 128/256.
            int32_t u = x0 + (dx >> 8), v = y0 + (dy >> 8);
            if (f.mode_ == DisplacementMode::Ignore) {
                // The axes are judged separately: a whole-pixel move that leaves the bounds
                // horizontally is cancelled while the vertical one may stand. The fractions taken
                // below still apply.
                if (u < 0 || u >= w) u = x0;
                if (v < 0 || v >= h) v = y0;
            }
            const int32_t fx = dx & 0xff, fy = dy & 0xff;
            const uint32_t p00 = read(u, v);
            // A whole-pixel move copies the source pixel exactly and saves three reads and the
            // blend.
            if (fx == 0 && fy == 0) {
                out[x] = p00;
                continue;
            }
            const uint32_t p10 = read(u + 1, v), p01 = read(u, v + 1), p11 = read(u + 1, v + 1);
            // Bilinear weights in 1/256. With both fractions at 128 each is 64. Rounding down can
            // make the total fall short of 256 but never exceed it, which the packed sums below
            // depend on.
            const uint32_t w00 = ((256 - fy) * (256 - fx)) >> 8, w10 = ((256 - fy) * fx) >> 8;
            const uint32_t w01 = (fy * (256 - fx)) >> 8, w11 = (fy * fx) >> 8;
            // Blends two channels at a time, 16 bits apart. As the weights total at most 256, a
            // channel's sum is at most 65280 and cannot carry into the other. The first call takes
            // alpha and green, the second red and blue.
            const auto lanes = [&](uint32_t mask, int32_t down) {
                return ((((p00 >> down) & mask) * w00 + ((p10 >> down) & mask) * w10 + ((p01 >> down) & mask) * w01 +
                         ((p11 >> down) & mask) * w11) >> 8) & mask;
            };
            out[x] = lanes(0x00ff00ffu, 8) << 8 | lanes(0x00ff00ffu, 0);
        }
    }
}

bool NativeDisplacementMapFilter::applyFilter(const FilterApply& call) const {
    if (call.source == nullptr || call.target == nullptr) return false;
    if (!isWordSurface(*call.source) || !isWordSurface(*call.target)) return false;
    const FilterScale scale = call.scale;
    // The map at the display scale.
    BitmapSurface* mapSurface = nullptr;
    if (map_) {
        // The refresh comes before the surface is fetched, so the size and pixels used below are
        // those after it.
        map_->refresh();
        mapSurface = map_->surface();
        if (mapSurface != nullptr) {
            // Adding 0.99 before truncating rounds most fractional sizes up: a width of 101 at
            // scale 1.5 gives 152. At scale 1 it stays 101, and the map is used without a scaled
            // copy.
            const int32_t sw = displacementTruncated(scale.x * mapSurface->width() + 0.99);
            const int32_t sh = displacementTruncated(scale.y * mapSurface->height() + 0.99);
            if (sw != mapSurface->width() || sh != mapSurface->height()) {
                mapSurface = map_->scaledCopy(sw, sh);
            }
        }
    }
    // In colour mode the output extends past the source by the reach, so source pixels land that
    // much further right and down. The other modes keep the source position.
    const SPOINT shift = mode_ == DisplacementMode::Color ? reach(scale, 1) : SPOINT{};
    const uint32_t color = argbScale(color_ | 0xff000000u, color_ >> 24);
    const SRECT targetArea = clipArea(movedArea(call.targetRect, shift.x, shift.y), surfaceArea(*call.target));
    if (isEmptyArea(targetArea)) return true;
    const SRECT bounds = clipArea(call.sourceBounds, surfaceArea(*call.source));
    const SourcePixels source(*call.source, isEmptyArea(bounds) ? SRECT{0, 1, 0, 1} : bounds, bounds, 0);
    if (!source.ready()) return false;
    LockedSurfaceWords target(*call.target, targetArea);
    if (!target.ready()) return false;
    // Outside the source bounds the colour; inside, the source until the map displaces it.
    const SRECT area = movedArea(targetArea, -shift.x, -shift.y);
    // Filling the whole target area first is what lets the returns below succeed early: without a
    // map, or where it does not cover the area, the undisplaced picture is already in place.
    for (int32_t y = area.ymin; y < area.ymax; ++y) {
        uint32_t* out = target.row(y + shift.y) + shift.x;
        for (int32_t x = area.xmin; x < area.xmax; ++x) {
            const bool inside = x >= bounds.xmin && x < bounds.xmax && y >= bounds.ymin && y < bounds.ymax;
            out[x] = inside ? source.at(x, y) : color;
        }
    }
    if (mapSurface == nullptr || isEmptyArea(bounds)) return true;
    const SPOINT mapAt{displacementTruncated(scale.x * mapPointX_), displacementTruncated(scale.y * mapPointY_)};
    const SRECT mapArea{mapAt.x, mapAt.x + mapSurface->width(), mapAt.y, mapAt.y + mapSurface->height()};
    const SRECT displaced = clipArea(area, mapArea);
    if (isEmptyArea(displaced)) return true;
    // Locks just the part of the map that will be read, converted to the map's own coordinates.
    // runBand subtracts the same mapAt, so the two must agree.
    LockedSurfaceWords map(*mapSurface, movedArea(displaced, -mapAt.x, -mapAt.y));
    if (!map.ready()) return false;
    Band band;
    band.filter = this;
    band.source = &source;
    band.target = &target;
    band.map = &map;
    // Taken from the surface actually read, which may be the scaled copy rather than the map's
    // own.
    band.premultipliedMap = !isOpaqueWordSurface(*mapSurface);
    band.area = displaced;
    band.bounds = bounds;
    band.shift = shift;
    band.mapAt = mapAt;
    band.kx = displacementTruncated(scale.x * scaleX_ * 256.0);
    band.ky = displacementTruncated(scale.y * scaleY_ * 256.0);
    band.color = color;
    // Rows are passed in target coordinates, and runBand takes the shift off again.
    runFilterBands(call.hostOrDefault(), displaced.ymin + shift.y, displaced.ymax + shift.y, areaOf(displaced), false,
                   &runBand, &band);
    return true;
}

std::unique_ptr<NativeBitmapFilter> NativeDisplacementMapFilter::clone() const {
    auto copy = std::make_unique<NativeDisplacementMapFilter>();
    // The copy shares the map object rather than duplicating its pixels. The cached maxima are not
    // carried over.
    copy->map_ = map_;
    copy->mapPointX_ = mapPointX_;
    copy->mapPointY_ = mapPointY_;
    copy->componentX_ = componentX_;
    copy->componentY_ = componentY_;
    copy->scaleX_ = scaleX_;
    copy->scaleY_ = scaleY_;
    copy->mode_ = mode_;
    copy->color_ = color_;
    return copy;
}

bool NativeDisplacementMapFilter::equals(const NativeBitmapFilter& other) const {
    if (other.kind() != kind()) return false;
    const auto& o = static_cast<const NativeDisplacementMapFilter&>(other);
    // Maps are compared by identity, so two separate map objects with equal pixels make the
    // filters unequal. The cached maxima are left out because they are derived values.
    return map_ == o.map_ && mapPointX_ == o.mapPointX_ && mapPointY_ == o.mapPointY_ && componentX_ == o.componentX_ &&
           componentY_ == o.componentY_ && scaleX_ == o.scaleX_ && scaleY_ == o.scaleY_ && mode_ == o.mode_ &&
           color_ == o.color_;
}

}  // namespace lumio
