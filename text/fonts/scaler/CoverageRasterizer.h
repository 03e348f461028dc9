#pragma once

#include <cstdint>

#include "text/fonts/FixedPoint.h"
#include "text/fonts/FontAllocator.h"
#include "text/fonts/GrowArray.h"
#include "text/fonts/scaler/CurveFlattening.h"
#include "text/fonts/scaler/PathSink.h"

namespace lumio::fonts {

class RowAreaBatch;

constexpr FontStatus kRasterQuadraticDepth = fontCode(649, FontComponent::CoverageRaster, FailureKind::LimitExceeded);
constexpr FontStatus kRasterCubicDepth = fontCode(661, FontComponent::CoverageRaster, FailureKind::LimitExceeded);
constexpr FontStatus kRasterWalkOverflow = fontCode(380, FontComponent::CoverageRaster, FailureKind::ValueOutOfRange);
constexpr FontStatus kRasterCoordinateRange = fontCode(386, FontComponent::CoverageRaster, FailureKind::ValueOutOfRange);
constexpr FontStatus kRasterBitmapTooSmall = fontCode(722, FontComponent::CoverageRaster, FailureKind::LimitExceeded);

// The pixel rectangle an outline covers: [left, right) x [top, bottom).
struct PixelBounds {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A bitmap the rasteriser writes: one byte per pixel (per sample for LCD rows).
struct CoverageBitmap {
    uint8_t* pixels = nullptr;
    uint32_t capacity = 0;  // bytes
    int32_t width = 0, height = 0;
    int32_t rowBytes = 0;
};

// Turns an outline into 8-bit anti-aliased coverage: each pixel receives the exact area the
// outline covers in it under the non-zero winding rule, as (a - (a >> 8) + 128) >> 8 of the 16.16
// area a. Rows run from the smallest y down, y growing downwards.
class CoverageRasterizer final : public PathSink {
public:
    CoverageRasterizer(FontAllocator& allocator, FontStatus* statusCell);
    ~CoverageRasterizer() override;
    CoverageRasterizer(const CoverageRasterizer&) = delete;
    CoverageRasterizer& operator=(const CoverageRasterizer&) = delete;

    void beginRaster();
    // Closes the last contour and fixes the pixel bounds.
    void endRaster();
    // width x height in bytes; 0 when the status is set.
    [[nodiscard]] uint32_t rasterSize() const;
    [[nodiscard]] const PixelBounds& pixelBounds() const { return pixels_; }
    void setPixelBounds(const PixelBounds& bounds) { pixels_ = bounds; }
    // Writes width x height coverage bytes of the pixel bounds.
    void renderCoverage(CoverageBitmap& bitmap);

    void move(const PathSegment& segment) override;
    void line(const PathSegment& segment) override;
    void quadratic(const PathSegment& segment) override;
    void cubic(const PathSegment& segment) override;

private:
    void closeContour();
    void lineTo(int32_t x, int32_t y);
    // Flattens a cubic starting at the current point into lines.
    bool flattenCurve(const PathSegment& cubic);
    void accumulateEdges(RowAreaBatch& batch, int32_t stride) const;

    // Non-horizontal edges (x0, y0, x1, y1 in 16.16) in the order they were drawn.
    GrowArray edges_{};
    // Signed area per pixel, two spare columns per row and two spare cells after the last; kept
    // between glyphs, its first zeroedCells_ cells zero.
    GrowArray accumulation_{};
    uint32_t zeroedCells_ = 0;
    // One RowSpan a row of the bitmap being rendered: the columns its edges wrote.
    GrowArray rowSpans_{};
    int32_t currentX_ = 0, currentY_ = 0;
    int32_t startX_ = 0, startY_ = 0;
    bool contourOpen_ = false;
    FixedBounds bounds_{};
    PixelBounds pixels_{};
};

// The per-segment members are inline: the glyph outline emitters call them directly for every
// segment of every bitmap.

namespace raster_limits {
constexpr int32_t kCoordinateLimit = 32767;
inline bool beyondLimit(int32_t v) { return v >= (kCoordinateLimit << 16) || v <= -(kCoordinateLimit << 16); }
}  // namespace raster_limits

inline void CoverageRasterizer::closeContour() {
    if (contourOpen_ && (currentX_ != startX_ || currentY_ != startY_)) lineTo(startX_, startY_);
    contourOpen_ = false;
}

inline void CoverageRasterizer::lineTo(int32_t x, int32_t y) {
    if (raster_limits::beyondLimit(x) || raster_limits::beyondLimit(y)) {
        setFontStatus(status, kRasterCoordinateRange);
        return;
    }
    includePoint(bounds_, x, y);
    if (y != currentY_) {
        const int32_t edge[4] = {currentX_, currentY_, x, y};
        append(edges_, edge);
    }
    currentX_ = x;
    currentY_ = y;
}

inline void CoverageRasterizer::move(const PathSegment& segment) {
    closeContour();
    if (raster_limits::beyondLimit(segment.x1) || raster_limits::beyondLimit(segment.y1)) {
        setFontStatus(status, kRasterCoordinateRange);
        return;
    }
    currentX_ = startX_ = segment.x1;
    currentY_ = startY_ = segment.y1;
    includePoint(bounds_, segment.x1, segment.y1);
    contourOpen_ = true;
}

inline void CoverageRasterizer::line(const PathSegment& segment) {
    contourOpen_ = true;
    lineTo(segment.x1, segment.y1);
}

inline void CoverageRasterizer::quadratic(const PathSegment& segment) {
    PathSegment cubicSegment = quadraticToCubic(segment);
    cubicSegment.x0 = currentX_, cubicSegment.y0 = currentY_;
    if (!flattenCurve(cubicSegment)) setFontStatus(status, kRasterQuadraticDepth);
}

inline void CoverageRasterizer::cubic(const PathSegment& segment) {
    PathSegment from = segment;
    from.x0 = currentX_, from.y0 = currentY_;
    if (!flattenCurve(from)) setFontStatus(status, kRasterCubicDepth);
}

inline bool CoverageRasterizer::flattenCurve(const PathSegment& cubic) {
    auto lineTo = [this](int32_t x, int32_t y) {
        contourOpen_ = true;
        this->lineTo(x, y);
    };
    return flattenCubicInto(lineTo, cubic);
}

// LCD filters over rows of three samples per pixel, in place; values outside a row count as 0.
// Wide: (p[j-2] + 11 p[j-1] + 12 p[j] + 11 p[j+1] + p[j+2] + 18) / 36.
void lcdFilterWide(CoverageBitmap& bitmap);
// Narrow: (2 p[j-1] + 2 p[j] + 2 p[j+1] + 3) / 6.
void lcdFilterNarrow(CoverageBitmap& bitmap);
// Widens non-empty bounds for the LCD filter (1 sample each side for the narrow one, else 2) and
// rounds left down and right up to multiples of 3.
void padForLcd(PixelBounds& bounds, bool narrowFilter);
// Rows of bits (coverage >= threshold), most significant first, stored contiguously; the row size
// becomes (width + 7) / 8.
void packMonochrome(int32_t threshold, CoverageBitmap& bitmap);

}  // namespace lumio::fonts
