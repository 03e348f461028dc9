#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/classic/FieldFormats.h"

namespace lumio::classic {

// A font embedded in a movie with its layout tables, as the field's device reads it: glyphs by
// character code, advances and ascent and descent in em units, kerning pairs by character codes.
class EmbeddedFieldFont {
public:
    static constexpr uint16_t kNoGlyph = 0xFFFF;
    virtual ~EmbeddedFieldFont() = default;
    [[nodiscard]] virtual uint16_t glyphIndex(uint16_t code) const = 0;
    [[nodiscard]] virtual int32_t advance(uint16_t glyph) const = 0;
    [[nodiscard]] virtual int32_t ascent() const = 0;
    [[nodiscard]] virtual int32_t descent() const = 0;
    // 20480 for the third font form, 1024 for the second.
    [[nodiscard]] virtual int32_t emUnits() const = 0;
    // The font asks for whole-pixel advances (its small-text flag).
    [[nodiscard]] virtual bool smallText() const = 0;
    [[nodiscard]] virtual int32_t kerning(uint16_t left, uint16_t right) const = 0;
};

// What a device font is asked for: the format's name list for the field's content version, the
// device pixel size, and the format's style bits (bold and italic among them, as the device fonts
// read them), with what the fallback names depend on besides (the content version and the language
// code of the field's font definition).
struct DeviceFontRequest {
    std::string name;
    double size = 0;
    uint32_t style = 0;
    int32_t version = 0;
    int32_t languageCode = 0;
};

struct DeviceFontMetrics {
    double ascent = 0;
    double descent = 0;
};

// The platform's fonts, for fields that do not embed theirs: metrics and the advance of a run in
// device units, by face name, style and size (DeviceTextFonts answers it with the process's device
// fonts).
class DeviceFontProvider {
public:
    virtual ~DeviceFontProvider() = default;
    [[nodiscard]] virtual DeviceFontMetrics metrics(const DeviceFontRequest& request) = 0;
    [[nodiscard]] virtual double measureRun(const DeviceFontRequest& request, const uint16_t* units,
                                            int32_t count) = 0;
    // Where each unit of a run starts and where the run ends, in one pass (count + 1 values; the
    // end rounded down is the run's measureRun).
    virtual void measurePrefixes(const DeviceFontRequest& request, const uint16_t* units, int32_t count,
                                 std::vector<double>& out) = 0;
};

// Finds the embedded fonts a field's formats name (by name and style), in the field's movie and
// then the other loaded movies.
class EmbeddedFontSource {
public:
    virtual ~EmbeddedFontSource() = default;
    [[nodiscard]] virtual const EmbeddedFieldFont* findEmbeddedFont(const std::string& name, bool bold,
                                                                    bool italic) = 0;
};

// The measured values of a format in layout units.
struct FieldFontMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t halfHeight = 0;
};

// The measuring device of one text field. Twip mode (fields that embed fonts) reads the embedded
// font tables; device mode (the others) asks the device-font provider, with sizes scaled from twips
// by the field's device scale.
class EDevice {
public:
    EDevice(EmbeddedFontSource* embedded, DeviceFontProvider* deviceFonts, int32_t version)
        : embedded_(embedded), deviceFonts_(deviceFonts), version_(version) {}
    // The language code of the field's font definition, which chooses the device fallback font.
    void setLanguageCode(int32_t code) { languageCode_ = code; }

    void setTwipMode(bool twips) { twipMode_ = twips; }
    [[nodiscard]] bool twipMode() const { return twipMode_; }
    // Twips to device units (device mode only).
    void setDeviceScale(double scale) { deviceScale_ = scale; }
    [[nodiscard]] double deviceScale() const { return deviceScale_; }

    // 0 for a divisor of 0, the negation for -1, else the quotient.
    [[nodiscard]] static int32_t divide(int32_t value, int32_t divisor) {
        if (divisor == 0) return 0;
        if (divisor == -1) return -value;
        return value / divisor;
    }

    [[nodiscard]] FieldFontMetrics fontMetrics(const ECharFormat& format);
    // The width of a run of characters in one format (layout units); next is the character after
    // the run (for kerning).
    [[nodiscard]] int32_t measureRun(const ECharFormat& format, const uint16_t* units, int32_t count, uint16_t next);
    // Twip mode: the width of each unit of a run in one format (count values in out), each kerned with
    // the unit after it and the last with next, as measureRun measures that unit alone with its
    // successor as next. The format's embedded font is looked up once for the run.
    void embeddedUnitWidths(const ECharFormat& format, const uint16_t* units, int32_t count, uint16_t next,
                            int32_t* out);
    // The unrounded advance of the first count units of a run (layout units): where a glyph inside
    // a measured run is drawn.
    [[nodiscard]] double runAdvance(const ECharFormat& format, const uint16_t* units, int32_t count);
    // runAdvance of every prefix of a run, lengths 0 to count, in one pass (count + 1 values).
    void runAdvances(const ECharFormat& format, const uint16_t* units, int32_t count, std::vector<double>& out);
    // The device font request of a format (device mode).
    [[nodiscard]] DeviceFontRequest deviceRequest(const ECharFormat& format) const;
    // Whether the format's embedded font has a glyph for the unit (true in device mode).
    [[nodiscard]] bool hasGlyph(const ECharFormat& format, uint16_t unit);

private:
    [[nodiscard]] const EmbeddedFieldFont* embeddedFont(const ECharFormat& format);
    // The width of one unit of a run in an embedded font (layout units), kerned with the next unit.
    [[nodiscard]] int32_t embeddedGlyphWidth(const EmbeddedFieldFont& font, const ECharFormat& format, uint16_t unit,
                                             uint16_t next) const;

    EmbeddedFontSource* embedded_;
    DeviceFontProvider* deviceFonts_;
    int32_t version_;
    int32_t languageCode_ = 0;
    bool twipMode_ = false;
    double deviceScale_ = 0.05;
};

}  // namespace lumio::classic
