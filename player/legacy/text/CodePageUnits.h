#pragma once

#include <cstdint>
#include <string>

namespace lumio {

// Text of older content in the system code page, held one unit per character: a single-byte character
// is its byte, a double-byte one (a lead byte of the code page, then its trail byte) lead * 256 + trail.
// These units are not Unicode; only those below 128 mean the same in both kinds of text.

// The double-byte families of system code pages, by their lead bytes:
//   kJapanese (Shift-JIS: 932, 10001)                      0x81-0x9F and 0xE0-0xFC
//   kJapaneseEuc (EUC-JP: 51932)                           0x8E, 0x8F and 0xA1-0xFE
//   kMacTraditionalChinese (10002)                         0xA1-0xF9
//   kEuc (EUC-KR 51949, EUC-CN 51936, Mac 10003 and 10008)  0xA1-0xFE
//   kWindowsChineseKorean (936, 949, 950, GB18030 54936)   0x81-0xFE
// EUC-JP's 0x8F leads a three-byte character: its last byte stands as a unit of its own. A four-byte
// GB18030 character is two lead-and-trail pairs.
enum class DoubleBytePage : uint8_t {
    kNone,
    kJapanese,
    kJapaneseEuc,
    kMacTraditionalChinese,
    kEuc,
    kWindowsChineseKorean,
};

// The family of a code page; kNone for every other one.
[[nodiscard]] DoubleBytePage doubleBytePageOf(uint32_t codePage);
// Whether byte leads a multi-byte character of the family.
[[nodiscard]] bool isLeadByteOf(DoubleBytePage page, uint8_t byte);

// Whether byte leads a double-byte character in the platform's text encoding constant: 1 (Mac
// Japanese), 2 (Mac Traditional Chinese), 3 (Mac Korean) and 25 (Mac Simplified Chinese) have lead
// bytes, every other encoding none.
[[nodiscard]] bool isLeadByteForEncoding(uint8_t byte, int32_t platformEncoding);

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

// count units (split by the lead bytes of codePage) read as text of codePage.
[[nodiscard]] std::u16string codePageUnitsToUtf16(const char16_t* units, uint32_t count, uint32_t codePage);

}  // namespace lumio
