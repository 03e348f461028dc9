#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// Fast encoders of one 4x4 block of 32-bit pixels (bytes B, G, R, A in memory) whose top-left pixel is
// `pixels`, rows `rowStride` bytes apart (negative for bottom-up images).

// A DXT1 colour block (8 bytes): endpoints split along the channel of widest range, four-colour mode
// (colour0 > colour1) except for a block whose endpoints meet, which is colour0 = that colour, colour1 = 0,
// every index 0.
void encodeDxt1Block(const uint8_t* pixels, ptrdiff_t rowStride, uint8_t* out);

// A DXT5 block (16 bytes): the alpha block (alpha0 = the largest alpha, alpha1 = the smallest, eight-value
// mode) followed by the DXT1 colour block.
void encodeDxt5Block(const uint8_t* pixels, ptrdiff_t rowStride, uint8_t* out);

}  // namespace lumio
