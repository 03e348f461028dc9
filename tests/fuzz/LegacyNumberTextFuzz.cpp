// Feeds arbitrary 8-bit text to the legacy number readers. The first byte is the radix (any value, so
// radixes outside 2 to 36 are met); the rest is the text. A read is NaN only for a bad radix or a text
// without a leading digit, and a text the octal test accepts reads as a number in radix 8 (a long
// digit run legitimately reads as an infinity, as the script's integer reading gives it).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "player/legacy/LegacyNumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int radix = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const double value = lumio::parseIntRadix(text, radix);
    if (radix < 2 || radix > 36) {
        if (!std::isnan(value)) std::abort();
    }
    if (lumio::isOctalNumberText(text) && std::isnan(lumio::parseIntRadix(text, 8))) std::abort();
    if (lumio::isHexNumberText(text) && lumio::isOctalNumberText(text)) std::abort();
    (void)lumio::parseIntRadix(text, 36);
    return 0;
}
