/*
 * Decodes a text's settings record from its tag body and settles which renderer and grid fit the
 * text is drawn with. The record may leave either value unset, and the functions at the end fill
 * the gap from the movie and the context. The forcing flag overrides both choices, but not the
 * supersampling limit.
 */
#include "text/classic/TextRenderSettings.h"

#include <algorithm>
#include <bit>

namespace lumio::classic {

namespace {

// A little-endian float at `offset`, or 0 when the body ends before it.
float settingsFloatAt(std::span<const uint8_t> body, size_t offset) {
    // A body of five to eight bytes therefore gives the thickness but a sharpness of 0; nine bytes
    // carry both.
    if (body.size() < offset + 4) return 0.0f;
    const uint32_t bits = uint32_t{body[offset]} | uint32_t{body[offset + 1]} << 8 |
                          uint32_t{body[offset + 2]} << 16 | uint32_t{body[offset + 3]} << 24;
    return std::bit_cast<float>(bits);
}

}  // namespace

TextRenderSettings TextRenderSettings::fromTagBody(std::span<const uint8_t> body) {
    TextRenderSettings settings;
    if (body.empty()) return settings;
    // A first byte of 0x48 gives renderer 1 and grid fit 1; its low three bits are not read.
    settings.renderer = body[0] >> 6;
    settings.gridFit = (body[0] >> 3) & 7;
    settings.thickness = settingsFloatAt(body, 1);
    settings.sharpness = settingsFloatAt(body, 5);
    return settings;
}

TextRenderSettings TextRenderSettings::forTextLine() {
    TextRenderSettings settings;
    // The member default is the normal renderer, which would stop effectiveRenderer from choosing
    // by movie version.
    settings.renderer = kTextRendererUnset;
    return settings;
}

void TextRenderSettings::setThickness(float value) { thickness = std::clamp(value, -200.0f, 200.0f); }

void TextRenderSettings::setSharpness(float value) { sharpness = std::clamp(value, -400.0f, 400.0f); }

int32_t effectiveRenderer(const TextRenderSettings& settings, int32_t movieSwitch, int32_t movieVersion) {
    if (movieSwitch != kTextSettingDefault) return movieSwitch;
    if (settings.renderer != kTextRendererUnset) return settings.renderer;
    return movieVersion > 7 ? kTextRendererAdvanced : kTextRendererNormal;
}

int32_t effectiveGridFit(const TextRenderSettings& settings, int32_t contextDefault) {
    if (settings.gridFit != kGridFitUnset) return settings.gridFit;
    return contextDefault == kTextSettingDefault ? kGridFitPixel : contextDefault;
}

bool usesAdvancedAntiAliasing(const AdvancedTextQuery& query) {
    constexpr int32_t kLargestAdvancedFactor = 4;
    // Tested before the forcing flag, so a factor of 5 turns the advanced renderer off even when
    // it is forced.
    if (query.displayListFactor > kLargestAdvancedFactor) return false;
    return query.forceAdvancedText ||
           effectiveRenderer(query.settings, query.movieSwitch, query.movieVersion) == kTextRendererAdvanced;
}

int32_t drawGridFit(const AdvancedTextQuery& query, int32_t contextDefault) {
    return query.forceAdvancedText ? kGridFitNone : effectiveGridFit(query.settings, contextDefault);
}

}  // namespace lumio::classic
