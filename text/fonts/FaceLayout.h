#pragma once

#include <cstdint>

#include "text/fonts/FontFace.h"
#include "text/fonts/layout/LayoutApply.h"

namespace lumio::fonts {

// OpenType layout of a face: GSUB or GPOS lookups of a script, language and feature list.

[[nodiscard]] bool layoutHasScript(FontStatus* status, const FontFace& face, bool isGsub, uint32_t script,
                                   uint32_t language);
[[nodiscard]] bool layoutHasLookups(FontFace& face, FontStatus* status, uint32_t tableTag, uint32_t script,
                                    uint32_t language, const uint32_t* features, uint32_t count);
// Applies the lookups to run positions [range.first, range.end); returns the new end. A cache keeps
// the prepared lookups for later runs in the same face; without one the face keeps its own.
[[nodiscard]] uint32_t applyLayout(FontFace& face, FontStatus* status, uint32_t tableTag, uint32_t script,
                                   uint32_t language, const uint32_t* features, uint32_t count, ShapingBuffer& run,
                                   ApplyRange range, const LayoutFilterObject* filter,
                                   PreparedLookupCache* cache = nullptr);
// The glyph's class in the face's GDEF glyph class definition (kNoClass without GDEF), kept on the
// face once read whole: a damaged definition is read, and reported, at each use, and a cell that
// already holds a failure reads as it always did.
[[nodiscard]] uint16_t glyphClassOf(FontFace& face, FontStatus* status, uint32_t glyph);
// Releases what layout keeps on the face between calls.
void releaseFaceLayoutCache(FontFace& face);
[[nodiscard]] int32_t ligatureCarets(FontStatus* status, const FontFace& face, uint32_t glyph, int32_t* outCarets,
                                     uint32_t capacity);

}  // namespace lumio::fonts
