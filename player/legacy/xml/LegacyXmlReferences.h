#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lumio {

// The player's entity table for 8-bit legacy XML: entries of one output byte, the entity's name and a
// zero byte, ended by an empty entry (amp, quot, apos, lt, gt, and nbsp as the single byte 0xA0).
extern const char kLegacyXmlEntities[];

// The integer of the text's leading digits in radix, read leniently (leading white space and a sign
// accepted, stopping at the first non-digit, wrapping in 32 bits); none without a digit.
[[nodiscard]] std::optional<int32_t> readLegacyXmlInteger(std::string_view text, int radix);

// Decodes the character and entity references ("&#65;", "&#x41;", "&amp;") of text in place, left to
// right; answers the new length (never more than length). An '&' without a later ';', or a reference
// that does not decode, stays as written. Numeric values come out as their bytes below version 6,
// from the system code page with useCodePage, else as UTF-8; named ones from the table (names
// compared without ASCII case), their byte written unchanged.
size_t decodeLegacyXmlReferences(char* text, size_t length, int32_t version, bool useCodePage,
                                 const char* entityTable);

// The same for UTF-16 text: a numeric value is one unit (from version 6 with useCodePage, the units of
// its bytes read in the system code page); the named ones are amp, apos, gt, lt, nbsp and quot,
// compared exactly.
size_t decodeLegacyXmlReferences16(char16_t* text, size_t length, int32_t version, bool useCodePage);

}  // namespace lumio
