#include "text/engine/DefaultShaper.h"

#include <algorithm>
#include <iterator>

#include "text/engine/ShapingFlags.h"
#include "text/engine/TextRotation.h"
#include "text/fonts/FaceLayout.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/layout/GlyphClasses.h"

namespace lumio::text {

using fonts::fontTag;

namespace {

struct ScriptTag {
    int script;
    uint32_t tag;
};
// Scripts with an OpenType tag of their own, by the font engine's script codes.
constexpr ScriptTag kScriptTags[] = {
    {1, fontTag("arab")},  {2, fontTag("armn")},  {4, fontTag("bng2")},  {5, fontTag("bopo")},  {6, fontTag("brai")},
    {9, fontTag("cans")},  {10, fontTag("cher")}, {13, fontTag("cyrl")}, {14, fontTag("dev2")}, {16, fontTag("ethi")},
    {17, fontTag("geor")}, {20, fontTag("grek")}, {21, fontTag("gjr2")}, {22, fontTag("gur2")}, {23, fontTag("hang")},
    {24, fontTag("hani")}, {26, fontTag("hebr")}, {27, fontTag("kana")}, {28, fontTag("kana")}, {30, fontTag("kana")},
    {32, fontTag("khmr")}, {33, fontTag("knd2")}, {34, fontTag("lao ")}, {35, fontTag("latn")}, {38, fontTag("mlm2")},
    {39, fontTag("mong")}, {40, fontTag("mymr")}, {42, fontTag("ogam")}, {43, fontTag("ory2")}, {47, fontTag("runr")},
    {49, fontTag("sinh")}, {51, fontTag("syrc")}, {55, fontTag("tml2")}, {56, fontTag("tel2")}, {59, fontTag("thaa")},
    {60, fontTag("thai")}, {61, fontTag("tibt")}, {65, fontTag("yi  ")},
};

// Tests on one entry of a match, by the format of the character the entry comes from.
const GlyphFeatures& featuresAt(const FeatureMatch& match, uint32_t position) {
    return match.options.featuresOf(match.run.clusterOf(position));
}
bool caseClassIn(const FeatureMatch& match, uint32_t position, uint32_t classes) {
    return ((classes >> caseClassOf(match.run.flagsOf(position))) & 1u) != 0;
}
bool titleForm(const FeatureMatch& match, uint32_t position, uint32_t) {
    return caseClassOf(match.run.flagsOf(position)) == kCaseClassTitle ||
           (featuresAt(match, position).flags & kFeatureTitleAlternates) != 0;
}
bool digitCaseIs(const FeatureMatch& match, uint32_t position, uint32_t value) {
    return featuresAt(match, position).digitCase == value;
}
bool digitWidthIs(const FeatureMatch& match, uint32_t position, uint32_t value) {
    return featuresAt(match, position).digitWidth == value;
}
bool rotationIs(const FeatureMatch& match, uint32_t position, uint32_t value) {
    return featuresAt(match, position).textRotation == value;
}
bool eastAsianFormIs(const FeatureMatch& match, uint32_t position, uint32_t value) {
    return featuresAt(match, position).eastAsianForm == value;
}
bool widthFormIs(const FeatureMatch& match, uint32_t position, uint32_t value) {
    return featuresAt(match, position).widthForm == value;
}
// value: a kFeature* flag, and the rotation in bits 8 and up plus one when the rotation counts too.
bool featureFlagSet(const FeatureMatch& match, uint32_t position, uint32_t value) {
    const GlyphFeatures& features = featuresAt(match, position);
    const uint32_t rotation = value >> 8;
    return (features.flags & value & 0xFFu) != 0 && (rotation == 0 || features.textRotation == rotation - 1);
}
bool ligatureMaskHas(const FeatureMatch& match, uint32_t position, uint32_t value) {
    return (match.run.flagsOf(position) & value) == value;
}
bool ligatureMaskAny(const FeatureMatch& match, uint32_t position, uint32_t) {
    return (match.run.flagsOf(position) & kLigatureMaskBits) != 0;
}
bool kerned(const FeatureMatch& match, uint32_t position, uint32_t) {
    return (match.run.flagsOf(position) & kKerningFlag) != 0;
}

using EntryTest = bool (*)(const FeatureMatch& match, uint32_t position, uint32_t value);
// A match passes when every entry from its first position to its last passes.
template <EntryTest passes>
bool everyMatchedEntry(const FeatureMatch& match, uint32_t value) {
    for (uint32_t p = match.positions[0]; match.count > 0 && p <= match.positions[match.count - 1]; ++p) {
        if (!passes(match, p, value)) return false;
    }
    return true;
}
// A match passes when every entry after its first position up to its last passes.
template <EntryTest passes>
bool everyEntryAfterTheFirst(const FeatureMatch& match, uint32_t value) {
    for (uint32_t p = match.positions[0] + 1; match.count > 1 && p <= match.positions[match.count - 1]; ++p) {
        if (!passes(match, p, value)) return false;
    }
    return true;
}

// The gates: the value of each test occurs in the range.
bool someCaseClassIn(const FeatureSummary& summary, uint32_t classes) { return (summary.caseClasses & classes) != 0; }
bool someTitleForm(const FeatureSummary& summary, uint32_t) {
    return (summary.caseClasses & (1u << kCaseClassTitle)) != 0 || (summary.flags & kFeatureTitleAlternates) != 0;
}
bool someDigitCase(const FeatureSummary& summary, uint32_t value) { return ((summary.digitCases >> value) & 1u) != 0; }
bool someDigitWidth(const FeatureSummary& summary, uint32_t value) {
    return ((summary.digitWidths >> value) & 1u) != 0;
}
bool someRotation(const FeatureSummary& summary, uint32_t value) { return ((summary.rotations >> value) & 1u) != 0; }
bool someEastAsianForm(const FeatureSummary& summary, uint32_t value) {
    return ((summary.eastAsianForms >> value) & 1u) != 0;
}
bool someWidthForm(const FeatureSummary& summary, uint32_t value) { return ((summary.widthForms >> value) & 1u) != 0; }
bool someFeatureFlag(const FeatureSummary& summary, uint32_t value) {
    const uint32_t rotation = value >> 8;
    return (summary.flags & value & 0xFFu) != 0 && (rotation == 0 || ((summary.rotations >> (rotation - 1)) & 1u));
}
bool someLigatureMask(const FeatureSummary& summary, uint32_t value) { return (summary.ligatureMasks & value) != 0; }
bool someKerning(const FeatureSummary& summary, uint32_t) { return summary.kerning; }

constexpr uint32_t kCaseOrCaps = (1u << kCaseClassTitle) | (1u << kCaseClassCaps);
constexpr uint32_t kUprightRotation = 2 << 8;  // rotation 1, for featureFlagSet
constexpr uint32_t kFlatRotation = 1 << 8;     // rotation 0

constexpr ShapingFeature kDefaultSubstitutions[] = {
    {fontTag("case"), everyMatchedEntry<caseClassIn>, kCaseOrCaps, someCaseClassIn},
    {fontTag("titl"), everyMatchedEntry<titleForm>, 0, someTitleForm},
    {fontTag("ccmp"), nullptr, 0},
    {fontTag("locl"), nullptr, 0},
    {fontTag("vert"), everyMatchedEntry<rotationIs>, 1, someRotation},
    {fontTag("lnum"), everyMatchedEntry<digitCaseIs>, 1, someDigitCase},
    {fontTag("onum"), everyMatchedEntry<digitCaseIs>, 2, someDigitCase},
    {fontTag("pnum"), everyMatchedEntry<digitWidthIs>, 1, someDigitWidth},
    {fontTag("tnum"), everyMatchedEntry<digitWidthIs>, 2, someDigitWidth},
    {fontTag("zero"), everyMatchedEntry<featureFlagSet>, kFeatureSlashedZero, someFeatureFlag},
    {fontTag("c2sc"), everyMatchedEntry<caseClassIn>, 1u << kCaseClassCapsToSmallCaps, someCaseClassIn},
    {fontTag("smcp"), everyMatchedEntry<caseClassIn>, 1u << 4, someCaseClassIn},
    {fontTag("jp78"), everyMatchedEntry<eastAsianFormIs>, 1, someEastAsianForm},
    {fontTag("jp83"), everyMatchedEntry<eastAsianFormIs>, 2, someEastAsianForm},
    {fontTag("jp90"), everyMatchedEntry<eastAsianFormIs>, 3, someEastAsianForm},
    {fontTag("jp04"), everyMatchedEntry<eastAsianFormIs>, 4, someEastAsianForm},
    {fontTag("expt"), everyMatchedEntry<eastAsianFormIs>, 5, someEastAsianForm},
    {fontTag("hojo"), everyMatchedEntry<eastAsianFormIs>, 6, someEastAsianForm},
    {fontTag("nlck"), everyMatchedEntry<eastAsianFormIs>, 7, someEastAsianForm},
    {fontTag("trad"), everyMatchedEntry<eastAsianFormIs>, 8, someEastAsianForm},
    {fontTag("tnam"), everyMatchedEntry<eastAsianFormIs>, 9, someEastAsianForm},
    {fontTag("simp"), everyMatchedEntry<eastAsianFormIs>, 10, someEastAsianForm},
    {fontTag("hkna"), everyMatchedEntry<featureFlagSet>, kFeatureKanaAlternates | kFlatRotation, someFeatureFlag},
    {fontTag("vkna"), everyMatchedEntry<featureFlagSet>, kFeatureKanaAlternates | kUprightRotation, someFeatureFlag},
    {fontTag("fwid"), everyMatchedEntry<widthFormIs>, 1, someWidthForm},
    {fontTag("hwid"), everyMatchedEntry<widthFormIs>, 2, someWidthForm},
    {fontTag("qwid"), everyMatchedEntry<widthFormIs>, 3, someWidthForm},
    {fontTag("twid"), everyMatchedEntry<widthFormIs>, 4, someWidthForm},
    {fontTag("pwid"), everyMatchedEntry<widthFormIs>, 5, someWidthForm},
    {fontTag("pkna"), everyMatchedEntry<featureFlagSet>, kFeatureProportionalKana, someFeatureFlag},
    {fontTag("ital"), everyMatchedEntry<featureFlagSet>, kFeatureItalicForms, someFeatureFlag},
    {fontTag("rlig"), everyEntryAfterTheFirst<ligatureMaskHas>, 1, someLigatureMask},
    {fontTag("liga"), everyEntryAfterTheFirst<ligatureMaskHas>, 2, someLigatureMask},
    {fontTag("clig"), everyEntryAfterTheFirst<ligatureMaskHas>, 2, someLigatureMask},
    {fontTag("dlig"), everyEntryAfterTheFirst<ligatureMaskHas>, 4, someLigatureMask},
    {fontTag("hlig"), everyEntryAfterTheFirst<ligatureMaskHas>, 8, someLigatureMask},
};
constexpr ShapingFeature kDefaultPositioning[] = {
    {fontTag("cpsp"), everyMatchedEntry<caseClassIn>, kCaseOrCaps, someCaseClassIn},
    {fontTag("palt"), everyMatchedEntry<featureFlagSet>, kFeatureProportionalMetrics | kFlatRotation, someFeatureFlag},
    {fontTag("vpal"), everyMatchedEntry<featureFlagSet>, kFeatureProportionalMetrics | kUprightRotation,
     someFeatureFlag},
    {fontTag("mark"), nullptr, 0},
    {fontTag("mkmk"), nullptr, 0},
    {fontTag("kern"), everyEntryAfterTheFirst<kerned>, 0, someKerning},
};
// The default features and the most a script shaper appends.
constexpr uint32_t kMaxPassFeatures = 48;

// The requested features of one layout pass, consulted through the layout engine's filter.
struct ShapingFeaturePass {
    explicit ShapingFeaturePass(const ShapingOptions& shapingOptions) : options(shapingOptions) {}

    const ShapingOptions& options;
    ShapingFeature features[kMaxPassFeatures];
    uint32_t tags[kMaxPassFeatures];
    uint32_t count = 0;

    // The features of the list whose gates the summary passes, but for those already applied.
    void add(const ShapingFeature* list, uint32_t n, const FeatureSummary* summary = nullptr,
             const uint32_t* appliedTags = nullptr, uint32_t appliedCount = 0) {
        for (uint32_t i = 0; i < n && count < kMaxPassFeatures; ++i) {
            if (summary != nullptr && list[i].gate != nullptr && !list[i].gate(*summary, list[i].value)) continue;
            if (std::find(appliedTags, appliedTags + appliedCount, list[i].tag) != appliedTags + appliedCount) continue;
            features[count] = list[i];
            tags[count++] = list[i].tag;
        }
    }
};

int featurePassAllows(void* context, fonts::ShapingBuffer& run, const uint32_t* positions, uint32_t count,
                      const int32_t* featureIndexes, uint32_t featureIndexCount) {
    const auto* pass = static_cast<const ShapingFeaturePass*>(context);
    for (uint32_t i = 0; i < count; ++i) {
        if (run.flagsOf(positions[i]) & kSpaceSubstituteFlag) return 0;
    }
    const FeatureMatch match{run, positions, count, pass->options};
    for (uint32_t i = 0; i < featureIndexCount; ++i) {
        const ShapingFeature& feature = pass->features[featureIndexes[i]];
        if (!feature.test || feature.test(match, feature.value)) return 1;
    }
    return 0;
}

uint32_t applyFeaturePass(fonts::FontFace& face, fonts::FontStatus* status, uint32_t table, uint32_t scriptTag,
                          ShapingFeaturePass& pass, fonts::ShapingBuffer& run, uint32_t first, uint32_t end) {
    // A pass left with no feature (an empty run asks for none) applies nothing: the layout tables
    // refuse a request without features.
    if (pass.count == 0) return end;
    fonts::LayoutFilterObject filter{&pass, featurePassAllows};
    return fonts::applyLayout(face, status, table, scriptTag, fonts::localeTag(pass.options.locale), pass.tags,
                              pass.count, run, {first, end, first, end}, &filter, pass.options.lookupCache);
}

// A font whose positioning tables give no kerning for the script kerns from its legacy table:
// each adjacent pair whose second entry may be kerned has its value go into the first glyph's
// advance.
void applyLegacyKerning(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                        uint32_t end, uint32_t scriptTag, const fonts::LocaleRow* locale) {
    if (!fonts::hasKerning(face)) return;
    const uint32_t kern = fontTag("kern");
    if (fonts::hasGpos(face) &&
        fonts::layoutHasLookups(face, status, fontTag("GPOS"), scriptTag, fonts::localeTag(locale), &kern, 1))
        return;
    for (uint32_t i = first; i + 1 < end; ++i) {
        if (((run.flagsOf(i) | run.flagsOf(i + 1)) & kSpaceSubstituteFlag) || !(run.flagsOf(i + 1) & kKerningFlag))
            continue;
        const int32_t value = fonts::kernValue(status, *face.kernTable, run.glyphAt(i), run.glyphAt(i + 1));
        if (value != 0) run.addAdjustment(i, 0, 0, value, 0);
    }
}

// The advance of entry i along the line and the extent of its box before its origin, from the
// face's metrics in font units, for the glyph drawn with rotation's quarter turns.
struct LineExtent {
    int32_t advance = 0;
    int32_t before = 0;
};

// A mark, or a glyph without an advance of its own upright (a font without glyph classes), goes on
// its base when turned.
bool isTurnedMark(const fonts::ShapingBuffer& run, uint32_t i) {
    return !run.isNotMark(i) || run.xAdvanceOf(i) == 0;
}

LineExtent lineExtent(fonts::FontFace& face, fonts::FontStatus* status, const fonts::ShapingBuffer& run, uint32_t i,
                      const ShapingOptions& options, int rotation) {
    const uint32_t glyph = run.glyphAt(i);
    const bool zeroAdvance = (run.flagsOf(i) & kZeroAdvanceFlag) != 0;
    LineExtent extent;
    if (isQuarterTurnOdd(rotation)) {
        const int32_t origin = fonts::glyphVerticalOrigin(status, face, glyph);
        // A mark turned with its base takes no room along the line.
        extent.advance = zeroAdvance || isTurnedMark(run, i) ? 0 : fonts::verticalAdvance(status, face, glyph);
        extent.before = rotation == 1 ? origin : extent.advance - origin;
    } else {
        int32_t measured = fonts::advance(status, face, glyph);
        const auto unitsPerEm = static_cast<int64_t>(fonts::unitsPerEm(&face));
        if (options.pixelFit > 0 && face.tables.hdmx && unitsPerEm > 0) {
            const int64_t pixels =
                fonts::glyphDeviceAdvance(status, face, glyph, static_cast<uint32_t>(options.pixelFit));
            measured = static_cast<int32_t>((pixels * unitsPerEm + options.pixelFit / 2) / options.pixelFit);
        }
        extent.advance = zeroAdvance ? 0 : measured;
        extent.before = rotation == 2 ? extent.advance : 0;
    }
    const uint32_t punctuation = options.punctuationClassOf(run.clusterOf(i));
    if (punctuation < 3 && extent.advance == static_cast<int32_t>(fonts::unitsPerEm(&face))) {
        if (punctuation == 0) extent.before -= extent.advance / 2;
        if (punctuation == 1) extent.before -= extent.advance / 4;
        extent.advance /= 2;
    }
    return extent;
}

int glyphRotation(const fonts::ShapingBuffer& run, uint32_t i, const ShapingOptions& options) {
    return options.featuresOf(run.clusterOf(i)).textRotation & 3;
}

// The advance and placement of entry i from the face's metrics in font units (a space substitute
// keeps its own); a glyph that GDEF does not class as a mark is never attached as one. Each entry
// starts waiting for a cursive placement and unchained. Glyphs turned on the line are measured
// upright here: kerning and marks are placed in the glyphs' own frame, then turned.
void measureAdvance(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t i,
                    const ShapingOptions& options) {
    run.setUnattached(i, true);
    run.setInAttachment(i, false);
    if (run.flagsOf(i) & kSpaceSubstituteFlag) return;
    const bool mark = fonts::glyphClassOf(face, status, run.glyphAt(i)) == fonts::kMarkGlyph;
    const uint32_t flags = run.flagsOf(i) & ~fonts::ShapingBuffer::kNotMarkFlag;
    run.setFlags(i, mark ? flags : flags | fonts::ShapingBuffer::kNotMarkFlag);
    const LineExtent extent = lineExtent(face, status, run, i, options, 0);
    run.setPosition(i, extent.before, 0, extent.advance, 0);
}

// Turns the upright placements of the glyphs turned on the line into the line's frame: each such
// glyph takes its extent along the line, a base keeps its own placement turned about its origin
// and a mark lies where the upright layout put it against its base (the last base before it),
// turned with the two. Entries run in logical order; right to left, each starts an advance back.
void turnPlacements(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                    uint32_t end, const ShapingOptions& options) {
    int32_t uprightPen = 0, linePen = 0;
    RotatedPoint uprightBase{0, 0}, lineBase{0, 0};
    bool hasBase = false;
    for (uint32_t i = first; i < end; ++i) {
        const bool rightToLeft = (run.bidiLevelOf(i) & 1) != 0;
        const int rotation = glyphRotation(run, i, options);
        const bool spaceSubstitute = (run.flagsOf(i) & kSpaceSubstituteFlag) != 0;
        const int32_t uprightAdvance = run.xAdvanceOf(i);
        const bool mark = isTurnedMark(run, i);
        LineExtent extent{uprightAdvance, 0};
        int32_t uprightBefore = 0;
        if (rotation != 0 && !spaceSubstitute) {
            extent = lineExtent(face, status, run, i, options, rotation);
            uprightBefore = lineExtent(face, status, run, i, options, 0).before;
            // Upright kerning moves glyphs along the line only while the line runs their way.
            if (!isQuarterTurnOdd(rotation)) extent.advance = uprightAdvance;
        }
        if (rightToLeft) uprightPen += uprightAdvance, linePen += extent.advance;
        const int32_t uprightStart = rightToLeft ? -uprightPen : uprightPen;
        const int32_t lineStart = rightToLeft ? -linePen : linePen;
        const RotatedPoint upright{uprightStart + run.xOffsetOf(i), run.yOffsetOf(i)};
        RotatedPoint placed{lineStart + run.xOffsetOf(i), run.yOffsetOf(i)};
        if (rotation != 0 && !spaceSubstitute) {
            const bool onBase = mark && hasBase;
            const RotatedPoint turned =
                onBase ? rotateOffset(0, 0, rotation, upright.x - uprightBase.x, upright.y - uprightBase.y)
                       : rotateOffset(0, 0, rotation, run.xOffsetOf(i) - uprightBefore, run.yOffsetOf(i));
            placed = onBase ? RotatedPoint{lineBase.x + turned.x, lineBase.y + turned.y}
                            : RotatedPoint{lineStart + extent.before + turned.x, turned.y};
            run.setPosition(i, placed.x - lineStart, placed.y, extent.advance, 0);
        }
        if (!mark) {
            hasBase = true;
            uprightBase = upright;
            lineBase = placed;
        }
        if (!rightToLeft) uprightPen += uprightAdvance, linePen += extent.advance;
    }
}

// Cursive chains (entries linked to the one before them, with the marks between) keep their root,
// the glyph no attachment placed, where it is. Each glyph of the chain rises by the vertical steps
// between it and the end of the chain the run's direction starts from (its last glyph right to
// left, its first otherwise). A root elsewhere was moved by an attachment and rises too; the
// chain's glyphs then move back by the root's placement, so that the root ends on the line. The
// steps are then spent.
void foldCursiveChains(fonts::ShapingBuffer& run, uint32_t first, uint32_t end) {
    for (uint32_t start = first; start < end;) {
        uint32_t chainEnd = start + 1;
        while (chainEnd < end && run.isInAttachment(chainEnd)) ++chainEnd;
        const bool rightToLeft = (run.bidiLevelOf(start) & 1) != 0;
        const uint32_t fixed = rightToLeft ? chainEnd - 1 : start;
        const auto isMovedRoot = [&](uint32_t k) {
            return k != fixed && run.isUnattached(k) && run.isNotMark(k);
        };
        int32_t rise = 0;
        int32_t rootPlacement = 0;
        for (uint32_t n = 0; chainEnd - start > 1 && n < chainEnd - start; ++n) {
            const uint32_t k = rightToLeft ? chainEnd - 1 - n : start + n;
            if (rightToLeft && k + 1 < chainEnd) rise += run.yAdvanceOf(k + 1);
            if (!rightToLeft && k > start) rise += run.yAdvanceOf(k - 1);
            const bool root = isMovedRoot(k);
            if ((!run.isUnattached(k) || root) && rise != 0) run.addAdjustment(k, 0, rise, 0, 0);
            if (root) rootPlacement = run.yOffsetOf(k);
        }
        for (uint32_t k = start; chainEnd - start > 1 && k < chainEnd; ++k) {
            const int32_t back = !run.isUnattached(k) || isMovedRoot(k) ? rootPlacement : 0;
            if (run.yAdvanceOf(k) != 0 || back != 0) run.addAdjustment(k, 0, -back, 0, -run.yAdvanceOf(k));
        }
        start = chainEnd;
    }
}

}  // namespace

uint32_t applySubstitutions(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                            uint32_t end, uint32_t scriptTag, const ShapingOptions& options,
                            const ShapingFeature* features, uint32_t count) {
    ShapingFeaturePass pass(options);
    pass.add(features, count);
    return applyFeaturePass(face, status, fontTag("GSUB"), scriptTag, pass, run, first, end);
}

uint32_t openTypeScriptTag(int script) {
    for (const ScriptTag& entry : kScriptTags) {
        if (entry.script == script) return entry.tag;
    }
    return fontTag("DFLT");
}

bool ligatureMaskNonZero(const FeatureMatch& match, uint32_t value) {
    return everyEntryAfterTheFirst<ligatureMaskAny>(match, value);
}

bool ligatureMaskAllows(const FeatureMatch& match, uint32_t value) {
    return everyEntryAfterTheFirst<ligatureMaskHas>(match, value);
}

namespace {

// Adds one character's format to a summary.
void summariseFormat(FeatureSummary& summary, const GlyphFeatures& features) {
    summary.digitCases |= 1u << (features.digitCase & 31);
    summary.digitWidths |= 1u << (features.digitWidth & 31);
    summary.rotations |= 1u << (features.textRotation & 31);
    summary.eastAsianForms |= 1u << (features.eastAsianForm & 31);
    summary.widthForms |= 1u << (features.widthForm & 31);
    summary.flags |= features.flags;
}

}  // namespace

FeatureSummary summariseFeatures(const fonts::ShapingBuffer& run, uint32_t first, uint32_t end,
                                 const ShapingOptions& options) {
    FeatureSummary summary;
    uint32_t kerning = 0;
    for (uint32_t i = first; i < end; ++i) {
        const uint32_t flags = run.flagsOf(i);
        summary.caseClasses |= 1u << caseClassOf(flags);
        summary.ligatureMasks |= flags & kLigatureMaskBits;
        kerning |= flags & kKerningFlag;
        if (options.perCharacter) summariseFormat(summary, options.perCharacter[run.clusterOf(i)]);
    }
    // Without a format per character every entry has the run's: it is added once.
    if (!options.perCharacter && first < end) summariseFormat(summary, options.run);
    summary.kerning = kerning != 0;
    return summary;
}

uint32_t applyFeatures(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                       uint32_t end, uint32_t scriptTag, const ShapingOptions& options, const ScriptFeatures& extra) {
    const FeatureSummary summary = summariseFeatures(run, first, end, options);
    ShapingFeaturePass substitutions(options);
    substitutions.add(kDefaultSubstitutions, static_cast<uint32_t>(std::size(kDefaultSubstitutions)), &summary,
                      extra.appliedTags, extra.appliedCount);
    substitutions.add(extra.substitutions, extra.substitutionCount);
    end = applyFeaturePass(face, status, fontTag("GSUB"), scriptTag, substitutions, run, first, end);
    for (uint32_t i = first; i < end; ++i) measureAdvance(face, status, run, i, options);
    if (summary.kerning) applyLegacyKerning(face, status, run, first, end, scriptTag, options.locale);
    ShapingFeaturePass positioning(options);
    positioning.add(kDefaultPositioning, static_cast<uint32_t>(std::size(kDefaultPositioning)), &summary);
    positioning.add(extra.positioning, extra.positioningCount);
    (void)applyFeaturePass(face, status, fontTag("GPOS"), scriptTag, positioning, run, first, end);
    foldCursiveChains(run, first, end);
    if (summary.rotations & ~1u) turnPlacements(face, status, run, first, end, options);
    return end;
}

}  // namespace lumio::text
