#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Conversions between UTF-16 and the encodings that legacy content names by Windows code-page numbers.
inline constexpr uint32_t kCodePageUtf16LittleEndian = 1200;
inline constexpr uint32_t kCodePageUtf16BigEndian = 1201;
inline constexpr uint32_t kCodePageMacRoman = 10000;

// The ICU converter name for a Windows code page, or null when ICU knows no such encoding.
[[nodiscard]] const char* converterNameForCodePage(uint32_t codePage);

// The Windows code page of an encoding name as the system spells it ("UTF-8", "ISO-8859-1", "CP1252"),
// 0 when it has none.
[[nodiscard]] uint32_t codePageForEncodingName(const char* name);

// Text to bytes of the code page. 1200 gives little-endian UTF-16, 1201 big-endian; other code pages
// convert with '?' for what they cannot represent (Mac Roman when ICU does not know the code page). When
// the conversion fails the answer is the UTF-8 form of the text.
[[nodiscard]] std::string utf16ToCodePage(std::u16string_view text, uint32_t codePage);

// Bytes of the code page to text, the reverse of utf16ToCodePage. When the conversion fails every byte
// becomes one UTF-16 unit of the same value. An odd trailing byte of UTF-16 input is dropped.
[[nodiscard]] std::u16string codePageToUtf16(std::string_view bytes, uint32_t codePage);

// The code page of the system's text encoding (the codeset of LC_ALL, LC_CTYPE or LANG) when it is known
// and the player supports it; otherwise Mac Roman (10000).
[[nodiscard]] uint32_t systemCodePage(std::span<const uint32_t> supportedCodePages);

}  // namespace platform
