#pragma once

#include "render/filters/NativeDropShadowFilter.h"

namespace lumio {

// A glow: the shadow algorithm without offset, red by default.
class NativeGlowFilter final : public NativeDropShadowFilter {
public:
    NativeGlowFilter();
    // Arguments color, alpha, blurX, blurY, strength, quality, inner, knockout.
    explicit NativeGlowFilter(const LegacyFilterArguments& arguments);
    // The movie record of a glow (no angle or distance).
    explicit NativeGlowFilter(FilterRecordStream& record);
    [[nodiscard]] std::unique_ptr<NativeBitmapFilter> clone() const override;
};

// A bevel: highlight and shadow colours from two opposite samples.
class NativeBevelFilter final : public NativeDropShadowFilter {
public:
    NativeBevelFilter();
    // Arguments distance, angle, highlightColor, highlightAlpha, shadowColor, shadowAlpha, blurX,
    // blurY, strength, quality, type, knockout.
    explicit NativeBevelFilter(const LegacyFilterArguments& arguments);
    // The movie record of a bevel.
    explicit NativeBevelFilter(FilterRecordStream& record);
    [[nodiscard]] std::unique_ptr<NativeBitmapFilter> clone() const override;

protected:
    [[nodiscard]] bool invertsInner() const override { return false; }
};

// The bevel record's tail, shared with the gradient bevel: blurX, blurY, angle, distance, strength
// and the flags byte inner, knockout, compositeSource, full, then 4 bits of passes.
void readBevelRecordTail(FilterRecordStream& record, ShadowRecord& into);

}  // namespace lumio
