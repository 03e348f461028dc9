#include "text/engine/LineJustification.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "text/engine/JustifierClasses.h"
#include "text/fonts/FixedPoint.h"

namespace lumio::text {

namespace {

constexpr int64_t kJustifyUnit = 2048;

// One kind of adjustable width on a line: its rule, the total width it governs, and the change from
// its optimum that the solution gives it.
struct JustifiedKind {
    const SpacingRule* rule;
    int64_t amount = 0;
    int64_t change = 0;
};

int64_t justifyRoundedDivide(int64_t a, int64_t b) {
    return static_cast<int64_t>(std::llround(static_cast<double>(a) / static_cast<double>(b)));
}

// a x b / c to the nearest integer, in floating point: a product of a need and a capacity may pass
// the 64-bit range (a line of a million pixels whose spaces may grow without bound).
int64_t justifyScaled(int64_t a, int64_t b, int64_t c) {
    return static_cast<int64_t>(std::llround(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c)));
}

// Uses the capacities of the kinds band by band (lowest priority first) toward need; capacity is
// what one kind can give (same sign as need). Answers what is still needed.
template <class Priority, class Capacity>
int64_t useJustifyBands(std::vector<JustifiedKind>& kinds, int64_t need, Priority priority, Capacity capacity) {
    int32_t band = INT32_MIN;
    while (need != 0) {
        // The next band above the last one used.
        int32_t next = INT32_MAX;
        for (const JustifiedKind& k : kinds) {
            if (k.amount > 0 && capacity(k) != 0 && priority(k) > band) next = std::min(next, priority(k));
        }
        if (next == INT32_MAX) break;
        band = next;
        int64_t total = 0;
        for (const JustifiedKind& k : kinds) {
            if (k.amount > 0 && priority(k) == band) total += capacity(k);
        }
        if (total == 0) continue;
        // The whole band, or the part of each kind's capacity that the need takes.
        const bool whole = need > 0 ? total <= need : total >= need;
        int64_t given = 0;
        for (JustifiedKind& k : kinds) {
            if (k.amount <= 0 || priority(k) != band) continue;
            const int64_t part = whole ? capacity(k) : justifyScaled(need, capacity(k), total);
            k.change += part;
            given += part;
        }
        need -= given;
        if (!whole) need = 0;
    }
    return need;
}

}  // namespace

int32_t spaceAtOptimum(const SpacingRule& rule, int32_t width) {
    return static_cast<int32_t>(justifyRoundedDivide(int64_t{width} * rule.optimum, kJustifyUnit));
}

int32_t spaceShrink(const SpacingRule& rule, int32_t width) {
    return static_cast<int32_t>(justifyRoundedDivide(int64_t{width} * (rule.optimum - rule.minimum), kJustifyUnit));
}

int32_t spaceStretch(const SpacingRule& rule, int32_t width) {
    return static_cast<int32_t>(justifyRoundedDivide(int64_t{width} * (rule.maximum - rule.optimum), kJustifyUnit));
}

int32_t atMinimum(const SpacingRule& rule, int32_t width) {
    return static_cast<int32_t>(justifyRoundedDivide(int64_t{width} * rule.minimum, kJustifyUnit));
}

int32_t firstJustifiedAtom(const FitAtom* atoms, int32_t start, int32_t contentEnd) {
    int32_t first = start;
    for (int32_t i = start; i < contentEnd; ++i) {
        if (atoms[i].tab) first = i + 1;
    }
    return first;
}

int32_t spreadLine(const FitAtom* atoms, int32_t start, int32_t contentEnd, int32_t target,
                   const AdjustableWidth* adjustable, int32_t adjustableCount, int32_t* widths) {
    // The kinds are the distinct rules; each adjustable width adds to its rule's kind.
    std::vector<JustifiedKind> kinds;
    std::vector<std::size_t> kindOf(static_cast<std::size_t>(adjustableCount));
    for (int32_t p = 0; p < adjustableCount; ++p) {
        const AdjustableWidth& a = adjustable[p];
        auto found = std::find_if(kinds.begin(), kinds.end(), [&](const JustifiedKind& k) { return k.rule == a.rule; });
        if (found == kinds.end()) found = kinds.insert(kinds.end(), JustifiedKind{a.rule});
        found->amount += a.amount;
        kindOf[static_cast<std::size_t>(p)] = static_cast<std::size_t>(found - kinds.begin());
    }
    int64_t natural = 0;
    for (int32_t i = start; i < contentEnd; ++i) natural += atoms[i].width;
    for (int32_t p = 0; p < adjustableCount; ++p) {
        if (adjustable[p].own) natural -= adjustable[p].amount;
    }
    for (const JustifiedKind& k : kinds) natural += justifyRoundedDivide(k.amount * k.rule->optimum, kJustifyUnit);
    int64_t need = int64_t{target} - natural;
    if (need > 0) {
        need = useJustifyBands(
            kinds, need, [](const JustifiedKind& k) { return k.rule->stretchPriority; },
            [](const JustifiedKind& k) {
                return justifyRoundedDivide(k.amount * (k.rule->maximum - k.rule->optimum), kJustifyUnit);
            });
        // What the bands could not give goes to the kinds of the lowest distribution priority.
        int32_t best = INT32_MAX;
        for (const JustifiedKind& k : kinds) {
            if (k.amount > 0 && k.rule->distributionPriority >= 0) best = std::min(best, k.rule->distributionPriority);
        }
        int64_t sum = 0;
        for (const JustifiedKind& k : kinds) {
            if (k.amount > 0 && k.rule->distributionPriority == best) sum += k.amount;
        }
        int64_t given = 0;
        for (JustifiedKind& k : kinds) {
            if (need <= 0 || sum == 0 || k.amount <= 0 || k.rule->distributionPriority != best) continue;
            const int64_t part = justifyScaled(need, k.amount, sum);
            k.change += part;
            given += part;
        }
        if (sum > 0) need -= given;
    } else if (need < 0) {
        need = useJustifyBands(
            kinds, need, [](const JustifiedKind& k) { return k.rule->shrinkPriority; },
            [](const JustifiedKind& k) {
                return -justifyRoundedDivide(k.amount * (k.rule->optimum - k.rule->minimum), kJustifyUnit);
            });
    }
    // Each member of a kind takes its share of the kind's width by the running total, so the shares
    // add up to the kind's width exactly.
    std::vector<int64_t> running(kinds.size()), placed(kinds.size());
    const auto share = [&](std::size_t kind, int64_t base) {
        const JustifiedKind& k = kinds[kind];
        running[kind] += base;
        const double exact =
            static_cast<double>(running[kind]) * k.rule->optimum / kJustifyUnit +
            static_cast<double>(k.change) * static_cast<double>(running[kind]) / static_cast<double>(k.amount);
        const auto end = static_cast<int64_t>(std::llround(exact));
        const int64_t width = end - placed[kind];
        placed[kind] = end;
        return width;
    };
    std::vector<int64_t> spread(static_cast<std::size_t>(contentEnd - start));
    for (int32_t i = start; i < contentEnd; ++i) spread[static_cast<std::size_t>(i - start)] = atoms[i].width;
    for (int32_t p = 0; p < adjustableCount; ++p) {
        const AdjustableWidth& a = adjustable[p];
        int64_t& width = spread[static_cast<std::size_t>(a.atom - start)];
        if (a.own) width -= a.amount;
        width += share(kindOf[static_cast<std::size_t>(p)], a.amount);
    }
    int64_t total = 0;
    for (int32_t i = start; i < contentEnd; ++i) {
        const int64_t width = spread[static_cast<std::size_t>(i - start)];
        widths[i - start] = fonts::saturate(width);
        total += width;
    }
    return fonts::saturate(total);
}

int32_t justifyLine(const FitAtom* atoms, int32_t start, int32_t contentEnd, int32_t target, const LineSpacing& spacing,
                    int32_t* widths) {
    const int32_t first = firstJustifiedAtom(atoms, start, contentEnd);
    std::vector<AdjustableWidth> adjustable;
    for (int32_t i = first; i < contentEnd; ++i) {
        switch (atoms[i].justifyClass) {
            case kJustifyOrdinarySpace: adjustable.push_back({i, &spacing.ordinarySpace, atoms[i].width, true}); break;
            case kJustifyFixedSpace: adjustable.push_back({i, &spacing.fixedSpace, atoms[i].width, true}); break;
            case kJustifyNarrowSpace: adjustable.push_back({i, &spacing.narrowSpace, atoms[i].width, true}); break;
            default: break;
        }
        // A gap between two atoms takes letter spacing unless either is a tab, the atom after it is a
        // line break or the atom before it a fixed space.
        if (i + 1 < contentEnd && spacePairAdjustable(atoms[i].justifyClass, atoms[i + 1].justifyClass))
            adjustable.push_back({i, &spacing.letterGap, spacing.em, false});
    }
    return spreadLine(atoms, start, contentEnd, target, adjustable.data(), static_cast<int32_t>(adjustable.size()),
                      widths);
}

int32_t justifyEastAsianLine(const FitAtom* atoms, int32_t start, int32_t contentEnd, int32_t target,
                             const int32_t* ems, int32_t* widths) {
    const int32_t first = firstJustifiedAtom(atoms, start, contentEnd);
    std::vector<AdjustableWidth> adjustable;
    for (int32_t i = first; i + 1 < contentEnd; ++i) {
        const int before = atoms[i].justifyClass, after = atoms[i + 1].justifyClass;
        const SpacingRule* beforeShare = eastAsianGapRule(before, after, 0);
        const SpacingRule* afterShare = eastAsianGapRule(after, before, 1);
        if (beforeShare != nullptr) adjustable.push_back({i, beforeShare, ems[i - start], false});
        if (afterShare != nullptr) adjustable.push_back({i, afterShare, ems[i + 1 - start], false});
        if (beforeShare == nullptr && afterShare == nullptr && eastAsianPairAdjustable(before, after) &&
            eastAsianPairAdjustable(after, before))
            adjustable.push_back({i, &eastAsianBaseSpacing(), ems[i - start], false});
    }
    return spreadLine(atoms, start, contentEnd, target, adjustable.data(), static_cast<int32_t>(adjustable.size()),
                      widths);
}

}  // namespace lumio::text
