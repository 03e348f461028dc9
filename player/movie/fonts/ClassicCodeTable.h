#pragma once

#include <cstdint>
#include <optional>

#include "player/movie/fonts/FontData.h"

namespace lumio {

// The code table of a classic font character: the code of each glyph, in ascending order. DefineFont2
// and DefineFont3 keep it after their glyph offsets, which start after the font's name and glyph
// count; a DefineFont keeps it in its information tag after the name and flags (and the language of
// the second form), one code per glyph, 16-bit with the tag's wide-codes flag. A table that runs past
// the font's data, or a DefineFont without information, has no glyphs.
class ClassicCodeTable {
public:
    explicit ClassicCodeTable(const FontData& data);

    [[nodiscard]] bool valid() const { return codes_ != nullptr; }
    [[nodiscard]] uint32_t glyphCount() const { return count_; }
    // The code of glyph index; index must be below glyphCount().
    [[nodiscard]] uint32_t codeAt(uint32_t index) const;
    // Binary search of the ascending codes.
    [[nodiscard]] bool contains(uint32_t code) const { return indexOf(code).has_value(); }
    // The index of a code, by the same search.
    [[nodiscard]] std::optional<uint32_t> indexOf(uint32_t code) const;

private:
    void readInformationCodes(const FontData& data);

    const uint8_t* codes_ = nullptr;
    uint32_t count_ = 0;
    bool wideCodes_ = false;
};

}  // namespace lumio
