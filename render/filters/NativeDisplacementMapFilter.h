#pragma once

#include <memory>
#include <string>

#include "render/filters/NativeBitmapFilter.h"

namespace lumio {

class LegacyFilterArguments;

// The bitmap a displacement map filter reads its displacements from (the native bitmap object).
class DisplacementMapSource {
public:
    virtual ~DisplacementMapSource() = default;
    // Brings the bitmap's pixels up to date.
    virtual void refresh() = 0;
    // The bitmap's own surface; null when it has none.
    [[nodiscard]] virtual BitmapSurface* surface() = 0;
    // A copy drawn at another size, kept by the source; null when it cannot be made.
    [[nodiscard]] virtual BitmapSurface* scaledCopy(int32_t width, int32_t height) = 0;
};

enum class DisplacementMode : int32_t { Wrap = 0, Clamp = 1, Ignore = 2, Color = 3 };

// Moves each pixel by amounts read from two channels of the map: the output at (x, y) takes the
// source at (x + dX, y + dY), dX = (channelX(map) - 128) * scaleX / 256, bilinearly between pixels.
class NativeDisplacementMapFilter final : public NativeBitmapFilter {
public:
    NativeDisplacementMapFilter() : NativeBitmapFilter(FilterKind::DisplacementMap) {}
    // Arguments mapBitmap, mapPoint, componentX, componentY, scaleX, scaleY, mode, color, alpha.
    explicit NativeDisplacementMapFilter(const LegacyFilterArguments& arguments);

    [[nodiscard]] const std::shared_ptr<DisplacementMapSource>& mapBitmap() const { return map_; }
    void setMapBitmap(std::shared_ptr<DisplacementMapSource> map);
    [[nodiscard]] int32_t mapPointX() const { return mapPointX_; }
    [[nodiscard]] int32_t mapPointY() const { return mapPointY_; }
    void setMapPoint(double x, double y);
    [[nodiscard]] uint32_t componentX() const { return componentX_; }
    [[nodiscard]] uint32_t componentY() const { return componentY_; }
    void setComponentX(uint32_t component);
    void setComponentY(uint32_t component);
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    void setScaleX(double value);  // [-65535, 65535]
    void setScaleY(double value);
    [[nodiscard]] DisplacementMode mode() const { return mode_; }
    void setMode(DisplacementMode mode) { mode_ = mode; }
    // "wrap", "clamp", "ignore" or "color"; false for anything else (the mode stays).
    [[nodiscard]] bool setModeName(const std::string& name);
    // The mode's name for scripts ("wrap" for an unknown value).
    [[nodiscard]] const char* scriptModeName() const;
    // The mode's name for the legacy runtime ("unknown" for an unknown value).
    [[nodiscard]] const char* modeName() const;
    [[nodiscard]] uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) { color_ = (color_ & 0xff000000u) | (rgb & 0xffffffu); }
    void setAlpha(double alpha);

    // The largest |channel - 128| of the map on each axis; computed by computeBounds when stale.
    [[nodiscard]] SPOINT maxDisplacement() const { return {maxX_, maxY_}; }
    [[nodiscard]] bool maxDisplacementValid() const { return maxValid_; }
    void computeMaxDisplacement() const;

    [[nodiscard]] bool computeBounds(const SRECT& sourceBounds, const SRECT& changed, SRECT& out, int32_t unit,
                                     FilterScale scale) const override;
    [[nodiscard]] bool applyFilter(const FilterApply& call) const override;
    [[nodiscard]] std::unique_ptr<NativeBitmapFilter> clone() const override;
    [[nodiscard]] bool equals(const NativeBitmapFilter& other) const override;

private:
    struct Band;
    static void runBand(void* band, int32_t firstRow, int32_t endRow);
    [[nodiscard]] SPOINT reach(FilterScale scale, int32_t unit) const;

    std::shared_ptr<DisplacementMapSource> map_;
    int32_t mapPointX_ = 0;
    int32_t mapPointY_ = 0;
    uint32_t componentX_ = 0;
    uint32_t componentY_ = 0;
    float scaleX_ = 0.0f;
    float scaleY_ = 0.0f;
    DisplacementMode mode_ = DisplacementMode::Wrap;
    uint32_t color_ = 0;
    // Derived from the map by computeBounds, which callers run before apply.
    mutable int32_t maxX_ = 0;
    mutable int32_t maxY_ = 0;
    mutable bool maxValid_ = false;
};

// The bit position of a map channel: 1 red, 2 green, 4 blue, 8 alpha; -1 for any other value.
[[nodiscard]] int32_t displacementChannelShift(uint32_t component);

}  // namespace lumio
