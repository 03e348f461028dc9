/*
 * Finds a font's sorted glyph codes inside the movie's bytes and searches them in place, without a
 * copy, so those bytes must outlive the table. The constructor takes the codes from the
 * information tag when the font has no name table, and otherwise from behind the glyph offsets.
 * Both ways set codes_ and count_ last, after the bounds checks, so a refused font stays invalid
 * with a count of 0.
 */
#include "player/movie/fonts/ClassicCodeTable.h"

#include "player/movie/TagCatalogue.h"

namespace lumio {

namespace {

uint32_t codeTableWord(const uint8_t* at, bool wide) {
    return wide ? uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24
                : uint32_t{at[0]} | uint32_t{at[1]} << 8;
}

// The information tag's flag of 16-bit codes.
constexpr uint8_t kInfoWideCodes = 0x01;

}  // namespace

ClassicCodeTable::ClassicCodeTable(const FontData& data) {
    if (data.nameToTable == nullptr && data.info != nullptr) {
        readInformationCodes(data);
        return;
    }
    if (data.nameToTable == nullptr || data.nameToTableLength < 1 || data.glyphData == nullptr) return;
    const uint8_t* end = data.glyphData + data.glyphLength;
    // Past the length byte, the name and the two-byte glyph count: a 5-byte name puts the offsets
    // at byte 8.
    const uint8_t* offsets = data.nameToTable + 1 + data.nameToTable[0] + 2;
    if (offsets > end || data.glyphCount == 0) return;
    const bool wideOffsets = (data.flags & FontData::kWideOffsets) != 0;
    const auto available = static_cast<uint64_t>(end - offsets);
    // One entry more than there are glyphs, the last being the code table's offset: 10 glyphs with
    // 2-byte entries need 22 bytes, and that offset is read at byte 20.
    const uint64_t offsetBytes = (uint64_t{data.glyphCount} + 1) * (wideOffsets ? 4 : 2);
    if (offsetBytes > available) return;
    const uint64_t codeTable = codeTableWord(offsets + uint64_t{data.glyphCount} * (wideOffsets ? 4 : 2), wideOffsets);
    wideCodes_ = (data.flags & FontData::kWideCodes) != 0;
    const uint64_t codeBytes = uint64_t{data.glyphCount} * (wideCodes_ ? 2 : 1);
    // The subtraction comes after the first test, as an unsigned result below zero would wrap.
    if (codeTable > available || codeBytes > available - codeTable) return;
    codes_ = offsets + codeTable;
    count_ = data.glyphCount;
}

void ClassicCodeTable::readInformationCodes(const FontData& data) {
    const uint8_t* end = data.info + data.infoLength;
    if (data.infoLength < 1) return;
    // The name, the flags byte and, in the second form, the language byte come before the codes.
    const bool withLanguage = data.infoTagCode == static_cast<uint16_t>(TagCode::DefineFontInfo2);
    const uint64_t head = uint64_t{1} + data.info[0] + 1 + (withLanguage ? 1 : 0);
    if (head > data.infoLength) return;
    wideCodes_ = (data.info[1 + data.info[0]] & kInfoWideCodes) != 0;
    const auto bytes = static_cast<uint64_t>(end - data.info) - head;
    const uint64_t count = wideCodes_ ? bytes / 2 : bytes;
    if (count == 0 || count > UINT16_MAX) return;
    codes_ = data.info + head;
    count_ = static_cast<uint32_t>(count);
}

uint32_t ClassicCodeTable::codeAt(uint32_t index) const {
    return wideCodes_ ? codeTableWord(codes_ + index * 2, false) : codes_[index];
}

std::optional<uint32_t> ClassicCodeTable::indexOf(uint32_t code) const {
    uint32_t low = 0;
    uint32_t high = count_;
    // An empty table skips the loop, so codes_ is not read while null.
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const uint32_t found = codeAt(middle);
        if (found == code) return middle;
        if (found < code) low = middle + 1;
        else high = middle;
    }
    return std::nullopt;
}

}  // namespace lumio
