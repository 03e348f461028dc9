#pragma once

#include <cstdint>

namespace lumio::media {

// The Nellymoser transform codec: 256 signed 16-bit mono samples to and from one 64-byte block (two
// MDCT frames of 128 coefficients, 23 band energies, an allocation of 198 bits a frame that the
// decoder works out again from the energies, fixed quantiser tables). A C-style library: handles made
// and destroyed through pointers the caller owns, a block I/O record per call and numbered errors.
// A handle keeps the transform's overlap, so one stream's blocks go through one handle in order.

inline constexpr int32_t kNellySamplesPerBlock = 256;
inline constexpr int32_t kNellyBytesPerBlock = 64;

enum NellyError : int32_t {
    kNellyOk = 0,
    kNellyNoMemory = 6000,
    kNellyBadHandle = 6100,
    kNellyNotAnEncoder = 6110,
    kNellyNotADecoder = 6115,
    kNellyNoPcm = 6125,
    kNellyNoCodedBuffer = 6130,
    kNellyBadReadBit = 6135,
    kNellyBadWriteBit = 6140,
    kNellyBadReadByte = 6145,
    kNellyBadWriteByte = 6150,
    kNellyNoRecord = 6170,
};

struct NellyHandle;

// One call's buffers and bit positions. The coded buffer is a ring: a position reaching codedSize
// goes on at byte 0.
struct NellyBlockIO {
    int16_t* pcm = nullptr;
    int32_t samplesOut = 0;
    uint8_t* coded = nullptr;
    uint16_t codedSize = 0;
    uint16_t readByte = 0;
    uint8_t readBit = 0;
    uint16_t writeByte = 0;
    uint8_t writeBit = 0;
};

// Whether the noise-filled coefficients of the block being decoded are negative, asked once a block;
// null: all positive.
using NellyNoiseSign = bool (*)();

[[nodiscard]] int32_t NellyEncoderCreate(NellyHandle** handle);
[[nodiscard]] int32_t NellyDecoderCreate(NellyHandle** handle, NellyNoiseSign noise = nullptr);
int32_t NellyEncoderDestroy(NellyHandle** handle);
int32_t NellyDecoderDestroy(NellyHandle** handle);
// Encodes the 256 samples at pcm into 512 bits from (writeByte, writeBit), advancing them.
[[nodiscard]] int32_t NellyEncode(NellyHandle* handle, NellyBlockIO* io);
// Decodes 512 bits from (readByte, readBit) into 256 samples at pcm, advancing the read position.
[[nodiscard]] int32_t NellyDecode(NellyHandle* handle, NellyBlockIO* io);

// The bit allocation both sides work out from the 124 coefficients' energies (each its band's):
// bits per coefficient, summing to at most 198; answers the sum.
int32_t nellyAllocateBits(const float* energies, int32_t* allocation);

}  // namespace lumio::media
