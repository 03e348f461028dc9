// Outline plus coverage bitmap per glyph: our scalers against FreeType's FT_Load_Glyph and
// FT_Render_Glyph on the same glyphs, at 12, 16 and 24 pixels: DejaVu Sans and Liberation Serif
// (TrueType, hinted by the fonts' programs with FreeType's classic interpreter, and unhinted) and
// FreeSans OTF (CFF, hinted with stem darkening). The goals: at most 1.5 times FreeType's time for
// CFF, at most FreeType's for unhinted TrueType ("ours-bitmap", the same work as FreeType's pair).
// "ours" takes the outline and then the bitmap (the bitmap rasterises the outline the scaler kept
// from the first call, so the glyph is loaded and hinted once); "ours-bitmap" takes the bitmap
// alone, one run that builds the outline and its coverage, the same work as FreeType's load and
// render pair.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_DRIVER_H

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/fonts/FontFace.h"
#include "text/fonts/MemoryFontSource.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace {

using namespace lumio::fonts;

// One font and mode the scalers are timed on.
struct RasterCase {
    const char* name;
    const char* path;
    uint32_t flags;  // our scaler's flags; FreeType hints when kScalerHinting is set
};

constexpr RasterCase kCases[] = {
    {"DejaVuSans/hinted", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", kScalerHinting},
    {"DejaVuSans/unhinted", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
    {"LiberationSerif/hinted", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", kScalerHinting},
    {"LiberationSerif/unhinted", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", 0},
    {"FreeSans/hinted-darkened", "/usr/share/fonts/opentype/freefont/FreeSans.otf",
     kScalerHinting | kScalerStemDarkening},
};

class MallocAllocator final : public FontAllocator {
public:
    void* allocate(size_t size) override { return std::malloc(size ? size : 1); }
    void* reallocate(void* block, size_t size) override { return std::realloc(block, size ? size : 1); }
    void release(void* block) override { std::free(block); }
};

std::vector<uint8_t> fontBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ours(benchmark::State& state, const RasterCase& c, bool withOutline) {
    const int32_t ppem = static_cast<int32_t>(state.range(0));
    MallocAllocator allocator;
    std::vector<uint8_t> bytes = fontBytes(c.path);
    FontStatus status = 0;
    uint32_t faces = 0;
    MemoryFontSource* source = MemoryFontSource::create(allocator, &status, bytes.data(), bytes.size(), 1, &faces);
    FontFace* face = createFace(allocator, &status, source, 0, nullptr);
    GlyphScaler* scaler = face ? GlyphScaler::create(allocator, &status, *face, allocator, 1, c.flags) : nullptr;
    if (!scaler) {
        state.SkipWithError("the font did not open");
        return;
    }
    GlyphTransform transform;
    transform.a = ppem << 16;
    transform.d = -(ppem << 16);
    GlyphPath path;
    GlyphBitmapResult bitmap;
    const uint32_t glyphs = scaler->glyphCount();
    for (auto _ : state) {
        for (uint32_t glyph = 0; glyph < glyphs; ++glyph) {
            if (withOutline) scaler->glyphOutline(&status, glyph, transform, path);
            scaler->glyphBitmap(&status, glyph, transform, bitmap);
            benchmark::DoNotOptimize(bitmap.pixels);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * glyphs);
    allocator.release(path.data);
    allocator.release(bitmap.pixels);
    GlyphScaler::destroy(scaler);
    destroyFace(face);
    source->release();
}

void freeType(benchmark::State& state, const RasterCase& c) {
    const int ppem = static_cast<int>(state.range(0));
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Bool noDarkening = 0;
    FT_Property_Set(library, "cff", "no-stem-darkening", &noDarkening);
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
    const FT_Int32 loadFlags = (c.flags & kScalerHinting) ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING;
    std::vector<uint8_t> bytes = fontBytes(c.path);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
        state.SkipWithError("the font did not open");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
    const auto glyphs = static_cast<FT_UInt>(face->num_glyphs);
    for (auto _ : state) {
        for (FT_UInt glyph = 0; glyph < glyphs; ++glyph) {
            FT_Load_Glyph(face, glyph, loadFlags);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * glyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// Ours and FreeType's for each case, side by side.
const bool kRegistered = [] {
    for (const RasterCase& c : kCases) {
        benchmark::RegisterBenchmark((std::string("glyph_raster/ours/") + c.name).c_str(), ours, c, true)
            ->Arg(12)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("glyph_raster/ours-bitmap/") + c.name).c_str(), ours, c, false)
            ->Arg(12)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("glyph_raster/freetype/") + c.name).c_str(), freeType, c)
            ->Arg(12)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
