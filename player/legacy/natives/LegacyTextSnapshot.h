#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class SObject;
struct StaticTextGlyphInfo;

// The static texts directly inside one clip read as one run of characters: the texts in tab order
// (those without a tab index first, then by index, child order kept among equals), each glyph one
// character. Ranges are inclusive and clamped to the text. The snapshot keeps the depths of the path
// from the display list's root to the clip and finds the clip again by them at each operation on its
// glyphs, so that it answers nothing once the clip is gone, and keeps answering when it is renamed.
class LegacyTextSnapshot {
public:
    // The most levels a clip may lie below the display list's root.
    static constexpr size_t kMaxPathLevels = 32;

    // A snapshot over a clip's node; null when the node shows no clip, lies under no display list root
    // or too deep below it, or a text cannot be read.
    [[nodiscard]] static std::unique_ptr<LegacyTextSnapshot> make(LegacyRuntime& runtime, SObject& clip);

    [[nodiscard]] int32_t charCount() const { return static_cast<int32_t>(joined_.size()); }
    void setSelected(int32_t first, int32_t last, bool selected);
    [[nodiscard]] bool isSelected(int32_t first, int32_t last);
    // The characters first..last; with line endings, "\n" at each text's line ends and between texts.
    [[nodiscard]] std::u16string text(int32_t first, int32_t last, bool lineEndings);
    [[nodiscard]] std::u16string selectedText(bool lineEndings);
    // The index of the glyph whose box holds the point (twips of the clip); else, within maxDistance
    // (twips), the glyph whose centre is nearest; -1 for none.
    [[nodiscard]] int32_t glyphNear(int32_t x, int32_t y, int32_t maxDistance);
    // The first match at or after start, -1 for none (an empty text or a start outside finds none).
    [[nodiscard]] int32_t find(int32_t start, const std::u16string& pattern, bool caseSensitive) const;
    // The highlight colour, 0xAARRGGBB.
    void setSelectColor(uint32_t argb);
    // Visits glyphs first..last with whether each is selected; false when a text is gone or cannot be
    // walked.
    bool forEachGlyph(int32_t first, int32_t last,
                      const std::function<void(const StaticTextGlyphInfo& glyph, bool selected)>& visit);

private:
    struct Item {
        int32_t depth;
        int32_t tabIndex;
        int32_t count;
        int32_t offset;
    };

    LegacyTextSnapshot(LegacyRuntime& runtime, std::vector<int32_t> depths)
        : runtime_(runtime), depths_(std::move(depths)) {}
    // The clip found again by its depths, and its static text at a depth; null when gone.
    [[nodiscard]] SObject* clip() const;
    [[nodiscard]] static SObject* textAt(SObject& clip, int32_t depth);
    // Each item that overlaps first..last (clamped) with its local range.
    void eachInRange(int32_t first, int32_t last,
                     const std::function<void(const Item&, int32_t, int32_t)>& visit) const;
    // An item's glyphs from..to with "\n" at its line ends.
    [[nodiscard]] std::u16string linedGlyphs(SObject& clip, const Item& item, int32_t from, int32_t to) const;

    LegacyRuntime& runtime_;
    std::vector<int32_t> depths_;
    std::vector<Item> items_;
    std::u16string joined_;
};

// "TextSnapshot" (class 1067): 0 constructs a snapshot over a clip; on an object of the class, 1 the
// character count, 2 (start, end, select) selects, 3 (start, end) whether selected, 4 (start, end,
// lineEndings) the text, 5 (lineEndings) the selected text, 6 (x, y, maxDistance) the character
// nearest a point, 7 (start, text, caseSensitive) a search, 8 (color) the selection colour, 9 (start,
// end) the glyphs' run information. Script ends are exclusive except for 9. The object's end clears
// the selection its snapshot made (unless the heap, the runtime or the player is going).
void legacyTextSnapshotNative(NativeCallRecord* call);

}  // namespace lumio
