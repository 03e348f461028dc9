#pragma once

#include <cstdint>
#include <span>

namespace lumio::classic {

// Renderer and grid-fit values of a text's settings record.
inline constexpr int32_t kTextRendererNormal = 0;
inline constexpr int32_t kTextRendererAdvanced = 1;
inline constexpr int32_t kTextRendererUnset = 3;
inline constexpr int32_t kGridFitNone = 0;
inline constexpr int32_t kGridFitPixel = 1;
inline constexpr int32_t kGridFitSubpixel = 2;
inline constexpr int32_t kGridFitStems = 3;  // stem hinting (Han and Hiragana glyphs)
inline constexpr int32_t kGridFitUnset = 7;
// The movie's anti-aliasing switch and the context's grid fit when nothing chose them.
inline constexpr int32_t kTextSettingDefault = 999;

// How one text display node is drawn, from its character's text-settings tag.
struct TextRenderSettings {
    int32_t renderer = kTextRendererNormal;
    int32_t gridFit = kGridFitUnset;
    float thickness = 0.0f;
    float sharpness = 0.0f;

    // From a tag body: the first byte's bits 7-6 give the renderer and bits 5-3 the grid fit,
    // then thickness and sharpness as little-endian 32-bit floats. A short body leaves what it
    // does not reach at 0; no body at all leaves the grid fit unset.
    [[nodiscard]] static TextRenderSettings fromTagBody(std::span<const uint8_t> body);
    // The record of a text-line node, which has no tag.
    [[nodiscard]] static TextRenderSettings forTextLine();

    // The script setters' ranges.
    void setThickness(float value);
    void setSharpness(float value);
};

// The renderer that draws the text: the movie's switch when set, else the record's, else
// advanced for movies of version 8 and above.
[[nodiscard]] int32_t effectiveRenderer(const TextRenderSettings& settings, int32_t movieSwitch, int32_t movieVersion);
// The record's grid fit, or the context's default (whose unset value reads as pixel).
[[nodiscard]] int32_t effectiveGridFit(const TextRenderSettings& settings, int32_t contextDefault);

// What decides whether a node's text is drawn anti-aliased: its settings record, the switch and
// version of the movie that defines its character, the flag that forces the advanced renderer (a
// field drawn through the GPU) and the supersampling factor of the display list it is drawn in (0
// when it is on none).
struct AdvancedTextQuery {
    TextRenderSettings settings;
    int32_t movieSwitch = kTextSettingDefault;
    int32_t movieVersion = 0;
    bool forceAdvancedText = false;
    int32_t displayListFactor = 0;
};
// Whether the text is drawn with the distance-field renderer: the advanced renderer or the forcing
// flag, never in a display list supersampled above 4.
[[nodiscard]] bool usesAdvancedAntiAliasing(const AdvancedTextQuery& query);
// The grid fit glyphs are placed with: none while the advanced renderer is forced, else the
// record's effective grid fit.
[[nodiscard]] int32_t drawGridFit(const AdvancedTextQuery& query, int32_t contextDefault);

}  // namespace lumio::classic
