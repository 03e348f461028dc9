/*
 * Implements the script language's number tests, number parsers, escape/unescape pair, XML name
 * test and compatibility query as static functions that keep no state between calls. Those that
 * take a String first pass it through orNullText, so their loops and views never meet a null
 * pointer. parseFloat and compatIssue read the running code's compatibility record afresh on each
 * call, through compatibilityWord, so their answers can differ with the code that is running.
 */
#include "vm/runtime/GlobalFunctions.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "vm/core/CompatibilityFlags.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/GlobalFunctionsText.h"

namespace vexcore {

namespace {

using namespace global_text;

// Units 0-127 that escape leaves as they are: letters, digits and @ * _ + - . /
constexpr AsciiSet kEscapeSafe = makeSet("@*_+-./", true);

// The numbered behaviour fixes and the compatibility bit that switches each on.
struct CompatIssue {
    int32_t number;
    // A mask to test against compatibilityWord, not a bit index. Masks from bit 16 up fall in
    // flags2: 1u << 17 tests bit 1 of flags2.
    uint32_t bit;
};
constexpr CompatIssue kCompatIssues[] = {
    {504525, 1u << 3},
    {574600, 1u << 12},
    {661330, 1u << 17},
};

// The value of count hexadecimal digits from index, or -1 when one is not a digit.
int32_t hexDigitsAt(const String& text, int32_t index, int32_t count) {
    // The caller must have checked that index + count lies within the text. For "4A" the value
    // goes 4, then (4 << 4) | 10 = 74. With at most four digits it stays within 0xFFFF, so -1
    // cannot be mistaken for a value.
    int32_t value = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t digit = hexValue(text.codeUnitAt(index + k));
        if (digit < 0) return -1;
        value = (value << 4) | digit;
    }
    return value;
}

void appendHex(std::string& out, uint32_t value, int32_t digits) {
    // Goes from the highest digit down, keeping leading zeros: 0xA with two digits gives "0A".
    // Bits above the requested digits are dropped, so the caller picks a wide enough count.
    for (int32_t shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out.push_back(kUpperHexDigits[(value >> shift) & 0xF]);
    }
}

}  // namespace

String* GlobalFunctions::orNullText(VmCore& core, String* text) {
    return text != nullptr ? text : core.constant(CoreString::kNull);
}

uint32_t GlobalFunctions::compatibilityWord(const VmCore& core) {
    const CompatibilityFlags* flags = core.currentCompatibilityFlags();
    // Without a record every bit reads as clear, so compatIssue answers false for all numbers.
    if (flags == nullptr) return 0;
    return uint32_t{flags->flags} | (uint32_t{flags->flags2} << 16);
}

bool GlobalFunctions::isNaN(double value) { return std::isnan(value); }

bool GlobalFunctions::isFinite(double value) { return std::isfinite(value); }

double GlobalFunctions::parseInt(VmCore& core, String* text, int32_t radix) {
    const String* source = orNullText(core, text);
    // The view has to match the width in which the string stores its units, hence one call for
    // each.
    if (source->is8Bit()) return NumericUtil::parseIntegerText(source->latin1View(), radix, false);
    return NumericUtil::parseIntegerText(source->utf16View(), radix, false);
}

double GlobalFunctions::parseFloat(VmCore& core, String* text) {
    const String* source = orNullText(core, text);
    const NumberConversionSwitches switches = NumberConversionSwitches::fromCompatibilityWord(compatibilityWord(core));
    const std::optional<double> value = source->is8Bit()
                                            ? NumericUtil::stringToDouble(source->latin1View(), false, switches)
                                            : NumericUtil::stringToDouble(source->utf16View(), false, switches);
    return value.value_or(std::numeric_limits<double>::quiet_NaN());
}

String* GlobalFunctions::escape(VmCore& core, String* text) {
    const String* source = orNullText(core, text);
    std::string out;
    // Only a lower bound: an escaped unit grows to three or six characters.
    out.reserve(static_cast<std::size_t>(source->length()));
    for (int32_t i = 0; i < source->length(); ++i) {
        const char16_t unit = source->codeUnitAt(i);
        if (inSet(kEscapeSafe, unit)) {
            out.push_back(static_cast<char>(unit));
        } else if (unit >= 256) {
            // Works on UTF-16 units, not code points: U+20AC becomes "%u20AC", and a surrogate
            // pair becomes two such escapes.
            out += "%u";
            appendHex(out, unit, 4);
        } else {
            out.push_back('%');
            appendHex(out, unit, 2);
        }
    }
    // Latin-1 is enough, since escapes are written in ASCII whatever the source held.
    return core.newStringLatin1(out.data(), static_cast<int32_t>(out.size()));
}

String* GlobalFunctions::unescape(VmCore& core, String* text) {
    const String* source = orNullText(core, text);
    const int32_t length = source->length();
    std::u16string out;
    out.reserve(static_cast<std::size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = source->codeUnitAt(i);
        if (unit != '%') {
            out.push_back(unit);
            continue;
        }
        // "%uXXXX" when a 'u' follows and the text is long enough for it, else "%XX".
        const bool wide = i < length - 5 && source->codeUnitAt(i + 1) == 'u';
        const int32_t firstDigit = wide ? i + 2 : i + 1;
        const int32_t digits = wide ? 4 : 2;
        // The length test comes first so that hexDigitsAt never reads past the end: in "%4" the
        // digits would end at 3, beyond length 2, so the '%' is kept.
        const int32_t value = firstDigit + digits <= length ? hexDigitsAt(*source, firstDigit, digits) : -1;
        if (value < 0) {
            // No escape here: the '%' stands for itself.
            out.push_back(unit);
            continue;
        }
        out.push_back(static_cast<char16_t>(value));
        // Stops on the last digit because the loop adds one: "%41" at 0 sets i to 2, and reading
        // resumes at 3. Decoded units are not scanned again, so "%2541" gives "%41".
        i = firstDigit + digits - 1;
    }
    return core.newStringUTF16(out.data(), static_cast<int32_t>(out.size()));
}

bool GlobalFunctions::isXMLName(VmCore& core, Atom value) { return core.isXMLName(value); }

bool GlobalFunctions::compatIssue(VmCore& core, int32_t number) {
    for (const CompatIssue& issue : kCompatIssues) {
        if (issue.number == number) return (compatibilityWord(core) & issue.bit) != 0;
    }
    // An unlisted number gives the same answer as a listed fix that is switched off.
    return false;
}

}  // namespace vexcore
