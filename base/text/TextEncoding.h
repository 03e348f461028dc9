#pragma once

#include <cstdint>

#include "base/text/CText.h"  // utf8SequenceLength

namespace lumio {

// The text conversions the player shares: UTF-8 (its C texts), UTF-16 (legacy strings, file names,
// platform text) and the 8-bit code pages of older content. Functions that answer a new text allocate
// it with systemAlloc; the caller frees it with systemFree. Sizes that do not fit in 32 bits stop the
// process (too-large abort).

// The encodings of convertToUTF8 and detectTextEncoding.
enum TextEncoding : int32_t {
    kTextUtf8 = 0,
    kTextUtf16Swapped = 1,   // UTF-16 in the byte order opposite to the machine's (big-endian)
    kTextUtf16Native = 2,    // UTF-16 in the machine's byte order (little-endian)
    kTextWindowsLatin1 = 3,  // Windows-1252, its 0x80-0x9F by the engine's own table
    kTextMacRoman = 4,
    kTextLatin1 = 5,          // Windows-1252 through the platform conversion
    kTextSystemCodePage = 6,  // Mac Roman, or Windows-1252 when bit 0 of the flag is set
};

// True for the UTF-16 code pages, 1200 (little-endian) and 1201 (big-endian).
[[nodiscard]] bool isUTF16CodePage(int32_t codePage);

// ---- Zero-terminated 16-bit text --------------------------------------------------------------

[[nodiscard]] uint32_t utf16Length(const char16_t* text);
// Copies the units and the terminator; answers dst.
char16_t* utf16Copy(char16_t* dst, const char16_t* src);
// The difference of the first differing units (as unsigned 16-bit values), or of the terminators.
[[nodiscard]] int32_t utf16Compare(const char16_t* a, const char16_t* b);
// utf16Compare over at most n units (0 for n = 0).
[[nodiscard]] int32_t utf16CompareN(const char16_t* a, const char16_t* b, uint32_t n);
// utf16CompareN with both sides lower-cased by the VM's Unicode case mapping.
[[nodiscard]] int32_t utf16CompareNoCase(const char16_t* a, const char16_t* b, uint32_t n);
void utf16ToUpperInPlace(char16_t* text);
void utf16ToLowerInPlace(char16_t* text);
// A new copy of the text; for code page 1201 each unit's bytes are swapped.
[[nodiscard]] char16_t* utf16DuplicateForCodePage(const char16_t* text, int32_t codePage);
// True for null and for text without a byte of 128 or more.
[[nodiscard]] bool isASCIIText(const char* text);

// ---- UTF-8 and UTF-16 -------------------------------------------------------------------------

// One unit as UTF-8 into [out, end): a high surrogate followed by a low one (nextUnit) as one 4-byte
// sequence, a high surrogate without one as U+FFFD, any other unit (a lone low surrogate too) as
// itself. The bytes written, 0 when they do not fit.
[[nodiscard]] int32_t encodeUTF8Char(uint32_t unit, uint32_t nextUnit, char* out, const char* end);

// count units as UTF-8. With out null only counts (1, 2 or 3 bytes per unit, so a pair counts 6, an
// upper bound). Otherwise the bytes written, without a terminator; when a sequence does not fit into
// outSize, out[0] is set to zero and the answer is 0.
[[nodiscard]] int32_t utf16ToUtf8Buffer(const char16_t* units, int32_t count, char* out, int32_t outSize);

// A new UTF-8 text; null or empty text gives an owned empty text, and swapBytes reads the units
// byte-swapped. Null when nothing could be written.
[[nodiscard]] char* utf16ToUtf8(const char16_t* text, bool swapBytes);

// length bytes of UTF-8 to units (continuation bytes are not checked: malformed text yields some
// character, never an error). With out null: the units needed, or 0 when the text ends inside a
// sequence. Otherwise the units stored without a terminator; text that ends inside a sequence stores
// a zero unit after the units so far and counts it; 0 (and out[0] = 0) when the units do not fit.
[[nodiscard]] int32_t utf8ToUtf16Buffer(const char* bytes, int32_t length, char16_t* out, int32_t outUnits);

// A new zero-terminated UTF-16 text (null reads as empty). Bytes below 0xC0 pass as units of the same
// value, so Latin-1 text without a byte of 0xC0 or more survives. Null when non-empty text gives no unit.
[[nodiscard]] char16_t* utf8ToUtf16(const char* text);
// A new zero-terminated UTF-16 text of checked UTF-8 (null reads as empty): a byte that does not
// start a well-formed sequence becomes U+FFFD and decoding goes on at the next byte.
[[nodiscard]] char16_t* utf8ToUtf16Replacing(const char* text);

// A new UTF-8 text from text in one of the TextEncoding encodings (flag: see kTextSystemCodePage);
// null text and an unknown encoding give an owned empty text.
[[nodiscard]] char* convertToUTF8(const void* text, int32_t encoding, int32_t flag);

// The encoding a byte-order mark announces: FE FF gives 1, FF FE gives 2, EF BB BF gives 0; any other
// start (and null, empty or one-byte text) gives the system code page, 6.
[[nodiscard]] int32_t detectTextEncoding(const char* bytes);

// Text of content of version lmvVersion as new UTF-8: 7-bit text is copied; text with a byte of 128
// or more is read in the system code page (Windows-1252) only for version 6 and later with
// useCodePage, else copied (older content keeps its code page; newer text is UTF-8 already).
[[nodiscard]] char* versionTextToUTF8(const char* text, int32_t lmvVersion, bool useCodePage);

}  // namespace lumio
