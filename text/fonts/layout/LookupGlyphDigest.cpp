#include "text/fonts/layout/LookupGlyphDigest.h"

namespace lumio::fonts {

void LookupGlyphDigest::addAll() {
    for (uint64_t& word : bits_) word = ~uint64_t{0};
}

bool LookupGlyphDigest::full() const {
    for (uint64_t word : bits_) {
        if (word != ~uint64_t{0}) return false;
    }
    return true;
}

void LookupGlyphDigest::addRange(uint32_t first, uint32_t last) {
    if (last - first + 1 >= kBits) {
        addAll();
        return;
    }
    for (uint32_t glyph = first; glyph <= last; ++glyph) {
        const uint32_t bit = glyph & (kBits - 1);
        bits_[bit >> 6] |= uint64_t{1} << (bit & 63);
    }
}

void LookupGlyphDigest::addCoverage(SfntTable& table, uint32_t coverageOffset) {
    if (full()) return;
    FontStatus own = 0;
    const uint64_t coverage = coverageOffset;
    const uint16_t format = table.readU16(&own, coverage);
    const uint16_t count = table.readU16(&own, coverage + 2);
    if (own != 0 || (format != 1 && format != 2)) {
        addAll();
        return;
    }
    const uint64_t recordSize = format == 1 ? 2 : 6;
    for (uint32_t i = 0; i < count && own == 0; ++i) {
        const uint64_t record = coverage + 4 + recordSize * i;
        const uint16_t first = table.readU16(&own, record);
        const uint16_t last = format == 1 ? first : table.readU16(&own, record + 2);
        if (first <= last) addRange(first, last);
    }
    if (own != 0) addAll();
}

}  // namespace lumio::fonts
