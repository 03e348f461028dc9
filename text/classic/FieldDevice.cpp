// The text field's measuring device: embedded font tables in twips, device fonts in device units.
#include "text/classic/FieldDevice.h"

#include <algorithm>
#include <cmath>

#include "text/engine/DeviceFonts.h"

namespace lumio::classic {

// The result is borrowed from the source and may be null. The lookup runs on each call, so the run
// methods fetch the font once and pass it on to embeddedGlyphWidth.
const EmbeddedFieldFont* EDevice::embeddedFont(const ECharFormat& format) {
    if (embedded_ == nullptr) return nullptr;
    return embedded_->findEmbeddedFont(format.font.face(), (format.styleFlags & ECharFormat::kBold) != 0,
                                       (format.styleFlags & ECharFormat::kItalic) != 0);
}

// A request carries the format's style bits as they are: the device fonts read bold and italic there.
static_assert(ECharFormat::kBold == text::DeviceFontStyleBits::kBold &&
              ECharFormat::kItalic == text::DeviceFontStyleBits::kItalic &&
              ECharFormat::kDoubleByte == text::DeviceFontStyleBits::kShiftJis);

// Metrics and run measurements all build their request here, so they agree on size, style and
// fallback for one format.
DeviceFontRequest EDevice::deviceRequest(const ECharFormat& format) const {
    DeviceFontRequest request;
    request.name = format.font.face();
    text::DevicePixelSizeInput size;
    size.height = format.size;
    size.fieldVersion = version_;
    size.matrixD = deviceScale_;
    request.size = text::devicePixelSize(size);
    request.style = format.styleFlags;
    request.version = version_;
    request.languageCode = languageCode_;
    return request;
}

FieldFontMetrics EDevice::fontMetrics(const ECharFormat& format) {
    FieldFontMetrics out;
    if (twipMode_) {
        const EmbeddedFieldFont* font = embeddedFont(format);
        if (font == nullptr) return out;
        const int32_t em = font->emUnits();
        // Multiplying before dividing keeps the precision integer division would lose: an ascent
        // of 800 at height 240 and em 1024 gives 192000 / 1024 = 187.
        out.ascent = divide(font->ascent() * format.pointHeight(), em);
        out.descent = divide(font->descent() * format.pointHeight(), em);
        out.halfHeight = (out.ascent + out.descent) / 2;
        return out;
    }
    if (deviceFonts_ == nullptr) return out;
    const DeviceFontMetrics metrics = deviceFonts_->metrics(deviceRequest(format));
    out.ascent = static_cast<int32_t>(std::lround(metrics.ascent));
    out.descent = static_cast<int32_t>(std::lround(metrics.descent));
    // Taken from the rounded values, so 13 and 4 give 8.
    out.halfHeight = (out.ascent + out.descent) / 2;
    return out;
}

// Only twip mode uses next; device mode does no pair kerning of its own here.
int32_t EDevice::measureRun(const ECharFormat& format, const uint16_t* units, int32_t count, uint16_t next) {
    if (count <= 0) return 0;
    if (!twipMode_) {
        if (deviceFonts_ == nullptr) return 0;
        const double width = deviceFonts_->measureRun(deviceRequest(format), units, count);
        const double spacing = version_ >= 8 ? format.letterSpacing * deviceScale_ * count : 0.0;
        // Rounding happens once for the whole run, so widths of pieces need not add up. With a
        // spacing of 1.5 units, advances of 5 and 5 measure 13 together but 7 each alone.
        return static_cast<int32_t>(std::lround(width + spacing));
    }
    const EmbeddedFieldFont* font = embeddedFont(format);
    if (font == nullptr) return 0;
    int32_t width = 0;
    for (int32_t i = 0; i < count; ++i) {
        width += embeddedGlyphWidth(*font, format, units[i], i + 1 < count ? units[i + 1] : next);
    }
    return width;
}

// The mode is not checked here. Without a font each of the count entries is still written, as 0.
void EDevice::embeddedUnitWidths(const ECharFormat& format, const uint16_t* units, int32_t count, uint16_t next,
                                 int32_t* out) {
    const EmbeddedFieldFont* font = embeddedFont(format);
    for (int32_t i = 0; i < count; ++i) {
        out[i] = font == nullptr ? 0 : embeddedGlyphWidth(*font, format, units[i], i + 1 < count ? units[i + 1] : next);
    }
}

int32_t EDevice::embeddedGlyphWidth(const EmbeddedFieldFont& font, const ECharFormat& format, uint16_t unit,
                                    uint16_t next) const {
    const uint16_t glyph = font.glyphIndex(unit);
    // A character without a glyph takes no room at all, not even letter spacing.
    if (glyph == EmbeddedFieldFont::kNoGlyph) return 0;
    int32_t advance = font.advance(glyph);
    // Kerning pairs are looked up by character code, while the advance above goes by glyph index.
    // The adjustment is in em units, so it must be added before scaling.
    if (version_ >= 8 && (format.styleFlags & ECharFormat::kKerning) != 0) advance += font.kerning(unit, next);
    int32_t glyphWidth =
        divide(advance * format.pointHeight(), font.emUnits()) + (version_ >= 8 ? format.letterSpacing : 0);
    // Rounds a positive width up to a multiple of 20 twips, one pixel, after spacing is added: 141
    // becomes 160 and 140 stays.
    if (font.smallText() && version_ >= 7) glyphWidth = (glyphWidth + 19) / 20 * 20;
    return glyphWidth;
}

double EDevice::runAdvance(const ECharFormat& format, const uint16_t* units, int32_t count) {
    if (count <= 0) return 0;
    // The last unit stands in as its own successor, since the caller gives none. runAdvances
    // relies on the same choice.
    if (twipMode_ || deviceFonts_ == nullptr) return measureRun(format, units, count, units[count - 1]);
    const double spacing = version_ >= 8 ? format.letterSpacing * deviceScale_ * count : 0.0;
    return deviceFonts_->measureRun(deviceRequest(format), units, count) + spacing;
}

void EDevice::runAdvances(const ECharFormat& format, const uint16_t* units, int32_t count, std::vector<double>& out) {
    // Starting from zeros means the early return below, for a missing font, still leaves count + 1
    // usable values.
    out.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, 0.0);
    if (!twipMode_ && deviceFonts_ != nullptr) {
        // The loop below indexes up to count, so the provider must leave count + 1 values in out.
        deviceFonts_->measurePrefixes(deviceRequest(format), units, count, out);
        for (int32_t k = 1; k <= count; ++k) {
            const double spacing = version_ >= 8 ? format.letterSpacing * deviceScale_ * k : 0.0;
            out[static_cast<std::size_t>(k)] += spacing;
        }
        return;
    }
    // Device mode without a provider also arrives here and keeps the zeros.
    const EmbeddedFieldFont* font = twipMode_ ? embeddedFont(format) : nullptr;
    if (font == nullptr) return;
    // A prefix kerns its last unit with itself, as runAdvance measures it; the running sum kerns each
    // unit with the one after it.
    int32_t running = 0;
    // For two units of width 100 whose pair kerns by -10, and no kerning of a unit with itself,
    // out[1] is 100, running becomes 90 and out[2] is 190. Keeping the sum apart from the stored
    // value stops self-kerning from leaking into longer prefixes.
    for (int32_t k = 1; k <= count; ++k) {
        const uint16_t last = units[k - 1];
        out[static_cast<std::size_t>(k)] = running + embeddedGlyphWidth(*font, format, last, last);
        if (k < count) running += embeddedGlyphWidth(*font, format, last, units[k]);
    }
}

bool EDevice::hasGlyph(const ECharFormat& format, uint16_t unit) {
    if (!twipMode_) return true;
    const EmbeddedFieldFont* font = embeddedFont(format);
    // In twip mode a missing font counts as a missing glyph, matching the cases where
    // embeddedUnitWidths gives 0 for want of either.
    return font != nullptr && font->glyphIndex(unit) != EmbeddedFieldFont::kNoGlyph;
}

}  // namespace lumio::classic
