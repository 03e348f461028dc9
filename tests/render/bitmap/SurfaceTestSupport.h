#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "render/gpu/BitmapSurface.h"

namespace lumio::bitmaptest {

// A heap surface of the given format filled from words (row by row; 32-bit formats only).
inline std::unique_ptr<MemoryBitmapSurface> surfaceWithWords(int32_t width, int32_t height, uint32_t format,
                                                             const std::vector<uint32_t>& words) {
    std::unique_ptr<MemoryBitmapSurface> surface = MemoryBitmapSurface::create(width, height, format);
    if (!surface || !surface->lock()) return nullptr;
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(surface->lockedBits() + static_cast<size_t>(y) * surface->rowBytes(),
                    words.data() + static_cast<size_t>(y) * width, static_cast<size_t>(width) * 4);
    surface->unlock();
    return surface;
}

// Every word of a 32-bit surface, row by row.
inline std::vector<uint32_t> surfaceWords(BitmapSurface& surface) {
    std::vector<uint32_t> words(static_cast<size_t>(surface.width()) * surface.height());
    if (!surface.lock()) return {};
    for (int32_t y = 0; y < surface.height(); ++y)
        std::memcpy(words.data() + static_cast<size_t>(y) * surface.width(),
                    surface.lockedBits() + static_cast<size_t>(y) * surface.rowBytes(),
                    static_cast<size_t>(surface.width()) * 4);
    surface.unlock();
    return words;
}

// A reproducible word sequence (xorshift), for fixtures that must look arbitrary.
inline std::vector<uint32_t> arbitraryWords(size_t count, uint32_t seed) {
    std::vector<uint32_t> words(count);
    for (uint32_t& word : words) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        word = seed;
    }
    return words;
}

// Premultiplied words from arbitrary ones: each colour channel cut to at most its alpha.
inline std::vector<uint32_t> arbitraryPremultipliedWords(size_t count, uint32_t seed) {
    std::vector<uint32_t> words = arbitraryWords(count, seed);
    for (uint32_t& word : words) {
        const uint32_t alpha = word >> 24;
        uint32_t result = alpha << 24;
        for (int shift = 0; shift < 24; shift += 8) result |= std::min((word >> shift) & 0xFF, alpha) << shift;
        word = result;
    }
    return words;
}

}  // namespace lumio::bitmaptest
