#pragma once

#include <cstdint>
#include <vector>

namespace lumio {

// The selection of a static text's glyphs, as a text snapshot reads and sets it: the highlight
// colour, one selected byte per glyph of the text, and the count of selected glyphs. A record is made
// for one glyph count; a text of another count makes a fresh record that keeps the colour.
class TextSelection {
public:
    static constexpr int32_t kDefaultColor = -256;  // 0xFFFFFF00

    // Ready for glyphCount glyphs; a record made for another count starts over (colour kept).
    // False for a negative count.
    bool ensure(int32_t glyphCount);
    // Selects or clears glyphs first..last; nothing unless first < count, last >= first and
    // last < count. True when a glyph changed (the node then redraws).
    bool setSelected(int32_t first, int32_t last, bool selected);
    // Whether any glyph of first..last is selected; false for an invalid range.
    [[nodiscard]] bool isSelected(int32_t first, int32_t last) const;
    [[nodiscard]] bool glyphSelected(int32_t index) const;

    int32_t color = kDefaultColor;
    [[nodiscard]] int32_t glyphCount() const { return static_cast<int32_t>(selected_.size()); }
    [[nodiscard]] int32_t selectedCount() const { return selectedCount_; }

private:
    [[nodiscard]] bool validRange(int32_t first, int32_t last) const {
        return first < glyphCount() && last >= first && last < glyphCount() && first >= 0;
    }

    std::vector<uint8_t> selected_;
    int32_t selectedCount_ = 0;
    bool made_ = false;
};

}  // namespace lumio
