#pragma once

#include "render/filters/NativeBitmapFilter.h"

namespace lumio {

class FilterRecordStream;
class LegacyFilterArguments;

// Repeated box blurs of the object's premultiplied pixels, one amount per axis.
class NativeBlurFilter final : public NativeBitmapFilter {
public:
    NativeBlurFilter() : NativeBitmapFilter(FilterKind::Blur) {}
    // Arguments blurX, blurY, quality, each optional and clamped as by the setters.
    explicit NativeBlurFilter(const LegacyFilterArguments& arguments);
    // The movie record: blurX and blurY as unsigned 16.16, then the pass count in the top 5 bits of a
    // byte (not clamped); amounts above 255 become 255.
    explicit NativeBlurFilter(FilterRecordStream& record);

    [[nodiscard]] double blurX() const { return blurX_; }
    [[nodiscard]] double blurY() const { return blurY_; }
    [[nodiscard]] int32_t quality() const { return quality_; }
    // [0, 255]; NaN stays NaN and blurs like 1.
    void setBlurX(double value);
    void setBlurY(double value);
    // [0, 15].
    void setQuality(int32_t value);

    // How far the blur reaches on each axis at a scale, in pixels.
    [[nodiscard]] SPOINT extents(FilterScale scale) const;

    [[nodiscard]] bool computeBounds(const SRECT& sourceBounds, const SRECT& changed, SRECT& out, int32_t unit,
                                     FilterScale scale) const override;
    [[nodiscard]] bool applyFilter(const FilterApply& call) const override;
    [[nodiscard]] std::unique_ptr<NativeBitmapFilter> clone() const override;
    [[nodiscard]] bool equals(const NativeBitmapFilter& other) const override;

private:
    // Whether the whole target is blurred in place (edge pixels repeated) rather than through a
    // surface with transparent margins.
    [[nodiscard]] bool blursInPlace(const FilterApply& call, const SRECT& target, bool clipped, FilterScale scale) const;

    double blurX_ = 4.0;
    double blurY_ = 4.0;
    int32_t quality_ = 1;
};

// Clamps a blur amount to [0, 255]; NaN stays NaN.
[[nodiscard]] double clampBlurAmount(double value);

}  // namespace lumio
