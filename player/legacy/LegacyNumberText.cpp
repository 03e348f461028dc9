/*
 * Reads numbers out of legacy text and writes integers back in a chosen radix. One template serves
 * the three integer readers, which differ only in the type of the text and in whether the value
 * wraps at 32 bits or grows as a double. Decimal text goes through parseNumber, which sums the
 * digits, each scaled by its power of ten. A strict flag makes these readers refuse trailing
 * characters.
 */
#include "player/legacy/LegacyNumberText.h"

#include <optional>

#include "base/text/CText.h"
#include "vm/core/NumericUtil.h"

namespace lumio {

namespace {

// Far beyond the decimal exponents of doubles (-324 to 308) and of any digit run's length.
constexpr uint32_t kLegacyExponentBound = 100000000;

constexpr bool isLegacyNumberSpace(uint32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The text after an optional sign.
std::string_view legacyUnsignedPart(std::string_view text) {
    bool negative = false;
    return parseSign(text, &negative);
}

// Value is uint32_t for the 32-bit read (overflow wraps) or double for the wide one.
template <typename Value, typename Char, typename Out>
bool parseIntRadixOf(std::basic_string_view<Char> text, Out* out, int radix, bool strict) {
    if (radix < 2 || radix > 36) return false;
    size_t at = 0;
    while (at < text.size() && isLegacyNumberSpace(text[at])) ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (at == text.size()) return false;
    Value value = 0;
    const size_t firstDigit = at;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(static_cast<uint32_t>(text[at]));
        if (digit < 0 || digit >= radix) break;
        value = value * static_cast<Value>(radix) + static_cast<Value>(digit);
    }
    // Strict refuses "12px" in radix 10 and leaves *out alone; otherwise it reads as 12. In the
    // 32-bit read "4294967297" wraps to 1, and "-5" becomes 0 - 5 modulo 2^32, which converts to
    // -5.
    if (at < text.size() && strict) return false;
    *out = static_cast<Out>(negative ? Value{0} - value : value);
    return at == text.size() || at > firstDigit;
}

}  // namespace

int digitValue(uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A' + 10);
    return -1;
}

std::string_view skipSpaces(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isLegacyNumberSpace(static_cast<unsigned char>(text[at]))) ++at;
    return text.substr(at);
}

std::string_view parseSign(std::string_view text, bool* negative) {
    *negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    return text;
}

// Tests only the prefix, so "0x" alone counts, as does "-0x1F"; leading spaces are not skipped.
bool isHexNumberText(std::string_view text) {
    const std::string_view digits = legacyUnsignedPart(text);
    return digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
}

// "0" and "-017" count and "08" does not, as every character after the first zero must be 0 to 7.
bool isOctalNumberText(std::string_view text) {
    const std::string_view digits = legacyUnsignedPart(text);
    if (digits.empty() || digits[0] != '0') return false;
    for (const char c : digits.substr(1)) {
        if (c < '0' || c > '7') return false;
    }
    return true;
}

// Squares the factor once per bit of n: for n = 5 (binary 101) x is multiplied by 10 and then by
// 10^4. A negative n divides, because 0.1 and its like have no exact double. Squared past the
// range of doubles the factor is infinite, which takes a nonzero finite x to infinity, or to 0
// when dividing.
double scaleByPowerOfTen(int32_t n, double x) {
    // The magnitude as unsigned, so the most negative n has one too.
    uint32_t bits = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    double factor = 10;
    while (bits != 0) {
        if ((bits & 1) != 0) x = n < 0 ? x / factor : x * factor;
        factor *= factor;
        bits >>= 1;
    }
    return x;
}

bool parseNumber(std::string_view text, double* out, bool strict) {
    bool negative = false;
    const std::string_view number = parseSign(skipSpaces(text), &negative);
    size_t at = 0;
    auto digitRun = [&] {
        const size_t start = at;
        while (at < number.size() && number[at] >= '0' && number[at] <= '9') ++at;
        return static_cast<uint32_t>(at - start);
    };
    const uint32_t integerDigits = digitRun();
    uint32_t fractionDigits = 0;
    if (at < number.size() && number[at] == '.') {
        ++at;
        fractionDigits = digitRun();
    }
    if (integerDigits + fractionDigits == 0) return false;
    // The power of ten of the first digit, unsigned so that it may wrap: ".5" gives 2^32 - 1,
    // which is read as -1 when scaling. "12.5e1" starts at 1, goes to 2 with its exponent and sums
    // 100 + 20 + 5.
    uint32_t power = integerDigits - 1;
    if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        // An 'e' with no digits after it counts as exponent 0, so "1e" reads as 1 even when
        // strict.
        ++at;
        bool negativeExponent = false;
        if (at < number.size() && (number[at] == '-' || number[at] == '+')) negativeExponent = number[at++] == '-';
        // Held at a bound past every double's range, so a long exponent never wraps round to a small
        // one ("1e4294967297" is an infinity, not 10).
        uint32_t exponent = 0;
        for (; at < number.size() && number[at] >= '0' && number[at] <= '9'; ++at) {
            if (exponent < kLegacyExponentBound) exponent = exponent * 10 + static_cast<uint32_t>(number[at] - '0');
        }
        power += negativeExponent ? 0u - exponent : exponent;
    }
    if (strict && at < number.size()) return false;

    double sum = 0;
    for (const char c : number) {
        if (c == '.') continue;
        if (c < '0' || c > '9') break;
        // A zero digit adds nothing; scaling it could make 0 times an infinite power (NaN).
        if (c != '0') sum += scaleByPowerOfTen(static_cast<int32_t>(power), c - '0');
        --power;
    }
    *out = negative ? -sum : sum;
    return true;
}

bool parseIntRadix(std::string_view text, int32_t* out, int radix, bool strict) {
    return parseIntRadixOf<uint32_t>(text, out, radix, strict);
}

bool parseIntRadix16(std::u16string_view text, int32_t* out, int radix, bool strict) {
    return parseIntRadixOf<uint32_t>(text, out, radix, strict);
}

bool parseIntRadixWide(std::string_view text, double* out, int radix, bool strict) {
    return parseIntRadixOf<double>(text, out, radix, strict);
}

char* intToStringRadix(int64_t value, int radix) {
    const std::optional<vexcore::NumericUtil::IntegerText> text = vexcore::NumericUtil::int64ToText(value, radix, false);
    // The text is a local value, so a copy is returned; when the conversion gives no text the
    // answer is null.
    return text ? stringDuplicateN(text->data(), text->length()) : nullptr;
}

bool intToString16Radix(int32_t value, char16_t* buffer, int radix) {
    const std::optional<vexcore::NumericUtil::IntegerText> text = vexcore::NumericUtil::int64ToText(value, radix, false);
    if (!text) return false;
    // The buffer's size is not known here: the caller must provide room for the whole text and its
    // terminator. When the conversion fails, nothing is written.
    for (const char c : text->view()) *buffer++ = static_cast<char16_t>(c);
    *buffer = 0;
    return true;
}

}  // namespace lumio
