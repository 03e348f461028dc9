#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "vm/core/NumberText.h"

namespace vexcore {

class String;
class StringContext;

// The four layouts of number-to-text conversion; the values are those scripts pass.
enum class DoubleToTextMode : int32_t {
    shortest = 0,     // ToString of a number (callers pass a count of 15)
    fixed = 1,        // toFixed: count digits after the point
    precision = 2,    // toPrecision: count significant digits
    exponential = 3,  // toExponential: count digits after the point
};

// The content-version switches that change number conversion, taken from the running content's
// compatibility word by the String-level callers.
struct NumberConversionSwitches {
    static constexpr uint32_t numberParseBoundedBit = 1u << 4;

    // Loose parsing reads the digits only up to the end of the number (not up to the end of the text).
    bool numberParseBounded = false;

    [[nodiscard]] static constexpr NumberConversionSwitches fromCompatibilityWord(uint32_t word) {
        return {(word & numberParseBoundedBit) != 0};
    }
};

// Number <-> text conversion for the whole VM, over plain text. The String-level operations
// (doubleToString, doubleToRadixString, intToString, int64ToString, and String::toNumber) wrap
// doubleToText, doubleToRadixText, int32ToText, int64ToText and stringToNumber: they turn the
// NumberText into an 8-bit String and hand a String's 8-bit or 16-bit units to the readers.
// 8-bit text is given as Latin-1 bytes in a std::string_view, 16-bit text as UTF-16 units.
class NumericUtil {
public:
    // Room for every double in every mode with the counts callers allow (at most 21 significant
    // or 20 fractional digits): the longest is about 350 characters.
    using DoubleText = NumberText<380>;
    // '-' and the 1024 binary digits of the largest double.
    using RadixText = NumberText<1025>;
    // '-' and the 64 binary digits of the most negative 64-bit value.
    using IntegerText = NumberText<65>;

    // count: unused by mode shortest (callers pass 15), 0..20 for fixed and exponential, 1..21 for
    // precision. The callers check the range and raise the range error.
    [[nodiscard]] static DoubleText doubleToText(DoubleToTextMode mode, int32_t count, double value);
    // "NaN", "Infinity" or "-Infinity", the text of a value that is not finite in every mode; nullopt
    // for a finite value.
    [[nodiscard]] static std::optional<std::string_view> nonFiniteText(double value) {
        if (value != value) return "NaN";
        if (value > std::numeric_limits<double>::max()) return "Infinity";
        if (value < -std::numeric_limits<double>::max()) return "-Infinity";
        return std::nullopt;
    }
    // The integer part of a finite value in radix 2..36; nullopt for any other radix.
    [[nodiscard]] static std::optional<RadixText> doubleToRadixText(int32_t radix, double value);
    // Writes the digits of value backwards from the end of buffer, followed by a zero; returns the
    // text inside the buffer, or nullopt for a radix outside 2..36 or a buffer too small.
    // isUnsigned takes a negative value as its unsigned 64-bit pattern.
    [[nodiscard]] static std::optional<std::string_view> intToText(int64_t value, std::span<char> buffer,
                                                                   int32_t radix, bool isUnsigned);
    // Decimal text of a 32-bit value, read as unsigned when isUnsigned is set.
    [[nodiscard]] static IntegerText int32ToText(int32_t value, bool isUnsigned);
    [[nodiscard]] static std::optional<IntegerText> int64ToText(int64_t value, int32_t radix, bool isUnsigned);

    // The same conversions as 8-bit strings of a core (shared strings where the text is one unit).
    [[nodiscard]] static String* doubleToString(StringContext* core, DoubleToTextMode mode, int32_t count,
                                                double value);
    // Null for a radix outside 2..36.
    [[nodiscard]] static String* doubleToRadixString(StringContext* core, int32_t radix, double value);
    [[nodiscard]] static String* intToString(StringContext* core, int32_t value, bool isUnsigned);
    // Null for a radix outside 2..36.
    [[nodiscard]] static String* int64ToString(StringContext* core, int64_t value, int32_t radix, bool isUnsigned);

    // Decimal text (with "Infinity") to double; nullopt when the text is not a number. Strict mode
    // accepts only spaces around the number and takes empty text as 0; loose mode reads a number
    // prefix.
    [[nodiscard]] static std::optional<double> stringToDouble(std::string_view latin1, bool strict,
                                                              NumberConversionSwitches switches = {}) {
        return numberOrNothing(stringToDoubleOrNaN(latin1, strict, switches));
    }
    [[nodiscard]] static std::optional<double> stringToDouble(std::u16string_view text, bool strict,
                                                              NumberConversionSwitches switches = {}) {
        return numberOrNothing(stringToDoubleOrNaN(text, strict, switches));
    }
    // Integer text in a radix (0: 10, or 16 after a "0x" prefix); NaN when no digit is valid.
    [[nodiscard]] static double parseIntegerText(std::string_view latin1, int32_t radix, bool strict);
    [[nodiscard]] static double parseIntegerText(std::u16string_view text, int32_t radix, bool strict);
    // ToNumber of a text: 0 for empty text, else the strict decimal parse, else the strict integer parse.
    [[nodiscard]] static double stringToNumber(std::string_view latin1);
    [[nodiscard]] static double stringToNumber(std::u16string_view text);
    // The number of 8-bit text that, trailing spaces aside, is one plain decimal without a sign (digits,
    // at most one '.', an exponent), exactly as stringToNumber reads it; false for any other text,
    // stringToNumber's to decide.
    [[nodiscard]] static bool readPlainDecimal(std::string_view latin1, double& value);
    // The first index at or after start that does not hold a space.
    [[nodiscard]] static int32_t skipSpaces(std::string_view latin1, int32_t start);
    [[nodiscard]] static int32_t skipSpaces(std::u16string_view text, int32_t start);

    [[nodiscard]] static double pow(double base, double exponent);
    // ToInteger: NaN gives 0, infinities and zeros stay, everything else is truncated toward zero.
    [[nodiscard]] static double toInteger(double value);
    // 1 for +Infinity, -1 for -Infinity, else 0.
    [[nodiscard]] static int isInfinite(double value);
    [[nodiscard]] static bool isNaN(double value);
    [[nodiscard]] static bool isNegZero(double value);
    // The smallest power of two that is at least value and at least 2.
    [[nodiscard]] static uint32_t roundUpPowerOfTwo(int32_t value);

private:
    // stringToDouble's readings, NaN where it has no number (no text reads as NaN). The optional is
    // made inline in the caller: returned from a call, its flag goes through the stack as a byte
    // store followed by a wider load, which has to wait for the store.
    [[nodiscard]] static double stringToDoubleOrNaN(std::string_view latin1, bool strict,
                                                    NumberConversionSwitches switches);
    [[nodiscard]] static double stringToDoubleOrNaN(std::u16string_view text, bool strict,
                                                    NumberConversionSwitches switches);
    [[nodiscard]] static std::optional<double> numberOrNothing(double value) {
        if (value != value) return std::nullopt;
        return value;
    }
};

}  // namespace vexcore
