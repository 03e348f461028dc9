#include "text/engine/LineFitting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "text/engine/LineJustification.h"
#include "text/engine/TextAnalysis.h"
#include "text/fonts/FixedPoint.h"

namespace lumio::text {

namespace {

constexpr int32_t kDefaultTabPixels = 48;

// The scan's state; candidates are copies of it.
struct FitState {
    int32_t measuredEnd;
    int32_t pendingEnd;
    int32_t width;
    // What the line's ordinary spaces since its last tab may give up when it is justified (summed in
    // 64 bits: spaces widened past the integer range add up without wrapping).
    int64_t shrink;
    // What they may gain.
    int64_t stretch;
    bool hasTabs;
    // A center or end tab still aligning what follows it.
    TabAlignment pendingAlignment;
    int32_t tabAtom;
    int32_t tabSpace;
    // The narrowest gap after the last atom measured, counted once another follows it.
    int32_t gapBefore;
};

class LineScan {
public:
    LineScan(FitAtom* atoms, int32_t start, int32_t limit, const TabStopQuery* tabs, const SpacingRule* spaces,
             FitGaps gaps)
        : atoms_(atoms), limit_(limit), tabs_(tabs), spaces_(spaces), gaps_(gaps) {
        state.measuredEnd = state.pendingEnd = start;
        state.width = 0;
        state.shrink = 0;
        state.stretch = 0;
        state.hasTabs = false;
        state.pendingAlignment = TabAlignment::start;
        state.tabAtom = -1;
        state.tabSpace = 0;
        state.gapBefore = 0;
    }

    // Adds the atom at pendingEnd.
    void addAtom() {
        FitAtom& atom = atoms_[state.pendingEnd];
        if (atom.hangs && !atom.tab) {
            ++state.pendingEnd;
            return;
        }
        // The spaces before this atom are inside the line after all.
        while (state.measuredEnd < state.pendingEnd) measure(atoms_[state.measuredEnd++]);
        if (atom.tab && tabs_) {
            placeTab(state.measuredEnd);
        } else {
            measure(atom);
        }
        state.pendingEnd = ++state.measuredEnd;
    }

    // Whether the line so far may be set within the limit.
    [[nodiscard]] bool fits() const { return fits(state); }
    [[nodiscard]] bool fits(const FitState& line) const { return int64_t{line.width} - line.shrink <= limit_; }

    // Whether a second candidate line needs less adjustment to reach the limit than a first: the
    // first wins when the share of its spaces' capacity it takes is smaller, or equal with a
    // distance to the limit no larger. A line that its spaces cannot bring to the limit takes more
    // than any that they can.
    [[nodiscard]] bool adjustsLess(const FitState& second, const FitState& first) const {
        const auto need = [&](const FitState& line) {
            const int64_t distance = int64_t{limit_} - line.width;
            const int64_t capacity = distance >= 0 ? line.stretch : line.shrink;
            const double share = capacity > 0 && std::abs(static_cast<double>(distance)) <= static_cast<double>(capacity)
                                     ? std::abs(static_cast<double>(distance)) / static_cast<double>(capacity)
                                     : std::numeric_limits<double>::infinity();
            return std::pair{share, distance < 0 ? -distance : distance};
        };
        return need(second) < need(first);
    }

    // The line so far ending in a hyphen width wide: the hyphen takes its room as a letter would,
    // from a pending center or end tab first. The scan itself is left as it was.
    [[nodiscard]] FitState withHyphen(int32_t width) {
        const FitState scanned = state;
        grow(width);
        const FitState hyphenated = state;
        state = scanned;
        if (state.tabAtom >= 0) atoms_[state.tabAtom].width = state.tabSpace;
        return hyphenated;
    }

    FitState state;

private:
    void measure(const FitAtom& atom) {
        // The gap before the atom, from the atom before it on the line.
        if (state.gapBefore != 0) grow(state.gapBefore);
        state.gapBefore = gaps_ == FitGaps::Narrowest ? atom.gapMinimum
                          : gaps_ == FitGaps::Natural ? atom.gapOptimum
                                                      : 0;
        if (spaces_ == nullptr || atom.justifyClass != kJustifyOrdinarySpace) {
            grow(atom.width);
            return;
        }
        grow(spaceAtOptimum(*spaces_, atom.width));
        state.shrink += spaceShrink(*spaces_, atom.width);
        state.stretch += spaceStretch(*spaces_, atom.width);
    }

    void grow(int32_t d) {
        state.width = fonts::saturate(int64_t{state.width} + d);
        if (state.pendingAlignment == TabAlignment::start || d <= 0) return;
        int32_t give = state.pendingAlignment == TabAlignment::center ? d / 2 : d;
        give = std::min(give, state.tabSpace);
        state.tabSpace -= give;
        atoms_[state.tabAtom].width -= give;
        state.width -= give;
    }

    void placeTab(int32_t index) {
        FitAtom& tab = atoms_[index];
        tab.width = 0;
        state.gapBefore = 0;
        TabStop stop = tabs_->stopAfter(state.width);
        state.hasTabs = true;
        // Spaces before a tab keep their widths: the tab takes up what they would give.
        state.shrink = 0;
        state.stretch = 0;
        state.pendingAlignment = TabAlignment::start;
        if (limit_ == kUnlimitedWidth || stop.position <= limit_) {
            state.tabSpace = stop.position - state.width;
            // Decimal alignment needs the text's tokens; it aligns as the end here.
            state.pendingAlignment = stop.alignment == TabAlignment::decimal ? TabAlignment::end : stop.alignment;
        } else {
            state.tabSpace = limit_ - state.width;
            // A line may break after a tab that found no stop.
            if (tab.breakAfter == kNoBreak) tab.breakAfter = kBreakAllowed;
            if (state.tabSpace < 1) state.tabSpace = tabs_->tabTakesPixelWithoutRoom() ? kComposerUnitsPerPixel : 0;
        }
        state.tabSpace = std::max(state.tabSpace, 0);
        state.tabAtom = index;
        tab.width = state.tabSpace;
        state.width += state.tabSpace;
    }

    FitAtom* atoms_;
    int32_t limit_;
    const TabStopQuery* tabs_;
    const SpacingRule* spaces_;
    FitGaps gaps_;
};

}  // namespace

TabStop DefaultTabStops::stopAfter(int32_t pen) const {
    int64_t pixels =
        (static_cast<int64_t>(pen) / kComposerUnitsPerPixel + lineOffset_) / kDefaultTabPixels * kDefaultTabPixels +
        kDefaultTabPixels - lineOffset_;
    return {static_cast<int32_t>(pixels * kComposerUnitsPerPixel), TabAlignment::start};
}

FittedLine fitLine(FitAtom* atoms, int32_t start, int32_t end, int32_t widthLimit, bool fitFirstAtom,
                   const TabStopQuery* tabs, const SpacingRule* spaces, FitGaps gaps) {
    LineScan scan(atoms, start, widthLimit, tabs, spaces, gaps);
    bool finite = widthLimit != kUnlimitedWidth;
    bool haveFitting = false, haveEmergency = false, haveOverflow = false, haveHyphen = false;
    FitState fitting{}, emergency{}, overflow{}, hyphen{};
    while (scan.state.pendingEnd < end) {
        scan.addAtom();
        const FitState& now = scan.state;
        const FitAtom& last = atoms[now.pendingEnd - 1];
        uint8_t t = last.breakAfter;
        if (finite && last.softHyphen && t == kNoBreak) {
            const FitState hyphenated = scan.withHyphen(last.hyphenWidth);
            if (scan.fits(hyphenated)) {
                hyphen = hyphenated;
                haveHyphen = true;
            }
        }
        if (!haveFitting || t != kNoBreak) {
            if (finite && !haveFitting && (scan.fits() || (fitFirstAtom && !haveEmergency))) {
                emergency = now;
                haveEmergency = true;
            }
            if (t != kNoBreak) {
                if (!scan.fits()) {
                    overflow = now;
                    haveOverflow = true;
                    break;
                }
                fitting = now;
                haveFitting = true;
            }
        }
        if (t == kBreakMandatory) break;
    }
    const FitState* chosen = nullptr;
    // A word that overflows the line is hyphenated at its last soft hyphen that fits, when the line
    // would otherwise end inside a word or the hyphenated line needs less adjustment.
    if (haveOverflow && haveHyphen && hyphen.pendingEnd > (haveFitting ? fitting.pendingEnd : start) &&
        (!haveFitting || scan.adjustsLess(hyphen, fitting))) {
        chosen = &hyphen;
    } else if (haveFitting) {
        chosen = &fitting;
    } else if (haveEmergency) {
        chosen = haveOverflow && overflow.width <= emergency.width ? &overflow : &emergency;
    }
    if (!chosen) return {start, start, 0, false};
    // Later atoms of the scan may have taken space from the line's last tab.
    if (chosen->tabAtom >= 0) atoms[chosen->tabAtom].width = chosen->tabSpace;
    const uint8_t breakAtEnd =
        chosen->pendingEnd < end ? atoms[chosen->pendingEnd - 1].breakAfter : static_cast<uint8_t>(kBreakMandatory);
    const bool hyphenated = chosen == &hyphen;
    return {chosen->measuredEnd, chosen->pendingEnd,
            chosen->width,       chosen->hasTabs,
            breakAtEnd == kNoBreak && !hyphenated, breakAtEnd == kBreakMandatory,
            hyphenated};
}

}  // namespace lumio::text
