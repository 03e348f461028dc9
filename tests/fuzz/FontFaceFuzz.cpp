// Fuzz entry for the font engine's data: the input is a font file (single or collection). Every face
// is opened; the BMP is mapped; advances, names, kerning, baselines and ligature carets are read; the
// common GSUB and GPOS features are applied to a fixed run. Bad data must give a status and no face,
// never a read outside a table or a huge allocation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "text/fonts/FaceLayout.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/MemoryFontSource.h"
#include "text/fonts/NameTable.h"

namespace {

using namespace lumio::fonts;

constexpr uint32_t kMaxFaces = 8;
// No allocation may be sized from a count the data does not back; a font this small never needs
// blocks this large.
constexpr size_t kLargestAllocation = size_t{64} << 20;

class CheckedAllocator final : public FontAllocator {
public:
    void* allocate(size_t size) override { return inner_.allocate(checked(size)); }
    void* reallocate(void* block, size_t size) override { return inner_.reallocate(block, checked(size)); }
    void release(void* block) override { inner_.release(block); }

private:
    static size_t checked(size_t size) {
        if (size > kLargestAllocation) std::abort();
        return size;
    }
    FixedMallocFontAllocator inner_;
};

int visitName(const NameRecord& record, void* context) {
    uint16_t units[64];
    *static_cast<size_t*>(context) += decodeNameString(record.text, record.length, record.platform == 1, units, 64);
    return 1;
}

// The character codes looked up in a face read from the file's bytes: every code below 0x100, then
// each 16-bit big-endian value the file holds at the offsets below kValueOffsets and its two
// neighbours. A character map's segment and range bounds are such values, so in the micro-fonts (all
// shorter) the lookups meet every bound from both sides, as looking up all 65,536 codes did at about
// ten times the cost. Longer files had every code looked up in each of their faces; the bounds of
// their maps beyond those offsets are still met through the fuzzer's mutations of the short ones.
constexpr size_t kValueOffsets = 10240;

void lookUpCodes(FontFace& face, std::span<const uint8_t> file, uint32_t (&glyphs)[32]) {
    FontStatus status = 0;
    for (uint32_t code = 0; code < 0x100u; ++code) {
        uint16_t glyph = glyphForCode(&status, face, code);
        if (code >= 0x41 && code < 0x41 + 32) glyphs[code - 0x41] = glyph;
    }
    const size_t offsets = std::min(file.size(), kValueOffsets + 1);
    for (size_t at = 0; at + 1 < offsets; ++at) {
        const uint32_t value = uint32_t{file[at]} << 8 | file[at + 1];
        for (const uint32_t code : {value - 1, value, value + 1}) {
            if (code < 0x10000) (void)glyphForCode(&status, face, code);
        }
    }
}

void exerciseFace(FontFace& face, std::span<const uint8_t> file) {
    FontStatus status = 0;
    uint32_t glyphs[32] = {};
    lookUpCodes(face, file, glyphs);
    (void)variationGlyph(face, &status, 0x41, 0xFE00);
    (void)symbolCode(&status, face, 0x41);
    for (uint32_t glyph = 0; glyph < 256; ++glyph) {
        (void)advance(&status, face, glyph);
        (void)leftSideBearing(&status, face, glyph);
        (void)verticalAdvance(&status, face, glyph);
        (void)glyphVerticalOrigin(&status, face, glyph);
        (void)glyphDeviceAdvance(&status, face, glyph, 12);
        int32_t carets[8];
        (void)ligatureCarets(&status, face, glyph, carets, 8);
    }
    for (uint32_t left = 0; left < 32; ++left) {
        for (uint32_t right = 0; right < 32; ++right) (void)pairKerning(&status, face, glyphs[left], glyphs[right]);
    }
    if (face.tables.name) {
        TableSpan span;
        face.tables.name->acquireSpan(&status, span);
        size_t units = 0;
        (void)forEachName(&status, NameBytes{span.data, span.data ? span.length : 0}, kAnyNameId, visitName, &units);
        face.tables.name->releaseSpan(span);
    }
    (void)forEachFamilyName(&status, face, [](const uint16_t*, uint32_t, bool, bool, uint32_t, void*) { return 1; },
                            nullptr);
    (void)builtByMakerTool(face);
    for (int index = 0; index < kBaselineCount; ++index) (void)baseline(&status, face, index, index % 2 == 1);

    ShapingBuffer* run = ShapingBuffer::create(*face.allocator);
    if (!run) return;
    for (uint32_t i = 0; i < 32; ++i) run->appendGlyph(glyphs[i], i % 3 == 2 ? 0 : ShapingBuffer::kNotMarkFlag, 0);
    const uint32_t features[] = {fontTag("ccmp"), fontTag("liga"), fontTag("calt"), fontTag("rlig"),
                                 fontTag("init"), fontTag("medi"), fontTag("fina"), fontTag("kern"),
                                 fontTag("mark"), fontTag("mkmk"), fontTag("curs"), fontTag("vert")};
    const uint32_t count = sizeof(features) / sizeof(features[0]);
    for (uint32_t script : {fontTag("latn"), fontTag("arab")}) {
        uint32_t end = run->glyphCount();
        FontStatus layoutStatus = 0;
        end = applyLayout(face, &layoutStatus, fontTag("GSUB"), script, fontTag("dflt"), features, count, *run,
                          {0, end, 0, end}, nullptr);
        layoutStatus = 0;
        (void)applyLayout(face, &layoutStatus, fontTag("GPOS"), script, fontTag("dflt"), features, count, *run,
                          {0, end, 0, end}, nullptr);
        (void)layoutHasLookups(face, &layoutStatus, fontTag("GSUB"), script, fontTag("dflt"), features, count);
    }
    run->destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One heap for the whole process: the allocator serves from its FixedMalloc.
    static pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    (void)heap;
    CheckedAllocator allocator;
    FontStatus status = 0;
    uint32_t faces = 0;
    MemoryFontSource* source = MemoryFontSource::create(allocator, &status, data, size, 0, &faces);
    if (!source) return 0;
    for (uint32_t index = 0; index < faces && index < kMaxFaces; ++index) {
        FontStatus faceStatus = 0;
        FaceOptions options{index % 2 == 0, true};
        FontFace* face = createFace(allocator, &faceStatus, source, index, &options);
        if (!face) continue;
        exerciseFace(*face, {data, size});
        destroyFace(face);
    }
    source->release();
    return 0;
}
