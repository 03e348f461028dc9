#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/engine/DeviceFonts.h"
#include "text/fonts/unicode/Locale.h"

namespace lumio::text {

// One batch of a device text run: consecutive glyphs of one face, drawn from a whole-pixel start.
struct DeviceGlyphBatch {
    fonts::FontFace* face = nullptr;
    int32_t start = 0;       // pixels from the run's origin
    uint32_t firstGlyph = 0;  // index into the run's glyphs
    uint32_t glyphCount = 0;
};

struct DeviceGlyph {
    uint16_t id = 0;
    double x = 0;  // pen position within its batch (pixels)
};

// The locale the fallback fonts are chosen for: the user's first preferred language, with the
// script-named Chinese codes as the region-named ones the fallback table lists ("zh-Hans" is
// "zh-CN", "zh-Hant" "zh-TW"); none for an empty name.
[[nodiscard]] const fonts::LocaleRow* deviceFallbackLocale(std::string_view preferredLanguage);

// Places a run of UTF-16 units with a device font: each character's glyph from the font, or from
// the first fallback font (for its script, the character and the locale) that has one; glyphs of
// one face form a batch, and a change of face starts a new batch at the whole pixel at or before
// the pen. White space advances so that the next glyph starts on a whole pixel of its batch.
class DeviceTextRun {
public:
    // size: the device pixel size; spacing: letter spacing in pixels added to every advance.
    DeviceTextRun(DeviceFonts& fonts, fonts::FontFace* face, double size, double spacing,
                  const fonts::LocaleRow* locale, bool bold = false, bool italic = false)
        : fonts_(fonts), face_(face), size_(size), spacing_(spacing), locale_(locale), bold_(bold), italic_(italic) {}

    // Lays the units out; the answer is the run's width in whole pixels. positions, when given,
    // receives the pen position of every unit and of the end (count + 1 values; the second unit of
    // a surrogate pair has the position of its first).
    int32_t layout(const char16_t* units, int32_t count, std::vector<double>* positions = nullptr);

    [[nodiscard]] const std::vector<DeviceGlyphBatch>& batches() const { return batches_; }
    [[nodiscard]] const std::vector<DeviceGlyph>& glyphs() const { return glyphs_; }
    [[nodiscard]] double size() const { return size_; }

private:
    // The face and glyph that draw a code point: the run's face, else a fallback face with a glyph.
    [[nodiscard]] fonts::FontFace* faceFor(uint32_t code, uint16_t& glyph);

    DeviceFonts& fonts_;
    fonts::FontFace* face_;
    double size_;
    double spacing_;
    const fonts::LocaleRow* locale_;
    bool bold_, italic_;
    std::vector<DeviceGlyphBatch> batches_;
    std::vector<DeviceGlyph> glyphs_;
};

// Whether a unit is white space that ends on a whole pixel (tab, space, no-break space, the other
// Unicode spaces and the ideographic space).
[[nodiscard]] bool isDeviceWhiteSpace(uint32_t code);

}  // namespace lumio::text
