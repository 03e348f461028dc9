#pragma once

// What the glyph scaler fuzz entries share: an allocator that aborts on an unbounded request, and
// the drawing of every glyph of a face as an outline and as a coverage bitmap at three sizes,
// hinted (with stem darkening) and unhinted, under a skew.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "text/fonts/FontFace.h"
#include "text/fonts/MemoryFontSource.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace lumio::fonts::fuzzing {

constexpr uint32_t kMaxGlyphs = 1000;
constexpr size_t kLargestAllocation = size_t{64} << 20;

class CheckedAllocator final : public FontAllocator {
public:
    void* allocate(size_t size) override { return std::malloc(checked(size)); }
    void* reallocate(void* block, size_t size) override { return std::realloc(block, checked(size)); }
    void release(void* block) override { std::free(block); }

private:
    static size_t checked(size_t size) {
        if (size > kLargestAllocation) std::abort();
        return size == 0 ? 1 : size;
    }
};

inline void drawEveryGlyph(CheckedAllocator& allocator, FontFace& face) {
    FontStatus status = 0;
    GlyphScaler* scaler = GlyphScaler::create(allocator, &status, face, allocator, 1, 0);
    if (!scaler) return;
    GlyphPath path;
    GlyphBitmapResult bitmap;
    const int32_t sizes[] = {9, 16, 40};
    const uint32_t glyphs = scaler->glyphCount() < kMaxGlyphs ? scaler->glyphCount() : kMaxGlyphs;
    // Unhinted; hinted and darkened to whole pixels; hinted for sub-pixel placement (TrueType).
    const uint32_t hinted = kScalerHinting | kScalerStemDarkening;
    const uint32_t modes[][2] = {{0u, 0u}, {hinted, 0u}, {hinted, 1u}};
    for (const auto& mode : modes) {
        scaler->setFlags(&status, mode[0]);
        scaler->setTrueTypeAntiAliasing(mode[1]);
        for (int32_t size : sizes) {
            GlyphTransform transform;
            transform.a = size << 16;
            transform.c = (size << 16) / 4;  // a skew
            transform.d = -(size << 16);
            transform.originX = 0x8000;
            for (uint32_t glyph = 0; glyph < glyphs; ++glyph) {
                status = 0;
                scaler->glyphOutline(&status, glyph, transform, path);
                status = 0;
                scaler->glyphBitmap(&status, glyph, transform, bitmap);
            }
        }
    }
    allocator.release(path.data);
    allocator.release(bitmap.pixels);
    GlyphScaler::destroy(scaler);
}

// Opens every face of the font file (up to four) and draws the glyphs of those `wanted` accepts.
template <typename Wanted>
void drawFaces(const uint8_t* data, size_t size, Wanted wanted) {
    CheckedAllocator allocator;
    FontStatus status = 0;
    uint32_t faceCount = 0;
    MemoryFontSource* source = MemoryFontSource::create(allocator, &status, data, size, 1, &faceCount);
    if (!source) return;
    for (uint32_t index = 0; index < faceCount && index < 4; ++index) {
        status = 0;
        FontFace* face = createFace(allocator, &status, source, index, nullptr);
        if (!face) continue;
        if (wanted(*face)) drawEveryGlyph(allocator, *face);
        destroyFace(face);
    }
    source->release();
}

}  // namespace lumio::fonts::fuzzing
