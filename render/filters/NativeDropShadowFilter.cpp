/*
 * Draws shadows, glows and bevels by blurring an object's alpha, sampling it at an offset and
 * colouring the samples. The parameters sit in one ShadowRecord, filled by the constructors and
 * setters and read by the geometry and drawing code. applyFilter builds a shared alpha buffer in
 * source coordinates, blurs its rows and then its columns, and last has applyBand colour and
 * composite the target rows. The offset and blur extents that size that buffer also drive
 * computeBounds, so a change to either affects both the reported area and the pixels.
 */
#include "render/filters/NativeDropShadowFilter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

#include "base/geom/ColorTransform.h"
#include "base/geom/RectOps.h"
#include "render/bitmap/LockedSurfaceWords.h"
#include "render/filters/BoxBlur.h"
#include "render/filters/FilterBands.h"
#include "render/filters/FilterPixels.h"
#include "render/filters/FilterRecordStream.h"
#include "render/filters/LegacyFilterArguments.h"
#include "render/filters/NativeBlurFilter.h"

namespace lumio {

namespace {

constexpr double kShadowQuarterTurn = 1.57079632;  // the constant as the offset rule writes it

// Bounds are summed in 64 bits and tested here before they are narrowed to the 32-bit fields of
// SRECT.
bool shadowFitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The alpha byte is forced to 255 before scaling so that the colour's own alpha is applied once.
// Scaling the colour as it stands would multiply its alpha by itself.
uint32_t shadowPremultiplied(uint32_t color) { return argbScale(color | 0xff000000u, color >> 24); }

}  // namespace

// The negated test also catches NaN, which compares false with everything, and the cap is applied
// before the cast so that infinity never reaches an integer conversion. For example, 1.5 gives
// 384, and 300 gives 76800, which is cut to 65280.
int32_t shadowStrengthOf(double value) {
    const double scaled = std::trunc(value * 256.0);
    if (!(scaled > 0.0)) return 0;
    return scaled > 65280.0 ? 65280 : static_cast<int32_t>(scaled);
}

// The minimum is taken before the multiplication, so infinity becomes 255. The product is
// truncated, not rounded: 0.5 gives 127.5 and so 127, and alpha() then reads back about 0.498.
uint32_t shadowAlphaByteOf(double alpha) {
    if (!(alpha >= 0.0)) return 0;
    return static_cast<uint32_t>(std::trunc(std::min(alpha, 1.0) * 255.0));
}

// Only the blur is clamped here. Quality, strength (already in 8.8 fixed point) and angle
// (radians) are stored as given, so a derived kind passes values in the record's own units, not
// script units.
NativeDropShadowFilter::NativeDropShadowFilter(FilterKind kind, uint32_t color, int32_t quality, int32_t strength,
                                               bool inner, bool knockout, bool compositeSource, double blur,
                                               double angle, double distance)
    : NativeBitmapFilter(kind) {
    record_.color = color;
    record_.quality = quality;
    record_.strength = strength;
    record_.inner = inner;
    record_.knockout = knockout;
    record_.compositeSource = compositeSource;
    record_.blurX = record_.blurY = clampBlurAmount(blur);
    record_.angle = angle;
    record_.distance = distance;
}

// Starts from the defaults, so an absent argument leaves its field alone. The values go through
// the setters to get the same clamping as script assignments. Colour and alpha can come in either
// order, because each setter keeps the other's bits.
NativeDropShadowFilter::NativeDropShadowFilter(const LegacyFilterArguments& arguments) : NativeDropShadowFilter() {
    if (arguments.has(0)) setDistance(arguments.number(0));
    if (arguments.has(1)) setAngleDegrees(arguments.number(1));
    if (arguments.has(2)) setColor(static_cast<uint32_t>(arguments.integer(2)));
    if (arguments.has(3)) setAlpha(arguments.number(3));
    if (arguments.has(4)) setBlurX(arguments.number(4));
    if (arguments.has(5)) setBlurY(arguments.number(5));
    if (arguments.has(6)) setStrength(arguments.number(6));
    if (arguments.has(7)) setQuality(arguments.integer(7));
    if (arguments.has(8)) setInner(arguments.truth(8));
    if (arguments.has(9)) setKnockout(arguments.truth(9));
    if (arguments.has(10)) setHideObject(arguments.truth(10));
}

// The reads follow the order of the fields in the record and must stay in it. The angle is already
// in radians and the strength in 8.8 fixed point, so neither is converted.
NativeDropShadowFilter::NativeDropShadowFilter(FilterRecordStream& record) : NativeDropShadowFilter() {
    record_.color = record.readRgba();
    record_.blurX = std::min(record.readUnsignedFixed(), 255.0);
    record_.blurY = std::min(record.readUnsignedFixed(), 255.0);
    record_.angle = record.readSignedFixed();
    record_.distance = record.readSignedFixed();
    record_.strength = record.readU16();
    // One byte holds three switches and, in its low five bits, the quality. 0xA1 means inner,
    // object drawn and quality 1. Five bits can hold up to 31, while setQuality stops at 15.
    const uint8_t flags = record.readU8();
    record_.inner = (flags & 0x80) != 0;
    record_.knockout = (flags & 0x40) != 0;
    record_.compositeSource = (flags & 0x20) != 0;
    record_.quality = flags & 0x1f;
}

// Whole turns are dropped and the sign is kept: 450 is stored as 90 degrees and -450 as -90, which
// is also what angleDegrees returns. An infinite angle becomes NaN here, and offset treats that as
// an angle of zero.
void NativeDropShadowFilter::setAngleDegrees(double degrees) {
    record_.angle = std::fmod(degrees, 360.0) * 3.141592653589793 / 180.0;
}
double NativeDropShadowFilter::angleDegrees() const { return record_.angle * 180.0 / 3.141592653589793; }
void NativeDropShadowFilter::setColor(uint32_t rgb) { record_.color = (record_.color & 0xff000000u) | (rgb & 0xffffffu); }
void NativeDropShadowFilter::setColor2(uint32_t rgb) { record_.color2 = (record_.color2 & 0xff000000u) | (rgb & 0xffffffu); }
// The shift binds tighter than the or, so the new byte lands in the top eight bits while the
// colour's low 24 bits stay.
void NativeDropShadowFilter::setAlpha(double alpha) { record_.color = (record_.color & 0xffffffu) | shadowAlphaByteOf(alpha) << 24; }
void NativeDropShadowFilter::setAlpha2(double alpha) { record_.color2 = (record_.color2 & 0xffffffu) | shadowAlphaByteOf(alpha) << 24; }
void NativeDropShadowFilter::setBlurX(double value) { record_.blurX = clampBlurAmount(value); }
void NativeDropShadowFilter::setBlurY(double value) { record_.blurY = clampBlurAmount(value); }
void NativeDropShadowFilter::setQuality(int32_t value) { record_.quality = std::clamp(value, 0, 15); }
void NativeDropShadowFilter::setStrength(double value) { record_.strength = shadowStrengthOf(value); }

// Both flags are rewritten together, so nothing of the earlier type survives. "outer" clears both,
// and an unknown name clears inner and sets full.
void NativeDropShadowFilter::setType(const std::string& type) {
    record_.inner = type == "inner";
    record_.full = type != "inner" && type != "outer";
}

// full is tested first because setInner can raise inner without clearing it.
const char* NativeDropShadowFilter::type() const {
    if (record_.full) return "full";
    return record_.inner ? "inner" : "outer";
}

// The angle runs clockwise from the right, with y pointing down. Each axis is scaled before the
// length and direction are taken again. At distance 4, 45 degrees and scale 1, both axes move
// 2.828 pixels, which is 724 in 8.8 fixed point, split into 2 whole pixels and a fraction of 212.
ShadowOffset NativeDropShadowFilter::offset(FilterScale scale) const {
    const double d = std::isnan(record_.distance) ? 0.0 : record_.distance;
    const double theta = std::isnan(record_.angle) ? kShadowQuarterTurn : record_.angle + kShadowQuarterTurn;
    const double gx = scale.x * d * std::sin(theta), gy = scale.y * d * std::cos(theta);
    const double phi = std::atan2(gx, gy), length = std::sqrt(gx * gx + gy * gy);
    // Offsets beyond 2^28 pixels saturate there; such bounds leave the 32-bit range and fail.
    const auto fixedOf = [](double value) {
        constexpr double kLimit = 68719476736.0;  // 2^36
        return std::llrint(std::isnan(value) ? 0.0 : std::clamp(value, -kLimit, kLimit));
    };
    // The 65536 added here is 256 pixels, taken off again after the shift. The whole part rounds
    // down and the fraction is never negative: -724 becomes 64812, which splits into -3 and 44,
    // and -3 + 44/256 is about -2.83.
    const int64_t u = fixedOf(std::sin(phi) * length * 256.0 + 65536.0);
    const int64_t v = fixedOf(65536.0 - std::cos(phi) * length * 256.0);
    return {static_cast<int32_t>((u >> 8) - 256), static_cast<int32_t>((v >> 8) - 256), static_cast<int32_t>(u & 0xff),
            static_cast<int32_t>(v & 0xff)};
}

// Half the width that the repeated blur passes spread over, in whole pixels for each axis. lrint
// rounds ties to even by default, so a scaled blur times factor of 4 gives 2.5 and then 2.
SPOINT NativeDropShadowFilter::blurExtents(FilterScale scale) const {
    const double factor = blurPassFactor(record_.quality);
    const double bx = scaledBlurAmount(record_.blurX, scale.x), by = scaledBlurAmount(record_.blurY, scale.y);
    return {static_cast<int32_t>(std::lrint((bx * factor + 1.0) * 0.5)), static_cast<int32_t>(std::lrint((by * factor + 1.0) * 0.5))};
}

// unit is the number of coordinate steps in one pixel, so the pixel offsets and extents are
// multiplied by it. When a side leaves the 32-bit range the result is false and out is not
// touched.
bool NativeDropShadowFilter::computeBounds(const SRECT& sourceBounds, const SRECT& changed, SRECT& out, int32_t unit,
                                           FilterScale scale) const {
    const ShadowOffset o = offset(scale);
    const SPOINT e = blurExtents(scale);
    const int64_t k = unit, ox = k * o.x, oy = k * o.y, ex = k * e.x, ey = k * e.y;
    int64_t xmin = changed.xmin, xmax = changed.xmax, ymin = changed.ymin, ymax = changed.ymax;
    // Two opposite samples reach equally far both ways, so each side grows by the absolute offset
    // plus the blur.
    if (record_.twoSided) {
        xmin -= std::llabs(ox) + ex;
        xmax += std::llabs(ox) + ex;
        ymin -= std::llabs(oy) + ey;
        ymax += std::llabs(oy) + ey;
    } else {
        // The comparison with zero keeps the changed area itself inside the result. With offset 2
        // and extent 3, xmin moves by -1 and xmax by 5; with offset 5, xmin stays and xmax moves
        // by 8.
        xmin += std::min<int64_t>(ox - ex, 0);
        xmax += std::max<int64_t>(ox + ex, 0);
        ymin += std::min<int64_t>(oy - ey, 0);
        ymax += std::max<int64_t>(oy + ey, 0);
    }
    if (!shadowFitsInt32(xmin) || !shadowFitsInt32(xmax) || !shadowFitsInt32(ymin) || !shadowFitsInt32(ymax)) return false;
    SRECT grown{static_cast<int32_t>(xmin), static_cast<int32_t>(xmax), static_cast<int32_t>(ymin), static_cast<int32_t>(ymax)};
    // An inner effect is not drawn outside the object, so its bounds need not go past the source.
    if (record_.inner) grown = rectIntersection(grown, sourceBounds);
    out = grown;
    return true;
}

// Strength is 8.8 fixed point, so 256 leaves the sample as it is: 128 stays 128. At strength 512 a
// sample of 200 gives 102400, which saturates to 255. A negative sample, which comes from
// two-sided geometry, takes the second colour with its magnitude.
uint32_t NativeDropShadowFilter::effectColor(int32_t a, uint32_t color1, uint32_t color2) const {
    const int32_t z = a * record_.strength;
    if (a >= 0) return argbScale(color1, z > 65535 ? 255u : static_cast<uint32_t>(z >> 8));
    return argbScale(color2, static_cast<uint32_t>(std::min((-z) >> 8, 255)));
}

// The blurred alpha of the whole output, made once per call so that any split into bands gives the
// same pixels: the region the samples reach (in source coordinates) with margins for the blur.
struct NativeDropShadowFilter::AlphaBuffer {
    std::unique_ptr<uint8_t[]> values;  // blurred in place
    // The source coordinates of the buffer's first byte.
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Stays 0 when the blur is skipped.
    int32_t passes = 0;
    double blurX = 1.0;
    double blurY = 1.0;

    // Takes source coordinates. Outside the buffer it returns -1, which no stored byte can equal,
    // so callers can tell a missing sample from a transparent one.
    [[nodiscard]] int32_t at(int32_t x, int32_t y) const {
        const int32_t bx = x - originX, by = y - originY;
        if (bx < 0 || by < 0 || bx >= width || by >= height) return -1;
        return values[static_cast<size_t>(by) * static_cast<size_t>(width) + static_cast<size_t>(bx)];
    }
};

// What every band shares: the source (a copy, so that bands may overwrite a shared surface), the
// locked target, the blurred alpha and where they lie against each other.
struct NativeDropShadowFilter::Band {
    const NativeDropShadowFilter* filter = nullptr;
    const SourcePixels* source = nullptr;
    const LockedSurfaceWords* target = nullptr;
    AlphaBuffer* alpha = nullptr;
    SRECT targetArea;    // in target coordinates
    SPOINT shift;        // target = source + shift
    SRECT sourceBounds;  // readable source, clipped to the surface
    // applyBand derives the offset again from this scale, so it matches the offset the buffer was
    // laid out for.
    FilterScale scale;
    // Atomic so that bands on different threads can raise it, and read once both blur passes have
    // been run.
    mutable std::atomic<bool> failed{false};
};

void NativeDropShadowFilter::runBand(void* band, int32_t firstRow, int32_t endRow) {
    auto* b = static_cast<Band*>(band);
    b->filter->applyBand(*b, firstRow, endRow);
}

// The blur's two halves over ranges of lines, each in place: the buffer's rows, then its columns.
void NativeDropShadowFilter::blurAlphaRows(void* band, int32_t firstLine, int32_t endLine) {
    auto& b = *static_cast<Band*>(band);
    AlphaBuffer& a = *b.alpha;
    uint8_t* first = a.values.get() + static_cast<ptrdiff_t>(firstLine) * a.width;
    const BlurLineLayout rows{a.width, 1};
    if (endLine > firstLine && !boxBlurAlphaLines(first, rows, first, rows, a.width, endLine - firstLine, a.passes, a.blurX)) {
        b.failed = true;
    }
}

// The same routine with the two steps swapped: neighbouring columns lie one byte apart, and the
// pixels of a column one row width apart.
void NativeDropShadowFilter::blurAlphaColumns(void* band, int32_t firstLine, int32_t endLine) {
    auto& b = *static_cast<Band*>(band);
    AlphaBuffer& a = *b.alpha;
    uint8_t* first = a.values.get() + firstLine;
    const BlurLineLayout columns{1, a.width};
    if (endLine > firstLine &&
        !boxBlurAlphaLines(first, columns, first, columns, a.height, endLine - firstLine, a.passes, a.blurY)) {
        b.failed = true;
    }
}

bool NativeDropShadowFilter::applyFilter(const FilterApply& call) const {
    if (call.source == nullptr || call.target == nullptr) return false;
    if (call.target->format() != static_cast<uint32_t>(SurfaceFormat::Argb32) || !isWordSurface(*call.source)) return false;
    const ShadowRecord& r = record_;
    // An inner effect stays within the object, so source and target coordinates coincide. Other
    // effects spread outwards and need the target's origin moved.
    const SPOINT shift = r.inner ? SPOINT{} : originShift(call.scale);
    const SRECT targetArea = clipArea(movedArea(call.targetRect, shift.x, shift.y), surfaceArea(*call.target));
    if (isEmptyArea(targetArea)) return true;
    const SRECT readable = clipArea(call.sourceBounds, surfaceArea(*call.source));
    // SRECT lists xmin, xmax, ymin, ymax, so {0, 1, 0, 1} is one pixel, used when nothing is
    // readable. readable itself stays empty, and the later bounds tests then treat the whole
    // source as transparent.
    const SourcePixels source(*call.source, isEmptyArea(readable) ? SRECT{0, 1, 0, 1} : readable, readable, 0);
    if (!source.ready()) return false;
    const FilterHost& host = call.hostOrDefault();
    SRECT reach;
    // Called for its result alone: it turns away a call whose bounds do not fit 32 bits. reach is
    // not used afterwards.
    if (!computeBounds(call.sourceBounds, call.sourceRect, reach, 1, call.scale)) return false;

    // The alpha buffer: the output area moved back by the offset (one-sided) or grown by it
    // (two-sided), with room for the blur on every side and one more column and row for the samples.
    const ShadowOffset o = offset(call.scale);
    const SRECT rows = movedArea(targetArea, -shift.x, -shift.y);
    const SRECT region = r.twoSided ? grownArea(rows, std::abs(o.x), std::abs(o.y)) : movedArea(rows, -o.x, -o.y);
    const SPOINT e = blurExtents(call.scale);
    // With a region 100 wide and an extent of 3, the margin is 4 and the buffer is 100 + 8 + 1 =
    // 109 wide.
    const int32_t marginX = std::max(e.x + 1, 0);
    int32_t marginY = std::max(e.y + 1, 0);
    AlphaBuffer alpha;
    alpha.width = region.xmax - region.xmin + 2 * marginX + 1;
    alpha.height = region.ymax - region.ymin + 2 * marginY + 1;
    const double spanX = (r.blurX - 1.0) * call.scale.x + 1.0, spanY = (r.blurY - 1.0) * call.scale.y + 1.0;
    // Makes the buffer at least about twice as high as the vertical blur. A height of 20 with a
    // span of 14 gets 4 more rows above and below, so half the new height of 28 is 14. originY is
    // computed from marginY further down and must stay after this step.
    if (spanY > (alpha.height >> 1)) {
        const auto extra = static_cast<int32_t>(std::lrint(spanY - (alpha.height >> 1)));
        marginY += extra;
        alpha.height += 2 * extra;
    }
    // Checked after the padding and before the allocation, so it covers the final size.
    if (!host.isValidBitmapSize(alpha.width, alpha.height)) return false;
    const size_t size = static_cast<size_t>(alpha.width) * static_cast<size_t>(alpha.height);
    alpha.values.reset(new (std::nothrow) uint8_t[size]);
    if (!alpha.values) return false;
    // The object's alpha (inverted for inner drop shadows and glows) inside the source bounds.
    const bool inverted = r.inner && invertsInner();
    std::fill(alpha.values.get(), alpha.values.get() + size, inverted ? 255 : 0);
    alpha.originX = region.xmin - marginX;
    alpha.originY = region.ymin - marginY;
    const SRECT filled = clipArea({alpha.originX, alpha.originX + alpha.width, alpha.originY, alpha.originY + alpha.height}, readable);
    for (int32_t y = filled.ymin; y < filled.ymax; ++y) {
        uint8_t* line = alpha.values.get() + static_cast<size_t>(y - alpha.originY) * static_cast<size_t>(alpha.width);
        for (int32_t x = filled.xmin; x < filled.xmax; ++x) {
            const uint32_t a = source.at(x, y) >> 24;
            line[x - alpha.originX] = static_cast<uint8_t>(inverted ? 255 - a : a);
        }
    }

    LockedSurfaceWords target(*call.target, targetArea);
    if (!target.ready()) return false;
    Band band;
    band.filter = this;
    band.source = &source;
    band.target = &target;
    band.alpha = &alpha;
    band.targetArea = targetArea;
    band.shift = shift;
    band.sourceBounds = readable;
    band.scale = call.scale;
    // At a blur of one pixel or less on both axes the alpha is used unblurred. The small excess
    // over 1 absorbs floating-point error in the spans.
    if (spanX > 1.00001 || spanY > 1.00001) {
        alpha.passes = r.quality;
        alpha.blurX = scaledBlurAmount(r.blurX, call.scale.x);
        alpha.blurY = scaledBlurAmount(r.blurY, call.scale.y);
        // The columns read what the rows wrote in the same buffer, so the row pass has to be
        // finished first.
        runFilterBands(host, 0, alpha.height, static_cast<int64_t>(size), true, &blurAlphaRows, &band);
        runFilterBands(host, 0, alpha.width, static_cast<int64_t>(size), true, &blurAlphaColumns, &band);
        if (band.failed) return false;
    }
    runFilterBands(host, targetArea.ymin, targetArea.ymax, areaOf(targetArea), true, &runBand, &band);
    return true;
}

void NativeDropShadowFilter::applyBand(const Band& band, int32_t firstRow, int32_t endRow) const {
    if (endRow <= firstRow) return;
    const ShadowRecord& r = record_;
    const ShadowOffset o = offset(band.scale);
    const uint32_t c1 = shadowPremultiplied(r.color), c2 = shadowPremultiplied(r.color2);
    const SourcePixels& source = *band.source;
    const SRECT& bounds = band.sourceBounds;
    const AlphaBuffer& alpha = *band.alpha;
    const auto sourceAt = [&](int32_t x, int32_t y) -> uint32_t {
        return x >= bounds.xmin && x < bounds.xmax && y >= bounds.ymin && y < bounds.ymax ? source.at(x, y) : 0;
    };
    // The band in source coordinates.
    const SRECT rows{band.targetArea.xmin - band.shift.x, band.targetArea.xmax - band.shift.x, firstRow - band.shift.y,
                     endRow - band.shift.y};
    // Inner and full effects are laid over the object, so it has to be in the target before the
    // main loop reads those pixels back. Outer effects get the object in the last loop instead.
    const bool pasteFirst = (r.inner || r.full) && !r.knockout && r.compositeSource;
    if (pasteFirst) {
        for (int32_t y = rows.ymin; y < rows.ymax; ++y) {
            // The pointer is moved by the shift so that out can be indexed with source x.
            uint32_t* out = band.target->row(y + band.shift.y) + band.shift.x;
            for (int32_t x = rows.xmin; x < rows.xmax; ++x) out[x] = sourceAt(x, y);
        }
    }

    // Bilinear weights of the fractional offset, summing to 256.
    const int32_t w11 = ((256 - o.fractionX) * (256 - o.fractionY)) >> 8;
    // The first digit of a weight's name is the column and the second the row. With both fractions
    // at 212, w11 is 7 and w10 and w01 are 36. w00 takes the remaining 177, so truncation loses no
    // weight and a uniform area keeps its value.
    const int32_t w10 = ((256 - o.fractionX) * o.fractionY) >> 8;
    const int32_t w01 = ((256 - o.fractionY) * o.fractionX) >> 8;
    const int32_t w00 = 256 - w11 - w10 - w01;
    // A weighted sample of four neighbours; 0 when one lies outside the buffer.
    const auto quad = [&](int32_t x, int32_t y, int32_t a00, int32_t a10, int32_t a01, int32_t a11) -> int32_t {
        const int32_t p00 = alpha.at(x, y), p10 = alpha.at(x + 1, y), p01 = alpha.at(x, y + 1), p11 = alpha.at(x + 1, y + 1);
        // The buffer's margins are sized to keep the needed samples inside it.
        if (p00 < 0 || p10 < 0 || p01 < 0 || p11 < 0) return 0;
        return (a00 * p00 + a10 * p10 + a01 * p01 + a11 * p11) >> 8;
    };

    for (int32_t y = rows.ymin; y < rows.ymax; ++y) {
        uint32_t* out = band.target->row(y + band.shift.y) + band.shift.x;
        // No sample can have this value, so the first pixel of a row computes its colour. Later
        // pixels reuse it while the sample is unchanged, so an override of effectColor must depend
        // on nothing but its arguments and the fixed parameters.
        int32_t previous = std::numeric_limits<int32_t>::min();
        uint32_t effect = 0;
        for (int32_t x = rows.xmin; x < rows.xmax; ++x) {
            // The sample: the object's alpha moved by the offset, less the mirrored sample for bevels.
            int32_t a = quad(x - o.x - 1, y - o.y - 1, w00, w10, w01, w11);
            // The mirrored sample uses the weights in reverse order because its fraction points
            // the other way. The difference runs from -255 to 255, and its sign tells which side
            // of the bevel the pixel is on.
            if (r.twoSided) a = quad(x + o.x, y + o.y, w11, w01, w10, w00) - a;
            if (a != previous) {
                effect = effectColor(a, c1, c2);
                previous = a;
            }
            const bool inside = x >= bounds.xmin && x < bounds.xmax && y >= bounds.ymin && y < bounds.ymax;
            const uint32_t s = inside ? source.at(x, y) : 0;
            uint32_t& t = out[x];
            if (!r.inner) {
                // Knockout scales the effect by what the object leaves uncovered, so an opaque
                // object pixel removes it. The full type skips this and keeps the effect over the
                // object.
                if (r.knockout) t = inside && !r.full ? argbScale(effect, 255 - (s >> 24)) : effect;
                else t = inside && r.full ? premultipliedOver(effect, t) : effect;
            } else if (!inside) {
                t = 0;
            } else if (!r.compositeSource || r.knockout) {
                // The object is hidden or knocked out, so just its shape is used: the effect is
                // cut to the object's alpha.
                t = argbScale(effect, s >> 24);
            } else if ((t >> 24) == 255) {
                // t holds the object pasted earlier. When it is opaque, plain over already keeps
                // its alpha at 255, and the unpremultiply step below can be skipped.
                t = premultipliedOver(effect, t);
            } else {
                // Atop: over the opaque colour of the object, then faded to its alpha.
                t = argbScale(premultipliedOver(effect, argbUnpremultiply(t) | 0xff000000u), t >> 24);
            }
        }
    }
    // The object covers its outer shadow or glow. A band touches its own rows only, so it need not
    // wait for the others.
    if (!r.knockout && !r.inner && r.compositeSource && !r.full) {
        for (int32_t y = rows.ymin; y < rows.ymax; ++y) {
            uint32_t* out = band.target->row(y + band.shift.y) + band.shift.x;
            for (int32_t x = rows.xmin; x < rows.xmax; ++x) out[x] = premultipliedOver(sourceAt(x, y), out[x]);
        }
    }
}

// The copy is created with the drop shadow kind, and copying the record does not change that. A
// derived kind needs its own override to keep its kind.
std::unique_ptr<NativeBitmapFilter> NativeDropShadowFilter::clone() const {
    auto copy = std::make_unique<NativeDropShadowFilter>();
    copy->record_ = record_;
    return copy;
}

// The kind is compared before the cast, which relies on objects of the same kind sharing this
// class. Doubles are compared directly, so a record holding NaN is not equal even to its own
// clone.
bool NativeDropShadowFilter::equals(const NativeBitmapFilter& other) const {
    if (other.kind() != kind()) return false;
    return record_ == static_cast<const NativeDropShadowFilter&>(other).record_;
}

}  // namespace lumio
