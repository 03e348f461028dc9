#pragma once

#include <cstdint>

namespace lumio::text {

// Widths are in composer units, 1/2048 pixel.
constexpr int32_t kComposerUnitsPerPixel = 2048;
// A width limit of this value is unlimited.
constexpr int32_t kUnlimitedWidth = 2147483647;

// The classes a space justifier gives atoms (spaceJustifierClass): a single tab, a line break, an
// ordinary space (U+0020), any other single white-space character (a fixed space) and the French
// narrow space; every other atom is a letter. East Asian justifiers give classes of their own.
enum JustifyClass : uint8_t {
    kJustifyLetter = 0,
    kJustifyTab = 1,
    kJustifyLineBreak = 2,
    kJustifyOrdinarySpace = 5,
    kJustifyFixedSpace = 6,
    kJustifyNarrowSpace = 7,
};

// One atom of a paragraph as line fitting sees it.
struct FitAtom {
    int32_t width;
    // The break class of the boundary after the atom (BreakClass).
    uint8_t breakAfter;
    // The atom hangs at a line end (spaces): it goes to the line without counting in its width.
    bool hangs;
    // The atom is a tab; fitting sets its width to the space it takes.
    bool tab;
    // A word starts with the atom.
    bool wordStart;
    JustifyClass justifyClass;
    // The atom ends in a soft hyphen inside a word: a line that must break within the word may end
    // after it, showing a hyphen hyphenWidth wide.
    bool softHyphen = false;
    int32_t hyphenWidth = 0;
    // The narrowest the gap to the next atom may be set when the line is spread by East Asian
    // rules, and its natural width (both characters' shares at their minimum, at their optimum).
    int32_t gapMinimum = 0;
    int32_t gapOptimum = 0;
};

// How the gaps between atoms count when a line is fitted: not at all, at their narrowest (the line
// may be squeezed to fit more) or at their natural width (characters that do not fit are pushed to
// the next line).
enum class FitGaps : uint8_t { None, Narrowest, Natural };

// Tab-stop alignments.
enum class TabAlignment : uint8_t { start = 1, center = 2, decimal = 3, end = 4 };

struct TabStop {
    int32_t position;
    TabAlignment alignment;
};

// The tab stops of a text block: the first stop beyond a pen position (relative to the line start).
class TabStopQuery {
public:
    virtual ~TabStopQuery() = default;
    [[nodiscard]] virtual TabStop stopAfter(int32_t pen) const = 0;
    // Whether a tab left with no room takes one pixel.
    [[nodiscard]] virtual bool tabTakesPixelWithoutRoom() const { return false; }
};

// Without stops of its own a text block has a start stop every 48 pixels from the start of the
// line's container, which lies lineOffset pixels before the line.
class DefaultTabStops final : public TabStopQuery {
public:
    explicit DefaultTabStops(int32_t lineOffset = 0) : lineOffset_(lineOffset) {}
    [[nodiscard]] TabStop stopAfter(int32_t pen) const override;

private:
    int32_t lineOffset_;
};

// A line cut from atoms [start, end): atoms before contentEnd count in the width, those from there
// to lineEnd hang after it. An emergency line ends where no break is allowed; the paragraph's end
// is a mandatory break.
struct FittedLine {
    int32_t contentEnd;
    int32_t lineEnd;
    int32_t naturalWidth;
    bool hasTabs;
    bool emergency = false;
    bool mandatoryBreak = false;
    // The line ends after a soft hyphen, whose hyphen counts in its width.
    bool hyphenated = false;
};

struct SpacingRule;

// Cuts the next line from atom start: at the last break opportunity that fits the limit, else (no
// such opportunity) at the last atom end that fits, or the first atom when fitFirstAtom is set,
// unless the first overflowing break opportunity is no wider. A mandatory break ends the line. No
// fit gives an empty line (lineEnd == start). With a space rule (a line to be justified) ordinary
// spaces count at the rule's optimum and a line fits when its spaces can shrink to the limit. When
// the line would end before a word that overflows it (or inside a word, at no break), the last soft
// hyphen of that word whose hyphen still fits ends it instead: inside a word always, before one when
// the hyphenated line needs less of its spaces' stretch or shrink to reach the limit (or, as when
// nothing can stretch, ends nearer to it).
// The gaps between the line's atoms count as gaps says (a line to be spread by East Asian rules).
[[nodiscard]] FittedLine fitLine(FitAtom* atoms, int32_t start, int32_t end, int32_t widthLimit, bool fitFirstAtom,
                                 const TabStopQuery* tabs, const SpacingRule* spaces = nullptr,
                                 FitGaps gaps = FitGaps::None);

}  // namespace lumio::text
