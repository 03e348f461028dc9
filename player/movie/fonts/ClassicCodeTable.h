#pragma once

#include <cstdint>

#include "player/movie/fonts/FontData.h"

namespace lumio {

// The code table of a classic font character (DefineFont2, DefineFont3): the code of each glyph, in
// ascending order, found through the glyph offsets that start after the font's name and glyph
// count. A table that runs past the font's data has no glyphs.
class ClassicCodeTable {
public:
    explicit ClassicCodeTable(const FontData& data);

    [[nodiscard]] bool valid() const { return codes_ != nullptr; }
    [[nodiscard]] uint32_t glyphCount() const { return count_; }
    // The code of glyph index; index must be below glyphCount().
    [[nodiscard]] uint32_t codeAt(uint32_t index) const;
    // Binary search of the ascending codes.
    [[nodiscard]] bool contains(uint32_t code) const;

private:
    const uint8_t* codes_ = nullptr;
    uint32_t count_ = 0;
    bool wideCodes_ = false;
};

}  // namespace lumio
