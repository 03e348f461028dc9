#pragma once

#include <array>
#include <vector>

#include "render/filters/NativeDropShadowFilter.h"
#include "render/software/GradientFill.h"

namespace lumio {

// Gradient glow (one-sided) and gradient bevel (two-sided): the shadow algorithm with the effect
// colour taken from a 256-entry ramp of up to 16 stops.
class NativeGradientFilter final : public NativeDropShadowFilter {
public:
    explicit NativeGradientFilter(bool bevel);
    // Arguments distance, angle (degrees), colors, alphas, ratios, blurX, blurY, strength, quality,
    // type, knockout.
    NativeGradientFilter(bool bevel, const LegacyFilterArguments& arguments);
    // The movie record of a gradient glow or bevel.
    NativeGradientFilter(bool bevel, FilterRecordStream& record);

    [[nodiscard]] bool isBevel() const { return record().twoSided; }
    [[nodiscard]] const GradientStops& stops() const { return stops_; }
    [[nodiscard]] const std::array<uint32_t, 257>& ramp() const { return ramp_; }

    // The script properties of the stops; each rebuilds the ramp.
    void setColors(const std::vector<uint32_t>& colors);  // count = min(size, 16); alphas stay
    void setAlphas(const std::vector<double>& alphas);    // trunc(a * 255) in [0, 255]; 255 past the end
    void setRoundedAlphas(const std::vector<double>& alphas);  // the legacy classes' trunc(a * 255 + 0.5)
    void setRatios(const std::vector<int32_t>& ratios);   // count = min(size, count); [0, 255]
    [[nodiscard]] std::vector<uint32_t> colors() const;
    [[nodiscard]] std::vector<double> alphas() const;
    [[nodiscard]] std::vector<int32_t> ratios() const;

    void rebuildRamp();

    [[nodiscard]] std::unique_ptr<NativeBitmapFilter> clone() const override;
    [[nodiscard]] bool equals(const NativeBitmapFilter& other) const override;

protected:
    [[nodiscard]] uint32_t effectColor(int32_t a, uint32_t color1, uint32_t color2) const override;
    [[nodiscard]] bool invertsInner() const override { return false; }

private:
    void storeAlphas(const std::vector<double>& alphas, double rounding);

    GradientStops stops_;
    std::array<uint32_t, 257> ramp_{};
};

}  // namespace lumio
