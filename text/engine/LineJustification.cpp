#include "text/engine/LineJustification.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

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
int64_t useJustifyBands(std::array<JustifiedKind, 4>& kinds, int64_t need, Priority priority, Capacity capacity) {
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

int32_t justifyLine(const FitAtom* atoms, int32_t start, int32_t contentEnd, int32_t target, const LineSpacing& spacing,
                    int32_t* widths) {
    int32_t first = start;
    for (int32_t i = start; i < contentEnd; ++i) {
        if (atoms[i].tab) first = i + 1;
    }
    // A gap between two atoms takes letter spacing unless either is a tab, the atom after it is a
    // line break or the atom before it a fixed space.
    const auto letterGapAfter = [&](int32_t i) {
        if (i + 1 >= contentEnd) return false;
        const JustifyClass self = atoms[i].justifyClass, next = atoms[i + 1].justifyClass;
        return spacePairAdjustable(self, next);
    };
    enum { kOrdinary, kFixed, kNarrow, kGap };
    std::array<JustifiedKind, 4> kinds{JustifiedKind{&spacing.ordinarySpace}, JustifiedKind{&spacing.fixedSpace},
                                       JustifiedKind{&spacing.narrowSpace}, JustifiedKind{&spacing.letterGap}};
    // The kind of an atom's own width, or -1 when it keeps it.
    const auto ownKind = [&](int32_t i) {
        if (i < first) return -1;
        switch (atoms[i].justifyClass) {
            case kJustifyOrdinarySpace: return static_cast<int>(kOrdinary);
            case kJustifyFixedSpace: return static_cast<int>(kFixed);
            case kJustifyNarrowSpace: return static_cast<int>(kNarrow);
            default: return -1;
        }
    };
    int64_t natural = 0;
    for (int32_t i = start; i < contentEnd; ++i) {
        const int kind = ownKind(i);
        if (kind >= 0) {
            kinds[static_cast<std::size_t>(kind)].amount += atoms[i].width;
        } else {
            natural += atoms[i].width;
        }
        if (i >= first && letterGapAfter(i)) kinds[kGap].amount += spacing.em;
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
    std::array<int64_t, 4> running{}, placed{};
    const auto share = [&](int kind, int64_t base) {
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
    int64_t total = 0;
    for (int32_t i = start; i < contentEnd; ++i) {
        const int kind = ownKind(i);
        int64_t width = atoms[i].width;
        if (kind >= 0) width = share(kind, width);
        if (i >= first && letterGapAfter(i)) width += share(kGap, spacing.em);
        widths[i - start] = fonts::saturate(width);
        total += width;
    }
    return fonts::saturate(total);
}

}  // namespace lumio::text
