#pragma once

#include <cstdint>

namespace lumio {

// Text of older content in the system code page, held one unit per character: a single-byte character
// is its byte, a double-byte one (a lead byte of the code page, then its trail byte) lead * 256 + trail.
// These units are not Unicode; only those below 128 mean the same in both kinds of text.

// The double-byte families of system code pages, by their lead bytes.
enum class DoubleBytePage : uint8_t { kNone, kJapanese, kTraditionalChinese, kKorean, kSimplifiedChinese };

// The family of a Windows or Mac code page (932 and 10001 Japanese, 950 and 10002 traditional Chinese,
// 949 and 10003 Korean, 936 and 10008 simplified Chinese); kNone for every other one.
[[nodiscard]] DoubleBytePage doubleBytePageOf(uint32_t codePage);
// Whether byte leads a double-byte character of the family: Japanese 0x81-0x9F and 0xE0-0xFC,
// traditional Chinese 0xA1-0xF9, Korean and simplified Chinese 0xA1-0xFE.
[[nodiscard]] bool isLeadByteOf(DoubleBytePage page, uint8_t byte);

// The system code page's family, looked up once.
[[nodiscard]] DoubleBytePage systemDoubleBytePage();
[[nodiscard]] bool isDoubleByteSystemCodePage();
[[nodiscard]] bool isSystemLeadByte(uint8_t byte);

// length bytes of text from start as new zero-terminated units (systemAlloc; the caller frees them)
// by the family's lead bytes; a lead byte in the last position is dropped. *count receives the units.
[[nodiscard]] char16_t* codePageToUnits(const char* text, uint32_t start, uint32_t length, DoubleBytePage page,
                                        uint32_t* count);

// count units from start back to new zero-terminated 8-bit text: a unit below 256 gives one byte, any
// other its high byte then its low byte.
[[nodiscard]] char* unitsToCodePage(const char16_t* units, uint32_t start, uint32_t count);

}  // namespace lumio
