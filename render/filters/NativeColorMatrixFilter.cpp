/*
 * Recolours a bitmap by sending its pixels one at a time through a matrix of 20 floats. The
 * constructors and the setter store the matrix and then run prepareMatrix, which derives the path
 * flags and fixed-point entries that mapPixel reads later, so any new code that writes matrix_ has
 * to end with that call too. applyFilter clips and locks the two surfaces, puts pointers to them
 * in a Band and hands runBand to runFilterBands, which is given the target's row range.
 */
#include "render/filters/NativeColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

#include "base/geom/ColorTransform.h"
#include "render/bitmap/CopyRect.h"
#include "render/bitmap/LockedSurfaceWords.h"
#include "render/filters/FilterBands.h"
#include "render/filters/FilterPixels.h"
#include "render/filters/FilterRecordStream.h"
#include "render/filters/LegacyFilterArguments.h"

namespace lumio {

namespace {

uint32_t matrixChannelOf(long value) { return static_cast<uint32_t>(std::clamp<long>(value, 0, 255)); }

}  // namespace

// Indexes 0, 6, 12 and 18 are the diagonal of the five-column rows, so the default is the
// identity. prepareMatrix files it under alpha only, where the factor becomes 256 and pixels come
// out unchanged.
NativeColorMatrixFilter::NativeColorMatrixFilter() : NativeBitmapFilter(FilterKind::ColorMatrix) {
    matrix_[0] = matrix_[6] = matrix_[12] = matrix_[18] = 1.0f;
    prepareMatrix();
}

NativeColorMatrixFilter::NativeColorMatrixFilter(const LegacyFilterArguments& arguments) : NativeColorMatrixFilter() {
    // A missing argument or a negative length keeps the identity set by the delegated constructor,
    // whereas an empty array has length 0 and stores twenty zeros.
    const int32_t length = arguments.has(0) ? arguments.arrayLength(0) : -1;
    if (length < 0) return;
    Matrix m{};
    for (int32_t i = 0; i < 20; ++i) m[static_cast<size_t>(i)] = i < length ? static_cast<float>(arguments.arrayNumber(0, i)) : 0.0f;
    setMatrix(m);
}

NativeColorMatrixFilter::NativeColorMatrixFilter(FilterRecordStream& record) : NativeColorMatrixFilter() {
    for (float& value : matrix_) value = record.readFloat();
    prepareMatrix();
}

void NativeColorMatrixFilter::setMatrix(const Matrix& matrix) {
    matrix_ = matrix;
    prepareMatrix();
}

void NativeColorMatrixFilter::prepareMatrix() {
    const Matrix& m = matrix_;
    // Both flags are cleared first because two of the exits below leave one or both of them false.
    // After the alpha-only exit intMatrix_ keeps its old entries, which mapPixel does not read
    // because it tests alphaOnly_ first.
    intPathValid_ = false;
    alphaOnly_ = false;
    // Alpha only: the identity with m18 in [0, 1].
    bool identityElsewhere = m[0] == 1.0f && m[6] == 1.0f && m[12] == 1.0f && m[18] >= 0.0f && m[18] <= 1.0f;
    for (size_t i = 0; i < 20 && identityElsewhere; ++i) {
        if (i != 0 && i != 6 && i != 12 && i != 18 && m[i] != 0.0f) identityElsewhere = false;
    }
    if (identityElsewhere) {
        alphaOnly_ = true;
        return;
    }
    // The integer path keeps every row's sum within 16-bit-safe bounds.
    for (size_t row = 0; row < 4; ++row) {
        double positive = 0.0, negative = 0.0;
        for (size_t col = 0; col < 4; ++col) {
            const double v = m[row * 5 + col];
            (v > 0 ? positive : negative) += v;
        }
        const double offset = m[row * 5 + 4];
        // Channels reach at most 255, so a row's fixed-point sum stays within about 512 times the
        // quantity tested here, or 16,384,000, well inside int32_t. A single weight of 15 passes
        // (30720), while one of 16 does not (32768) and leaves the work to the float path.
        if (2048.0 * positive + 4.0 * std::max(offset, 0.0) > 32000.0 ||
            2048.0 * negative + 4.0 * std::min(offset, 0.0) < -32000.0) {
            return;
        }
    }
    // Weights and offsets get the same 11 fractional bits, so one shift by 11 in mapPixel undoes
    // both: 0.5 is stored as 1024 and an offset of 10 as 20480.
    for (size_t i = 0; i < 20; ++i) intMatrix_[i] = static_cast<int32_t>(std::lrintf(m[i] * 2048.0f));
    intPathValid_ = true;
}

uint32_t NativeColorMatrixFilter::mapPixel(uint32_t pixel, bool premultipliedSource, bool premultipliedTarget) const {
    const Matrix& m = matrix_;
    if (alphaOnly_) {
        // The factor runs from 0 to 256, and all four bytes are scaled alike, which keeps a
        // premultiplied pixel premultiplied. With m[18] at 0.5, k is 128 and 0x80402010 becomes
        // 0x40201008.
        const auto k = static_cast<uint32_t>(std::trunc(m[18] * 256.0f));
        // Two channels share one multiplication, 16 bits apart. The largest product, 255 * 256 =
        // 65280, still fits its 16 bits, so nothing carries into the neighbour; a factor above 256
        // would break this.
        const uint32_t ag = (((pixel >> 8) & 0x00ff00ffu) * k >> 8) & 0x00ff00ffu;
        const uint32_t rb = ((pixel & 0x00ff00ffu) * k >> 8) & 0x00ff00ffu;
        return ag << 8 | rb;
    }
    const uint32_t s = premultipliedSource ? argbUnpremultiply(pixel) : pixel;
    if (s == 0) {
        // A fully transparent pixel takes the matrix's offsets.
        const uint32_t z = 0xff000000u | matrixChannelOf(std::lrintf(m[4])) << 16 | matrixChannelOf(std::lrintf(m[9])) << 8 |
                           matrixChannelOf(std::lrintf(m[14]));
        return premultipliedTarget ? argbScale(z, matrixChannelOf(std::lrintf(m[19]))) : z;
    }
    const int32_t channels[4] = {static_cast<int32_t>((s >> 16) & 0xff), static_cast<int32_t>((s >> 8) & 0xff),
                                 static_cast<int32_t>(s & 0xff), static_cast<int32_t>(s >> 24)};
    if (intPathValid_) {
        int32_t v[4];
        for (size_t r = 0; r < 4; ++r) {
            v[r] = intMatrix_[5 * r + 4];
            for (size_t c = 0; c < 4; ++c) v[r] += channels[c] * intMatrix_[5 * r + c];
        }
        // Anything above 0x7ffff, which is 256 * 2048 - 1, saturates, so the shift yields at most
        // 255. A channel of 200 under weight 1 gives 409600 and comes back as 200.
        const auto channel = [](int32_t x) { return x < 0 ? 0u : x > 0x7ffff ? 255u : static_cast<uint32_t>(x >> 11); };
        const uint32_t out = 0xff000000u | channel(v[0]) << 16 | channel(v[1]) << 8 | channel(v[2]);
        // 522240 is 255 * 2048, so from there on alpha is full and needs no scaling. For an opaque
        // target the computed alpha is dropped and the colour is stored with alpha 255.
        if (v[3] < 522240 && premultipliedTarget) return argbScale(out, v[3] < 0 ? 0u : static_cast<uint32_t>(v[3] >> 11));
        return out;
    }
    long v[4];
    for (size_t r = 0; r < 4; ++r) {
        // Large weights are summed in double and rounded to nearest, unlike the integer path,
        // whose shift rounds down.
        double sum = m[5 * r + 4];
        for (size_t c = 0; c < 4; ++c) sum += channels[c] * static_cast<double>(m[5 * r + c]);
        v[r] = std::clamp<long>(std::lrint(sum), 0, 255);
    }
    const uint32_t out = 0xff000000u | static_cast<uint32_t>(v[0]) << 16 | static_cast<uint32_t>(v[1]) << 8 | static_cast<uint32_t>(v[2]);
    if (v[3] < 255 && premultipliedTarget) return argbScale(out, static_cast<uint32_t>(v[3]));
    return out;
}

bool NativeColorMatrixFilter::computeBounds(const SRECT&, const SRECT& changed, SRECT& out, int32_t, FilterScale) const {
    // A target pixel depends on a single source pixel, so the changed area needs no margin.
    out = changed;
    return true;
}

struct NativeColorMatrixFilter::Band {
    const NativeColorMatrixFilter* filter = nullptr;
    const SourcePixels* source = nullptr;
    const LockedSurfaceWords* target = nullptr;
    SRECT targetArea;
    SPOINT sourceOffset;  // source = target + offset
    bool premultipliedSource = true;
    bool premultipliedTarget = true;
};

void NativeColorMatrixFilter::runBand(void* context, int32_t firstRow, int32_t endRow) {
    const auto& band = *static_cast<const Band*>(context);
    for (int32_t y = firstRow; y < endRow; ++y) {
        // Rebases the row pointer so that a target x indexes it directly. With a source region
        // starting at 10 and a target area at 50, the offset is -40 and from[50] is the region's
        // first pixel.
        const uint32_t* from = band.source->row(y + band.sourceOffset.y) - band.source->region().xmin + band.sourceOffset.x;
        uint32_t* to = band.target->row(y);
        for (int32_t x = band.targetArea.xmin; x < band.targetArea.xmax; ++x)
            to[x] = band.filter->mapPixel(from[x], band.premultipliedSource, band.premultipliedTarget);
    }
}

bool NativeColorMatrixFilter::applyFilter(const FilterApply& call) const {
    if (call.source == nullptr || call.target == nullptr) return false;
    if (!isWordSurface(*call.source) || !isWordSurface(*call.target)) return false;
    // The source rectangle lands at the target rectangle's corner, clipped as a rectangle copy.
    SRECT sourceClip, targetClip;
    // An empty overlap counts as success with nothing written; false is kept for null surfaces,
    // unsuitable formats and pixels that are not ready.
    if (!clipCopyRects(call.source->width(), call.source->height(), call.target->width(), call.target->height(),
                       call.sourceRect, {call.targetRect.xmin, call.targetRect.ymin}, sourceClip, targetClip)) {
        return true;
    }
    const SourcePixels source(*call.source, sourceClip, sourceClip, 0);
    if (!source.ready()) return false;
    LockedSurfaceWords target(*call.target, targetClip);
    if (!target.ready()) return false;
    // The Band borrows pointers to locals of this call, so it must not be used after the call
    // returns.
    Band band;
    band.filter = this;
    band.source = &source;
    band.target = &target;
    band.targetArea = targetClip;
    band.sourceOffset = {sourceClip.xmin - targetClip.xmin, sourceClip.ymin - targetClip.ymin};
    band.premultipliedSource = !isOpaqueWordSurface(*call.source);
    band.premultipliedTarget = !isOpaqueWordSurface(*call.target);
    runFilterBands(call.hostOrDefault(), targetClip.ymin, targetClip.ymax, areaOf(targetClip), true, &runBand, &band);
    return true;
}

std::unique_ptr<NativeBitmapFilter> NativeColorMatrixFilter::clone() const {
    // The derived flags and integer entries are copied along with the matrix, so prepareMatrix
    // need not run again for them. busy_ is left out, and the copy starts not busy.
    auto copy = std::make_unique<NativeColorMatrixFilter>();
    copy->matrix_ = matrix_;
    copy->intPathValid_ = intPathValid_;
    copy->alphaOnly_ = alphaOnly_;
    copy->intMatrix_ = intMatrix_;
    return copy;
}

bool NativeColorMatrixFilter::equals(const NativeBitmapFilter& other) const {
    // The kind test has to come first, since it is what makes the cast valid. The path flags need
    // no comparison because they follow from the matrix.
    return other.kind() == kind() && static_cast<const NativeColorMatrixFilter&>(other).matrix_ == matrix_;
}

}  // namespace lumio
