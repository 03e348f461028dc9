/*
 * Converts between bytes in a multi-byte code page and 16-bit units that each stand for one
 * character. A code page is first reduced to a family, and the family's lead-byte ranges alone
 * decide where a character takes two bytes. Splitting puts the lead byte in the high half of a
 * unit, and joining writes both halves back, so whole characters survive the round trip. The
 * system code page's family is cached for the process.
 */
#include "player/legacy/text/CodePageUnits.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/CodePageConversion.h"
#include "base/text/CharsetTable.h"

namespace lumio {

DoubleBytePage doubleBytePageOf(uint32_t codePage) {
    switch (codePage) {
        case 932:
        case 10001:
            return DoubleBytePage::kJapanese;
        case 51932:
            return DoubleBytePage::kJapaneseEuc;
        case 10002:
            return DoubleBytePage::kMacTraditionalChinese;
        case 51949:
        case 51936:
        case 10003:
        case 10008:
            return DoubleBytePage::kEuc;
        case 936:
        case 949:
        case 950:
        case 54936:
            return DoubleBytePage::kWindowsChineseKorean;
        default:
            return DoubleBytePage::kNone;
    }
}

bool isLeadByteOf(DoubleBytePage page, uint8_t byte) {
    switch (page) {
        case DoubleBytePage::kJapanese:
            return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        case DoubleBytePage::kJapaneseEuc:
            return byte == 0x8E || byte == 0x8F || (byte >= 0xA1 && byte <= 0xFE);
        case DoubleBytePage::kMacTraditionalChinese:
            return byte >= 0xA1 && byte <= 0xF9;
        case DoubleBytePage::kEuc:
            return byte >= 0xA1 && byte <= 0xFE;
        case DoubleBytePage::kWindowsChineseKorean:
            return byte >= 0x81 && byte <= 0xFE;
        case DoubleBytePage::kNone:
            break;
    }
    return false;
}

// Maps the encoding number onto the same families as the code pages, so both kinds of lookup share
// one set of ranges.
bool isLeadByteForEncoding(uint8_t byte, int32_t platformEncoding) {
    switch (platformEncoding) {
        case 1:
            return isLeadByteOf(DoubleBytePage::kJapanese, byte);
        case 2:
            return isLeadByteOf(DoubleBytePage::kMacTraditionalChinese, byte);
        case 3:
        case 25:
            return isLeadByteOf(DoubleBytePage::kEuc, byte);
        default:
            return false;
    }
}

DoubleBytePage systemDoubleBytePage() {
    // The static is set on the first call and kept, so a later change of the system code page is
    // not seen.
    static const DoubleBytePage page = doubleBytePageOf(charsetSystemCodePage());
    return page;
}

bool isDoubleByteSystemCodePage() { return systemDoubleBytePage() != DoubleBytePage::kNone; }

bool isSystemLeadByte(uint8_t byte) { return isLeadByteOf(systemDoubleBytePage(), byte); }

char16_t* codePageToUnits(const char* text, uint32_t start, uint32_t length, DoubleBytePage page, uint32_t* count) {
    // Each unit uses up at least one byte, so length units and the terminator are enough for any
    // text.
    auto* units = static_cast<char16_t*>(pelgc::systemAlloc((size_t{length} + 1) * sizeof(char16_t)));
    const auto* bytes = reinterpret_cast<const uint8_t*>(text) + start;
    uint32_t made = 0;
    for (uint32_t i = 0; i < length; ++i) {
        // With kNone no byte is a lead byte, so every byte becomes a unit of its own.
        if (!isLeadByteOf(page, bytes[i])) {
            units[made++] = bytes[i];
        } else if (i + 1 < length) {
            // The trail byte is taken without a range test. In Shift-JIS the bytes 41 83 41 give
            // the units 0x0041 and 0x8341: the second 41 belongs to the character and is not read
            // as a letter.
            units[made++] = static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]);
            ++i;
            // The third byte of an EUC-JP 0x8F character is a unit of its own.
            if (page == DoubleBytePage::kJapaneseEuc && bytes[i - 1] == 0x8F && i + 1 < length) {
                // The bytes 8F A1 A2 thus give 0x8FA1 and 0x00A2. Without this step A2 would be
                // taken for the lead byte of the next character and shift all that follows.
                units[made++] = bytes[++i];
            }
        }
    }
    units[made] = 0;
    *count = made;
    return units;
}

char* unitsToCodePage(const char16_t* units, uint32_t start, uint32_t count) {
    // Sized for the worst case of two bytes per unit plus the terminator, in 64 bits so that the
    // sum cannot wrap; counts from 2^31 up abort.
    const uint64_t size = uint64_t{count} * 2 + 1;
    if (size >= (uint64_t{1} << 32)) pelgc::GCHeap::abortObjectTooLarge();
    auto* bytes = static_cast<char*>(pelgc::systemAlloc(static_cast<size_t>(size)));
    size_t made = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char16_t unit = units[start + i];
        // Lead bytes are all 0x81 or higher, so a unit made from a pair is always above 255 and
        // gets both its bytes back.
        if (unit >= 256) bytes[made++] = static_cast<char>(unit >> 8);
        bytes[made++] = static_cast<char>(unit & 0xFF);
    }
    bytes[made] = '\0';
    return bytes;
}

std::u16string codePageUnitsToUtf16(const char16_t* units, uint32_t count, uint32_t codePage) {
    // The bytes are passed on without a length, so the terminator marks their end and a zero unit
    // would cut the text short.
    char* bytes = unitsToCodePage(units, 0, count);
    std::u16string text = platform::codePageToUtf16(bytes, codePage);
    pelgc::systemFree(bytes);
    return text;
}

}  // namespace lumio
