#pragma once

#include <cstdint>

#include "text/engine/LineFitting.h"

namespace lumio::text {

// How the composer may change one width: minimum, optimum and maximum are factors in 1/2048 of the
// width they govern; the lower a priority, the earlier the composer uses that rule's capacity (a
// distribution priority of -1 takes no part in spreading).
struct SpacingRule {
    int32_t shrinkPriority;
    int32_t minimum;
    int32_t optimum;
    int32_t maximum;
    int32_t stretchPriority;
    int32_t distributionPriority;
};

// The rules a justified line is spread by: ordinary, fixed and French narrow spaces (their own
// widths), and the gaps between letters (one em of the text each).
struct LineSpacing {
    SpacingRule ordinarySpace;
    SpacingRule fixedSpace;
    SpacingRule narrowSpace;
    SpacingRule letterGap;
    int32_t em;
};

// The width of an ordinary space at the rule's optimum, what it may give up to its minimum, and
// what it may gain up to its maximum.
[[nodiscard]] int32_t spaceAtOptimum(const SpacingRule& rule, int32_t width);
[[nodiscard]] int32_t spaceShrink(const SpacingRule& rule, int32_t width);
[[nodiscard]] int32_t spaceStretch(const SpacingRule& rule, int32_t width);
// A width at the rule's minimum.
[[nodiscard]] int32_t atMinimum(const SpacingRule& rule, int32_t width);

// One width of a line that a rule may change: the atom it belongs to, its rule, and the width the
// rule's factors apply to. An own width stands for the atom's width itself (a space); any other is
// added to the atom's width (its share of the gap after it).
struct AdjustableWidth {
    int32_t atom;
    const SpacingRule* rule;
    int32_t amount;
    bool own;
};

// Spreads the content atoms [start, contentEnd) of a fitted line to target by their adjustable
// widths (in atom order): the capacities of the rules are used band by band from the lowest priority
// (stretching toward the maxima, shrinking toward the minima); what a stretch still lacks then goes
// to the rules of the lowest distribution priority in proportion to their widths. Writes every
// atom's width to widths[atom - start] and answers the line's width (target unless the rules ran
// out).
[[nodiscard]] int32_t spreadLine(const FitAtom* atoms, int32_t start, int32_t contentEnd, int32_t target,
                                 const AdjustableWidth* adjustable, int32_t adjustableCount, int32_t* widths);

// The first atom of [start, contentEnd) after the line's last tab: only atoms from there take part in
// justification.
[[nodiscard]] int32_t firstJustifiedAtom(const FitAtom* atoms, int32_t start, int32_t contentEnd);

// Spreads a line by a space justifier's rules: its spaces take their own rules, and the gaps between
// letters one em of the text each.
[[nodiscard]] int32_t justifyLine(const FitAtom* atoms, int32_t start, int32_t contentEnd, int32_t target,
                                  const LineSpacing& spacing, int32_t* widths);

// Spreads a line by the East Asian rules: each atom's share of the gap to its neighbour on either
// side takes the rule its class and the neighbour's give, applied to its own em (ems[atom - start]);
// a gap that neither side's rule covers takes the base spacing when tracking counts there. Both
// shares of a gap sit at the end of the atom before it.
[[nodiscard]] int32_t justifyEastAsianLine(const FitAtom* atoms, int32_t start, int32_t contentEnd, int32_t target,
                                           const int32_t* ems, int32_t* widths);

}  // namespace lumio::text
