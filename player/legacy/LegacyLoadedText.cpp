#include "player/legacy/LegacyLoadedText.h"

#include "base/text/CText.h"
#include "base/text/TextEncoding.h"

namespace lumio {

namespace {

// From this version text is UTF-8 (or the code page, with the switch) rather than the movie's bytes.
constexpr int32_t kFirstUnicodeVersion = 6;

}  // namespace

std::string decodeLoadedText(std::span<const uint8_t> bytes, int32_t contentVersion, bool useCodePage) {
    std::string raw(bytes.begin(), bytes.end());
    if (contentVersion < kFirstUnicodeVersion) return raw;
    const int32_t encoding = detectTextEncoding(raw.c_str());
    if (encoding == kTextUtf16Swapped || encoding == kTextUtf16Native) {
        // The units after the mark, with a terminator (and the odd byte's partner).
        raw.append(raw.size() % 2 == 0 ? 2 : 3, '\0');
        char* text = convertToUTF8(raw.data() + 2, encoding, 0);
        return takeSystemText(text);
    }
    if (encoding == kTextUtf8) return raw.substr(3);
    if (!useCodePage) return raw;
    // The system code page of the legacy text conversions is Windows-1252.
    return takeSystemText(convertToUTF8(raw.c_str(), kTextSystemCodePage, 1));
}

}  // namespace lumio
