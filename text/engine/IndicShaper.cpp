// Indic and Khmer syllables: the consonant chain of each syllable classed for the basic form
// features (reph, below-, post- and pre-base forms, half forms), the features applied one by one,
// then the syllable put into its final order before the presentation features.

#include <iterator>

#include "text/engine/ScriptShaperSteps.h"
#include "text/engine/ShapingFlags.h"
#include "text/engine/TextAnalysis.h"
#include "text/fonts/FaceLayout.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {

namespace {

using fonts::fontTag;

#include "text/engine/IndicCategories.inc"

constexpr fonts::FontStatus kIndicAllocation =
    fonts::fontCode(12, fonts::FontComponent::ParagraphComposer, fonts::FailureKind::Allocation);

// Types of the category byte (bits 0-2) and its positions (bits 4-5).
enum IndicCategoryType : uint32_t {
    kIndicOther = 0,
    kIndicConsonant = 1,
    kIndicVirama = 2,
    kIndicIndependentVowel = 3,
    kIndicMatra = 4,
    kIndicNukta = 5,
    kIndicModifier = 6
};
enum IndicCategoryPosition : uint32_t {
    kIndicPreBase = 0,
    kIndicPostBase = 1,
    kIndicAboveBase = 2,
    kIndicBelowBase = 3
};
constexpr uint32_t kIndicRephBit = 0x10;
constexpr uint32_t kIndicAttachedMatraBit = 0x40;
constexpr uint32_t kIndicFullMask = 3;  // the ligature mask inside a syllable: every form may join
constexpr uint32_t kIndicHalfFormMask = 1;       // a virama a half form may take, no conjunct
constexpr uint32_t kIndicVisibleViramaMask = 2;  // a virama that stays visible: no half form
// The class of a nukta that a ZWNJ parts from its consonant: still a nukta, no longer below the
// consonant, so it takes no below-base form.
constexpr uint32_t kIndicPartedNukta = 37;
constexpr uint32_t kDottedCircle = 0x25CC;
// The class of a joiner kept in its syllable: of no category type, so it stays in place.
constexpr uint32_t kIndicKeptJoiner = 0x08;

uint32_t indicType(uint32_t category) { return category & 7; }
uint32_t indicPosition(uint32_t category) { return (category >> 4) & 3; }
bool isIndicReph(uint32_t c) { return (c & 0x17) == 0x11; }
bool isIndicBelowForm(uint32_t c) { return (c & 0xC7) == 0x41; }
bool isIndicPostForm(uint32_t c) { return (c & 0xC7) == 0x81; }
bool isIndicPreForm(uint32_t c) { return (c & 0xC7) == 0xC1; }

uint32_t indicClassAt(const fonts::ShapingBuffer& run, uint32_t position) {
    return shapingClassOf(run.flagsOf(position));
}
void setIndicClass(fonts::ShapingBuffer& run, uint32_t position, uint32_t value) {
    run.setFlags(position, withShapingClass(run.flagsOf(position), value));
}
uint32_t indicMaskAt(const fonts::ShapingBuffer& run, uint32_t position) {
    return run.flagsOf(position) & kLigatureMaskBits;
}
void setIndicMask(fonts::ShapingBuffer& run, uint32_t position, uint32_t mask) {
    run.setFlags(position, withLigatureMask(run.flagsOf(position), mask));
}

// The syllable number of an entry (kSyllableBits of its flags): glyphs that substitutions make from
// a syllable's characters keep it, so syllables stay apart after the basic features.
uint32_t indicSyllableOf(const fonts::ShapingBuffer& run, uint32_t position) {
    return (run.flagsOf(position) & kSyllableBits) >> kSyllableShift;
}

struct IndicSplitMatra {
    uint32_t code;
    uint32_t parts[3];
    uint32_t count;
};
// Matras written in two or three parts, by their canonical decompositions.
constexpr IndicSplitMatra kIndicSplitMatras[] = {
    {0x09CB, {0x09C7, 0x09BE}, 2}, {0x09CC, {0x09C7, 0x09D7}, 2},         {0x0B48, {0x0B47, 0x0B56}, 2},
    {0x0B4B, {0x0B47, 0x0B3E}, 2}, {0x0B4C, {0x0B47, 0x0B57}, 2},         {0x0BCA, {0x0BC6, 0x0BBE}, 2},
    {0x0BCB, {0x0BC7, 0x0BBE}, 2}, {0x0BCC, {0x0BC6, 0x0BD7}, 2},         {0x0C48, {0x0C46, 0x0C56}, 2},
    {0x0CC0, {0x0CBF, 0x0CD5}, 2}, {0x0CC7, {0x0CC6, 0x0CD5}, 2},         {0x0CC8, {0x0CC6, 0x0CD6}, 2},
    {0x0CCA, {0x0CC6, 0x0CC2}, 2}, {0x0CCB, {0x0CC6, 0x0CC2, 0x0CD5}, 3}, {0x0D4A, {0x0D46, 0x0D3E}, 2},
    {0x0D4B, {0x0D47, 0x0D3E}, 2}, {0x0D4C, {0x0D46, 0x0D57}, 2},         {0x0DDA, {0x0DD9, 0x0DCA}, 2},
    {0x0DDC, {0x0DD9, 0x0DCF}, 2}, {0x0DDD, {0x0DD9, 0x0DCF, 0x0DCA}, 3}, {0x0DDE, {0x0DD9, 0x0DDF}, 2},
};

// Khmer vowels whose first part (U+17C1) is written before the base.
constexpr uint32_t kKhmerSplitVowels[] = {0x17BE, 0x17BF, 0x17C0, 0x17C4, 0x17C5};

// Feature tests over the matched glyphs.
bool everyIndicGlyph(const FeatureMatch& match, bool (*test)(uint32_t)) {
    for (uint32_t i = 0; i < match.count; ++i) {
        if (!test(indicClassAt(match.run, match.positions[i]))) return false;
    }
    return true;
}
// Consonants and viramas; a joiner only where the lookup names it (a chillu), which asks for the
// joined form whatever the joiner's mark.
bool indicAkhandTest(const FeatureMatch& match, uint32_t) {
    bool namesJoiner = false;
    for (uint32_t i = 0; i < match.count; ++i) {
        const uint32_t c = indicClassAt(match.run, match.positions[i]);
        if (c == kIndicKeptJoiner) {
            namesJoiner = true;
        } else if (c != 1 && c != 2) {
            return false;
        }
    }
    return namesJoiner || ligatureMaskAllows(match, kIndicFullMask);
}
bool indicRephTest(const FeatureMatch& match, uint32_t) { return everyIndicGlyph(match, isIndicReph); }
bool indicPreFormTest(const FeatureMatch& match, uint32_t) { return everyIndicGlyph(match, isIndicPreForm); }
bool indicBelowFormTest(const FeatureMatch& match, uint32_t) {
    return everyIndicGlyph(match, [](uint32_t c) { return isIndicBelowForm(c) || (c & 0x37) == 0x35; });
}
bool indicAboveMatraTest(const FeatureMatch& match, uint32_t) {
    return everyIndicGlyph(match, [](uint32_t c) { return (c & 0x37) == 0x24; });
}
bool indicPostFormTest(const FeatureMatch& match, uint32_t) {
    return everyIndicGlyph(match, [](uint32_t c) { return isIndicPostForm(c) || (c & 0x37) == 0x14; });
}
// Every matched glyph starts a word: it leads a syllable that starts one (after the final order, so
// a matra put ahead of the base behind a virama does not).
bool indicWordStartTest(const FeatureMatch& match, uint32_t) {
    for (uint32_t i = 0; i < match.count; ++i) {
        const uint32_t position = match.positions[i];
        if (!(match.run.flagsOf(position) & kWordStartFlag)) return false;
        if (position > 0 && indicSyllableOf(match.run, position - 1) == indicSyllableOf(match.run, position)) {
            return false;
        }
    }
    return true;
}

constexpr ShapingFeature kIndicBasicFeatures[] = {
    {fontTag("ccmp"), nullptr, 0},
    {fontTag("locl"), nullptr, 0},
    // A joiner between a consonant and its nukta keeps the two apart: no nukta form. The usual rule
    // list gives nukt no test; the full mask is kept as the shaping the tests compare with does.
    {fontTag("nukt"), ligatureMaskAllows, kIndicFullMask},
    {fontTag("akhn"), indicAkhandTest, 0},
    {fontTag("rphf"), indicRephTest, 0},
    {fontTag("rkrf"), ligatureMaskAllows, kIndicFullMask},
    {fontTag("pref"), indicPreFormTest, 0},
    {fontTag("blwf"), indicBelowFormTest, 0},
    {fontTag("abvf"), indicAboveMatraTest, 0},
    {fontTag("pstf"), indicPostFormTest, 0},
    {fontTag("half"), ligatureMaskAllows, kIndicHalfFormMask},
    {fontTag("vatu"), nullptr, 0},
    {fontTag("cjct"), ligatureMaskAllows, kIndicFullMask},
};
constexpr uint32_t kIndicBelowFormFeature = 7;
constexpr ShapingFeature kIndicPresentationFeatures[] = {
    {fontTag("init"), indicWordStartTest, 0},
    {fontTag("pres"), ligatureMaskAllows, kIndicFullMask},
    {fontTag("clig"), ligatureMaskAllows, kIndicFullMask},
    {fontTag("abvs"), ligatureMaskNonZero, 0},
    {fontTag("blws"), ligatureMaskNonZero, 0},
    {fontTag("psts"), ligatureMaskNonZero, 0},
    {fontTag("haln"), nullptr, 0},
};
constexpr ShapingFeature kIndicPositioning[] = {
    {fontTag("abvm"), nullptr, 0}, {fontTag("blwm"), nullptr, 0}, {fontTag("dist"), nullptr, 0}};

struct IndicOldStyleTag {
    uint32_t newTag, oldTag;
};
// Every Indic script's fonts may be of the older layout: a font of Oriya, Tamil, Telugu or Malayalam
// registered under its old tag alone would otherwise get none of its forms.
constexpr IndicOldStyleTag kIndicOldStyleTags[] = {
    {fontTag("dev2"), fontTag("deva")}, {fontTag("bng2"), fontTag("beng")}, {fontTag("gjr2"), fontTag("gujr")},
    {fontTag("gur2"), fontTag("guru")}, {fontTag("knd2"), fontTag("knda")}, {fontTag("ory2"), fontTag("orya")},
    {fontTag("tml2"), fontTag("taml")}, {fontTag("tel2"), fontTag("telu")}, {fontTag("mlm2"), fontTag("mlym")},
};

bool isIndicJoiner(uint32_t cp) { return cp == 0x200D || cp == 0x200C; }

// Telugu and Sinhala write the reph as ra, virama and ZWJ; a ra and virama alone join the
// consonant after them.
bool writesRephWithJoiner(uint32_t cp) { return (cp >= 0x0C00 && cp < 0x0C80) || (cp >= 0x0D80 && cp < 0x0E00); }

// The entry before position that is not a kept joiner; first when there is none.
uint32_t indicEntryBefore(const fonts::ShapingBuffer& run, uint32_t first, uint32_t position) {
    uint32_t k = position - 1;
    while (k > first && run.isJoiner(k)) --k;
    return k;
}

// One syllable's classes and ligature masks, on characters; [first, end) of the run. A joiner
// after a consonant or a virama stays in the syllable as a control glyph of its own, so the font's
// lookups that name it (eyelash ra, rakaransaya, chillu) see it, and leaves its mark on the entry
// after it; it folds into the glyph before it once the substitutions are done (foldIndicJoiners).
void analyseIndicSyllable(fonts::ShapingBuffer& run, uint32_t first, uint32_t end) {
    for (uint32_t k = first; k < end; ++k) setIndicMask(run, k, kIndicFullMask);
    for (uint32_t k = first + 1; k < end; ++k) {
        const uint32_t cp = run.glyphAt(k);
        // Joiners in a row all go with the letter before them.
        const uint32_t letter = indicEntryBefore(run, first, k);
        const uint32_t before = indicType(indicCategory(run.glyphAt(letter)));
        if (!isIndicJoiner(cp) || (before != kIndicConsonant && before != kIndicVirama)) continue;
        run.setFlags(k, run.flagsOf(k) | kControlFlag | kZeroAdvanceFlag | fonts::ShapingBuffer::kJoinerFlag);
        if (k + 1 < end) setIndicMask(run, k + 1, cp == 0x200D ? 1 : 0);
        // After a virama a ZWNJ asks for the visible virama (no half form may take it, a ligature
        // of the letter and its virama may), a ZWJ for the half form: neither lets the virama join
        // a reph or a conjunct.
        if (before == kIndicVirama)
            setIndicMask(run, letter, cp == 0x200D ? kIndicHalfFormMask : kIndicVisibleViramaMask);
    }
    uint32_t chainEnd = first;
    for (; chainEnd < end; ++chainEnd) {
        uint32_t type = indicType(indicCategory(run.glyphAt(chainEnd)));
        if (type != kIndicConsonant && type != kIndicVirama && type != kIndicIndependentVowel && type != kIndicNukta &&
            !run.isJoiner(chainEnd))
            break;
    }
    // A joiner that ends the chain belongs after it.
    while (chainEnd > first + 1 && run.isJoiner(chainEnd - 1)) --chainEnd;
    for (uint32_t k = first; k < end; ++k) {
        const uint32_t category = indicCategory(run.glyphAt(k));
        uint32_t value = category;
        if (run.isJoiner(k)) {
            value = kIndicKeptJoiner;
        } else if (k < chainEnd) {
            const uint32_t type = indicType(category);
            if (type == kIndicNukta) {
                value = k > first && indicMaskAt(run, k) == 0 ? kIndicPartedNukta : category;
            } else {
                value = type == kIndicVirama ? 2 : 1;
            }
        }
        setIndicClass(run, k, value);
    }
    // A chain that ends in a virama lets it join nothing after it, unless a ZWJ asks for its half
    // form or chillu.
    if (chainEnd > first && indicType(indicCategory(run.glyphAt(chainEnd - 1))) == kIndicVirama &&
        !(chainEnd < end && run.isJoiner(chainEnd) && run.glyphAt(chainEnd) == 0x200D))
        setIndicMask(run, chainEnd - 1, 0);
    const uint32_t lead = indicCategory(run.glyphAt(first));
    // Where the reph is written with a ZWJ after the virama, only that ZWJ makes it; elsewhere any
    // joiner after the virama stops it.
    const bool rephByJoiner = writesRephWithJoiner(run.glyphAt(first));
    const bool reph = chainEnd - first > 1 && indicType(lead) == kIndicConsonant && (lead & kIndicRephBit) &&
                      indicType(indicCategory(run.glyphAt(first + 1))) == kIndicVirama &&
                      (rephByJoiner ? first + 2 < end && run.isJoiner(first + 2) && run.glyphAt(first + 2) == 0x200D
                                    : indicMaskAt(run, first + 1) == kIndicFullMask);
    if (reph) {
        setIndicClass(run, first, lead);
        setIndicClass(run, first + 1, lead);
        // The ZWJ that writes the reph moves with it.
        if (rephByJoiner) setIndicClass(run, first + 2, lead);
    }
    // The reph's own virama never counts for the consonant after it.
    for (uint32_t k = chainEnd; k > first + (reph ? 3 : 1); --k) {
        const uint32_t consonant = k - 1;
        const uint32_t category = indicCategory(run.glyphAt(consonant));
        if (indicType(category) != kIndicConsonant || !(category & 0xC0)) continue;
        const uint32_t virama = indicEntryBefore(run, first, consonant);
        // A ZWJ before the virama (mask 1) keeps the form and stops only a reph; a ZWNJ stops both.
        if (virama < first + (reph ? 2 : 0) || indicType(indicCategory(run.glyphAt(virama))) != kIndicVirama ||
            !(indicMaskAt(run, virama) & kIndicHalfFormMask))
            continue;
        setIndicClass(run, virama, category & ~kIndicRephBit);
        setIndicClass(run, consonant, category & ~kIndicRephBit);
    }
}

// The joiners the analysis kept, after the substitutions: each folds into the glyph before it, as
// the common control treatment folds a joiner inside a word.
uint32_t foldIndicJoiners(fonts::ShapingBuffer& run, uint32_t end) {
    for (uint32_t k = end; k-- > 1;) {
        if (!run.isJoiner(k)) continue;
        run.mergeRange(k - 1, k + 1, run.glyphAt(k - 1));
        --end;
    }
    return end;
}

// The place of a glyph after the base cluster in the final order (step 4 of the reordering).
enum IndicPlace : uint8_t {
    kIndicAfterCluster,
    kIndicAttachedAbove,
    kIndicAttachedBelow,
    kIndicAttachedPost,
    kIndicBelowForms,
    kIndicBelowMatras,
    kIndicBelowModifiers,
    kIndicAboveMatras,
    kIndicPostForms,
    kIndicPostMatras,
    kIndicAboveModifiers,
    kIndicPostModifiers,
    kIndicBeforeBase
};
IndicPlace indicPlaceOf(uint32_t c, IndicPlace previous) {
    const uint32_t position = indicPosition(c);
    switch (indicType(c)) {
        case kIndicConsonant:
            if (isIndicBelowForm(c)) return kIndicBelowForms;
            if (isIndicPostForm(c)) return kIndicPostForms;
            if (isIndicPreForm(c)) return kIndicBeforeBase;
            return previous;
        case kIndicNukta: return kIndicBelowForms;
        case kIndicMatra:
            if (position == kIndicPreBase) return kIndicBeforeBase;
            if (c & kIndicAttachedMatraBit) {
                return position == kIndicAboveBase   ? kIndicAttachedAbove
                       : position == kIndicBelowBase ? kIndicAttachedBelow
                                                     : kIndicAttachedPost;
            }
            return position == kIndicBelowBase   ? kIndicBelowMatras
                   : position == kIndicAboveBase ? kIndicAboveMatras
                                                 : kIndicPostMatras;
        case kIndicModifier:
            return position == kIndicBelowBase   ? kIndicBelowModifiers
                   : position == kIndicAboveBase ? kIndicAboveModifiers
                                                 : kIndicPostModifiers;
        // Any other glyph stays where it is: with the glyph before it, or after the base cluster
        // when that glyph goes ahead of the base (the virama that ends a split Sinhala matra).
        default: return previous == kIndicBeforeBase ? kIndicAfterCluster : previous;
    }
}

// Puts one syllable [first, end) into its final order; order is scratch room for end - first entries.
void reorderIndicSyllable(fonts::ShapingBuffer& run, uint32_t first, uint32_t end, uint32_t* order, uint8_t* places) {
    uint32_t reph = 0;
    while (first + reph < end && isIndicReph(indicClassAt(run, first + reph))) ++reph;
    uint32_t clusterEnd = first + reph;
    int64_t lastVirama = -1;
    for (; clusterEnd < end; ++clusterEnd) {
        const uint32_t c = indicClassAt(run, clusterEnd);
        const uint32_t type = indicType(c);
        if (c != 1 && type != kIndicOther && type != kIndicNukta && type != kIndicVirama) break;
        if (type == kIndicVirama) lastVirama = clusterEnd;
    }
    IndicPlace previous = kIndicAfterCluster;
    for (uint32_t k = clusterEnd; k < end; ++k)
        places[k - first] = previous = indicPlaceOf(indicClassAt(run, k), previous);
    // The final sequence, as run positions.
    uint32_t n = 0;
    auto addPlace = [&](IndicPlace place) {
        for (uint32_t k = clusterEnd; k < end; ++k) {
            if (places[k - first] == place) order[n++] = k;
        }
    };
    const uint32_t beforeBaseAfter = lastVirama >= 0 ? static_cast<uint32_t>(lastVirama) + 1 : first + reph;
    for (uint32_t k = first + reph; k < clusterEnd; ++k) {
        if (k == beforeBaseAfter) addPlace(kIndicBeforeBase);
        order[n++] = k;
    }
    if (beforeBaseAfter >= clusterEnd) addPlace(kIndicBeforeBase);
    for (int place = kIndicAfterCluster; place <= kIndicAboveMatras; ++place) addPlace(static_cast<IndicPlace>(place));
    const bool rephAfterPostForms = reph > 0 && (indicClassAt(run, first) & 0x37) == 0x31;
    auto addReph = [&] {
        for (uint32_t k = first; k < first + reph; ++k) order[n++] = k;
    };
    if (!rephAfterPostForms) addReph();
    addPlace(kIndicPostForms);
    addPlace(kIndicPostMatras);
    if (rephAfterPostForms) addReph();
    addPlace(kIndicAboveModifiers);
    addPlace(kIndicPostModifiers);
    // Moves the entries into that order; `order` follows the moves.
    for (uint32_t target = 0; target < n; ++target) {
        const uint32_t from = order[target];
        run.moveEntry(from, first + target);
        for (uint32_t later = target + 1; later < n; ++later) {
            if (order[later] >= first + target && order[later] < from) ++order[later];
        }
    }
}

// A syllable that starts with a virama, matra, nukta or modifier has no letter to sit on: a
// dotted circle is put before its first mark to carry the marks, as a reader expects to see a
// broken cluster. False when the scratch room could not be had.
bool carryBrokenClusters(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run) {
    const uint32_t count = run.glyphCount();
    auto* codes = static_cast<int32_t*>(allocator.allocate(sizeof(int32_t) * count + count + 1));
    if (!codes) {
        fonts::setFontStatus(status, kIndicAllocation);
        return false;
    }
    auto* atomStart = reinterpret_cast<uint8_t*>(codes + count);
    for (uint32_t i = 0; i < count; ++i) codes[i] = static_cast<int32_t>(run.glyphAt(i));
    markAtoms(codes, static_cast<int32_t>(count), atomStart);
    // From the last atom, so that each insertion leaves the positions still to come in place.
    for (uint32_t i = count; i-- > 0;) {
        if (!atomStart[i]) continue;
        const uint32_t type = indicType(indicCategory(static_cast<uint32_t>(codes[i])));
        if (type != kIndicVirama && type != kIndicMatra && type != kIndicNukta && type != kIndicModifier) continue;
        const uint32_t carried[] = {kDottedCircle, static_cast<uint32_t>(codes[i])};
        run.replaceWithSequence(i, carried, 2);
    }
    allocator.release(codes);
    return true;
}

}  // namespace

uint32_t indicCategory(uint32_t cp) {
    if (cp == 0x20 || cp == 0xA0 || cp == kDottedCircle) return kIndicConsonant;
    if (cp >= 0x0900 && cp < 0x0E00) return kIndicCategories[cp - 0x0900];
    if (cp >= 0x1780 && cp < 0x1800) return kKhmerCategories[cp - 0x1780];
    return 0;
}

void analyseIndic(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run, bool khmer,
                  bool dottedCircle) {
    for (uint32_t i = 0; i < run.glyphCount(); ++i) {
        const uint32_t cp = run.glyphAt(i);
        if (khmer) {
            for (uint32_t vowel : kKhmerSplitVowels) {
                if (cp != vowel) continue;
                const uint32_t parts[] = {0x17C1, cp};
                run.replaceWithSequence(i, parts, 2);
                ++i;
                break;
            }
            continue;
        }
        for (const IndicSplitMatra& matra : kIndicSplitMatras) {
            if (cp != matra.code) continue;
            run.replaceWithSequence(i, matra.parts, matra.count);
            i += matra.count - 1;
            break;
        }
    }
    if (run.status() != 0 || run.glyphCount() == 0) return;
    if (dottedCircle && !carryBrokenClusters(allocator, status, run)) return;
    const uint32_t count = run.glyphCount();
    if (run.status() != 0) return;
    auto* codes = static_cast<int32_t*>(allocator.allocate(sizeof(int32_t) * count + count + 1));
    if (!codes) {
        fonts::setFontStatus(status, kIndicAllocation);
        return;
    }
    auto* atomStart = reinterpret_cast<uint8_t*>(codes + count);
    for (uint32_t i = 0; i < count; ++i) codes[i] = static_cast<int32_t>(run.glyphAt(i));
    markAtoms(codes, static_cast<int32_t>(count), atomStart);
    uint32_t syllable = 0;
    for (uint32_t i = 0; i < count; ++i) syllable += atomStart[i];
    for (uint32_t end = count; end > 0;) {
        uint32_t first = end - 1;
        while (first > 0 && !atomStart[first]) --first;
        --syllable;
        const bool wordStart = first == 0 || fonts::isWhiteSpace(codes[first - 1]);
        analyseIndicSyllable(run, first, end);
        for (uint32_t k = first; k < end; ++k) {
            uint32_t flags = (run.flagsOf(k) & ~kSyllableBits) | ((syllable & 0xFF) << kSyllableShift);
            run.setFlags(k, wordStart ? flags | kWordStartFlag : flags & ~kWordStartFlag);
        }
        end = first;
    }
    allocator.release(codes);
    prepareControls(allocator, status, run, kAllLigatures, 0);
}

uint32_t shapeIndic(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t scriptTag,
                    const ShapingOptions& options) {
    ShapingFeature basic[std::size(kIndicBasicFeatures)];
    for (uint32_t i = 0; i < std::size(kIndicBasicFeatures); ++i) basic[i] = kIndicBasicFeatures[i];
    if (!fonts::layoutHasScript(status, face, true, scriptTag, fontTag("dflt"))) {
        for (const IndicOldStyleTag& tags : kIndicOldStyleTags) {
            if (tags.newTag != scriptTag) continue;
            scriptTag = tags.oldTag;
            basic[kIndicBelowFormFeature] = {fontTag("blwf"), ligatureMaskAllows, kIndicFullMask};
            // Old-style fonts expect each consonant form's letter before its virama.
            for (uint32_t i = 0; i + 1 < run.glyphCount(); ++i) {
                const uint32_t c = indicClassAt(run, i);
                if (indicType(c) == kIndicConsonant && (c & 0xC0) && !isIndicReph(c)) {
                    run.moveEntry(i, i + 1);
                    ++i;
                }
            }
        }
    }
    uint32_t end = run.glyphCount();
    for (const ShapingFeature& feature : basic) {
        end = applySubstitutions(face, status, run, 0, end, scriptTag, options, &feature, 1);
    }
    auto* scratch = static_cast<uint32_t*>(face.allocator->allocate(sizeof(uint32_t) * end + end + 1));
    if (!scratch) {
        fonts::setFontStatus(status, kIndicAllocation);
        return end;
    }
    auto* places = reinterpret_cast<uint8_t*>(scratch + end);
    for (uint32_t first = 0; first < end;) {
        uint32_t syllableEnd = first + 1;
        while (syllableEnd < end && indicSyllableOf(run, syllableEnd) == indicSyllableOf(run, first)) ++syllableEnd;
        reorderIndicSyllable(run, first, syllableEnd, scratch, places);
        first = syllableEnd;
    }
    face.allocator->release(scratch);
    end = applySubstitutions(face, status, run, 0, end, scriptTag, options, kIndicPresentationFeatures,
                             static_cast<uint32_t>(std::size(kIndicPresentationFeatures)));
    end = foldIndicJoiners(run, end);
    // ccmp, locl and clig ran in the passes above: the default list leaves them out.
    uint32_t applied[std::size(kIndicBasicFeatures) + std::size(kIndicPresentationFeatures)];
    uint32_t appliedCount = 0;
    for (const ShapingFeature& feature : kIndicBasicFeatures) applied[appliedCount++] = feature.tag;
    for (const ShapingFeature& feature : kIndicPresentationFeatures) applied[appliedCount++] = feature.tag;
    ScriptFeatures extra{nullptr, 0, kIndicPositioning, static_cast<uint32_t>(std::size(kIndicPositioning)),
                         applied, appliedCount};
    return applyFeatures(face, status, run, 0, end, scriptTag, options, extra);
}

}  // namespace lumio::text
