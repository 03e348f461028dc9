/*
 * Expands percent-directive formats into a LumioString. Both variadic entry points only open and
 * close the argument list around one shared loop; one empties the string first, the other adds to
 * what it holds.
 */
#include "base/text/LumioString.h"

namespace lumio {

// The format engine: each '%' takes one directive character and consumes at most one argument.
void LumioString::appendFormatArgs(const char* format, va_list args) {
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            appendChar(*p);
            continue;
        }
        // The increment steps onto the directive character. After a '%' that ends the format it
        // stands on the terminator, so the function must return there: the loop's own increment
        // would step past the end.
        switch (*++p) {
        case '\0': return;
        case '%': appendChar('%'); break;
        case 'd': appendInt(va_arg(args, int), 10); break;
        // Sign-extended: a negative int prints sixteen digits.
        case 'x': appendInt(va_arg(args, int), 16); break;
        case 'p':
            append("0x");
            appendInt(static_cast<int64_t>(reinterpret_cast<uintptr_t>(va_arg(args, void*))), 16);
            break;
        case 's': append(va_arg(args, const char*)); break;
        case 'c': appendChar(static_cast<char>(va_arg(args, int))); break;
        case 'b': appendChar(va_arg(args, int) != 0 ? 't' : 'f'); break;
        case 'f': appendNumber(va_arg(args, double)); break;
        case '2': appendZeroPadded(va_arg(args, int), 2); break;
        case '3': appendThreeChars(va_arg(args, const char*)); break;
        // An unknown directive prints nothing and takes no argument: "%5d" drops the "%5" and
        // prints a plain "d".
        default: break;
        }
    }
}

void LumioString::format(const char* format, ...) {
    clear();
    va_list args;
    va_start(args, format);
    appendFormatArgs(format, args);
    va_end(args);
}

void LumioString::appendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendFormatArgs(format, args);
    va_end(args);
}

}  // namespace lumio
