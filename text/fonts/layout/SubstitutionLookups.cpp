/*
 * Applies single, sequence, alternate and ligature substitutions at the context's current
 * position. Each function reads its replacement from the subtable, mostly through the coverage
 * index, which must already belong to the current glyph. It then asks filterAllows and only
 * afterwards edits the run. A default result means nothing was applied; otherwise it carries the
 * position to continue from and the change in glyph count. Table reads report failure through the
 * shared status, so it is checked before values read are put into the run.
 */
#include "text/fonts/layout/LayoutCodes.h"
#include "text/fonts/layout/LookupContext.h"

namespace lumio::fonts {

using namespace layout_codes;

namespace {

constexpr uint16_t kMaxComponentValue = 0xFFFE;

// Offset of the coverage-indexed table at +6 + 2 * coverageIndex of the subtable.
uint32_t indexedTable(const LookupContext& context) {
    return context.subtable +
           context.table->readU16(context.status, uint64_t{context.subtable} + 6 + 2 * uint64_t{context.coverageIndex});
}

SubtableResult replaceCurrent(LookupContext& context, uint32_t glyph) {
    uint32_t position = context.position;
    if (!filterAllows(context, &position, 1)) return {};
    context.run->setGlyphAt(position, glyph);
    return {true, position + 1, 0};
}

// Ligature component indexes for the marks that directly follow each component, and the sum of
// the components' own component counts.
uint32_t numberAttachedMarks(LookupContext& context, const PositionList& matched, uint32_t ligature) {
    ShapingBuffer& run = *context.run;
    bool ligatureClass = glyphClass(context, ligature) == kLigatureGlyph;
    uint32_t sum = 0;
    for (uint32_t k = 0; k < matched.count(); ++k) {
        // Marks after the last component are followed up to the end of the context, but the walk
        // stops at the first glyph that is not a mark.
        uint32_t limit = k + 1 < matched.count() ? matched[k + 1] : context.end;
        for (uint32_t p = matched[k] + 1; p < limit && glyphClass(context, run.glyphAt(p)) == kMarkGlyph; ++p) {
            uint32_t index = ligatureClass ? sum + run.componentIndexOf(p) : 0;
            if (index <= kMaxComponentValue) run.setComponentIndex(p, static_cast<uint16_t>(index));
        }
        sum += run.componentCountOf(matched[k]);
    }
    return sum;
}

}  // namespace

SubtableResult applySingleSubstitution(LookupContext& context, uint16_t format) {
    SfntTable& table = *context.table;
    uint32_t glyph = 0;
    if (format == 1) {
        // The mask makes the addition wrap at 16 bits, so a stored delta of 0xFFFF turns glyph 10
        // into glyph 9.
        glyph = (context.run->glyphAt(context.position) + table.readU16(context.status, uint64_t{context.subtable} + 4)) &
                0xFFFF;
    } else {
        glyph = table.readU16(context.status, uint64_t{context.subtable} + 6 + 2 * uint64_t{context.coverageIndex});
    }
    if (failed(context.status)) return {};
    return replaceCurrent(context, glyph);
}

SubtableResult applySequenceSubstitution(LookupContext& context) {
    SfntTable& table = *context.table;
    // A zero offset is not special: the sequence is then read from the start of the layout table.
    uint64_t sequence = table.readU16(context.status, uint64_t{context.subtable} + 6 + 2 * uint64_t{context.coverageIndex});
    // Offsets count from the subtable, so a zero offset makes the subtable's own first bytes the
    // sequence.
    sequence += context.subtable;
    uint16_t count = table.readU16(context.status, sequence);
    if (failed(context.status)) return {};
    if (count == 0) {
        setFontStatus(context.status, kEmptySequence);
        return {};
    }
    // The glyph array is never sized beyond what the table's bytes hold.
    if (sequence + 2 + 2 * uint64_t{count} > table.length()) {
        (void)table.readU16(context.status, sequence + 2 * uint64_t{count});
        return {};
    }
    auto* glyphs = static_cast<uint32_t*>(context.allocator->allocate(sizeof(uint32_t) * count));
    if (!glyphs) {
        setFontStatus(context.status, kSequenceAllocation);
        return {};
    }
    for (uint32_t i = 0; i < count; ++i) glyphs[i] = table.readU16(context.status, sequence + 2 + 2 * uint64_t{i});
    // From here on there is no early return, so the glyph array is released whether or not the
    // substitution applies.
    SubtableResult result;
    uint32_t position = context.position;
    if (!failed(context.status) && filterAllows(context, &position, 1)) {
        context.run->replaceWithSequence(position, glyphs, count);
        // Three glyphs written at position 4 continue at 7, with the run 2 longer.
        result = {true, position + count, static_cast<int32_t>(count) - 1};
    }
    context.allocator->release(glyphs);
    return result;
}

SubtableResult applyAlternateSubstitution(LookupContext& context) {
    uint32_t set = indexedTable(context);
    uint16_t count = context.table->readU16(context.status, set);
    // An empty set simply does not apply, whereas an empty sequence sets a failure status.
    if (count == 0 || failed(context.status)) return {};
    // The first alternate of the set is the one used.
    uint16_t glyph = context.table->readU16(context.status, uint64_t{set} + 2);
    if (failed(context.status)) return {};
    return replaceCurrent(context, glyph);
}

// Tries the set's ligatures in table order and applies the first whose components all match and
// pass the filter.
SubtableResult applyLigatureSubstitution(LookupContext& context) {
    SfntTable& table = *context.table;
    ShapingBuffer& run = *context.run;
    FontStatus* status = context.status;
    uint32_t set = indexedTable(context);
    uint16_t ligatureCount = table.readU16(status, set);
    for (uint32_t l = 0; l < ligatureCount && !failed(status); ++l) {
        uint64_t ligature = uint64_t{set} + table.readU16(status, uint64_t{set} + 2 + 2 * uint64_t{l});
        uint16_t components = table.readU16(status, ligature + 2);
        if (components == 0) continue;
        PositionList matched(context);
        if (!matched.push(context.position)) return {};
        bool adjacent = true;
        bool matches = true;
        // The component count includes the first glyph, which is already at the current position,
        // so the stored list starts with k = 1 at ligature + 4.
        for (uint32_t k = 1; k < components; ++k) {
            const uint16_t component = table.readU16(status, ligature + 2 + 2 * uint64_t{k});
            int64_t next = nextFitting(context, matched[k - 1], context.end,
                                       [&](uint32_t p) { return run.glyphAt(p) == component; });
            if (next < 0 || run.glyphAt(static_cast<uint32_t>(next)) != component) {
                matches = false;
                break;
            }
            adjacent = adjacent && static_cast<uint32_t>(next) == matched[k - 1] + 1;
            if (!matched.push(static_cast<uint32_t>(next))) return {};
        }
        if (!matches || failed(status) || !filterAllows(context, matched.data(), matched.count())) continue;
        uint32_t glyph = table.readU16(status, ligature);
        // Component counts are summed before the merge removes the entries that hold them.
        uint32_t sum = context.gdef ? numberAttachedMarks(context, matched, glyph) : 0;
        if (!context.gdef) {
            for (uint32_t k = 0; k < matched.count(); ++k) sum += run.componentCountOf(matched[k]);
        }
        uint32_t last = matched[matched.count() - 1];
        // Adjacent components fold as one range; otherwise the glyphs skipped between them have to
        // survive, after the ligature.
        if (adjacent) {
            run.mergeRange(context.position, last + 1, glyph);
        } else {
            run.mergeComponents(matched.data(), matched.count(), glyph);
        }
        uint32_t count = glyphClass(context, glyph) == kLigatureGlyph ? sum : 1;
        if (count <= kMaxComponentValue) run.setComponentCount(context.position, static_cast<uint16_t>(count));
        // For components at 3, 5 and 6, the skipped glyph 4 stays at 4 and the glyph after 6 moves
        // to 6 + 2 - 3 = 5, with the run 2 shorter.
        return {true, last + 2 - components, 1 - static_cast<int32_t>(components)};
    }
    return {};
}

}  // namespace lumio::fonts
