// Device fonts by name: generic names, the player's recent fonts, pixel sizes and the resolution of
// a format's name list with its fallback names.
#include "text/engine/DeviceFonts.h"
#include "platform/os/AsciiCase.h"
#include "platform/host/SystemFonts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumio::text {

namespace {

struct GenericFontName {
    std::string_view generic;
    std::string_view device;
};

// Matched in order; the Shift-JIS rows carry the names' bytes as old content stores them.
constexpr GenericFontName kGenericFontNames[] = {
    {"_sans", "Helvetica"},
    {"_serif", "Times New Roman"},
    {"_typewriter", "Courier New"},
    {"_\x83\x53\x83\x56\x83\x62\x83\x4E", "Hiragino Kaku Gothic ProN"},
    {"_\x93\x99\x95\x9D", "Hiragino Kaku Gothic ProN"},
    {"_\x96\xBE\x92\xA9", "Heiti J"},
    {"_\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", "Hiragino Kaku Gothic ProN"},
    {"_\xE7\xAD\x89\xE5\xB9\x85", "Hiragino Kaku Gothic ProN"},
    {"\xE6\x98\x8E\xE6\x9C\x9D", "Heiti J"},
};

constexpr std::string_view kSystemFontName = "SFUIText";
constexpr std::string_view kJapaneseFallback = "Hiragino Kaku Gothic ProN";
constexpr std::string_view kDefaultFallback = "Times New Roman";
constexpr std::string_view kMinchoShiftJis = "\x96\xBE\x92\xA9";
constexpr std::string_view kMinchoFallback =
    "\x83\x71\x83\x89\x83\x4D\x83\x6D\x96\xBE\x92\xA9\x20\x50\x72\x6F\x20\x57\x33";
constexpr std::string_view kMonospaceFallback = "\x4F\x73\x61\x6B\x61\x81\x7C\x93\x99\x95\x9D";
constexpr std::size_t kCandidateLimit = 255;

// UTF-8 to UTF-16; false for bytes that are not UTF-8 (overlong forms and surrogates included).
bool deviceNameToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        uint32_t code = lead;
        std::size_t extra = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            code = lead & 0x1Fu, extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            code = lead & 0x0Fu, extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            code = lead & 0x07u, extra = 3;
        } else if (lead >= 0x80) {
            return false;
        }
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3Fu);
        }
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF))) {
            return false;
        }
        if (code >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += 1 + extra;
    }
    return true;
}

int64_t saturatedPixelSize(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int64_t>(std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// The fallback name of a format none of whose names gave a font.
std::string_view fallbackNameFor(const DeviceFontQuery& query, std::string_view lastCandidate, bool firstTry) {
    if (query.lmvVersion < 6) {
        return (query.style & DeviceFontStyleBits::kShiftJis) != 0 ? kJapaneseFallback : kDefaultFallback;
    }
    switch (query.languageCode) {
    case 2: {
        if (!firstTry) return kJapaneseFallback;
        const bool mincho = lastCandidate.find(kMinchoShiftJis) != std::string_view::npos ||
                            lastCandidate.find("Mincho") != std::string_view::npos;
        return mincho ? kMinchoFallback : kMonospaceFallback;
    }
    case 3: return "AppleGothic";
    case 4: return "Heiti SC";
    case 5: return "Heiti TC";
    default: return kDefaultFallback;
    }
}

}  // namespace

std::string_view mapGenericFontName(std::string_view name) {
    for (const GenericFontName& row : kGenericFontNames) {
        if (platform::asciiEqualsNoCase(name, row.generic)) return row.device;
    }
    return name;
}

std::string_view mapTextEngineFontName(std::string_view name) {
    if (platform::asciiEqualsNoCase(name, "_sans")) return "Arial";
    return mapGenericFontName(name);
}

fonts::FontFace* RecentDeviceFonts::findCachedFont(std::string_view name, int styleCode, int32_t size) {
    for (std::size_t i = 0; i < count_; ++i) {
        const Entry& entry = entries_[i];
        if (entry.styleCode == styleCode && entry.size == size && entry.name == name) {
            moveToFront(i);
            return entries_[0].face;
        }
    }
    return nullptr;
}

void RecentDeviceFonts::addCachedFont(fonts::FontFace* face, std::string_view name, int styleCode, int32_t size) {
    if (count_ < kCapacity) ++count_;
    Entry& slot = entries_[count_ - 1];
    slot.name.assign(name);
    slot.styleCode = styleCode;
    slot.size = size;
    slot.face = face;
    moveToFront(count_ - 1);
}

void RecentDeviceFonts::moveToFront(std::size_t index) {
    std::rotate(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(index),
                entries_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

double devicePixelSize(const DevicePixelSizeInput& input) {
    const int64_t height = input.height;
    int64_t size = height < 0 ? -height : height / 10;
    if (input.embeddedFonts && input.fieldVersion >= 13 && input.subpixelScale >= 1) {
        size = saturatedPixelSize(std::trunc(static_cast<double>(size) / input.subpixelScale));
    }
    if (input.fieldVersion >= 8 && input.floatingMatrix) {
        size = saturatedPixelSize(std::nearbyint(input.matrixD * static_cast<double>(size)));
    } else {
        const int64_t fixedD = saturatedPixelSize(input.matrixD * 65536.0);
        size = saturatedPixelSize(static_cast<double>(fixedD * size / 65536));
    }
    if (input.fieldVersion > 7 && size == 0) return 1.0;
    return static_cast<double>(size);
}

fonts::FontFace* DeviceFonts::fontForFamily(std::string_view family, int styleCode) {
    CompositionScope hold(provider_.compositionLock());
    return lockedFontForFamily(family, styleCode);
}

fonts::FontFace* DeviceFonts::findOrCreateFont(RecentDeviceFonts* cache, std::string_view name, int32_t size,
                                               int styleCode) {
    CompositionScope hold(provider_.compositionLock());
    return lockedFindOrCreate(cache, name, size, styleCode);
}

fonts::FontFace* DeviceFonts::lockedFontForFamily(std::string_view family, int styleCode) {
    const bool bold = (styleCode & 2) != 0;
    const bool italic = (styleCode & 1) != 0;
    // The device font cache maps a family of the device's table to its style's PostScript name.
    std::u16string name;
    if (!deviceNameToUtf16(family, name)) return nullptr;
    fonts::FontStatus status = 0;
    if (fonts::FontFace* found = provider_.fontForName(&status, name, bold, italic)) return found;
    fonts::FontStatus systemStatus = 0;
    const std::u16string system(kSystemFontName.begin(), kSystemFontName.end());
    if (fonts::FontFace* found = provider_.fontForName(&systemStatus, system, bold, italic)) return found;
    fonts::FontStatus fallbackStatus = 0;
    return provider_.fallbackFace(&fallbackStatus);
}

fonts::FontFace* DeviceFonts::lockedFindOrCreate(RecentDeviceFonts* cache, std::string_view name, int32_t size,
                                                 int styleCode) {
    if (cache != nullptr && !name.empty()) {
        if (fonts::FontFace* found = cache->findCachedFont(name, styleCode, size)) return found;
    }
    fonts::FontFace* face = lockedFontForFamily(name, styleCode);
    if (cache != nullptr && face != nullptr) cache->addCachedFont(face, name, styleCode, size);
    return face;
}

ResolvedDeviceFont DeviceFonts::resolveFont(const DeviceFontQuery& query, RecentDeviceFonts* cache) {
    CompositionScope hold(provider_.compositionLock());
    const int styleCode = deviceStyleCode((query.style & DeviceFontStyleBits::kBold) != 0,
                                          (query.style & DeviceFontStyleBits::kItalic) != 0);
    ResolvedDeviceFont resolved;
    const auto tryName = [&](std::string_view name) {
        resolved.face = lockedFindOrCreate(cache, name, query.pixelSize, styleCode);
        if (resolved.face != nullptr) resolved.name = name;
        return resolved.face != nullptr;
    };
    const std::string_view list = mapGenericFontName(query.names);
    std::string_view last;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view candidate = list.substr(start, std::min(end - start, kCandidateLimit));
        start = end + 1;
        if (candidate.empty()) continue;
        last = candidate;
        if (tryName(candidate)) return resolved;
    }
    if (tryName(fallbackNameFor(query, last, true))) return resolved;
    if (query.lmvVersion >= 6 && query.languageCode == 2) (void)tryName(fallbackNameFor(query, last, false));
    return resolved;
}

void enumerateDeviceFonts(const std::function<void(std::string_view)>& visit) {
    enumerateDeviceFonts(host::systemFontFamilies(), visit);
}

void enumerateDeviceFonts(const std::vector<std::string>& families, const std::function<void(std::string_view)>& visit) {
    // The family names arrive as UTF-8 into a buffer of 256 bytes and its terminator.
    constexpr std::size_t kLongestFamilyName = 256;
    for (const std::string& family : families) {
        const std::string_view name = family.size() <= kLongestFamilyName ? std::string_view(family) : "";
        if (!name.starts_with('.')) visit(name);
    }
}

}  // namespace lumio::text
