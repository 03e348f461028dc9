#pragma once

#include <cstdint>

namespace lumio::classic {

// Language codes of a field's font as the movie's font records store them.
enum class FontLanguage : int32_t { kNone = 0, kLatin = 1, kJapanese = 2, kKorean = 3, kSimplifiedChinese = 4,
                                    kTraditionalChinese = 5 };

// May a line break after character c when n follows (n = 0 at the end of the text)? The four rule
// sets by content version: before 6 (with the double-byte tables when the system code page is a
// double-byte one), the line-start and line-end rules for non-western text, the rule of versions 6
// and 7 (and of every word-boundary test), and the wrapping rule of version 8 and later.
[[nodiscard]] bool breakAfterSimple(uint16_t c, uint16_t n, bool doubleByte, bool doubleBytePage);
[[nodiscard]] bool breakAfterKinsoku(uint16_t c, uint16_t n);
[[nodiscard]] bool breakAfter(uint16_t c, uint16_t n, FontLanguage language);
[[nodiscard]] bool breakAfterV8(uint16_t c, uint16_t n, FontLanguage language);

// Codes below 0x500, 0x530..0x5FF and 0x1E00..0x22FF.
[[nodiscard]] bool isWesternCharacter(uint16_t c);

}  // namespace lumio::classic
