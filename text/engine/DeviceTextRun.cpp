// Device text runs: glyphs by character with per-character fallback, in batches of one face.
#include "text/engine/DeviceTextRun.h"

#include <algorithm>
#include <cmath>

#include "platform/os/AsciiCase.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {

namespace {

// A result of 0 means the face has no glyph for the character; a failed lookup gives 0 too, so
// callers handle both by fallback.
uint16_t deviceGlyphOf(const fonts::FontFace& face, uint32_t code) {
    if (code >= 32 && code < 128) return face.asciiGlyphs[code - 32];
    fonts::FontStatus status = 0;
    const uint16_t glyph = fonts::glyphForCode(&status, face, code);
    return status == 0 ? glyph : 0;
}

}  // namespace

bool isDeviceWhiteSpace(uint32_t code) {
    return code == 9 || code == 32 || code == 160 || code == 5760 || code == 6158 || (code >= 8192 && code <= 8202) ||
           code == 8239 || code == 8287 || code == 12288;
}

const fonts::LocaleRow* deviceFallbackLocale(std::string_view preferredLanguage) {
    if (preferredLanguage.empty()) return nullptr;
    if (platform::asciiEqualsNoCase(preferredLanguage, "zh-Hans")) preferredLanguage = "zh-CN";
    if (platform::asciiEqualsNoCase(preferredLanguage, "zh-Hant")) preferredLanguage = "zh-TW";
    return fonts::parseLocale(preferredLanguage.data(), static_cast<int32_t>(preferredLanguage.size()));
}

// Tries the run's face first and asks the provider only when that gives glyph 0. If no candidate
// has the character either, the run's face comes back with glyph 0, so the character still takes a
// place in the run. The answer is null only when the run has no face.
fonts::FontFace* DeviceTextRun::faceFor(uint32_t code, uint16_t& glyph) {
    glyph = face_ != nullptr ? deviceGlyphOf(*face_, code) : 0;
    if (glyph != 0 || face_ == nullptr) return face_;
    DeviceFontProvider& provider = fonts_.provider();
    // Held until the return, so the lock covers the whole walk over the candidates and their
    // destruction.
    CompositionScope hold(provider.compositionLock());
    fonts::FontStatus status = 0;
    FallbackFontIterator* candidates = provider.fallbackFonts(&status, fonts::script(static_cast<int32_t>(code)),
                                                              code, locale_, bold_, italic_);
    if (candidates == nullptr) return face_;
    fonts::FontFace* chosen = face_;
    while (candidates->hasMore()) {
        fonts::FontFace* candidate = candidates->next();
        if (candidate == nullptr) continue;
        if (const uint16_t found = deviceGlyphOf(*candidate, code); found != 0) {
            glyph = found;
            chosen = candidate;
            // Leaves the loop instead of returning, so that destroy() below is reached on every
            // path.
            break;
        }
    }
    candidates->destroy();
    return chosen;
}

int32_t DeviceTextRun::layout(const char16_t* units, int32_t count, std::vector<double>* positions) {
    batches_.clear();
    glyphs_.clear();
    if (positions != nullptr) positions->assign(static_cast<std::size_t>(std::max(count, 0)) + 1, 0.0);
    // pen is the unrounded end of the finished batches, width the distance covered in the current
    // one.
    double pen = 0;
    double width = 0;
    fonts::FontFace* previous = nullptr;
    double scale = 0;
    int32_t bolden = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t first = i;
        uint32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without
            // its partner is looked up by its own value.
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(units[i + 1]) - 0xDC00);
            ++i;
        }
        uint16_t glyph = 0;
        fonts::FontFace* face = faceFor(code, glyph);
        if (face == nullptr) continue;
        if (face != previous || batches_.empty()) {
            pen += width;
            width = 0;
            DeviceGlyphBatch batch;
            batch.face = face;
            // Only the start is truncated, pen keeps its fraction, so rounding does not add up: a
            // batch 5.6 wide at pen 10.7 starts at 10, and the next at 16 (from 16.3), not 15. The
            // clamp comes first because casting a double outside the int32_t range is undefined.
            batch.start = static_cast<int32_t>(std::clamp(std::trunc(pen), -2147483648.0, 2147483647.0));
            batch.firstGlyph = static_cast<uint32_t>(glyphs_.size());
            batches_.push_back(batch);
            previous = face;
            const uint32_t em = fonts::unitsPerEm(face);
            scale = em != 0 ? size_ / em : 0;
            // An emboldened outline is wider by the strength: the pen moves on by as much.
            bolden = fonts::emboldenStrength(*face);
        }
        fonts::FontStatus status = 0;
        const int32_t fontAdvance = fonts::advance(&status, *face, glyph);
        // When the advance can't be read, only the letter spacing moves the pen.
        double advance = spacing_ + scale * (status == 0 ? fontAdvance + bolden : 0);
        // With width 10.4 and an advance of 3.3: 10.4 + 3 rounds up to 14, so the space takes 3.6.
        if (isDeviceWhiteSpace(code)) advance = std::ceil(width + std::round(advance)) - width;
        if (positions != nullptr) {
            const double at = batches_.back().start + width;
            for (int32_t k = first; k <= i; ++k) (*positions)[static_cast<std::size_t>(k)] = at;
        }
        glyphs_.push_back({glyph, width});
        ++batches_.back().glyphCount;
        width += advance;
    }
    // Measured from the truncated start, like the other positions, so it can lie below the
    // returned width, which uses the unrounded pen.
    const double end = batches_.empty() ? 0 : batches_.back().start + width;
    if (positions != nullptr && count > 0) (*positions)[static_cast<std::size_t>(count)] = end;
    return static_cast<int32_t>(std::clamp(std::trunc(pen + width), -2147483648.0, 2147483647.0));
}

}  // namespace lumio::text
