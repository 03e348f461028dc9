#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The global functions and built-in objects of the older action language, reached through numbered
// natives. None raises a script error: a call without the arguments it needs leaves the result
// undefined.

// Class 100: 0 URL-escape, 1 URL-unescape, 2 parseInt (text, radix), 3 parseFloat, 4 trace, 5 XML-escape;
// the first argument is read as text.
void legacyGlobalFunctionNative(NativeCallRecord* call);
// Class 200, Math: abs, min, max, sin, cos, atan2, tan, exp, log, sqrt, round, random, floor, ceil,
// atan, asin, acos, pow, isNaN, isFinite by index 0 to 19; missing numbers are NaN.
void legacyMathNative(NativeCallRecord* call);
// Class 102: this as text in upper (0) or lower (1) case; only ASCII letters change.
void legacyCaseNative(NativeCallRecord* call);
// Class 3: String, Number, Boolean and Object of exactly one value (0 to 3), and this as a number in a
// radix (4).
void legacyConversionNative(NativeCallRecord* call);
// Class 1: (object, names or null, set mask [, clear mask]) changes the attribute flags of properties;
// both masks 0 empty the object's elements instead.
void legacyAttributeFlagsNative(NativeCallRecord* call);
// Class 4: (object, class id, names [, first index]) installs native methods (index 0) or native
// getter-setter pairs (index 1) under comma-separated names, each with its version prefix.
void legacyNativeInstallerNative(NativeCallRecord* call);

// URL unescaping: "%" and two hexadecimal digits give that byte, "+" a space, other bytes are copied.
[[nodiscard]] std::string urlUnescapeText(std::string_view text);
// parseInt: without a radix, 16 after a "0x" prefix (either case of the x), 8 for a 0 followed only by
// octal digits, else 10; with one, the prefix is still passed over. The sign before a prefix applies
// to the digits after it. NaN for a radix outside 2..36 or a text without a digit.
[[nodiscard]] double parseIntegerText(std::string_view text, bool hasRadix, int32_t radix);

// The attribute flags a name's prefix selects ("6" kFromVersion6 ... "9" kFromVersion9, "10"
// kFromVersion10; a "1" before any other character is dropped and selects none), and the name after it.
struct InstalledName {
    uint16_t flags = 0;
    const char* name = nullptr;
};
[[nodiscard]] InstalledName installedNameOf(const char* text);

}  // namespace lumio
