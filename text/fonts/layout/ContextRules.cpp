/*
 * Matches contextual and chained contextual rules of a layout table against the glyphs around the
 * current position and runs the nested lookups of a rule that fits. applyContextRules finds the
 * candidates by subtable format: glyph and class rules come in rule sets walked by applyRuleSet,
 * while a coverage subtable holds a single rule. Both routes fill a Rule with table offsets and
 * meet in matchAndApply, which tests input, backtrack and lookahead in that order. Read failures
 * collect in the context's status, and a match found after one is discarded.
 */
#include "text/fonts/layout/LayoutCodes.h"
#include "text/fonts/layout/LookupContext.h"

namespace lumio::fonts {

using namespace layout_codes;

namespace {

// How a rule's values are matched against glyphs: as glyph ids, as classes of a class definition,
// or as coverage tables (value = offset of the coverage from the subtable).
enum class MatchBy { Glyph, Class, Coverage };

// classDef is read only for MatchBy::Class; the other kinds pass 0.
struct Matcher {
    MatchBy by;
    uint32_t classDef;  // for MatchBy::Class, offset from the layout table
};

bool matchesValue(LookupContext& context, const Matcher& matcher, uint32_t position, uint16_t value) {
    uint32_t glyph = context.run->glyphAt(position);
    switch (matcher.by) {
        case MatchBy::Glyph:
            return glyph == value;
        case MatchBy::Class:
            return classInTable(context, glyph, matcher.classDef) == value;
        case MatchBy::Coverage:
            // Coverage offsets count from context.subtable, so that field must name the subtable
            // the rule was read from.
            return coverageIndex(*context.table, context.status, glyph, context.subtable + value) != kNotCovered;
    }
    return false;
}

// A sequence of count u16 values at `values` of the layout table.
struct ValueList {
    uint64_t values;
    uint32_t count;
};

// Input: the current position (tested against the first value when firstIsValue), then each next
// unskipped position up to end against the following values.
bool matchInput(LookupContext& context, const Matcher& matcher, ValueList input, bool firstIsValue,
                PositionList& matched) {
    // The current position is pushed before any test, so the list is never empty when the loop or
    // matchAndApply looks at its last entry.
    if (!matched.push(context.position)) return false;
    uint32_t i = 0;
    // A coverage rule with three input values tests value 0 here and values 1 and 2 in the loop. A
    // glyph or class rule with an input count of three lists only two values, and the loop takes
    // both.
    if (firstIsValue) {
        if (!matchesValue(context, matcher, context.position, context.table->readU16(context.status, input.values))) {
            return false;
        }
        i = 1;
    }
    for (; i < input.count; ++i) {
        const uint16_t value = context.table->readU16(context.status, input.values + 2 * uint64_t{i});
        int64_t next = nextFitting(context, matched[matched.count() - 1], context.end,
                                   [&](uint32_t p) { return matchesValue(context, matcher, p, value); });
        if (next < 0) return false;
        // Tested again on the returned position, so the result does not depend on how nextFitting
        // uses the predicate.
        if (!matchesValue(context, matcher, static_cast<uint32_t>(next), value)) return false;
        if (!matched.push(static_cast<uint32_t>(next))) return false;
    }
    // A failed read may have supplied any of the values compared above, so it cancels the match.
    return !failed(context.status);
}

// Walks away from the current glyph, so the values are stored nearest first: a list A, B fits text
// in which B, then A, then the current glyph follow one another, leaving out skipped glyphs.
bool matchBacktrack(LookupContext& context, const Matcher& matcher, ValueList backtrack) {
    uint32_t from = context.position;
    for (uint32_t i = 0; i < backtrack.count; ++i) {
        const uint16_t value = context.table->readU16(context.status, backtrack.values + 2 * uint64_t{i});
        int64_t previous = previousFitting(context, from, context.contextStart,
                                           [&](uint32_t p) { return matchesValue(context, matcher, p, value); });
        if (previous < 0) return false;
        from = static_cast<uint32_t>(previous);
        if (!matchesValue(context, matcher, from, value)) return false;
    }
    return !failed(context.status);
}

// Starts after the last matched input glyph, not after the current one, and is bounded by
// contextEnd where the input is bounded by end.
bool matchLookahead(LookupContext& context, const Matcher& matcher, ValueList lookahead, uint32_t lastInput) {
    uint32_t from = lastInput;
    for (uint32_t i = 0; i < lookahead.count; ++i) {
        const uint16_t value = context.table->readU16(context.status, lookahead.values + 2 * uint64_t{i});
        int64_t next = nextFitting(context, from, context.contextEnd,
                                   [&](uint32_t p) { return matchesValue(context, matcher, p, value); });
        if (next < 0) return false;
        from = static_cast<uint32_t>(next);
        if (!matchesValue(context, matcher, from, value)) return false;
    }
    return !failed(context.status);
}

// A rule's parts, as offsets into the layout table.
struct Rule {
    ValueList backtrack{0, 0};
    ValueList input{0, 0};  // without the first glyph, except for coverage rules
    ValueList lookahead{0, 0};
    uint32_t recordCount = 0;
    uint64_t records = 0;
};

// Reads a glyph or class rule at `rule`; false when its input count is 0 (with the status).
bool readRule(LookupContext& context, uint64_t rule, bool chained, Rule& out) {
    SfntTable& t = *context.table;
    FontStatus* status = context.status;
    uint64_t at = rule;
    // In the chained layout each count precedes its own list. With one backtrack, two input and
    // one lookahead glyph, the backtrack value is at rule + 2, the input count at + 4, its one
    // listed value at + 6, the lookahead value at + 10, the record count at + 12 and the records
    // at + 14.
    if (chained) {
        out.backtrack = {at + 2, t.readU16(status, at)};
        at += 2 + 2 * uint64_t{out.backtrack.count};
    }
    uint16_t inputCount = t.readU16(status, at);
    // Rejected before the subtraction below, where a count of 0 would wrap to a huge list length.
    if (inputCount == 0) {
        setFontStatus(status, chained ? kChainedRuleEmpty : kContextRuleEmpty);
        return false;
    }
    if (chained) {
        out.input = {at + 2, inputCount - 1u};
        at += 2 + 2 * uint64_t{out.input.count};
        out.lookahead = {at + 2, t.readU16(status, at)};
        at += 2 + 2 * uint64_t{out.lookahead.count};
        out.recordCount = t.readU16(status, at);
        out.records = at + 2;
    } else {
        // The plain layout puts both counts first: with an input count of 3, the two values start
        // at rule + 4 and the records at rule + 8.
        out.recordCount = t.readU16(status, at + 2);
        out.input = {at + 4, inputCount - 1u};
        out.records = at + 4 + 2 * uint64_t{out.input.count};
    }
    return !failed(status);
}

// Coverage rules test the current glyph too; glyph and class rules list values from the second
// input glyph on (the current glyph matched by the subtable's coverage).
SubtableResult matchAndApply(LookupContext& context, const Rule& rule, const Matcher& backtrackMatcher,
                             const Matcher& inputMatcher, const Matcher& lookaheadMatcher, bool coverageRule) {
    PositionList matched(context);
    // Has to run first, because it fills the list whose last entry tells matchLookahead where to
    // start. The filter and the nested lookups then see the input positions only, not the
    // backtrack or lookahead ones.
    if (!matchInput(context, inputMatcher, rule.input, coverageRule, matched)) return {};
    if (!matchBacktrack(context, backtrackMatcher, rule.backtrack)) return {};
    if (!matchLookahead(context, lookaheadMatcher, rule.lookahead, matched[matched.count() - 1])) return {};
    if (!filterAllows(context, matched.data(), matched.count())) return {};
    return applyNestedLookups(context, rule.recordCount, rule.records, matched);
}

SubtableResult applyRuleSet(LookupContext& context, uint64_t ruleSet, bool chained, const Matcher& backtrack,
                            const Matcher& input, const Matcher& lookahead) {
    SfntTable& t = *context.table;
    uint16_t ruleCount = t.readU16(context.status, ruleSet);
    // Rules are tried in table order and the first one that reports being applied ends the search,
    // so earlier rules take precedence. A rule that cannot be read ends the whole set, while one
    // that merely does not match passes on to the next.
    for (uint32_t r = 0; r < ruleCount && !failed(context.status); ++r) {
        uint64_t ruleOffset = ruleSet + t.readU16(context.status, ruleSet + 2 + 2 * uint64_t{r});
        Rule rule;
        if (!readRule(context, ruleOffset, chained, rule)) return {};
        SubtableResult result = matchAndApply(context, rule, backtrack, input, lookahead, false);
        if (result.applied) return result;
    }
    return {};
}

// Reads the counts of a coverage rule at `subtable`; false, reading no further, when its input is
// empty.
bool readCoverageRule(SfntTable& t, FontStatus* status, uint64_t subtable, bool chained, Rule& rule) {
    // Starts behind the format field. Unlike readRule, the input count is used whole, since the
    // current glyph has a coverage of its own in the list.
    uint64_t at = subtable + 2;
    if (chained) {
        rule.backtrack = {at + 2, t.readU16(status, at)};
        at += 2 + 2 * uint64_t{rule.backtrack.count};
    }
    uint16_t inputCount = t.readU16(status, at);
    if (inputCount == 0) return false;
    if (chained) {
        rule.input = {at + 2, inputCount};
        at += 2 + 2 * uint64_t{inputCount};
        rule.lookahead = {at + 2, t.readU16(status, at)};
        at += 2 + 2 * uint64_t{rule.lookahead.count};
        rule.recordCount = t.readU16(status, at);
        rule.records = at + 2;
    } else {
        rule.recordCount = t.readU16(status, at + 2);
        rule.input = {at + 4, inputCount};
        rule.records = at + 4 + 2 * uint64_t{inputCount};
    }
    // Read failures are not reflected in the result, so callers must also check the status before
    // using the rule.
    return true;
}

SubtableResult applyCoverageRule(LookupContext& context, bool chained) {
    FontStatus* status = context.status;
    Rule rule;
    if (!readCoverageRule(*context.table, status, context.subtable, chained, rule)) {
        // Set here and not in readCoverageRule, because coverageRuleFirstInput treats an empty
        // input as a plain 0.
        setFontStatus(status, kCoverageRuleEmpty);
        return {};
    }
    if (failed(status)) return {};
    const Matcher coverage{MatchBy::Coverage, 0};
    return matchAndApply(context, rule, coverage, coverage, coverage, true);
}

}  // namespace

SubtableResult applyContextRules(LookupContext& context, uint16_t format, bool chained) {
    SfntTable& t = *context.table;
    FontStatus* status = context.status;
    const uint64_t subtable = context.subtable;
    // Formats 3 and 1 are singled out; any other value is read as class rules, so the caller has
    // to have checked the format.
    if (format == 3) return applyCoverageRule(context, chained);
    if (format == 1) {
        // Needs context.coverageIndex to hold the current glyph's index in this subtable's
        // coverage, as the rule sets are stored in that order. An offset of 0 means the glyph has
        // no rules.
        uint16_t ruleSet = t.readU16(status, subtable + 6 + 2 * uint64_t{context.coverageIndex});
        if (ruleSet == 0 || failed(status)) return {};
        const Matcher glyphs{MatchBy::Glyph, 0};
        return applyRuleSet(context, subtable + ruleSet, chained, glyphs, glyphs, glyphs);
    }
    // Class rules: the current glyph's input class selects the rule set.
    auto classDefAt = [&](uint64_t field) {
        uint16_t offset = t.readU16(status, subtable + field);
        return static_cast<uint32_t>(subtable + offset);
    };
    // Chained subtables hold three class definition offsets, at 4, 6 and 8, ahead of the set
    // count; plain ones hold a single offset at 4. The set offsets follow the count, so input
    // class 2 of a chained subtable is looked up at subtable + 16.
    const uint64_t setCountField = chained ? 10 : 6;
    const Matcher input{MatchBy::Class, classDefAt(chained ? 6 : 4)};
    // Plain rules leave backtrack and lookahead empty, so the input matcher only fills the
    // parameter there.
    const Matcher backtrack = chained ? Matcher{MatchBy::Class, classDefAt(4)} : input;
    const Matcher lookahead = chained ? Matcher{MatchBy::Class, classDefAt(8)} : input;
    uint16_t inputClass = classInTable(context, context.run->glyphAt(context.position), input.classDef);
    // A class past the end of the set array simply has no rules; this is no failure.
    if (inputClass >= t.readU16(status, subtable + setCountField) || failed(status)) return {};
    uint16_t ruleSet = t.readU16(status, subtable + setCountField + 2 + 2 * uint64_t{inputClass});
    if (ruleSet == 0 || failed(status)) return {};
    return applyRuleSet(context, subtable + ruleSet, chained, backtrack, input, lookahead);
}

// Gives the offset, from the start of the table, of the coverage for a rule's first input glyph,
// or 0 when the input is empty or a read fails. Failures stay in a local status, so asking does
// not disturb the caller's.
uint32_t coverageRuleFirstInput(SfntTable& table, uint32_t subtable, bool chained) {
    FontStatus own = 0;
    Rule rule;
    if (!readCoverageRule(table, &own, subtable, chained, rule)) return 0;
    const uint16_t offset = table.readU16(&own, rule.input.values);
    return own != 0 ? 0 : subtable + offset;
}

}  // namespace lumio::fonts
