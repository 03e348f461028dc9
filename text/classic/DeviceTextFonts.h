#pragma once

#include <string_view>
#include <vector>

#include "text/classic/FieldDevice.h"
#include "text/engine/DeviceFonts.h"
#include "text/engine/DeviceTextRun.h"

namespace lumio::classic {

// The device fonts of text fields over the process's device fonts: a request's name list resolves
// (through the player's four recent fonts) to a face, and runs are measured glyph by glyph with
// per-character fallback, as the field's device text is drawn.
class DeviceTextFonts final : public DeviceFontProvider {
public:
    // preferredLanguage: the user's first preferred language, which chooses fallback fonts.
    DeviceTextFonts(text::DeviceFonts& fonts, std::string_view preferredLanguage);

    [[nodiscard]] DeviceFontMetrics metrics(const DeviceFontRequest& request) override;
    [[nodiscard]] double measureRun(const DeviceFontRequest& request, const uint16_t* units, int32_t count) override;
    void measurePrefixes(const DeviceFontRequest& request, const uint16_t* units, int32_t count,
                         std::vector<double>& out) override;

    // The face a request resolves to; none only when memory is short.
    [[nodiscard]] fonts::FontFace* faceFor(const DeviceFontRequest& request);
    // A run of the request laid out in its face with fallback.
    [[nodiscard]] text::DeviceTextRun runFor(const DeviceFontRequest& request);

    [[nodiscard]] text::DeviceFonts& fonts() { return fonts_; }

private:
    text::DeviceFonts& fonts_;
    const fonts::LocaleRow* locale_;
    text::RecentDeviceFonts recent_;
};

}  // namespace lumio::classic
