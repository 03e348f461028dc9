/*
 * Computes target pixels as weighted sums of source neighbourhoods. The constructors and setters
 * keep the weight store at least matrixX_ * matrixY_ long, and runBand indexes it without
 * checking, so that invariant must survive any change to the sizes or weights. applyFilter locks
 * the surfaces, copies directly when there is no kernel, and otherwise un-premultiplies the source
 * once before the bands start. The bands then read that shared straight source and write their own
 * target rows.
 */
#include "render/filters/NativeConvolutionFilter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/geom/ColorTransform.h"
#include "render/bitmap/LockedSurfaceWords.h"
#include "render/filters/FilterBands.h"
#include "render/filters/FilterPixels.h"
#include "render/filters/FilterRecordStream.h"
#include "render/filters/LegacyFilterArguments.h"

namespace lumio {

uint32_t clampedAlphaByteOf(double alpha) {
    // The negated comparison also catches NaN, which would pass a plain alpha <= 0 test and reach
    // the cast. An alpha of 0.5 gives 127.
    if (!(alpha > 0.0)) return 0;
    return static_cast<uint32_t>(std::trunc(std::min(alpha, 1.0) * 255.0));
}

namespace {

int32_t convolutionSizeOf(double value) {
    const double v = std::trunc(value);
    // NaN fails the comparison and becomes 0, and the upper limit is applied before the cast, so
    // infinity becomes 15. A value of 3.9 gives 3.
    if (!(v > 0.0)) return 0;
    return v > 15.0 ? 15 : static_cast<int32_t>(v);
}

}  // namespace

NativeConvolutionFilter::NativeConvolutionFilter(const LegacyFilterArguments& arguments) : NativeConvolutionFilter() {
    if (arguments.has(0)) matrixX_ = std::clamp(arguments.integer(0), 0, 15);
    if (arguments.has(1)) matrixY_ = std::clamp(arguments.integer(1), 0, 15);
    // The weights are sized before the loop because capacity() is their count and bounds it. For a
    // 3 x 3 kernel a list of twelve values loses its last three, which are not added to the sum
    // either.
    weights_.assign(static_cast<size_t>(matrixX_ * matrixY_), 0.0f);
    const int32_t length = arguments.has(2) ? arguments.arrayLength(2) : -1;
    float sum = 0.0f;
    for (int32_t i = 0; i < length && i < capacity(); ++i) {
        weights_[static_cast<size_t>(i)] = static_cast<float>(arguments.arrayNumber(2, i));
        sum += weights_[static_cast<size_t>(i)];
    }
    // Without a divisor argument the weights' sum divides; without weights either, the default stays.
    if (arguments.has(3)) {
        divisor_ = static_cast<float>(arguments.number(3));
    } else if (length >= 0) {
        // Nine weights of 1 give a divisor of 9. An empty list gives 0, which runBand treats as a
        // divisor of 1.
        divisor_ = sum;
    }
    if (arguments.has(4)) setBias(arguments.number(4));
    if (arguments.has(5)) setPreserveAlpha(arguments.truth(5));
    if (arguments.has(6)) setClamp(arguments.truth(6));
    // The colour starts opaque and the alpha argument then replaces the top byte, so setAlpha has
    // to run after this line.
    if (arguments.has(7)) color_ = static_cast<uint32_t>(arguments.integer(7)) | 0xff000000u;
    if (arguments.has(8)) setAlpha(arguments.number(8));
}

NativeConvolutionFilter::NativeConvolutionFilter(FilterRecordStream& record) : NativeConvolutionFilter() {
    matrixX_ = record.readU8();
    matrixY_ = record.readU8();
    divisor_ = record.readFloat();
    bias_ = record.readFloat();
    // The weight count comes from the two sizes read above, and the colour and flags follow the
    // weights in the record, so the order of the reads has to stay.
    weights_.assign(static_cast<size_t>(matrixX_ * matrixY_), 0.0f);
    for (float& w : weights_) w = record.readFloat();
    color_ = record.readRgba();
    const uint8_t flags = record.readU8();
    clamp_ = (flags & 2) != 0;
    preserveAlpha_ = (flags & 1) != 0;
}

void NativeConvolutionFilter::setMatrixX(double value) {
    if (!busy_) resize(convolutionSizeOf(value), matrixY_);
}

void NativeConvolutionFilter::setMatrixY(double value) {
    if (!busy_) resize(matrixX_, convolutionSizeOf(value));
}

void NativeConvolutionFilter::resize(int32_t x, int32_t y) {
    matrixX_ = x;
    matrixY_ = y;
    const auto needed = static_cast<size_t>(x) * static_cast<size_t>(y);
    // The store grows but does not shrink, and existing values keep their flat positions, not
    // their row and column. Going from 3 x 3 to 5 x 5, the nine old weights fill the first row and
    // four places of the second; going to 2 x 2, the first four are used.
    if (needed > weights_.size()) weights_.resize(needed, 0.0f);
}

void NativeConvolutionFilter::setMatrix(const std::vector<double>& values) {
    // Fills the whole store, which may be longer than the current kernel. The extra values come
    // into use if the sizes later grow within the capacity.
    for (size_t i = 0; i < weights_.size(); ++i) weights_[i] = i < values.size() ? static_cast<float>(values[i]) : 0.0f;
}

void NativeConvolutionFilter::replaceMatrix(std::vector<float> values) {
    weights_ = std::move(values);
    // The sizes do not change here; the call is made to pad a list that is too short, so that
    // runBand's indexing stays in range.
    resize(matrixX_, matrixY_);
}

void NativeConvolutionFilter::setAlpha(double alpha) { color_ = (color_ & 0xffffffu) | clampedAlphaByteOf(alpha) << 24; }

bool NativeConvolutionFilter::computeBounds(const SRECT&, const SRECT& changed, SRECT& out, int32_t unit, FilterScale) const {
    // Half the size, rounded down, goes on both sides: 3 gives 1 pixel and 5 gives 2. A width of 4
    // gives 2, although runBand then reaches 2 pixels left and only 1 right.
    const int32_t gx = unit * (matrixX_ >> 1), gy = unit * (matrixY_ >> 1);
    out = {changed.xmin - gx, changed.xmax + gx, changed.ymin - gy, changed.ymax + gy};
    return true;
}

// The source un-premultiplied once, the locked target and the placement.
struct NativeConvolutionFilter::Band {
    const NativeConvolutionFilter* filter = nullptr;
    const SourcePixels* straight = nullptr;
    const LockedSurfaceWords* target = nullptr;
    SRECT targetArea;
    SRECT bounds;  // the readable source
    SPOINT shift;  // target = source + shift
    bool premultipliedTarget = true;
};

void NativeConvolutionFilter::runBand(void* context, int32_t firstRow, int32_t endRow) {
    const auto& band = *static_cast<const Band*>(context);
    const NativeConvolutionFilter& f = *band.filter;
    const SRECT& b = band.bounds;
    // lrintf rounds to nearest, so taking off 0.499 turns it into a near floor that forgives small
    // float errors: 10.9 gives 10, while 10.9995 gives 11.
    const float bias = f.bias_ - 0.499f;
    const float scale = f.divisor_ == 0.0f ? 1.0f : 1.0f / f.divisor_;
    const auto channelOf = [&](float sum) { return static_cast<uint32_t>(std::clamp(std::lrintf(bias + scale * sum), 0L, 255L)); };
    // A source position's straight pixel: clamped to the bounds, or the default colour outside them.
    const auto read = [&](int32_t x, int32_t y) -> uint32_t {
        // The maxima are exclusive, hence the - 1. applyFilter starts bands only for a non-empty
        // area, so the clamp limits stay in order.
        if (f.clamp_) return band.straight->at(std::clamp(x, b.xmin, b.xmax - 1), std::clamp(y, b.ymin, b.ymax - 1));
        if (x < b.xmin || x >= b.xmax || y < b.ymin || y >= b.ymax) return f.color_;
        return band.straight->at(x, y);
    };
    for (int32_t ty = firstRow; ty < endRow; ++ty) {
        uint32_t* out = band.target->row(ty);
        const int32_t y = ty - band.shift.y;
        for (int32_t tx = band.targetArea.xmin; tx < band.targetArea.xmax; ++tx) {
            const int32_t x = tx - band.shift.x;
            float sums[4] = {};
            for (int32_t i = 0; i < f.matrixY_; ++i) {
                for (int32_t j = 0; j < f.matrixX_; ++j) {
                    const float w = f.weights_[static_cast<size_t>(i * f.matrixX_ + j)];
                    if (w == 0.0f) continue;
                    // The kernel is centred on index size / 2, so 3 columns read offsets -1 to 1
                    // and 4 columns read -2 to 1.
                    const uint32_t p = read(x - f.matrixX_ / 2 + j, y - f.matrixY_ / 2 + i);
                    sums[0] += w * static_cast<float>((p >> 16) & 0xff);
                    sums[1] += w * static_cast<float>((p >> 8) & 0xff);
                    sums[2] += w * static_cast<float>(p & 0xff);
                    sums[3] += w * static_cast<float>(p >> 24);
                }
            }
            // The sums are straight colour, so the pixel is built with full alpha and
            // premultiplied afterwards by the alpha chosen below.
            const uint32_t pixel = 0xff000000u | channelOf(sums[0]) << 16 | channelOf(sums[1]) << 8 | channelOf(sums[2]);
            if (!band.premultipliedTarget) {
                out[tx] = pixel;
                continue;
            }
            // The kept alpha goes through the same edge rule as the neighbours, so a target pixel
            // beyond the source takes the edge pixel's alpha or that of the default colour.
            const uint32_t alpha = f.preserveAlpha_ ? read(x, y) >> 24 : channelOf(sums[3]);
            out[tx] = alpha == 255 ? pixel : argbScale(pixel, alpha);
        }
    }
}

bool NativeConvolutionFilter::applyFilter(const FilterApply& call) const {
    if (call.source == nullptr || call.target == nullptr) return false;
    if (!isWordSurface(*call.source) || !isWordSurface(*call.target)) return false;
    const SPOINT shift = originShift(call.scale);
    const SRECT targetArea = clipArea(movedArea(call.targetRect, shift.x, shift.y), surfaceArea(*call.target));
    if (isEmptyArea(targetArea)) return true;
    const SRECT readable = clipArea(call.sourceBounds, surfaceArea(*call.source));
    // An empty readable area is replaced by a one-pixel region. Its pixel is not used, because the
    // copy branch below then finds no position inside and writes 0.
    SourcePixels straight(*call.source, isEmptyArea(readable) ? SRECT{0, 1, 0, 1} : readable, readable, 0);
    if (!straight.ready()) return false;
    LockedSurfaceWords target(*call.target, targetArea);
    if (!target.ready()) return false;
    if (matrixX_ == 0 || matrixY_ == 0 || isEmptyArea(readable)) {
        // No kernel: the source copied unchanged.
        for (int32_t y = targetArea.ymin; y < targetArea.ymax; ++y) {
            for (int32_t x = targetArea.xmin; x < targetArea.xmax; ++x) {
                const int32_t sx = x - shift.x, sy = y - shift.y;
                const bool inside = sx >= readable.xmin && sx < readable.xmax && sy >= readable.ymin && sy < readable.ymax;
                target.at(x, y) = inside ? straight.at(sx, sy) : 0;
            }
        }
        return true;
    }
    // This must come after the copy branch, which passes pixels on in their stored form, and
    // before the bands, which read rows outside their own range.
    if (!isOpaqueWordSurface(*call.source)) straight.unpremultiplyAll();
    Band band;
    band.filter = this;
    band.straight = &straight;
    band.target = &target;
    band.targetArea = targetArea;
    band.bounds = readable;
    band.shift = shift;
    band.premultipliedTarget = !isOpaqueWordSurface(*call.target);
    runFilterBands(call.hostOrDefault(), targetArea.ymin, targetArea.ymax, areaOf(targetArea), true, &runBand, &band);
    return true;
}

std::unique_ptr<NativeBitmapFilter> NativeConvolutionFilter::clone() const {
    auto copy = std::make_unique<NativeConvolutionFilter>();
    // The whole weight store is copied, including values beyond the current kernel. busy_ is not,
    // so the copy starts not busy.
    copy->matrixX_ = matrixX_;
    copy->matrixY_ = matrixY_;
    copy->weights_ = weights_;
    copy->divisor_ = divisor_;
    copy->bias_ = bias_;
    copy->preserveAlpha_ = preserveAlpha_;
    copy->clamp_ = clamp_;
    copy->color_ = color_;
    return copy;
}

bool NativeConvolutionFilter::equals(const NativeBitmapFilter& other) const {
    if (other.kind() != kind()) return false;
    const auto& o = static_cast<const NativeConvolutionFilter&>(other);
    // The complete stores are compared, so two filters with the same kernel but different
    // capacities count as unequal.
    return matrixX_ == o.matrixX_ && matrixY_ == o.matrixY_ && weights_ == o.weights_ && divisor_ == o.divisor_ &&
           bias_ == o.bias_ && preserveAlpha_ == o.preserveAlpha_ && clamp_ == o.clamp_ && color_ == o.color_;
}

}  // namespace lumio
