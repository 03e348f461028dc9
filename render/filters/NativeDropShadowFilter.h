#pragma once

#include <string>

#include "render/filters/NativeBitmapFilter.h"

namespace lumio {

class FilterRecordStream;
class LegacyFilterArguments;

// The parameters the drop shadow, glow, bevel and gradient kinds share.
struct ShadowRecord {
    uint32_t color = 0xff000000u;   // straight 0xAARRGGBB: shadow, glow or highlight colour
    uint32_t color2 = 0xff000000u;  // the bevel's shadow colour
    double blurX = 4.0;
    double blurY = 4.0;
    int32_t quality = 1;
    int32_t strength = 256;  // 8.8 fixed point
    double angle = 0.785398163;  // radians
    double distance = 4.0;       // pixels
    bool inner = false;
    bool knockout = false;
    bool compositeSource = true;  // the object is drawn (not hideObject)
    bool twoSided = false;        // bevel geometry: two opposite samples
    bool full = false;            // bevel type "full"

    friend bool operator==(const ShadowRecord&, const ShadowRecord&) = default;
};

// Where the blurred alpha is sampled: the offset in whole pixels and 8-bit fractions.
struct ShadowOffset {
    int32_t x = 0;         // fx0
    int32_t y = 0;         // fy0
    int32_t fractionX = 0; // fx
    int32_t fractionY = 0; // fy
};

// The shadow family: the object's alpha, optionally inverted, blurred, sampled at an offset (or at
// two opposite offsets for bevels), coloured by strength and colour, and composited with the object
// by the inner, knockout and hide-object settings.
class NativeDropShadowFilter : public NativeBitmapFilter {
public:
    NativeDropShadowFilter() : NativeBitmapFilter(FilterKind::DropShadow) {}
    // Arguments distance, angle (degrees), color, alpha, blurX, blurY, strength, quality, inner,
    // knockout, hideObject.
    explicit NativeDropShadowFilter(const LegacyFilterArguments& arguments);
    // The movie record of a drop shadow.
    explicit NativeDropShadowFilter(FilterRecordStream& record);

    [[nodiscard]] const ShadowRecord& record() const { return record_; }

    // The script properties, each clamping as the kinds share.
    void setDistance(double value) { record_.distance = value; }
    void setAngleDegrees(double degrees);
    [[nodiscard]] double angleDegrees() const;
    void setColor(uint32_t rgb);   // low 24 bits; the alpha byte stays
    void setColor2(uint32_t rgb);
    void setAlpha(double alpha);   // the alpha byte of color
    void setAlpha2(double alpha);  // the alpha byte of color2
    [[nodiscard]] double alpha() const { return (record_.color >> 24) / 255.0; }
    [[nodiscard]] double alpha2() const { return (record_.color2 >> 24) / 255.0; }
    void setBlurX(double value);
    void setBlurY(double value);
    void setQuality(int32_t value);
    void setStrength(double value);  // trunc(value * 256) within [0, 65280]
    [[nodiscard]] double strength() const { return record_.strength / 256.0; }
    void setInner(bool value) { record_.inner = value; }
    void setKnockout(bool value) { record_.knockout = value; }
    void setHideObject(bool value) { record_.compositeSource = !value; }
    // Bevels: "inner", "outer", anything else full.
    void setType(const std::string& type);
    [[nodiscard]] const char* type() const;

    [[nodiscard]] ShadowOffset offset(FilterScale scale) const;
    [[nodiscard]] SPOINT blurExtents(FilterScale scale) const;

    [[nodiscard]] bool computeBounds(const SRECT& sourceBounds, const SRECT& changed, SRECT& out, int32_t unit,
                                     FilterScale scale) const override;
    [[nodiscard]] bool applyFilter(const FilterApply& call) const override;
    [[nodiscard]] std::unique_ptr<NativeBitmapFilter> clone() const override;
    [[nodiscard]] bool equals(const NativeBitmapFilter& other) const override;

protected:
    // The family constructor: one blur for both axes; color2 black, one-sided, not full.
    NativeDropShadowFilter(FilterKind kind, uint32_t color, int32_t quality, int32_t strength, bool inner,
                           bool knockout, bool compositeSource, double blur, double angle, double distance);
    // The effect colour of a sampled value a (-255 to 255) with the premultiplied colours.
    [[nodiscard]] virtual uint32_t effectColor(int32_t a, uint32_t color1, uint32_t color2) const;
    // Whether the blurred alpha is inverted for inner effects (drop shadow and glow only).
    [[nodiscard]] virtual bool invertsInner() const { return true; }
    void copyRecordFrom(const NativeDropShadowFilter& other) { record_ = other.record_; }
    ShadowRecord& mutableRecord() { return record_; }

private:
    struct AlphaBuffer;
    struct Band;
    static void runBand(void* band, int32_t firstRow, int32_t endRow);
    static void blurAlphaRows(void* band, int32_t firstLine, int32_t endLine);
    static void blurAlphaColumns(void* band, int32_t firstLine, int32_t endLine);
    void applyBand(const Band& band, int32_t firstRow, int32_t endRow) const;

    ShadowRecord record_;
};

// The strength of a script value: trunc(value * 256) clamped to [0, 65280].
[[nodiscard]] int32_t shadowStrengthOf(double value);
// An alpha byte of a script value: trunc(min(a, 1) * 255) for a >= 0, else 0 (NaN too).
[[nodiscard]] uint32_t shadowAlphaByteOf(double alpha);

}  // namespace lumio
