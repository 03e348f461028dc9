#pragma once

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class ErrorClass;
class String;
class VmCore;

// The package-level functions of the script language: URI encoding and decoding, escape and
// unescape, the number parsers and tests, the XML name test and the compatibility query. The
// toplevel's natives call these with their already-coerced arguments; a null String argument reads
// as "null". The URI functions throw URIError 1052 through the error class the caller passes (the
// toplevel's URIError class object).
//
// Behaviour that changed between content versions follows the running code's compatibility record:
// bit 15 lets the decoders accept 4-byte UTF-8 sequences (code points above U+FFFF), bit 4 bounds
// parseFloat's digits to the number it read.
class GlobalFunctions {
public:
    // Percent-escapes decoded as UTF-8; escapes of the URI reserved characters stay as they are.
    [[nodiscard]] static String* decodeURI(VmCore& core, ErrorClass& uriError, String* uri);
    // Every percent-escape decoded as UTF-8.
    [[nodiscard]] static String* decodeURIComponent(VmCore& core, ErrorClass& uriError, String* component);
    // Every character but the unescaped and reserved ones as percent-escaped UTF-8.
    [[nodiscard]] static String* encodeURI(VmCore& core, ErrorClass& uriError, String* uri);
    // Every character but the unescaped ones as percent-escaped UTF-8.
    [[nodiscard]] static String* encodeURIComponent(VmCore& core, ErrorClass& uriError, String* component);

    [[nodiscard]] static bool isNaN(double value);
    // Neither infinite nor NaN.
    [[nodiscard]] static bool isFinite(double value);
    // The integer prefix of the text in a radix (0: 10, or 16 after "0x"); NaN without digits or
    // for a radix outside 2..36.
    [[nodiscard]] static double parseInt(VmCore& core, String* text, int32_t radix);
    // The decimal prefix of the text (or a signed "Infinity"); NaN without one.
    [[nodiscard]] static double parseFloat(VmCore& core, String* text);

    // Units outside the escape-safe set as "%XX" (below 256) or "%uXXXX".
    [[nodiscard]] static String* escape(VmCore& core, String* text);
    // "%XX" and "%uXXXX" back to their units; a '%' that starts no such form stays.
    [[nodiscard]] static String* unescape(VmCore& core, String* text);

    // Whether the value's string form is an XML name (null and undefined are not).
    [[nodiscard]] static bool isXMLName(VmCore& core, Atom value);
    // Whether the behaviour fix of a given number is active for the running content.
    [[nodiscard]] static bool compatIssue(VmCore& core, int32_t number);

    // The running code's compatibility record as one word: flags in bits 0-15, flags2 from bit 16.
    [[nodiscard]] static uint32_t compatibilityWord(const VmCore& core);

private:
    [[nodiscard]] static String* decode(VmCore& core, ErrorClass& uriError, String* text, bool component,
                                        const char* functionName);
    [[nodiscard]] static String* encode(VmCore& core, ErrorClass& uriError, String* text, bool component,
                                        const char* functionName);
    // The core's "null" for a null argument.
    [[nodiscard]] static String* orNullText(VmCore& core, String* text);
    [[noreturn]] static void throwInvalidUri(VmCore& core, ErrorClass& uriError, const char* functionName);
};

}  // namespace vexcore
