/*
 * Keeps one byte per glyph and a cached count of the selected ones. Until ensure has sized the
 * bytes for a text, no range is valid, so setSelected and the queries all answer false.
 */
#include "display/list/TextSelection.h"

#include <algorithm>

namespace lumio {

bool TextSelection::ensure(int32_t glyphCount) {
    if (glyphCount < 0) return false;
    if (made_ && glyphCount == this->glyphCount()) return true;
    selected_.assign(static_cast<size_t>(glyphCount), 0);
    selectedCount_ = 0;
    made_ = true;
    return true;
}

bool TextSelection::setSelected(int32_t first, int32_t last, bool selected) {
    if (!validRange(first, last)) return false;
    const uint8_t value = selected ? 1 : 0;
    bool changed = false;
    for (int32_t i = first; i <= last; ++i) {
        if (selected_[static_cast<size_t>(i)] == value) continue;
        selected_[static_cast<size_t>(i)] = value;
        changed = true;
    }
    // Counted afresh over the whole text, because a range may mix glyphs that change with ones
    // that don't: selecting 2..5 with 3 already set adds three, not four.
    if (changed) selectedCount_ = static_cast<int32_t>(std::count(selected_.begin(), selected_.end(), uint8_t{1}));
    return changed;
}

bool TextSelection::isSelected(int32_t first, int32_t last) const {
    if (!validRange(first, last)) return false;
    return std::any_of(selected_.begin() + first, selected_.begin() + last + 1, [](uint8_t s) { return s != 0; });
}

bool TextSelection::glyphSelected(int32_t index) const {
    return index >= 0 && index < glyphCount() && selected_[static_cast<size_t>(index)] != 0;
}

}  // namespace lumio
