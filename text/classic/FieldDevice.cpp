// The text field's measuring device: embedded font tables in twips, device fonts in device units.
#include "text/classic/FieldDevice.h"

#include <cmath>

namespace lumio::classic {

const EmbeddedFieldFont* EDevice::embeddedFont(const ECharFormat& format) {
    if (embedded_ == nullptr) return nullptr;
    return embedded_->findEmbeddedFont(format.fontName, (format.styleFlags & ECharFormat::kBold) != 0,
                                       (format.styleFlags & ECharFormat::kItalic) != 0);
}

DeviceFontRequest EDevice::deviceRequest(const ECharFormat& format) const {
    DeviceFontRequest request;
    request.name = format.fontName;
    request.bold = (format.styleFlags & ECharFormat::kBold) != 0;
    request.italic = (format.styleFlags & ECharFormat::kItalic) != 0;
    request.size = format.pointHeight() * deviceScale_;
    return request;
}

FieldFontMetrics EDevice::fontMetrics(const ECharFormat& format) {
    FieldFontMetrics out;
    if (twipMode_) {
        const EmbeddedFieldFont* font = embeddedFont(format);
        if (font == nullptr) return out;
        const int32_t em = font->emUnits();
        out.ascent = divide(font->ascent() * format.pointHeight(), em);
        out.descent = divide(font->descent() * format.pointHeight(), em);
        out.halfHeight = (out.ascent + out.descent) / 2;
        return out;
    }
    if (deviceFonts_ == nullptr) return out;
    const DeviceFontMetrics metrics = deviceFonts_->metrics(deviceRequest(format));
    out.ascent = static_cast<int32_t>(std::lround(metrics.ascent));
    out.descent = static_cast<int32_t>(std::lround(metrics.descent));
    out.halfHeight = (out.ascent + out.descent) / 2;
    return out;
}

int32_t EDevice::measureRun(const ECharFormat& format, const uint16_t* units, int32_t count, uint16_t next,
                            int32_t version) {
    if (count <= 0) return 0;
    if (!twipMode_) {
        if (deviceFonts_ == nullptr) return 0;
        const double width = deviceFonts_->measureRun(deviceRequest(format), units, count);
        const double spacing = version >= 8 ? format.letterSpacing * deviceScale_ * count : 0.0;
        return static_cast<int32_t>(std::lround(width + spacing));
    }
    const EmbeddedFieldFont* font = embeddedFont(format);
    if (font == nullptr) return 0;
    const bool kern = version >= 8 && (format.styleFlags & ECharFormat::kKerning) != 0;
    const int32_t spacing = version >= 8 ? format.letterSpacing : 0;
    const bool pixelRounding = font->smallText() && version >= 7;
    const int32_t em = font->emUnits();
    int32_t width = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t glyph = font->glyphIndex(units[i]);
        if (glyph == EmbeddedFieldFont::kNoGlyph) continue;
        int32_t advance = font->advance(glyph);
        if (kern) advance += font->kerning(units[i], i + 1 < count ? units[i + 1] : next);
        int32_t glyphWidth = divide(advance * format.pointHeight(), em) + spacing;
        if (pixelRounding) glyphWidth = (glyphWidth + 19) / 20 * 20;
        width += glyphWidth;
    }
    return width;
}

double EDevice::runAdvance(const ECharFormat& format, const uint16_t* units, int32_t count, int32_t version) {
    if (count <= 0) return 0;
    if (twipMode_ || deviceFonts_ == nullptr) return measureRun(format, units, count, units[count - 1], version);
    const double spacing = version >= 8 ? format.letterSpacing * deviceScale_ * count : 0.0;
    return deviceFonts_->measureRun(deviceRequest(format), units, count) + spacing;
}

bool EDevice::hasGlyph(const ECharFormat& format, uint16_t unit) {
    if (!twipMode_) return true;
    const EmbeddedFieldFont* font = embeddedFont(format);
    return font != nullptr && font->glyphIndex(unit) != EmbeddedFieldFont::kNoGlyph;
}

}  // namespace lumio::classic
