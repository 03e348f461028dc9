#pragma once

// The analyse and shape steps of the script shapers, over a run whose glyph fields still hold code
// points during analysis and glyph ids afterwards. Shared by ScriptShapers.cpp and the files of the
// individual scripts.

#include <cstdint>

#include "text/engine/DefaultShaper.h"

namespace lumio::text {

// The tab and the characters that end a line or a paragraph, all shown as spaces.
[[nodiscard]] bool isSeparatorCharacter(int32_t cp);
// A character below U+0020 or a format character.
[[nodiscard]] bool isControlCharacter(int32_t cp);

// The common treatment of separators, controls and mirrored characters that every analysis ends
// with; zwjMask and zwnjMask are the ligature masks that a ZWJ or ZWNJ leaves on the entry after it.
void prepareControls(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run,
                     uint32_t zwjMask, uint32_t zwnjMask);
// Gives every nonspacing mark (general category Mn) the zero-advance flag.
void markNonspacingMarks(fonts::ShapingBuffer& run);

void analyseArabic(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run);
[[nodiscard]] ScriptFeatures arabicFeatures();

// The category byte of an Indic or Khmer character: bits 0-2 its type (1 consonant, 2 virama,
// 3 independent vowel, 4 matra, 5 nukta, 6 modifier), bit 3 a split matra, bits 4-5 its position
// (pre-, post-, above-, below-base); a consonant's bit 4 forms a reph, bit 5 places the reph after
// the post-base forms, bits 6-7 give its below-, post- or pre-base form. Space, no-break space and
// the dotted circle count as consonants.
[[nodiscard]] uint32_t indicCategory(uint32_t cp);
// Indic and Khmer syllables (Khmer's split vowels get their pre-base part first). With dottedCircle
// (the font has a glyph for U+25CC) a syllable of marks without a letter gets one to sit on.
void analyseIndic(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run, bool khmer,
                  bool dottedCircle);
// The Indic shape step on mapped glyphs: basic forms, the final order, presentation forms, positions.
uint32_t shapeIndic(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t scriptTag,
                    const ShapingOptions& options);

void analyseThaiLao(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run);
// Presentation forms from the private use area for a face without substitution tables; on code points.
void applyThaiPresentationForms(const fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run);

void analyseTibetan(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run);
[[nodiscard]] ScriptFeatures tibetanFeatures();

}  // namespace lumio::text
