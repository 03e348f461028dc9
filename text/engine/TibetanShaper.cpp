// Tibetan: vowel signs split into their parts, and the marks of a stack put into one order so that
// the font's stacking rules see subjoined letters before vowels.

#include <iterator>

#include "text/engine/ScriptShaperSteps.h"
#include "text/engine/ShapingFlags.h"
#include "text/engine/TextAnalysis.h"
#include "text/fonts/FontTag.h"

namespace lumio::text {

namespace {

using fonts::fontTag;

constexpr fonts::FontStatus kTibetanAllocation =
    fonts::fontCode(11, fonts::FontComponent::ParagraphComposer, fonts::FailureKind::Allocation);

// The first `count` entries of parts are used; with two parts the third is 0.
struct TibetanDecomposition {
    uint32_t code;
    uint32_t parts[3];
    uint32_t count;
};
// No part is itself a code of this table, so one pass decomposes completely. The parts are already
// in the order tibetanMarkOrder gives.
constexpr TibetanDecomposition kTibetanDecompositions[] = {
    {0x0F73, {0x0F71, 0x0F72}, 2},         {0x0F75, {0x0F71, 0x0F74}, 2}, {0x0F76, {0x0FB2, 0x0F80}, 2},
    {0x0F77, {0x0FB2, 0x0F71, 0x0F80}, 3}, {0x0F78, {0x0FB3, 0x0F80}, 2}, {0x0F79, {0x0FB3, 0x0F71, 0x0F80}, 3},
    {0x0F81, {0x0F71, 0x0F80}, 2},
};

// The order of the marks after a stack's first letter.
int tibetanMarkOrder(uint32_t cp) {
    if (cp == 0x0F39) return 1;
    // Subjoined letters rank ahead of the vowel signs below.
    if (cp >= 0x0F90 && cp <= 0x0FBC) return 2;
    if (cp == 0x0F71) return 3;
    if (cp == 0x0F74) return 4;
    if (cp == 0x0F84) return 5;
    if (cp == 0x0F72 || (cp >= 0x0F7A && cp <= 0x0F7E) || cp == 0x0F80) return 6;
    if (cp == 0x0F82 || cp == 0x0F83) return 7;
    if (cp == 0x0F86 || cp == 0x0F87) return 8;
    if (cp == 0x0F18 || cp == 0x0F35 || cp == 0x0F37 || cp == 0x0F7F || cp == 0x0FC6) return 9;
    // Characters not listed rank lowest and so sort ahead of the marks.
    return 0;
}

// The OpenType above-base and below-base features: substitutions here, mark positioning in the
// next array.
constexpr ShapingFeature kTibetanSubstitutions[] = {{fontTag("abvs"), nullptr, 0}, {fontTag("blws"), nullptr, 0}};
constexpr ShapingFeature kTibetanPositioning[] = {{fontTag("abvm"), nullptr, 0}, {fontTag("blwm"), nullptr, 0}};

}  // namespace

// Decomposes first, because atoms and mark order are worked out on the parts, then cleans and
// sorts atom by atom. If the allocation fails, the run is left decomposed but unsorted, with the
// status set.
void analyseTibetan(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run) {
    for (uint32_t i = 0; i < run.glyphCount(); ++i) {
        for (const TibetanDecomposition& d : kTibetanDecompositions) {
            if (run.glyphAt(i) != d.code) continue;
            run.replaceWithSequence(i, d.parts, d.count);
            if (run.status() != 0) return;
            // Steps over the parts just written; the loop's own increment does the last step.
            i += d.count - 1;
            break;
        }
    }
    uint32_t count = run.glyphCount();
    if (count == 0) return;
    // One block holds the codes followed by the count + 1 bytes markAtoms writes. The codes come
    // first for their alignment, and one release frees both.
    auto* codes = static_cast<int32_t*>(allocator.allocate(sizeof(int32_t) * count + count + 1));
    if (!codes) {
        fonts::setFontStatus(status, kTibetanAllocation);
        return;
    }
    auto* atomStart = reinterpret_cast<uint8_t*>(codes + count);
    // A snapshot: codes and atomStart keep the indices from before any removal, while the run
    // shrinks below.
    for (uint32_t i = 0; i < count; ++i) codes[i] = static_cast<int32_t>(run.glyphAt(i));
    markAtoms(codes, static_cast<int32_t>(count), atomStart);
    uint32_t position = 0;  // the entry of character `first`, behind it by the removals so far
    for (uint32_t first = 0; first < count;) {
        uint32_t end = first + 1;
        while (end < count && !atomStart[end]) ++end;
        uint32_t length = end - first;
        if (isSeparatorCharacter(codes[first])) {
            // A separator atom of whatever length leaves one space entry.
            run.mergeRange(position, position + length, 0x20);
            length = 1;
        } else {
            for (uint32_t k = position; k < position + length;) {
                if (isControlCharacter(static_cast<int32_t>(run.glyphAt(k)))) {
                    // The next entry slides into k, so k does not advance here.
                    run.removeRange(k, k + 1);
                    --length;
                } else {
                    ++k;
                }
            }
        }
        // A first letter with a single mark has nothing to sort.
        if (length > 2) {
            // A stable sort of the marks by adjacent exchanges.
            for (uint32_t pass = position + 1; pass < position + length; ++pass) {
                // Carries the lowest-ranked mark down to `pass`. The strict comparison keeps equal
                // marks in their order, and the atom's first entry never moves. For example 0F40
                // 0F72 0F71 has marks ranked 6 and 3 and becomes 0F40 0F71 0F72.
                for (uint32_t k = position + length - 1; k > pass; --k) {
                    if (tibetanMarkOrder(run.glyphAt(k)) < tibetanMarkOrder(run.glyphAt(k - 1)))
                        run.moveEntry(k, k - 1);
                }
            }
        }
        // Advances by what is left of the atom, while `first` advances by its original length.
        position += length;
        first = end;
    }
    allocator.release(codes);
    prepareControls(allocator, status, run, 0, 0);
}

ScriptFeatures tibetanFeatures() {
    return {kTibetanSubstitutions, static_cast<uint32_t>(std::size(kTibetanSubstitutions)), kTibetanPositioning,
            static_cast<uint32_t>(std::size(kTibetanPositioning))};
}

}  // namespace lumio::text
