#include "text/fonts/layout/LayoutCodes.h"
#include "text/fonts/layout/LookupContext.h"

namespace lumio::fonts {

using namespace layout_codes;

namespace {

constexpr uint16_t kGsubExtension = 7;
constexpr uint16_t kGposExtension = 9;

enum class Handler { None, Single, Sequence, Alternate, Ligature, Context, Chained, SinglePos, Pair, Cursive, Mark };

// The supported lookup types of each table with their highest supported subtable format.
struct LookupKind {
    bool gsub;
    uint16_t type;
    uint16_t maxFormat;
    Handler handler;
};
constexpr LookupKind kLookupKinds[] = {
    {true, 1, 2, Handler::Single},     {true, 2, 1, Handler::Sequence}, {true, 3, 1, Handler::Alternate},
    {true, 4, 1, Handler::Ligature},   {true, 5, 3, Handler::Context},  {true, 6, 3, Handler::Chained},
    {false, 1, 2, Handler::SinglePos}, {false, 2, 2, Handler::Pair},    {false, 3, 1, Handler::Cursive},
    {false, 4, 1, Handler::Mark},      {false, 5, 1, Handler::Mark},    {false, 6, 1, Handler::Mark},
    {false, 7, 3, Handler::Context},   {false, 8, 3, Handler::Chained},
};

Handler handlerFor(bool gsub, uint16_t type, uint16_t format) {
    for (const LookupKind& kind : kLookupKinds) {
        if (kind.gsub == gsub && kind.type == type) return format >= 1 && format <= kind.maxFormat ? kind.handler : Handler::None;
    }
    return Handler::None;
}

SubtableResult dispatchSubtable(LookupContext& context, uint16_t lookupType) {
    SfntTable& table = *context.table;
    FontStatus* status = context.status;
    uint16_t format = table.readU16(status, context.subtable);
    // An extension names the real type and moves to its subtable.
    if (lookupType == (context.isGsub ? kGsubExtension : kGposExtension)) {
        if (format != 1) {
            setFontStatus(status, kUnsupportedLookup);
            return {};
        }
        lookupType = table.readU16(status, uint64_t{context.subtable} + 2);
        context.subtable += table.readU32(status, uint64_t{context.subtable} + 4);
        format = table.readU16(status, context.subtable);
        if (failed(status)) return {};
    }
    Handler handler = handlerFor(context.isGsub, lookupType, format);
    if (handler == Handler::None) {
        setFontStatus(status, kUnsupportedLookup);
        return {};
    }
    if (handler == Handler::Mark && context.run->isNotMark(context.position)) return {};
    if ((handler == Handler::Context || handler == Handler::Chained) && format == 3) {
        return applyContextRules(context, format, handler == Handler::Chained);
    }
    uint32_t coverage = context.subtable + table.readU16(status, uint64_t{context.subtable} + 2);
    context.coverageIndex = coverageIndex(table, status, context.run->glyphAt(context.position), coverage);
    if (context.coverageIndex == kNotCovered || failed(status)) return {};
    switch (handler) {
        case Handler::Single:
            return applySingleSubstitution(context, format);
        case Handler::Sequence:
            return applySequenceSubstitution(context);
        case Handler::Alternate:
            return applyAlternateSubstitution(context);
        case Handler::Ligature:
            return applyLigatureSubstitution(context);
        case Handler::Context:
            return applyContextRules(context, format, false);
        case Handler::Chained:
            return applyContextRules(context, format, true);
        case Handler::SinglePos:
            return applySingleAdjustment(context, format);
        case Handler::Pair:
            return applyPairAdjustment(context, format);
        case Handler::Cursive:
            return applyCursiveAttachment(context);
        case Handler::Mark:
            return applyMarkAttachment(context, lookupType);
        case Handler::None:
            break;
    }
    return {};
}

}  // namespace

SubtableResult applySubtable(LookupContext& context, uint16_t lookupType) {
    // The subtable reads with a cell of its own: its decisions see only its own failures, and the
    // first of them is passed on to the caller's cell.
    FontStatus* outer = context.status;
    FontStatus own = 0;
    context.status = &own;
    SubtableResult result = dispatchSubtable(context, lookupType);
    context.status = outer;
    setFontStatus(outer, own);
    return result;
}

}  // namespace lumio::fonts
