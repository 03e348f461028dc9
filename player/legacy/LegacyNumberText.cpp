#include "player/legacy/LegacyNumberText.h"

#include <limits>

namespace lumio {

namespace {

// The text after an optional sign.
std::string_view legacyUnsignedPart(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    return text;
}

// 0-9 for the digits, 10-35 for the letters in either case, 36 for anything else.
int legacyDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 36;
}

}  // namespace

bool isHexNumberText(std::string_view text) {
    const std::string_view digits = legacyUnsignedPart(text);
    return digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
}

bool isOctalNumberText(std::string_view text) {
    const std::string_view digits = legacyUnsignedPart(text);
    if (digits.empty() || digits[0] != '0') return false;
    for (const char c : digits.substr(1)) {
        if (c < '0' || c > '7') return false;
    }
    return true;
}

double parseIntRadix(std::string_view text, int radix) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (radix < 2 || radix > 36) return kNaN;
    size_t at = 0;
    while (at < text.size() && (text[at] == '\t' || text[at] == '\n' || text[at] == '\r' || text[at] == ' ')) ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (at == text.size() || legacyDigitValue(text[at]) >= radix) return kNaN;
    // Accumulated in double precision, as the runtime always has: long texts round the same way.
    double value = 0;
    for (; at < text.size(); ++at) {
        const int digit = legacyDigitValue(text[at]);
        if (digit >= radix) break;
        value = value * radix + digit;
    }
    return negative ? -value : value;
}

}  // namespace lumio
