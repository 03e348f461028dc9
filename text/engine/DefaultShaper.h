#pragma once

#include <cstdint>

#include "text/engine/GlyphFeatures.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontStatus.h"
#include "text/fonts/layout/PreparedLookupCache.h"
#include "text/fonts/layout/ShapingBuffer.h"
#include "text/fonts/unicode/Locale.h"

namespace lumio::text {

// The OpenType script tag of a script code of the font engine ("DFLT" for codes without one).
[[nodiscard]] uint32_t openTypeScriptTag(int script);

// The formats of a run's characters: one for the whole run, or one per character (by the index of
// the character in the run) when given; and how its glyphs are measured.
struct ShapingOptions {
    GlyphFeatures run;
    const GlyphFeatures* perCharacter = nullptr;
    // Per character, where its punctuation sits in a full-width cell: 0 on the far side (opening),
    // 1 centred, 2 on the near side (closing), 3 not punctuation (none: 3 for every character). A
    // full-width glyph of punctuation is set at half width, the blank half cut away.
    const uint8_t* punctuationClasses = nullptr;
    // The font size in whole pixels when advances are fitted to the pixel grid (the face's device
    // advances at that size), else 0.
    int32_t pixelFit = 0;
    // The run's language: its layout lookups are the font's for that language (none: the default).
    const fonts::LocaleRow* locale = nullptr;
    // Lookups prepared for the paragraph's earlier runs (none: prepared for this run alone).
    fonts::PreparedLookupCache* lookupCache = nullptr;

    [[nodiscard]] const GlyphFeatures& featuresOf(uint32_t character) const {
        return perCharacter != nullptr ? perCharacter[character] : run;
    }
    [[nodiscard]] uint32_t punctuationClassOf(uint32_t character) const {
        return punctuationClasses != nullptr ? punctuationClasses[character] : 3;
    }
};

// The run positions that one lookup of a feature is about to change, with the formats of the run's
// characters.
struct FeatureMatch {
    const fonts::ShapingBuffer& run;
    const uint32_t* positions;
    uint32_t count;
    const ShapingOptions& options;
};
// A feature's test on a match: true lets the lookup apply. `value` is the feature's own parameter.
using FeatureTest = bool (*)(const FeatureMatch& match, uint32_t value);
// The format values that occur in a range of a run, one bit per value of each field.
struct FeatureSummary {
    uint32_t caseClasses = 0;
    uint32_t digitCases = 0;
    uint32_t digitWidths = 0;
    uint32_t rotations = 0;
    uint32_t eastAsianForms = 0;
    uint32_t widthForms = 0;
    uint32_t flags = 0;  // kFeature* bits
    uint32_t ligatureMasks = 0;
    bool kerning = false;
};
[[nodiscard]] FeatureSummary summariseFeatures(const fonts::ShapingBuffer& run, uint32_t first, uint32_t end,
                                               const ShapingOptions& options);
// Whether the value a feature's test looks for occurs in a summary: a feature whose value occurs
// nowhere in the range is left out of its pass.
using FeatureGate = bool (*)(const FeatureSummary& summary, uint32_t value);
struct ShapingFeature {
    uint32_t tag;
    FeatureTest test;  // null: every match applies
    uint32_t value;
    FeatureGate gate = nullptr;  // null: the feature is never left out
};

// Every entry after the first matched position up to the last has the ligature mask bits `value`.
[[nodiscard]] bool ligatureMaskAllows(const FeatureMatch& match, uint32_t value);
// Every entry after the first matched position up to the last allows some ligature.
[[nodiscard]] bool ligatureMaskNonZero(const FeatureMatch& match, uint32_t value);

// The substitution lookups of the listed features alone over [first, end), each match subject to
// the tests of the features that refer to its lookup. Returns the new end.
uint32_t applySubstitutions(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                            uint32_t end, uint32_t scriptTag, const ShapingOptions& options,
                            const ShapingFeature* features, uint32_t count);

// A script shaper's features beyond the default lists, appended to them, and the substitution
// features it has applied already in passes of its own, which the default list leaves out so that no
// feature's lookups run twice.
struct ScriptFeatures {
    const ShapingFeature* substitutions = nullptr;
    uint32_t substitutionCount = 0;
    const ShapingFeature* positioning = nullptr;
    uint32_t positioningCount = 0;
    const uint32_t* appliedTags = nullptr;
    uint32_t appliedCount = 0;
};

// The shaping step every shaper ends with, over run positions [first, end) of glyphs mapped from
// characters: the substitution features in their order (lookups apply in the font's lookup order,
// each when a feature that refers to it accepts the match; a feature whose format value occurs
// nowhere in the range is left out), the advances from the face's metrics in font units (0 for
// entries with the zero-advance flag; vertical metrics for glyphs turned a quarter, the placement
// at the start of a glyph's box in the line's direction; punctuation at half width), legacy kerning
// where the positioning tables have none, then the positioning features, the vertical steps of
// cursive chains folded into placements. Returns the new end.
uint32_t applyFeatures(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                       uint32_t end, uint32_t scriptTag, const ShapingOptions& options, const ScriptFeatures& extra);

}  // namespace lumio::text
