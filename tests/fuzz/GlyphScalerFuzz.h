#pragma once

// What the glyph scaler fuzz entries share: an allocator that aborts on an unbounded request, one
// for the glyph bitmaps that also refuses large ones, and the drawing of a few glyphs of a face as an outline and as a coverage bitmap at three sizes, hinted
// (with stem darkening) and unhinted, under a skew. Each input draws kGlyphsPerInput consecutive
// glyphs of one face, both picked by the input (a hash of its size and its last bytes), not every
// glyph of every face: over the inputs every glyph of a large collection is reached, and each input
// stays about a thousandth of a second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "text/fonts/FontFace.h"
#include "text/fonts/MemoryFontSource.h"
#include "text/fonts/SfntHeader.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace lumio::fonts::fuzzing {

constexpr uint32_t kGlyphsPerInput = 3;
constexpr uint16_t kMaxTables = 64;
constexpr size_t kLargestAllocation = size_t{64} << 20;

// Glyph bitmaps above this (512 x 512 pixels) are refused (a null answer, which the scaler reports as a
// failed growth). The rasteriser keeps a 4-byte cell for every pixel and two spare columns a row, up to
// twelve bytes for each bitmap byte, so the cells stay far below kLargestAllocation. A damaged glyph's
// box is often thousands of pixels a side: at 4 MB such bitmaps, cleared and walked cell by cell, each
// glyph drawn at three sizes in three modes, took over a third of the targets' time; a larger bitmap takes no
// path of the rasteriser that one of this size does not.
constexpr size_t kLargestBitmap = size_t{256} << 10;

class CheckedAllocator final : public FontAllocator {
public:
    // Requests above refusedAbove get null; any other above kLargestAllocation aborts.
    explicit CheckedAllocator(size_t refusedAbove = SIZE_MAX) : refusedAbove_(refusedAbove) {}

    void* allocate(size_t size) override { return refused(size) ? nullptr : std::malloc(size == 0 ? 1 : size); }
    void* reallocate(void* block, size_t size) override {
        return refused(size) ? nullptr : std::realloc(block, size == 0 ? 1 : size);
    }
    void release(void* block) override { std::free(block); }

private:
    [[nodiscard]] bool refused(size_t size) const {
        if (size > refusedAbove_) return true;
        if (size > kLargestAllocation) std::abort();
        return false;
    }

    size_t refusedAbove_;
};

// The input's pick of a first glyph: any number, reduced by the face's glyph count.
inline uint32_t pickedGlyph(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u ^ static_cast<uint32_t>(size);
    const size_t tail = size < 256 ? size : 256;
    for (size_t i = size - tail; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

inline void drawSomeGlyphs(CheckedAllocator& allocator, FontFace& face, uint32_t picked) {
    FontStatus status = 0;
    CheckedAllocator bitmapAllocator(kLargestBitmap);
    GlyphScaler* scaler = GlyphScaler::create(allocator, &status, face, bitmapAllocator, 1, 0);
    if (!scaler) return;
    GlyphPath path;
    GlyphBitmapResult bitmap;
    const int32_t sizes[] = {9, 16, 40};
    const uint32_t count = scaler->glyphCount();
    const uint32_t first = count > kGlyphsPerInput ? picked % (count - kGlyphsPerInput + 1) : 0;
    const uint32_t end = count > kGlyphsPerInput ? first + kGlyphsPerInput : count;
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
            for (uint32_t glyph = first; glyph < end; ++glyph) {
                status = 0;
                scaler->glyphOutline(&status, glyph, transform, path);
                status = 0;
                scaler->glyphBitmap(&status, glyph, transform, bitmap);
            }
        }
    }
    allocator.release(path.data);
    bitmapAllocator.release(bitmap.pixels);
    GlyphScaler::destroy(scaler);
}

// Opens one face of the font file (of the first four, the input picks which) and draws a few glyphs
// of it when `wanted` accepts it.
template <typename Wanted>
void drawFaces(const uint8_t* data, size_t size, Wanted wanted) {
    CheckedAllocator allocator;
    FontStatus status = 0;
    uint32_t faceCount = 0;
    MemoryFontSource* source = MemoryFontSource::create(allocator, &status, data, size, 1, &faceCount);
    if (!source) return;
    const uint32_t picked = pickedGlyph(data, size);
    if (faceCount > 0) {
        status = 0;
        const uint32_t index = (picked >> 24) % (faceCount < 4 ? faceCount : 4);
        // A directory that claims more tables than any font has makes each lookup of a missing table
        // walk on to the end of the file: such a face is left out (its lookups are the same at any
        // count, and it would make an input take a hundred times as long).
        const uint64_t directory = parseSfntHeader(&status, *source, index).directoryOffset;
        const uint16_t tables = source->readU16(&status, directory + 4);
        status = 0;
        FontFace* face = tables <= kMaxTables ? createFace(allocator, &status, source, index, nullptr) : nullptr;
        if (face != nullptr) {
            if (wanted(*face)) drawSomeGlyphs(allocator, *face, picked);
            destroyFace(face);
        }
    }
    source->release();
}

}  // namespace lumio::fonts::fuzzing
