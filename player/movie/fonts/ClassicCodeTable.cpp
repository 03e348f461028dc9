#include "player/movie/fonts/ClassicCodeTable.h"

namespace lumio {

namespace {

uint32_t codeTableWord(const uint8_t* at, bool wide) {
    return wide ? uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24
                : uint32_t{at[0]} | uint32_t{at[1]} << 8;
}

}  // namespace

ClassicCodeTable::ClassicCodeTable(const FontData& data) {
    if (data.nameToTable == nullptr || data.nameToTableLength < 1 || data.glyphData == nullptr) return;
    const uint8_t* end = data.glyphData + data.glyphLength;
    const uint8_t* offsets = data.nameToTable + 1 + data.nameToTable[0] + 2;
    if (offsets > end || data.glyphCount == 0) return;
    const bool wideOffsets = (data.flags & FontData::kWideOffsets) != 0;
    const auto available = static_cast<uint64_t>(end - offsets);
    const uint64_t offsetBytes = (uint64_t{data.glyphCount} + 1) * (wideOffsets ? 4 : 2);
    if (offsetBytes > available) return;
    const uint64_t codeTable = codeTableWord(offsets + uint64_t{data.glyphCount} * (wideOffsets ? 4 : 2), wideOffsets);
    wideCodes_ = (data.flags & FontData::kWideCodes) != 0;
    const uint64_t codeBytes = uint64_t{data.glyphCount} * (wideCodes_ ? 2 : 1);
    if (codeTable > available || codeBytes > available - codeTable) return;
    codes_ = offsets + codeTable;
    count_ = data.glyphCount;
}

uint32_t ClassicCodeTable::codeAt(uint32_t index) const {
    return wideCodes_ ? codeTableWord(codes_ + index * 2, false) : codes_[index];
}

bool ClassicCodeTable::contains(uint32_t code) const {
    uint32_t low = 0;
    uint32_t high = count_;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const uint32_t found = codeAt(middle);
        if (found == code) return true;
        if (found < code) low = middle + 1;
        else high = middle;
    }
    return false;
}

}  // namespace lumio
