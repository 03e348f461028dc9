#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

class BackgroundThreadManager;
class TextureResourceBase;

// Pixel conversions of texture uploads and read-backs.

// The 16-bit half float of a value in [0, 1] (truncated; 0 for 0).
[[nodiscard]] uint16_t halfFromUnit(float value);

// Converts 32-bit BGRA rows (or, into bgra only, 16-bit 565 and 4444 rows) to the target format's
// storage, in a new buffer of contiguous rows whose row length goes to `rowBytes`. Compressed targets
// need the texture's compressed kind (1 DXT1 for compressed, 16 DXT5 for compressedAlpha). None for
// a pair it does not convert or when memory runs out. Block targets are encoded in bands on `workers`
// beside the calling thread when given.
[[nodiscard]] std::unique_ptr<uint8_t[]> convertForUpload(const TextureResourceBase& texture, const uint8_t* source,
                                                          uint32_t sourceFormat, uint32_t sourceRowBytes, uint32_t width,
                                                          uint32_t height, uint32_t targetFormat, uint32_t& rowBytes,
                                                          BackgroundThreadManager* workers = nullptr);

// Copies `rows` rows of `pixelsPerRow` pixels, each followed by `padPixels` zero pixels, then
// `padRows` zero rows; with swapRedBlue bytes 0 and 2 of each 32-bit pixel change places.
void copyRows(const uint8_t* source, uint32_t bytesPerPixel, uint32_t sourceStride, uint32_t destinationStride,
              uint32_t pixelsPerRow, uint32_t rows, uint32_t padPixels, uint32_t padRows, uint8_t* destination,
              bool swapRedBlue);

// Whether a ZUD payload format may fill a texture of the format.
[[nodiscard]] bool zudFormatMatches(uint32_t textureFormat, uint32_t payloadFormat);

// Turns rows of 32-bit pixels upside down in place.
void flipRowsInPlace(uint8_t* pixels, uint32_t pixelsPerRow, uint32_t rows, uint32_t rowBytes);

}  // namespace lumio
