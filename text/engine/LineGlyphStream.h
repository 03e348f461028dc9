#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontStatus.h"
#include "text/fonts/GrowArray.h"

namespace lumio::text {

struct LineGroup;

// One glyph of a line as the stream builder takes it, in text order. Positions are composer units.
struct LineGlyph {
    const fonts::FontFace* face;
    uint32_t glyph;
    int32_t size;
    // The glyph's placement: x from its pen position, y above the baseline.
    int32_t xOffset, y;
    int32_t advance;
    // The text indices of the atom the glyph belongs to.
    int32_t textBegin, textEnd;
    uint8_t level;
    // A word boundary lies before the glyph's atom.
    bool wordStart;
    // The colour of the glyph's text element (ARGB, not premultiplied).
    uint32_t colour;
    // The entry draws nothing: it is the room a ligature gives one of its components.
    bool ligatureRoom = false;
    // The atom this entry opens starts inside a glyph that the atom before it also covers (a
    // ligature's component): its boundary mark is 17.
    bool componentBoundary = false;
    // kLineGlyph* bits: the glyph's quarter turns on the line and whether a fallback face draws it.
    uint8_t flags = 0;
    // The nested group the entry stands for (kLineGlyphGroup), or none.
    const LineGroup* group = nullptr;
};

// A run set in a rotation of its own inside a line: its glyphs, laid out by themselves from pen 0
// along the run, stand in the line as one entry as wide as the run's box along the line. Its
// origin lies originX after that entry's pen and y above the line's baseline; its glyphs' positions
// are in its own frame, turned from the line's by rotation (quarter turns).
struct LineGroup {
    const LineGlyph* glyphs = nullptr;
    int32_t count = 0;
    // The run's glyphs from contentEnd on trail its content.
    int32_t contentEnd = 0;
    int paragraphLevel = 0;
    // The run's own extents above and below its baseline (y up).
    int32_t ascent = 0, descent = 0;
    int32_t originX = 0, y = 0;
    int32_t rotation = 0;
    // What the line's reader knows the run by (the text index it stands at).
    int32_t value = 0;
};

// The quarter turns (0 to 3) a glyph is drawn with, about its pen, in the line's frame.
constexpr uint32_t kLineGlyphRotationMask = 3;
// The glyph comes from a fallback face: its own face could not show its atom.
constexpr uint32_t kLineGlyphFallback = 4;
// The entry is an inline object's place, not a glyph: the stream gives its pen and text index.
constexpr uint32_t kLineGlyphInlineObject = 8;
// The entry stands for a nested group (LineGlyph::group).
constexpr uint32_t kLineGlyphGroup = 16;

// The colour of glyphs whose text sets none.
constexpr uint32_t kDefaultGlyphColour = 0xFF000000u;

// A line's glyphs in visual order with absolute positions, byte-coded once and replayed for bounds,
// hit tests and drawing. Opcodes: 0 end; 1 font, 2 size, 3 y, 4 rotation (quarter turns), 5 style
// (colour and fallback bit in one word) (the current state, each written when it changes); 6 left,
// 8 right (the centre becomes their middle), 9 begin, 10 end, 11 packed word flags and level (the
// current atom); 12 an inline graphic at x with its value (the text index it stands at), which leaves
// the state alone; 13 the start of a nested group at x with its two extents and value, in the
// current y (its origin's) and rotation (its turns), 14 its end (the group's glyphs and atoms lie
// between, in its own frame); 15 an atom; 16 a boundary mark after an atom start, 17 after a
// ligature component's; 18 glyph and x; 19 + id (ids to 236) with x.
struct LineGlyphStream {
    fonts::FontAllocator* allocator;
    fonts::GrowArray opcodes;
    fonts::GrowArray operands;
};

// The callbacks of a replay; a null callback skips its kind.
struct LineGlyphVisitor {
    // flags: the glyph's kLineGlyph* bits.
    void (*glyph)(void* context, const fonts::FontFace* face, uint32_t glyph, int32_t size, int32_t x, int32_t y,
                  uint32_t colour, uint32_t flags) = nullptr;
    // Word flags: bits 16-23 a word boundary at the start, bits 8-15 at the end; bits 0-7 the level.
    void (*atom)(void* context, int32_t left, int32_t center, int32_t right, int32_t begin, int32_t end,
                 uint32_t packed) = nullptr;
    void (*boundary)(void* context, int flag) = nullptr;
    // An inline graphic: the text index it stands at and its pen along the line.
    void (*graphic)(void* context, int32_t textIndex, int32_t x) = nullptr;
    // A nested group starts: its value, its origin along the line and above the baseline, its turns
    // and its extents above and below its baseline. The glyphs and atoms until groupEnd are its own,
    // placed in its frame; the line's atom for the whole group comes after groupEnd.
    void (*groupStart)(void* context, int32_t value, int32_t x, int32_t y, int32_t rotation, int32_t ascent,
                       int32_t descent) = nullptr;
    void (*groupEnd)(void* context) = nullptr;
    void* context = nullptr;
};

// Builds the stream of glyphs [0, count), of which [contentEnd, count) trail the content (they take
// the paragraph level and hang after it, to the left of x = 0 in a right-to-left paragraph). An
// atom has a word boundary at its end when the next atom starts a word; in a left-to-right
// paragraph the last one has it when wordAfterLine says a word starts after the line. None with an
// out-of-memory status when memory is short.
[[nodiscard]] LineGlyphStream* buildLineGlyphStream(fonts::FontAllocator& allocator, fonts::FontStatus* status,
                                                    const LineGlyph* glyphs, int32_t count, int32_t contentEnd,
                                                    int paragraphLevel, bool wordAfterLine = false);
void replayLineGlyphStream(const LineGlyphStream& stream, const LineGlyphVisitor& visitor);
void freeLineGlyphStream(LineGlyphStream* stream);

}  // namespace lumio::text
