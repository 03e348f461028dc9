// Text fields' device fonts over the process's device fonts.
#include "text/classic/DeviceTextFonts.h"

#include <algorithm>
#include <cmath>

namespace lumio::classic {

// The fallback locale is worked out once here and reused by every run this object lays out. The
// device fonts are held by reference, so they must outlive it.
DeviceTextFonts::DeviceTextFonts(text::DeviceFonts& fonts, std::string_view preferredLanguage)
    : fonts_(fonts), locale_(text::deviceFallbackLocale(preferredLanguage)) {}

fonts::FontFace* DeviceTextFonts::faceFor(const DeviceFontRequest& request) {
    text::DeviceFontQuery query;
    query.names = request.name;
    query.style = request.style;
    // Clamping first keeps the cast within int32_t. The cast drops the fraction, so 12.9 asks for
    // 12, while layout and metrics go on using the unrounded size.
    query.pixelSize = static_cast<int32_t>(std::clamp(request.size, 0.0, 2147483647.0));
    query.lmvVersion = request.version;
    query.languageCode = request.languageCode;
    return fonts_.resolveFont(query, &recent_).face;
}

text::DeviceTextRun DeviceTextFonts::runFor(const DeviceFontRequest& request) {
    return text::DeviceTextRun(fonts_, faceFor(request), request.size, 0, locale_,
                               (request.style & text::DeviceFontStyleBits::kBold) != 0,
                               (request.style & text::DeviceFontStyleBits::kItalic) != 0);
}

DeviceFontMetrics DeviceTextFonts::metrics(const DeviceFontRequest& request) {
    const fonts::FontFace* face = faceFor(request);
    if (face == nullptr) return {};
    const uint32_t em = fonts::unitsPerEm(face);
    // An em of 0 would make the scale below a division by zero.
    if (em == 0) return {};
    const double scale = request.size / em;
    // The descent is handed out as a positive depth whatever the descender's sign: with em 2048
    // and size 16, a descender of -410 gives about 3.2.
    return {face->ascender * scale, std::fabs(face->descender * scale)};
}

double DeviceTextFonts::measureRun(const DeviceFontRequest& request, const uint16_t* units, int32_t count) {
    text::DeviceTextRun run = runFor(request);
    return run.layout(reinterpret_cast<const char16_t*>(units), count);
}

void DeviceTextFonts::measurePrefixes(const DeviceFontRequest& request, const uint16_t* units, int32_t count,
                                      std::vector<double>& out) {
    // Built as in measureRun, so prefixes and whole runs share face, size and fallback.
    text::DeviceTextRun run = runFor(request);
    (void)run.layout(reinterpret_cast<const char16_t*>(units), count, &out);
}

}  // namespace lumio::classic
