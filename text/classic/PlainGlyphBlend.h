#pragma once

#include <cstdint>

namespace lumio::classic {

// The plain blend of one glyph row onto premultiplied 0xAARRGGBB words: each word takes the glyph's
// premultiplied colour times its coverage over itself (read with alphaBelow's bits set), as
//   source = scaleArgbWord(colour, c);  word = source + scaleArgbWord(word | alphaBelow, 255 - (source >> 24))
// Columns are taken eight at a time in 16-bit vector lanes: a block of eight clear columns is passed
// over, any other block is blended whole (a clear column takes word | alphaBelow, what the formula
// gives at coverage 0); in the last block of fewer than eight only covered columns change.
void blendPlainGlyphRow(const uint8_t* coverage, uint32_t* words, int32_t count, uint32_t colour, uint32_t alphaBelow);

}  // namespace lumio::classic
