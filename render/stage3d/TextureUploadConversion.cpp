/*
 * Turns pixel rows from one storage layout into another around texture uploads and read-backs.
 * convertForUpload takes one of three paths by format pair: 16-bit sources widen to four bytes,
 * block targets go through compressBlocks, and the rest is repacked pixel by pixel through the
 * store helpers. A path sets rowBytes, sizes a fresh buffer from it and hands that buffer to the
 * caller; rowBytes may therefore have changed even when the result is null. copyRows and
 * flipRowsInPlace work on memory the caller supplies, and no state is kept between calls.
 */
#include "render/stage3d/TextureUploadConversion.h"

#include "render/stage3d/TextureBlockCompressor.h"
#include "render/stage3d/TextureResources.h"

#include "platform/gc/GCHeap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

namespace lumio {

namespace {

// Uploads larger than this stop the process as out of memory.
constexpr uint64_t kLargestUploadBuffer = 4294967294u;
constexpr float kUnitFromByte = 1.0f / 255.0f;

// The bytes start uninitialised, so the conversion has to write all it hands on. A size of 0 still
// allocates one byte, which leaves a null return to mean failed memory alone.
uint8_t* allocateUploadBuffer(uint64_t size, std::unique_ptr<uint8_t[]>& buffer) {
    if (size > kLargestUploadBuffer) pelgc::GCHeap::abortOutOfMemory();
    buffer.reset(new (std::nothrow) uint8_t[size != 0 ? size : 1]);
    return buffer.get();
}

// memcpy makes the store valid at any alignment of target.
void storeUploadHalf(uint8_t* target, float value) {
    const uint16_t half = halfFromUnit(value);
    std::memcpy(target, &half, sizeof half);
}

void storeUploadFloat(uint8_t* target, float value) { std::memcpy(target, &value, sizeof value); }

void storeUploadU16(uint8_t* target, uint32_t value) {
    const auto packed = static_cast<uint16_t>(value);
    std::memcpy(target, &packed, sizeof packed);
}

}  // namespace

// Moves the exponent bias from 127 to 15 by a wrapping add: 1.0f is 0x3F800000, shifted 0x1FC00,
// plus 0x4000 is 0x23C00, cut to 0x3C00. Zero has no such exponent and is returned early. The sum
// holds for values from 2^-14 up; 1/255, the smallest non-zero value a byte gives, lies above
// that.
uint16_t halfFromUnit(float value) {
    if (value == 0.0f) return 0;
    return static_cast<uint16_t>((std::bit_cast<uint32_t>(value) >> 13) + 0x4000);
}

std::unique_ptr<uint8_t[]> convertForUpload(const TextureResourceBase& texture, const uint8_t* source,
                                            uint32_t sourceFormat, uint32_t sourceRowBytes, uint32_t width,
                                            uint32_t height, uint32_t targetFormat, uint32_t& rowBytes,
                                            BackgroundThreadManager* workers) {
    std::unique_ptr<uint8_t[]> buffer;
    // 16-bit packed sources expand into bgra only.
    if (sourceFormat == 9 || sourceFormat == 10) {
        if (targetFormat != 1) return nullptr;
        rowBytes = width * 4;
        uint8_t* out = allocateUploadBuffer(uint64_t{rowBytes} * height, buffer);
        if (out == nullptr) return nullptr;
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* row = source + uint64_t{y} * sourceRowBytes;
            uint8_t* target = out + uint64_t{y} * rowBytes;
            for (uint32_t x = 0; x < width; ++x) {
                // Put together low byte first, so the result does not depend on the host's byte
                // order or on row alignment.
                const uint32_t pixel = row[x * 2] | (row[x * 2 + 1] << 8);
                uint8_t* bgra = target + x * 4;
                if (sourceFormat == 9) {
                    const uint32_t b5 = pixel & 0x1F, g6 = (pixel >> 5) & 0x3F, r5 = pixel >> 11;
                    // The top bits are repeated in the freed low bits so that full scale stays
                    // full scale: 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
                    bgra[0] = static_cast<uint8_t>(b5 << 3 | b5 >> 2);
                    bgra[1] = static_cast<uint8_t>(g6 << 2 | g6 >> 4);
                    bgra[2] = static_cast<uint8_t>(r5 << 3 | r5 >> 2);
                    bgra[3] = 255;
                } else {
                    // Each nibble becomes the high half of its byte and the low half stays 0, so
                    // 0xF gives 0xF0.
                    bgra[0] = static_cast<uint8_t>((pixel & 0xF) << 4);
                    bgra[1] = static_cast<uint8_t>(pixel & 0xF0);
                    bgra[2] = static_cast<uint8_t>(((pixel >> 8) & 0xF) << 4);
                    bgra[3] = static_cast<uint8_t>((pixel >> 8) & 0xF0);
                }
            }
        }
        return buffer;
    }
    if (sourceFormat != 1) return nullptr;
    // Block formats: from the block compressor, when the texture chose the matching payload.
    if (targetFormat == 6 || targetFormat == 12 || targetFormat == 8 || targetFormat == 13) {
        const bool alpha = targetFormat == 8 || targetFormat == 13;
        if (texture.compressedKind() != (alpha ? 16u : 1u)) return nullptr;
        // Length of one row of 4x4 blocks, with the width rounded up to whole blocks of 16 or 8
        // bytes. Width 5 needs two blocks: (20 + 12) & ~15 = 32 with alpha, (10 + 6) & ~7 = 16
        // without. The buffer then holds (height + 3) / 4 such rows.
        rowBytes = alpha ? (width * 4 + 12) & ~15u : (width * 2 + 6) & ~7u;
        uint8_t* out = allocateUploadBuffer(uint64_t{rowBytes} * ((height + 3) / 4), buffer);
        std::vector<uint8_t> blocks;
        if (out == nullptr || !compressBlocks(source, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                              static_cast<int32_t>(sourceRowBytes), alpha ? 5 : 1, blocks, workers)) {
            return nullptr;
        }
        // The copy is as long as the compressor's output, so that output must fit the block rows
        // computed above.
        std::memcpy(out, blocks.data(), blocks.size());
        return buffer;
    }
    // These sizes have to agree with what the store switch below writes per pixel, since target
    // advances by them.
    uint32_t bytesPerPixel = 0;
    switch (targetFormat) {
    case 2: bytesPerPixel = 8; break;
    case 3: bytesPerPixel = 8; break;
    case 4: bytesPerPixel = 16; break;
    case 5: bytesPerPixel = 4; break;
    case 7: bytesPerPixel = 4; break;
    case 9: bytesPerPixel = 2; break;
    case 10: bytesPerPixel = 2; break;
    default: return nullptr;
    }
    rowBytes = width * bytesPerPixel;
    uint8_t* out = allocateUploadBuffer(uint64_t{rowBytes} * height, buffer);
    if (out == nullptr) return nullptr;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = source + uint64_t{y} * sourceRowBytes;
        uint8_t* target = out + uint64_t{y} * rowBytes;
        for (uint32_t x = 0; x < width; ++x, target += bytesPerPixel) {
            // Source pixels hold blue first, while the half and float targets are written red
            // first.
            const uint8_t b = row[x * 4], g = row[x * 4 + 1], r = row[x * 4 + 2], a = row[x * 4 + 3];
            const float rk = r * kUnitFromByte, gk = g * kUnitFromByte, bk = b * kUnitFromByte, ak = a * kUnitFromByte;
            switch (targetFormat) {
            case 2:
                storeUploadHalf(target, rk);
                storeUploadHalf(target + 2, gk);
                storeUploadHalf(target + 4, bk);
                storeUploadHalf(target + 6, ak);
                break;
            case 3:
                storeUploadFloat(target, rk);
                storeUploadFloat(target + 4, gk);
                break;
            case 4:
                storeUploadFloat(target, rk);
                storeUploadFloat(target + 4, gk);
                storeUploadFloat(target + 8, bk);
                storeUploadFloat(target + 12, ak);
                break;
            case 5: storeUploadFloat(target, rk); break;
            case 7:
                storeUploadHalf(target, rk);
                storeUploadHalf(target + 2, gk);
                break;
            // Low bits are dropped, not rounded: r 255, g 128, b 0 gives 0xF800 | 0x0400 = 0xFC00.
            case 9: storeUploadU16(target, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
            // Alpha takes the top nibble; g & 0xF0 already sits in bits 4 to 7 and needs no shift.
            // For a 255, r 128, g 64, b 32 the result is 0xF842.
            case 10: storeUploadU16(target, ((a >> 4) << 12) | ((r >> 4) << 8) | (g & 0xF0) | (b >> 4)); break;
            default: break;
            }
        }
    }
    return buffer;
}

// destinationStride must cover pixelsPerRow plus padPixels, or the next row overwrites the padding
// of this one. Bytes between that width and the stride are left untouched. Source and destination
// must not overlap, because rows go through memcpy.
void copyRows(const uint8_t* source, uint32_t bytesPerPixel, uint32_t sourceStride, uint32_t destinationStride,
              uint32_t pixelsPerRow, uint32_t rows, uint32_t padPixels, uint32_t padRows, uint8_t* destination,
              bool swapRedBlue) {
    const uint64_t rowBytes = uint64_t{pixelsPerRow} * bytesPerPixel;
    const uint64_t padBytes = uint64_t{padPixels} * bytesPerPixel;
    for (uint32_t row = 0; row < rows; ++row) {
        uint8_t* target = destination + uint64_t{row} * destinationStride;
        const uint8_t* from = source + uint64_t{row} * sourceStride;
        if (swapRedBlue) {
            // Whole pixels with bytes 0 and 2 exchanged, two at a time (bytes in memory order of a
            // little-endian word); a last odd pixel alone, a partial one copied.
            constexpr uint64_t kKept = 0xFF00FF00FF00FF00ull, kLow = 0x000000FF000000FFull;
            uint64_t offset = 0;
            for (; offset + 8 <= rowBytes; offset += 8) {
                uint64_t pair;
                std::memcpy(&pair, from + offset, 8);
                // Bytes 1 and 3 of each pixel stay, byte 2 moves down and byte 0 moves up:
                // 0x44332211 becomes 0x44112233. The masks stop bits of one pixel from reaching
                // its neighbour in the word.
                pair = (pair & kKept) | (pair >> 16 & kLow) | (pair & kLow) << 16;
                std::memcpy(target + offset, &pair, 8);
            }
            if (offset + 4 <= rowBytes) {
                const uint8_t pixel[4] = {from[offset + 2], from[offset + 1], from[offset], from[offset + 3]};
                std::memcpy(target + offset, pixel, 4);
                offset += 4;
            }
            std::memcpy(target + offset, from + offset, rowBytes - offset);
        } else {
            std::memcpy(target, from, rowBytes);
        }
        std::memset(target + rowBytes, 0, padBytes);
    }
    for (uint32_t row = rows; row < rows + padRows; ++row)
        std::memset(destination + uint64_t{row} * destinationStride, 0, rowBytes + padBytes);
}

// Three families of texture formats each accept their own payload set, and other textures accept
// none. Texture 12 takes payload 3 but not payload 4.
bool zudFormatMatches(uint32_t textureFormat, uint32_t payloadFormat) {
    if (payloadFormat > 13) return false;
    switch (textureFormat) {
    case 1:
    case 11: return payloadFormat == 0 || payloadFormat == 1;
    case 6:
    case 12: return payloadFormat == 2 || payloadFormat == 3 || payloadFormat == 12;
    case 8:
    case 13: return payloadFormat == 4 || payloadFormat == 5 || payloadFormat == 13;
    default: return false;
    }
}

void flipRowsInPlace(uint8_t* pixels, uint32_t pixelsPerRow, uint32_t rows, uint32_t rowBytes) {
    const std::size_t length = std::size_t(pixelsPerRow) * 4;
    auto scratch = std::make_unique<uint8_t[]>(length != 0 ? length : 1);
    // Stopping at rows / 2 keeps a pair from being swapped back; with 5 rows, 0 and 4 then 1 and 3
    // change places and row 2 stays. Only the pixel bytes move, not the rest of a longer rowBytes.
    for (uint32_t row = 0; row < rows / 2; ++row) {
        uint8_t* top = pixels + uint64_t{row} * rowBytes;
        uint8_t* bottom = pixels + uint64_t{rows - 1 - row} * rowBytes;
        std::memcpy(scratch.get(), top, length);
        std::memcpy(top, bottom, length);
        std::memcpy(bottom, scratch.get(), length);
    }
}

}  // namespace lumio
