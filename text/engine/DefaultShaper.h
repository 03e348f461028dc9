#pragma once

#include <cstdint>

#include "text/fonts/FontFace.h"
#include "text/fonts/FontStatus.h"
#include "text/fonts/layout/ShapingBuffer.h"

namespace lumio::text {

// The OpenType script tag of a script code of the font engine ("DFLT" for codes without one).
[[nodiscard]] uint32_t openTypeScriptTag(int script);

// What a run asks of the shaper beyond the features every run gets (glyph composition, localised
// forms, mark positioning).
struct ShapingOptions {
    // The common ligatures (required, standard and contextual).
    bool ligatures = true;
    // Kerning through the positioning tables, or the legacy kerning table of a font whose
    // positioning tables do not kern the script.
    bool kerning = true;
};

// A feature's test on the run positions that one of its lookups is about to change: true lets the
// lookup apply. `value` is the feature's own parameter.
using FeatureTest = bool (*)(const fonts::ShapingBuffer& run, const uint32_t* positions, uint32_t count,
                             uint32_t value);
struct ShapingFeature {
    uint32_t tag;
    FeatureTest test;  // null: every match applies
    uint32_t value;
};

// Every entry after the first matched position up to the last has the ligature mask bits `value`.
[[nodiscard]] bool ligatureMaskAllows(const fonts::ShapingBuffer& run, const uint32_t* positions, uint32_t count,
                                      uint32_t value);

// Every entry after the first matched position up to the last allows some ligature.
[[nodiscard]] bool ligatureMaskNonZero(const fonts::ShapingBuffer& run, const uint32_t* positions, uint32_t count,
                                       uint32_t value);

// The substitution lookups of the listed features alone over [first, end), each match subject to
// the tests of the features that refer to its lookup. Returns the new end.
uint32_t applySubstitutions(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                            uint32_t end, uint32_t scriptTag, const ShapingFeature* features, uint32_t count);

// A script shaper's features beyond the default lists, appended to them.
struct ScriptFeatures {
    const ShapingFeature* substitutions = nullptr;
    uint32_t substitutionCount = 0;
    const ShapingFeature* positioning = nullptr;
    uint32_t positioningCount = 0;
};

// The shaping step every shaper ends with, over run positions [first, end) of glyphs mapped from
// characters: the substitution features in their order (lookups apply in the font's lookup order,
// each when a feature that refers to it accepts the match), the advances from the face's metrics in
// font units (0 for entries with the zero-advance flag), legacy kerning where the positioning tables
// have none, then the positioning features. Returns the new end.
uint32_t applyFeatures(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                       uint32_t end, uint32_t scriptTag, const ShapingOptions& options, const ScriptFeatures& extra);

}  // namespace lumio::text
