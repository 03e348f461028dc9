// Feeds arbitrary 8-bit text to the legacy number readers. The first byte is the radix (any value, so
// radixes outside 2 to 36 are met); the rest is the text. A radix read fails for a bad radix; a strict
// read that succeeds agrees with the lenient one; a text the octal test accepts reads in radix 8; a
// decimal read that succeeds as a whole text also succeeds leniently with the same value, and the
// number's text reads back as a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyNumberFormat.h"
#include "player/legacy/LegacyNumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int radix = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    int32_t lenient = 0;
    int32_t strict = 0;
    const bool lenientRead = lumio::parseIntRadix(text, &lenient, radix, false);
    if (lumio::parseIntRadix(text, &strict, radix, true) && (!lenientRead || strict != lenient)) std::abort();
    if ((radix < 2 || radix > 36) && lenientRead) std::abort();
    int32_t octal = 0;
    if (lumio::isOctalNumberText(text) && !lumio::parseIntRadix(text, &octal, 8, true)) std::abort();
    if (lumio::isHexNumberText(text) && lumio::isOctalNumberText(text)) std::abort();

    double whole = 0;
    double leading = 0;
    const bool leadingRead = lumio::parseNumber(text, &leading, false);
    if (lumio::parseNumber(text, &whole, true)) {
        if (!leadingRead || !(whole == leading || (std::isnan(whole) && std::isnan(leading)))) std::abort();
    }
    if (leadingRead) {
        char* formatted = lumio::doubleToString(leading);
        double back = 0;
        // NaN and the infinities are words, not digits.
        if (std::isfinite(leading) && !lumio::parseNumber(formatted, &back, true)) std::abort();
        pelgc::systemFree(formatted);
    }
    return 0;
}
