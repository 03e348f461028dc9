#include "text/engine/ScriptShapers.h"

#include "text/engine/ScriptShaperSteps.h"
#include "text/engine/ShapingFlags.h"
#include "text/engine/TextAnalysis.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {

namespace {

constexpr fonts::FontStatus kShaperAllocation =
    fonts::fontCode(10, fonts::FontComponent::ParagraphComposer, fonts::FailureKind::Allocation);
constexpr int kFormatCategory = 10;          // Cf
constexpr int kNonspacingMarkCategory = 27;  // Mn
constexpr int kEnclosingMarkCategory = 26;   // Me
constexpr int kLowercaseCategory = 17;       // Ll
constexpr int kModifierLetterCategory = 18;  // Lm
constexpr int kTitlecaseCategory = 20;       // Lt
constexpr int kUppercaseCategory = 21;       // Lu
constexpr int kModifierSymbolCategory = 50;  // Sk
constexpr int32_t kZeroWidthJoiner = 0x200D;
constexpr int32_t kZeroWidthNonJoiner = 0x200C;

// The advance of the space glyph that stands in for a space character the font lacks: a part of an
// em, or the advance of another character's glyph.
struct SpaceSubstitute {
    int32_t code;
    int32_t emDivisor;  // 0: the advance of `reference`
    int32_t reference;
};
constexpr SpaceSubstitute kSpaceSubstitutes[] = {
    {0x00A0, 0, 0x20}, {0x2000, 2, 0},  {0x2001, 1, 0}, {0x2002, 2, 0},   {0x2003, 1, 0},
    {0x2004, 3, 0},    {0x2005, 4, 0},  {0x2006, 6, 0}, {0x2007, 0, '0'}, {0x2008, 0, '.'},
    {0x2009, 8, 0},    {0x200A, 24, 0}, {0x202F, 8, 0}, {0x205F, 5, 0},   {0x3000, 1, 0},
};

// The most characters of a base and its marks tried as one composed character.
constexpr uint32_t kMaxComposedLength = 8;
constexpr int kMarkMajorCategory = 3;  // Mc, Me, Mn

// A base at entry i with the marks after it: mapped one by one when the font has every glyph, else
// as the character that composes them when the font has that. Answers the entries mapped (0 when
// the entry has no marks after it or neither way serves).
uint32_t mapMarkedBase(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t i) {
    uint32_t end = i + 1;
    while (end < run.glyphCount() && end - i < kMaxComposedLength &&
           fonts::generalCategory(static_cast<int32_t>(run.glyphAt(end))) / 8 == kMarkMajorCategory) {
        ++end;
    }
    if (end == i + 1) return 0;
    int32_t codes[kMaxComposedLength];
    uint16_t glyphs[kMaxComposedLength];
    bool missing = false;
    for (uint32_t k = i; k < end; ++k) {
        codes[k - i] = static_cast<int32_t>(run.glyphAt(k));
        glyphs[k - i] = fonts::glyphForCode(status, face, run.glyphAt(k));
        missing = missing || glyphs[k - i] == 0;
    }
    if (!missing) {
        for (uint32_t k = i; k < end; ++k) run.setGlyphAt(k, glyphs[k - i]);
        return end - i;
    }
    const int32_t composed = fonts::compose(codes, static_cast<int>(end - i));
    const uint16_t glyph = composed >= 0 ? fonts::glyphForCode(status, face, static_cast<uint32_t>(composed)) : 0;
    if (glyph == 0) return 0;
    run.mergeRange(i, end, glyph);
    return 1;
}

// Maps entry i (and maybe those after it) from code points: a variation selector after it picks the
// font's variant of the pair (else the base's own glyph) and folds into it; a base and marks the
// font cannot show one by one may show composed; a space character the font lacks takes the space
// glyph with its substitute advance. Answers the entries mapped.
uint32_t mapShapingEntries(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t i) {
    const uint32_t code = run.glyphAt(i);
    if (i + 1 < run.glyphCount() && fonts::isVariationSelector(static_cast<int32_t>(run.glyphAt(i + 1)))) {
        uint16_t variant = fonts::variationGlyph(face, status, code, run.glyphAt(i + 1));
        run.mergeRange(i, i + 2, variant != 0 ? variant : fonts::glyphForCode(status, face, code));
        return 1;
    }
    if (const uint32_t mapped = mapMarkedBase(face, status, run, i)) return mapped;
    uint16_t glyph = fonts::glyphForCode(status, face, code);
    if (glyph == 0) {
        for (const SpaceSubstitute& space : kSpaceSubstitutes) {
            if (space.code != static_cast<int32_t>(code)) continue;
            const uint16_t spaceGlyph = fonts::glyphForCode(status, face, 0x20);
            if (spaceGlyph == 0) break;
            const int32_t advance =
                space.emDivisor != 0
                    ? static_cast<int32_t>(fonts::unitsPerEm(&face)) / space.emDivisor
                    : fonts::advance(status, face,
                                     fonts::glyphForCode(status, face, static_cast<uint32_t>(space.reference)));
            glyph = spaceGlyph;
            run.setFlags(i, run.flagsOf(i) | kSpaceSubstituteFlag);
            run.setPosition(i, 0, 0, advance, 0);
            break;
        }
    }
    run.setGlyphAt(i, glyph);
    return 1;
}

// Scripts whose characters "auto" kerning leaves unkerned: Han and the kana.
bool kernsAutomatically(int32_t cp) {
    const int script = fonts::script(cp);
    return script != 24 && script != 27 && script != 28 && script != 30;
}

// Letters with case (upper, lower and title case), as the final sigma condition counts them.
bool isCasedLetter(int32_t cp) {
    const int category = fonts::generalCategory(cp);
    return category == kLowercaseCategory || category == kTitlecaseCategory || category == kUppercaseCategory;
}

// Characters the final sigma condition looks past: marks, format characters, modifier letters and
// symbols, and the apostrophes, periods and colons found inside words.
bool isCaseIgnorable(int32_t cp) {
    const int category = fonts::generalCategory(cp);
    return category == kNonspacingMarkCategory || category == kEnclosingMarkCategory || category == kFormatCategory ||
           category == kModifierLetterCategory || category == kModifierSymbolCategory || cp == 0x27 || cp == 0x2E ||
           cp == 0x3A || cp == 0xB7 || cp == 0x0387 || cp == 0x2018 || cp == 0x2019 || cp == 0x2024 || cp == 0x2027;
}

// Whether capital sigma at i ends a word: a cased letter before it and none after it, looking past
// case-ignorable characters.
bool endsWordAsSigma(const int32_t* codePoints, uint32_t count, uint32_t i) {
    uint32_t before = i;
    while (before > 0 && isCaseIgnorable(codePoints[before - 1])) --before;
    if (before == 0 || !isCasedLetter(codePoints[before - 1])) return false;
    uint32_t after = i + 1;
    while (after < count && isCaseIgnorable(codePoints[after])) ++after;
    return after == count || !isCasedLetter(codePoints[after]);
}

}  // namespace

int convertCase(const int32_t* codePoints, uint32_t count, uint32_t i, const GlyphFeatures& features, int32_t* out) {
    constexpr int32_t kCapitalSigma = 0x03A3;
    constexpr int32_t kFinalSigma = 0x03C2;
    const int32_t cp = codePoints[i];
    const int conversion = caseConversionOf(features.typographicCase);
    const int conditions = (features.flags & kFeatureTurkicCasing) ? fonts::kTurkicCasing : 0;
    out[0] = cp;
    if (conversion == 2 && cp == kCapitalSigma && endsWordAsSigma(codePoints, count, i)) {
        out[0] = kFinalSigma;
        return 1;
    }
    if (conversion == 2) return fonts::toLower(cp, conditions, out);
    if (conversion == 1 || conversion == 3) return fonts::toUpper(cp, conditions, out);
    return 1;
}

namespace {

// Gives each character's entry its format's ligature mask, kerning and typographic case class, and
// converts its case where the format asks (one character may become several). Entry i is still
// character i; the entries are visited from the end so that a split moves none still to visit.
void applyCharacterFormats(fonts::ShapingBuffer& run, const int32_t* codePoints, uint32_t count,
                           const ShapingOptions& options) {
    for (uint32_t i = count; i-- > 0;) {
        const GlyphFeatures& features = options.featuresOf(i);
        const int32_t cp = codePoints[i];
        const bool kerned = features.kerning == 1 || (features.kerning == 2 && i > 0 && kernsAutomatically(cp) &&
                                                      kernsAutomatically(codePoints[i - 1]));
        const int conversion = caseConversionOf(features.typographicCase);
        int32_t converted[3] = {cp};
        // A format that converts no case leaves the character as it is.
        const int length = conversion != 0 ? convertCase(codePoints, count, i, features, converted) : 1;
        uint32_t caseClass = features.typographicCase;
        if (conversion != 0) {
            const bool changed = length != 1 || converted[0] != cp;
            caseClass = conversion == 1 ? kCaseClassCaps : conversion == 3 && changed ? kCaseClassCapsToSmallCaps : 0;
        }
        run.setFlags(i, withLigatureMask(run.flagsOf(i), features.ligatureLevel) | (kerned ? kKerningFlag : 0) |
                            ((caseClass << kCaseClassShift) & kCaseClassBits));
        if (length == 1) {
            run.setGlyphAt(i, static_cast<uint32_t>(converted[0]));
        } else {
            uint32_t sequence[3];
            for (int k = 0; k < length; ++k) sequence[k] = static_cast<uint32_t>(converted[k]);
            run.replaceWithSequence(i, sequence, static_cast<uint32_t>(length));
        }
    }
}

bool isSpaceSubstitute(int32_t cp) {
    for (const SpaceSubstitute& space : kSpaceSubstitutes) {
        if (space.code == cp) return true;
    }
    return false;
}

struct ShaperScript {
    int script;
    ShaperKind kind;
};
constexpr ShaperScript kShaperScripts[] = {
    {1, ShaperKind::Arabic}, {26, ShaperKind::Hebrew},  {4, ShaperKind::Indic},    {14, ShaperKind::Indic},
    {21, ShaperKind::Indic}, {22, ShaperKind::Indic},   {33, ShaperKind::Indic},   {38, ShaperKind::Indic},
    {43, ShaperKind::Indic}, {49, ShaperKind::Indic},   {55, ShaperKind::Indic},   {56, ShaperKind::Indic},
    {32, ShaperKind::Khmer}, {34, ShaperKind::ThaiLao}, {60, ShaperKind::ThaiLao}, {61, ShaperKind::Tibetan},
};

}  // namespace

bool isSeparatorCharacter(int32_t cp) {
    return cp == 0x09 || cp == 0x0A || cp == 0x0D || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}

bool isControlCharacter(int32_t cp) { return cp < 0x20 || fonts::generalCategory(cp) == kFormatCategory; }

bool faceShowsAtom(fonts::FontFace& face, fonts::FontStatus* status, const int32_t* codePoints, uint32_t textCount,
                   uint32_t first, uint32_t end, const GlyphFeatures* features) {
    const GlyphFeatures plain;
    const uint32_t count = end - first;
    bool missing = false;
    for (uint32_t i = first; i < end && !missing; ++i) {
        const int32_t cp = codePoints[i];
        if (isControlCharacter(cp) || isSeparatorCharacter(cp) || fonts::isIgnorable(cp)) continue;
        if (i > first && fonts::isVariationSelector(cp)) continue;
        int32_t converted[3];
        const int length = convertCase(codePoints, textCount, i, features ? features[i] : plain, converted);
        for (int k = 0; k < length && !missing; ++k) {
            if (fonts::glyphForCode(status, face, static_cast<uint32_t>(converted[k])) != 0) continue;
            missing = !(count == 1 && length == 1 && isSpaceSubstitute(converted[k]) &&
                        fonts::glyphForCode(status, face, 0x20) != 0);
        }
    }
    if (!missing) return true;
    int32_t composed = count > 1 ? fonts::compose(codePoints + first, static_cast<int>(count)) : -1;
    if (composed < 0) return false;
    int32_t converted[3];
    if (convertCase(&composed, 1, 0, features ? features[first] : plain, converted) != 1) return false;
    return fonts::glyphForCode(status, face, static_cast<uint32_t>(converted[0])) != 0;
}

ShaperKind shaperForScript(int script) {
    for (const ShaperScript& entry : kShaperScripts) {
        if (entry.script == script) return entry.kind;
    }
    return ShaperKind::Default;
}

void markNonspacingMarks(fonts::ShapingBuffer& run) {
    for (uint32_t i = 0; i < run.glyphCount(); ++i) {
        if (fonts::generalCategory(static_cast<int32_t>(run.glyphAt(i))) == kNonspacingMarkCategory) {
            run.setFlags(i, run.flagsOf(i) | kZeroAdvanceFlag);
        }
    }
}

void prepareControls(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run,
                     uint32_t zwjMask, uint32_t zwnjMask) {
    const uint32_t count = run.glyphCount();
    if (count == 0) return;
    const bool mirrored = (run.bidiLevelOf(0) & 1) != 0;
    // Without controls and separators only the mirroring is left to do: the atoms and breaks serve
    // them alone.
    bool plain = true;
    for (uint32_t i = 0; i < count && plain; ++i) {
        const auto cp = static_cast<int32_t>(run.glyphAt(i));
        plain = !isSeparatorCharacter(cp) && !isControlCharacter(cp);
    }
    if (plain) {
        if (!mirrored) return;
        for (uint32_t i = 0; i < count; ++i) {
            run.setGlyphAt(i, static_cast<uint32_t>(fonts::mirror(static_cast<int32_t>(run.glyphAt(i)))));
        }
        return;
    }
    // Atoms and break classes of the characters as they stand, before any entry merges.
    auto* codes = static_cast<int32_t*>(allocator.allocate(sizeof(int32_t) * count + 2 * (count + 1)));
    if (!codes) {
        fonts::setFontStatus(status, kShaperAllocation);
        return;
    }
    auto* atomStart = reinterpret_cast<uint8_t*>(codes + count);
    uint8_t* breaks = atomStart + count + 1;
    for (uint32_t i = 0; i < count; ++i) codes[i] = static_cast<int32_t>(run.glyphAt(i));
    markAtoms(codes, static_cast<int32_t>(count), atomStart);
    findBreakOpportunities(codes, static_cast<int32_t>(count), breaks);
    uint32_t position = 0;  // the entry of character i, behind i by the merges so far
    for (uint32_t i = 0; i < count; ++i, ++position) {
        const int32_t cp = codes[i];
        if (atomStart[i] && isSeparatorCharacter(cp)) {
            uint32_t atomEnd = i + 1;
            while (atomEnd < count && !atomStart[atomEnd]) ++atomEnd;
            for (uint32_t k = i; k < atomEnd; ++k, ++position) {
                run.setGlyphAt(position, 0x20);
                if (k > i) run.setFlags(position, run.flagsOf(position) | kZeroAdvanceFlag);
            }
            i = atomEnd - 1;
            --position;
            continue;
        }
        if (isControlCharacter(cp)) {
            // A control the script shaper keeps as a glyph of its own until its features ran.
            if (run.flagsOf(position) & kControlFlag) continue;
            run.setFlags(position, run.flagsOf(position) | kControlFlag | kZeroAdvanceFlag);
            if ((cp == kZeroWidthJoiner || cp == kZeroWidthNonJoiner) && position + 1 < run.glyphCount()) {
                uint32_t mask = cp == kZeroWidthJoiner ? zwjMask : zwnjMask;
                run.setFlags(position + 1, withLigatureMask(run.flagsOf(position + 1), mask));
            }
            // Inside a word the control folds into the glyph before it; elsewhere it is an empty space.
            if (position > 0 && breaks[i] == kNoBreak && !(run.flagsOf(position - 1) & kControlFlag)) {
                run.mergeRange(position - 1, position + 1, run.glyphAt(position - 1));
                --position;
            } else {
                run.setGlyphAt(position, 0x20);
            }
            continue;
        }
        if (mirrored) run.setGlyphAt(position, static_cast<uint32_t>(fonts::mirror(cp)));
    }
    allocator.release(codes);
}

uint32_t shapeScriptRun(fonts::FontFace& face, fonts::FontStatus* status, const int32_t* codePoints, uint32_t count,
                        uint8_t bidiLevel, int script, const ShapingOptions& options, fonts::ShapingBuffer& run) {
    run.clear();
    for (uint32_t i = 0; i < count; ++i) run.appendGlyph(static_cast<uint32_t>(codePoints[i]), 0, bidiLevel, i);
    if (run.status() == 0) applyCharacterFormats(run, codePoints, count, options);
    if (run.status() != 0) {
        fonts::setFontStatus(status, kShaperAllocation);
        return 0;
    }
    fonts::FontAllocator& allocator = *face.allocator;
    const ShaperKind kind = shaperForScript(script);
    ScriptFeatures extra;
    switch (kind) {
        case ShaperKind::Arabic:
            analyseArabic(allocator, status, run);
            extra = arabicFeatures();
            break;
        case ShaperKind::Hebrew:
            markNonspacingMarks(run);
            prepareControls(allocator, status, run, kAllLigatures, 0);
            break;
        case ShaperKind::Indic:
        case ShaperKind::Khmer:
            analyseIndic(allocator, status, run, kind == ShaperKind::Khmer,
                         fonts::glyphForCode(status, face, 0x25CC) != 0);
            break;
        case ShaperKind::ThaiLao:
            analyseThaiLao(allocator, status, run);
            if (!fonts::hasGsub(face)) applyThaiPresentationForms(face, status, run);
            break;
        case ShaperKind::Tibetan:
            analyseTibetan(allocator, status, run);
            extra = tibetanFeatures();
            break;
        default: prepareControls(allocator, status, run, kAllLigatures, 0); break;
    }
    if (run.status() != 0) fonts::setFontStatus(status, kShaperAllocation);
    if (fonts::failed(status)) return run.glyphCount();
    for (uint32_t i = 0; i < run.glyphCount();) i += mapShapingEntries(face, status, run, i);
    if (kind == ShaperKind::Indic || kind == ShaperKind::Khmer) {
        return shapeIndic(face, status, run, openTypeScriptTag(script), options);
    }
    return applyFeatures(face, status, run, 0, run.glyphCount(), openTypeScriptTag(script), options, extra);
}

}  // namespace lumio::text
