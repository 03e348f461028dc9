#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/engine/DeviceFontProvider.h"

namespace lumio::text {

// The device font a generic name of the content format stands for ("_sans", "_serif",
// "_typewriter" and the Japanese generic names in Shift-JIS and UTF-8, ASCII case ignored); any
// other name answers itself.
[[nodiscard]] std::string_view mapGenericFontName(std::string_view name);
// The same for the text engine's font names, where "_sans" is "Arial".
[[nodiscard]] std::string_view mapTextEngineFontName(std::string_view name);

// Walks the installed font families in byte order and hands `visit` each one scripts may see (a
// name starting with "." is private to the system) as UTF-8; a name longer than 256 bytes is handed
// over as "".
void enumerateDeviceFonts(const std::function<void(std::string_view)>& visit);
// The same walk over the given families, in their order.
void enumerateDeviceFonts(const std::vector<std::string>& families, const std::function<void(std::string_view)>& visit);

// The style code of a device font lookup: bold x 2 + italic.
[[nodiscard]] constexpr int deviceStyleCode(bool bold, bool italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }

// The character format style bits a device font is resolved for.
struct DeviceFontStyleBits {
    static constexpr uint32_t kBold = 0x1;
    static constexpr uint32_t kItalic = 0x2;
    static constexpr uint32_t kShiftJis = 0x40;
};

// The four device fonts a player used last, by name, style code and pixel size, so that fields
// sharing a format style reuse one face. Faces belong to the device font provider.
class RecentDeviceFonts {
public:
    static constexpr std::size_t kCapacity = 4;

    // The cached face, made the most recent; none when it is not cached.
    [[nodiscard]] fonts::FontFace* findCachedFont(std::string_view name, int styleCode, int32_t size);
    // Caches a face as the most recent, dropping the least recent one when all four are taken.
    void addCachedFont(fonts::FontFace* face, std::string_view name, int styleCode, int32_t size);

private:
    struct Entry {
        std::string name;
        int styleCode = 0;
        int32_t size = 0;
        fonts::FontFace* face = nullptr;
    };
    void moveToFront(std::size_t index);

    std::array<Entry, kCapacity> entries_;  // most recent first
    std::size_t count_ = 0;
};

// What the pixel size of a device font depends on.
struct DevicePixelSizeInput {
    int32_t height = -1;         // the format's height: negative values are twips, others tenths of twips
    bool embeddedFonts = false;  // the field draws with embedded fonts
    int32_t fieldVersion = 0;    // the field's content version
    double subpixelScale = 0;    // the display object's sub-pixel scale factor (0 when none)
    double matrixD = 0.05;       // the vertical scale of the field's device matrix (twips to pixels)
    bool floatingMatrix = true;  // the player runs content of version 8 or later
};
// The device pixel size of a format; results saturate to the 32-bit range, never overflow.
[[nodiscard]] double devicePixelSize(const DevicePixelSizeInput& input);

// A device font request: the name list of the format (for its content version), its style bits and
// pixel size, and the language code of the field's font definition.
struct DeviceFontQuery {
    std::string_view names;
    uint32_t style = 0;
    int32_t pixelSize = 0;
    int32_t lmvVersion = 0;
    int32_t languageCode = 0;
};

// The face a query resolved to and the name that gave it: a view into the query's names (valid while
// they are) or of a constant fallback name.
struct ResolvedDeviceFont {
    fonts::FontFace* face = nullptr;
    std::string_view name;
};

// Device fonts by name over the process's device font provider, with its lookup through the host's
// installed fonts standing in for the mobile OS's font service: a name no installed font answers
// gives the system font. Every call holds the provider's composition lock; none may be made while
// a composition holds it.
class DeviceFonts {
public:
    explicit DeviceFonts(DeviceFontProvider& provider) : provider_(provider) {}

    // The face of a family (or PostScript name) in a style, the system font when no installed font
    // answers it; none for a name that is not UTF-8, or when memory is short.
    [[nodiscard]] fonts::FontFace* fontForFamily(std::string_view family, int styleCode);
    // Whether a name opens a font: every UTF-8 name does (through the system font), other bytes not.
    [[nodiscard]] bool fontExists(std::string_view name) { return fontForFamily(name, 0) != nullptr; }
    // The same for a caller that holds the composition lock (a composition looking up its faces).
    [[nodiscard]] fonts::FontFace* lockedFontForFamily(std::string_view family, int styleCode);
    // A name through the player's cache when given (a face found there, or one opened and cached).
    [[nodiscard]] fonts::FontFace* findOrCreateFont(RecentDeviceFonts* cache, std::string_view name, int32_t size,
                                                    int styleCode);
    // The face of a format: each name of its comma-separated list in turn, then the fallback name of
    // its content version, style and language.
    [[nodiscard]] ResolvedDeviceFont resolveFont(const DeviceFontQuery& query, RecentDeviceFonts* cache);

    [[nodiscard]] DeviceFontProvider& provider() { return provider_; }

private:
    [[nodiscard]] fonts::FontFace* lockedFindOrCreate(RecentDeviceFonts* cache, std::string_view name, int32_t size,
                                                      int styleCode);

    DeviceFontProvider& provider_;
};

}  // namespace lumio::text
