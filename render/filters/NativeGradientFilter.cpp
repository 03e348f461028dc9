/*
 * Turns a list of colour stops into a lookup ramp from which the shadow algorithm picks its effect
 * colours. Script arguments, a movie record and the property setters all write stops_, and each
 * path ends in rebuildRamp(), which fills ramp_. effectColor() reads ramp_ alone, so a change to
 * the stops shows only after a rebuild. Colour and alpha share one 32-bit word per stop, with
 * alpha in the top byte, so code that writes one masks off and keeps the other. The colour list
 * sets the stop count, and the ratio list can only lower it.
 */
#include "render/filters/NativeGradientFilter.h"

#include <algorithm>
#include <cmath>

#include "render/filters/FilterRecordStream.h"
#include "render/filters/LegacyFilterArguments.h"
#include "render/filters/ShadowKinds.h"

namespace lumio {

namespace {

// The negated test also catches NaN, which would otherwise reach the integer cast with no defined
// result. Fractions are cut, so 127.5 gives 127.
uint32_t gradientAlphaByte(double scaled) {
    if (!(scaled > 0.0)) return 0;
    return scaled >= 255.0 ? 255u : static_cast<uint32_t>(scaled);
}

}  // namespace

NativeGradientFilter::NativeGradientFilter(bool bevel)
    : NativeDropShadowFilter(bevel ? FilterKind::GradientBevel : FilterKind::GradientGlow, 0xff000000u, 1, 256, true,
                             false, true, 4.0, 0.785398163, 4.0) {
    // isBevel() reads this flag back from the record, so it decides how effectColor() indexes the
    // ramp and what clone() constructs.
    mutableRecord().twoSided = bevel;
}

NativeGradientFilter::NativeGradientFilter(bool bevel, const LegacyFilterArguments& arguments)
    : NativeGradientFilter(bevel) {
    if (arguments.has(0)) setDistance(arguments.number(0));
    if (arguments.has(1)) setAngleDegrees(arguments.number(1));
    // Colours arrive without alpha; a missing alphas element is opaque.
    const int32_t colorCount = arguments.has(2) ? arguments.arrayLength(2) : -1;
    if (colorCount >= 0) {
        // The count is fixed here first, because the alpha and ratio steps below loop over it.
        stops_.count = static_cast<uint8_t>(std::min(colorCount, 16));
        for (int32_t i = 0; i < stops_.count; ++i)
            stops_.colors[static_cast<size_t>(i)] = static_cast<uint32_t>(legacyArrayInteger(arguments, 2, i)) & 0xffffffu;
    }
    // A null alphas argument makes every stop opaque.
    const int32_t alphaCount = !arguments.has(3) ? -1 : arguments.isNull(3) ? 0 : arguments.arrayLength(3);
    // With the argument absent the count is -1 and the loop is skipped, so the colours keep the
    // zero alpha left by the mask above.
    if (alphaCount >= 0) {
        for (int32_t i = 0; i < stops_.count; ++i) {
            // An alpha of 0.5 gives trunc(128.0) = 128 here, while setAlphas() cuts 127.5 to 127.
            const uint32_t a = i < alphaCount ? gradientAlphaByte(std::trunc(arguments.arrayNumber(3, i) * 255.0 + 0.5)) : 255u;
            uint32_t& c = stops_.colors[static_cast<size_t>(i)];
            c = (c & 0xffffffu) | a << 24;
        }
    }
    const int32_t ratioCount = arguments.has(4) ? arguments.arrayLength(4) : -1;
    if (ratioCount >= 0) {
        // Ratios can drop stops but not add them: three colours with two ratios leave two stops.
        stops_.count = static_cast<uint8_t>(std::min<int32_t>(ratioCount, stops_.count));
        for (int32_t i = 0; i < stops_.count; ++i)
            stops_.ratios[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(legacyArrayInteger(arguments, 4, i), 0, 255));
    }
    // One rebuild is enough once all three lists are in; the setters that follow do not touch the
    // stops.
    rebuildRamp();
    if (arguments.has(5)) setBlurX(arguments.number(5));
    if (arguments.has(6)) setBlurY(arguments.number(6));
    if (arguments.has(7)) setStrength(arguments.number(7));
    if (arguments.has(8)) setQuality(arguments.integer(8));
    if (arguments.has(9)) setType(arguments.text(9));
    if (arguments.has(10)) setKnockout(arguments.truth(10));
}

NativeGradientFilter::NativeGradientFilter(bool bevel, FilterRecordStream& record) : NativeGradientFilter(bevel) {
    // Every stop of the record is read; the first 16 are kept.
    const int32_t count = record.readU8();
    // The loops run to the full count, not to 16, so that the stream stands at the ratios and then
    // at the tail when those are read. With 20 stops, stopping at 16 would take the last four
    // colours for ratios.
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t color = record.readRgba();
        if (i < 16) stops_.colors[static_cast<size_t>(i)] = color;
    }
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t ratio = record.readU8();
        if (i < 16) stops_.ratios[static_cast<size_t>(i)] = ratio;
    }
    stops_.count = static_cast<uint8_t>(std::min(count, 16));
    rebuildRamp();
    readBevelRecordTail(record, mutableRecord());
    mutableRecord().twoSided = bevel;
}

void NativeGradientFilter::setColors(const std::vector<uint32_t>& colors) {
    stops_.count = static_cast<uint8_t>(std::min<size_t>(colors.size(), 16));
    // The alpha byte already in the slot survives: 0x80ff0000 given the colour 0x00ff00 becomes
    // 0x8000ff00. When the count grows, the added stops take up whatever alpha and ratio their
    // slots hold.
    for (size_t i = 0; i < stops_.count; ++i) stops_.colors[i] = (stops_.colors[i] & 0xff000000u) | (colors[i] & 0xffffffu);
    rebuildRamp();
}

void NativeGradientFilter::setAlphas(const std::vector<double>& alphas) { storeAlphas(alphas, 0.0); }
void NativeGradientFilter::setRoundedAlphas(const std::vector<double>& alphas) { storeAlphas(alphas, 0.5); }

// The count stays as it is: surplus alphas are ignored, and stops past the end of the list become
// opaque.
void NativeGradientFilter::storeAlphas(const std::vector<double>& alphas, double rounding) {
    for (size_t i = 0; i < stops_.count; ++i) {
        const uint32_t a = i < alphas.size() ? gradientAlphaByte(std::trunc(alphas[i] * 255.0 + rounding)) : 255u;
        stops_.colors[i] = (stops_.colors[i] & 0xffffffu) | a << 24;
    }
    rebuildRamp();
}

void NativeGradientFilter::setRatios(const std::vector<int32_t>& ratios) {
    // The count can only shrink here, so a longer gradient needs setColors() before setRatios().
    stops_.count = static_cast<uint8_t>(std::min<size_t>(ratios.size(), stops_.count));
    for (size_t i = 0; i < stops_.count; ++i) stops_.ratios[i] = static_cast<uint8_t>(std::clamp(ratios[i], 0, 255));
    rebuildRamp();
}

std::vector<uint32_t> NativeGradientFilter::colors() const {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < stops_.count; ++i) out.push_back(stops_.colors[i] & 0xffffffu);
    return out;
}

std::vector<double> NativeGradientFilter::alphas() const {
    std::vector<double> out;
    // A byte does not always return the number that was set: 0.5 stored as 127 reads back as about
    // 0.498.
    for (size_t i = 0; i < stops_.count; ++i) out.push_back((stops_.colors[i] >> 24) / 255.0);
    return out;
}

std::vector<int32_t> NativeGradientFilter::ratios() const {
    return {stops_.ratios.begin(), stops_.ratios.begin() + stops_.count};
}

void NativeGradientFilter::rebuildRamp() {
    // Clearing first means that a filter without stops gets a fully transparent ramp rather than
    // the previous one.
    ramp_.fill(0);
    if (stops_.count == 0) return;
    // The rasteriser's ramp in plain RGB interpolation, bytes blue, green, red, alpha.
    GradientFill gradient;
    gradient.stops = stops_;
    gradient.spreadInterp = kSpreadPad;
    GradientRamp bytes;
    buildRamp(gradient, bytes);
    // The loop covers all 257 entries of ramp_, so GradientRamp must hold at least as many.
    for (size_t i = 0; i < ramp_.size(); ++i) {
        const auto& e = bytes[i];
        // Packs the bytes into the 0xAARRGGBB layout of the stops: 0x10, 0x20, 0x30, 0xff become
        // 0xff302010.
        ramp_[i] = static_cast<uint32_t>(e[3]) << 24 | static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[1]) << 8 | e[0];
    }
}

// Strength is in 1/256 units, so 256 leaves the value unchanged. A glow uses the result as the
// index directly. A bevel has signed values and moves them to the middle of the ramp: at strength
// 256, -256 gives entry 0, 0 gives 128 and 256 gives 256, clamped to 255. The clamp also absorbs
// strengths above 256. The two colour parameters are ignored because the ramp replaces them.
uint32_t NativeGradientFilter::effectColor(int32_t a, uint32_t, uint32_t) const {
    const int32_t t = (a * record().strength) >> 8;
    const int32_t i = isBevel() ? (t + 256) / 2 : t;
    return ramp_[static_cast<size_t>(std::clamp(i, 0, 255))];
}

std::unique_ptr<NativeBitmapFilter> NativeGradientFilter::clone() const {
    auto copy = std::make_unique<NativeGradientFilter>(isBevel());
    copy->copyRecordFrom(*this);
    copy->stops_ = stops_;
    // The ramp is copied along with the stops, which spares the clone a rebuild.
    copy->ramp_ = ramp_;
    return copy;
}

bool NativeGradientFilter::equals(const NativeBitmapFilter& other) const {
    // The base comparison has to come first, since the cast below is valid only for another
    // gradient filter. The ramp needs no comparison because it is derived from the stops.
    if (!NativeDropShadowFilter::equals(other)) return false;
    const auto& o = static_cast<const NativeGradientFilter&>(other);
    if (o.stops_.count != stops_.count) return false;
    for (size_t i = 0; i < stops_.count; ++i) {
        if (o.stops_.colors[i] != stops_.colors[i] || o.stops_.ratios[i] != stops_.ratios[i]) return false;
    }
    return true;
}

}  // namespace lumio
