#include "player/legacy/LegacyNumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyNumberText.h"

namespace lumio {

namespace {

// Writes the legacy text of value into out (kLegacyNumberTextUnits bytes); answers its length.
size_t formatLegacyNumber(double value, char* out) {
    auto copy = [out](const char* text) {
        const size_t length = std::strlen(text);
        std::memcpy(out, text, length + 1);
        return length;
    };
    if (std::isnan(value)) return copy("NaN");
    if (std::isinf(value)) return copy(value > 0 ? "Infinity" : "-Infinity");

    // Whole numbers of 32 bits (and -0) are their digits; -2^31 goes through the digit generator.
    const double rounded = std::nearbyint(value);
    if (rounded >= -2147483648.0 && rounded < 2147483648.0) {
        const auto whole = static_cast<int32_t>(rounded);
        if (whole != INT32_MIN && static_cast<double>(whole) == value) {
            const size_t length = static_cast<size_t>(std::to_chars(out, out + 12, whole).ptr - out);
            out[length] = 0;
            return length;
        }
    }

    size_t length = 0;
    double x = value;
    if (x < 0) {
        out[length++] = '-';
        x = -x;
    }
    // The decimal exponent from the binary one, then corrected so the leading digit is 1 to 9.
    int binaryExponent = 0;
    (void)std::frexp(x, &binaryExponent);
    const double estimate = (binaryExponent - 1) * 0.301029995663981;
    auto n = static_cast<int32_t>(estimate < 0 ? estimate - 0.5 : estimate + 0.5);
    double m = scaleByPowerOfTen(-n, x);
    if (static_cast<int>(m) == 0) m = scaleByPowerOfTen(-(--n), x);
    if (static_cast<int>(m) >= 10) m = scaleByPowerOfTen(-(++n), x);

    auto nextDigit = [&m] {
        const int digit = static_cast<int>(m);
        m = (m - digit) * 10;
        return static_cast<char>('0' + digit);
    };
    auto digits = [&](int count) {
        for (int i = 0; i < count; ++i) out[length++] = nextDigit();
    };
    // A '0' in front that a carry out of the first digit turns into '1' (absent for the large form).
    size_t placeholder = SIZE_MAX;
    bool hasExponent = false;
    if (n >= -5 && n <= -1) {
        placeholder = length;
        out[length++] = '0';
        out[length++] = '0';
        out[length++] = '.';
        for (int i = 0; i < -n - 1; ++i) out[length++] = '0';
        digits(15);
    } else if (n >= 15) {
        digits(1);
        out[length++] = '.';
        digits(14);
        hasExponent = true;
    } else {
        placeholder = length;
        out[length++] = '0';
        const char lead = nextDigit();
        if (lead != '0') out[length++] = lead;
        if (n >= 0) {
            digits(n);
            out[length++] = '.';
            digits(14 - n);
        } else {
            out[length++] = '.';
            digits(14);
            hasExponent = true;
        }
    }

    // Round on the next digit, carrying left over '9's and stepping over '.' and '-'.
    if (static_cast<int>(m) >= 5) {
        for (size_t at = length; at-- > 0;) {
            if (out[at] < '0') continue;
            if (out[at] != '9') {
                ++out[at];
                break;
            }
            out[at] = '0';
        }
    }
    while (length > 0 && out[length - 1] == '0') --length;
    if (length > 0 && out[length - 1] == '.') --length;

    if (hasExponent) {
        // A carry out of every digit leaves only zeros: the value is one power of ten up.
        const size_t first = out[0] == '-' ? 1 : 0;
        size_t at = first;
        while (at < length && out[at] == '0') ++at;
        if (at == length) {
            length = first;
            out[length++] = '1';
            ++n;
        }
        out[length++] = 'e';
        if (n > 0) out[length++] = '+';
        length = static_cast<size_t>(std::to_chars(out + length, out + length + 12, n).ptr - out);
    }
    if (placeholder != SIZE_MAX && out[placeholder] == '0' &&
        !(placeholder + 1 < length && out[placeholder + 1] == '.')) {
        std::memmove(out + placeholder, out + placeholder + 1, length - placeholder - 1);
        --length;
    }
    out[length] = 0;
    return length;
}

}  // namespace

char* doubleToString(double value) {
    char text[kLegacyNumberTextUnits + 8];
    return stringDuplicateN(text, formatLegacyNumber(value, text));
}

void doubleToString16(char16_t* buffer, int, int, double value) {
    char text[kLegacyNumberTextUnits + 8];
    const size_t length = formatLegacyNumber(value, text);
    for (size_t i = 0; i <= length; ++i) buffer[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
}

}  // namespace lumio
