#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Conversions between UTF-8 and the 8-bit encodings of legacy content: Windows Latin-1 (Windows-1252)
// and Mac Roman. The encoding kinds are those of the engine's general text conversion.
enum class LegacyEncodingKind : int32_t {
    kWindowsLatin1 = 3,  // Windows-1252
    kMacRoman = 4,
    kLatin1 = 5,  // read and written as Windows-1252
    kSystemCodePage = 6,  // Mac Roman unless the Latin-1 flag asks for Windows-1252
};

// The character that Windows-1252 puts at byte 0x80 + index (index 0 to 31); the five unassigned bytes
// stand for the C1 controls of the same value.
[[nodiscard]] char32_t windows1252HighCharacter(uint8_t index);

// UTF-8 to 8-bit text for the system code page: empty text gives "", 7-bit text is copied, anything else
// goes through utf8ToLegacy8Bit with the system code-page kind.
[[nodiscard]] std::string utf8ToSystemCodePage(std::string_view utf8, bool latin1);

// UTF-8 to 8-bit text. With the Latin-1 flag, or for the Windows Latin-1 and Latin-1 kinds, the text is
// mapped to Windows-1252 by table ('?' for characters it lacks); otherwise it is converted to Mac Roman.
// A failed conversion gives "".
[[nodiscard]] std::string utf8ToLegacy8Bit(std::string_view utf8, LegacyEncodingKind kind, bool latin1);

// 8-bit text read as Windows-1252 (Latin-1 flag, Windows Latin-1 and Latin-1 kinds) or Mac Roman, to
// UTF-16 or UTF-8. 7-bit text is copied unchanged.
[[nodiscard]] std::u16string legacy8BitToUtf16(std::string_view text, LegacyEncodingKind kind, bool latin1);
[[nodiscard]] std::string legacy8BitToUtf8(std::string_view text, LegacyEncodingKind kind, bool latin1);

// 8-bit text of an encoding kind to UTF-8: Windows Latin-1 by table, the other three kinds through
// legacy8BitToUtf8 (the Latin-1 flag counts only for the system code-page kind); any other kind gives "".
[[nodiscard]] std::string codePageToUtf8(std::string_view text, int32_t kind, bool latin1);

}  // namespace platform
