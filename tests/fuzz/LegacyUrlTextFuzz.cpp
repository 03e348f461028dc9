// Feeds arbitrary 8-bit text to the legacy URL escaping and parseInt. The first byte is the radix
// (0 for none; any other value, so radixes outside 2 to 36 are met); the rest is the text. Escaping
// writes only letters, digits and '%' and unescapes back to the text;
// unescaping never grows a text; parseInt answers NaN or a whole number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text/LumioString.h"
#include "player/legacy/natives/LegacyGlobalNatives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int32_t radix = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Escaping reads a C string: the text up to its first NUL.
    const std::string untilNul(text.substr(0, text.find('\0')));
    lumio::LumioString escapedText;
    escapedText.appendURLEscaped(untilNul.c_str(), 10, false, false);
    const std::string escaped = escapedText.c_str();
    for (const char c : escaped) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '%';
        if (!allowed) std::abort();
    }
    if (lumio::urlUnescapeText(escaped) != untilNul) std::abort();
    if (lumio::urlUnescapeText(text).size() > text.size()) std::abort();
    const double value = lumio::parseIntegerText(text, radix != 0, radix);
    if (!std::isnan(value) && value != std::trunc(value)) std::abort();
    return 0;
}
