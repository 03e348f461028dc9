// Anti-aliased glyph bitmaps of DejaVu Sans at 12, 24 and 48 pixels: our distance-field
// rasteriser (placement, bitmap and rasterisation of a normalised outline) against FreeType's
// distance-field renderer (spread 2, its narrowest) and its smooth renderer on the same unhinted
// outlines (a copy of a loaded glyph rendered each time). The goal is at most the distance-field
// renderer's time. "cache-hit" is the cost of a placed glyph whose bitmap is cached: the bitmap
// key, the lookup and the placement reproduced from the bitmap's fit record; "placed-field-glyph"
// is a field glyph placed through the process glyph context with its bitmap cached (table and row
// choice, interpolation, origin snapping, lookup under the glyph lock and queueing).
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_MODULE_H

#include <memory>
#include <vector>

#include "tests/text/classic/FreeTypeOutline.h"
#include "text/classic/DistanceFieldRasterizer.h"
#include "text/classic/FieldGlyphs.h"
#include "text/classic/GlyphCaches.h"
#include "text/classic/Varnel.h"

namespace {

using namespace lumio::classic;

// Times the making, cache lookup and placing of the glyphs of one line of text, mostly at the
// pixel size given as the benchmark's argument. Each function loads its outlines or codes before
// the timed loop, and one iteration covers the whole text. The item count is iterations times
// glyphs, so the item rate is per glyph while the iteration time is per text. The FreeType library
// and face live in a local of each benchmark and must outlast the glyphs and fonts that use them.
constexpr const char* kAaGlyphsFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Without its 9 spaces the text has 45 characters. Repeated letters are kept, so a full pass
// handles 45 glyphs.
constexpr const char kAaGlyphsText[] = "The quick brown fox jumps over the lazy dog 0123456789";

struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FreeTypeFace() {
        FT_Init_FreeType(&library);
        FT_Int spread = 2;
        // The spread is a property of the library's "sdf" module, so it affects the distance-field
        // mode and not the smooth one.
        FT_Property_Set(library, "sdf", "spread", &spread);
        FT_New_Face(library, kAaGlyphsFont, 0, &face);
    }
    ~FreeTypeFace() {
        // The face goes first, because FT_Done_FreeType also destroys the faces of its library and
        // would leave this handle dangling.
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
};

// Loads each character unscaled, in font units, so that one outline serves every pixel size; the
// size enters later through GlyphPlacementInput. The outline is converted at once, because the
// next load overwrites the face's glyph slot. Spaces and characters that fail to load are left
// out.
std::vector<std::unique_ptr<NormalizedOutline>> normalizedText(FreeTypeFace& ft) {
    std::vector<std::unique_ptr<NormalizedOutline>> outlines;
    for (const char* c = kAaGlyphsText; *c; ++c) {
        if (*c == ' ' || FT_Load_Char(ft.face, static_cast<FT_ULong>(*c), FT_LOAD_NO_SCALE) != 0) continue;
        outlines.push_back(normalizeOutline(glyphOutlineFromFreeType(ft.face->glyph->outline, ft.face->units_per_EM)));
    }
    return outlines;
}

GlyphPlacementInput benchInput(float size) {
    GlyphPlacementInput input;
    // A fractional origin, so the glyphs do not start on whole pixels.
    input.x = 3.3f;
    input.y = 5.7f;
    input.pixelSize = size;
    input.outsideCutoff = -0.56f;
    input.insideCutoff = 0.5f;
    return input;
}

void ours(benchmark::State& state) {
    FreeTypeFace ft;
    const auto outlines = normalizedText(ft);
    const GlyphPlacementInput input = benchInput(static_cast<float>(state.range(0)));
    for (auto _ : state) {
        for (const auto& outline : outlines) {
            // The placement comes first: its box sizes the bitmap and its params drive the
            // rasteriser. Allocating the bitmap is part of the measured time.
            const GlyphPlacement placement = placeGlyph(outline->header, input, true);
            GlyphBitmapRef bitmap = GlyphBitmap::create(static_cast<uint16_t>(placement.box.width),
                                                        static_cast<uint16_t>(placement.box.height));
            rasterizeGlyph(outline.get(), placement.params, *bitmap);
            benchmark::DoNotOptimize(bitmap->pixels[0]);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(outlines.size()));
}

void freeType(benchmark::State& state, FT_Render_Mode mode) {
    FreeTypeFace ft;
    // The size has to be set before loading, since these outlines are scaled as they are loaded. A
    // width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(state.range(0)));
    std::vector<FT_Glyph> glyphs;
    for (const char* c = kAaGlyphsText; *c; ++c) {
        FT_Glyph glyph = nullptr;
        // FT_Get_Glyph takes the glyph out of the slot as an object of its own, which stays valid
        // after the next load and has to be freed here.
        if (*c == ' ' || FT_Load_Char(ft.face, static_cast<FT_ULong>(*c), FT_LOAD_NO_HINTING) != 0 ||
            FT_Get_Glyph(ft.face->glyph, &glyph) != 0) {
            continue;
        }
        glyphs.push_back(glyph);
    }
    for (auto _ : state) {
        for (FT_Glyph glyph : glyphs) {
            FT_Glyph copy = nullptr;
            FT_Glyph_Copy(glyph, &copy);
            // The last argument makes FreeType destroy the glyph it is given and put the bitmap
            // glyph in its place. Working on a copy keeps the original outline for the next
            // iteration, and FT_Done_Glyph then frees the bitmap.
            FT_Glyph_To_Bitmap(&copy, mode, nullptr, 1);
            benchmark::DoNotOptimize(copy);
            FT_Done_Glyph(copy);
        }
    }
    // Freed while ft is still alive, since the glyphs belong to its library.
    for (FT_Glyph glyph : glyphs) FT_Done_Glyph(glyph);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(glyphs.size()));
}

void freeTypeSdf(benchmark::State& state) { freeType(state, FT_RENDER_MODE_SDF); }
void freeTypeSmooth(benchmark::State& state) { freeType(state, FT_RENDER_MODE_NORMAL); }

void cacheHit(benchmark::State& state) {
    FreeTypeFace ft;
    const auto outlines = normalizedText(ft);
    GlyphCaches caches;
    GlyphPlacementInput input = benchInput(static_cast<float>(state.range(0)));
    input.gridFit = 1;
    GlyphBitmapKeyInput key;
    key.pixelSize = input.pixelSize;
    key.x = input.x;
    key.y = input.y;
    std::vector<GlyphFitRecord> fits;
    // The index in the outlines serves as the glyph code, so the four o's of the text get four
    // separate entries.
    for (uint32_t code = 0; code < outlines.size(); ++code) {
        const GlyphPlacement placement = placeGlyph(outlines[code]->header, input, true);
        fits.push_back(placement.fit);
        key.glyphCode = code;
        const auto words = glyphBitmapKey(key);
        // This lookup supplies the bucket that insertBitmap needs.
        const auto found = caches.bitmaps->lookup(words, false, 0);
        (void)caches.bitmaps->insertBitmap(found.bucket, words, GlyphBitmap::create(8, 8), 0);
    }
    for (auto _ : state) {
        for (uint32_t code = 0; code < outlines.size(); ++code) {
            key.glyphCode = code;
            const auto found = caches.bitmaps->lookup(glyphBitmapKey(key), true, 1);
            // Works from the input and the stored fit record alone, without the outline; the input
            // must be the one the record was made with.
            const ReproducedPlacement again = placeGlyphFromFit(input, fits[code], true);
            benchmark::DoNotOptimize(found.bitmap);
            benchmark::DoNotOptimize(again.left);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(outlines.size()));
}

// The text's glyphs by character code, as a movie font would give them.
class FreeTypeGlyphFont final : public GlyphFontSource {
public:
    explicit FreeTypeGlyphFont(FreeTypeFace& ft) : ft_(ft) {}
    uint32_t fontHash() override { return 0xBE7C0001; }
    // The font named in the key is not the one drawn: the outlines still come from kAaGlyphsFont.
    CsmFontKey csmKey() override { return {"Verdana"}; }
    bool glyphOutline(uint16_t code, GlyphOutline& out) override {
        // On a failed load the caller's outline is left untouched.
        if (FT_Load_Char(ft_.face, code, FT_LOAD_NO_SCALE) != 0) return false;
        out = glyphOutlineFromFreeType(ft_.face->glyph->outline, ft_.face->units_per_EM);
        return true;
    }

private:
    FreeTypeFace& ft_;
};

void placedFieldGlyph(benchmark::State& state) {
    FreeTypeFace ft;
    FreeTypeGlyphFont font(ft);
    Varnel& context = Varnel::instance();
    GlyphTextSettings text;
    text.movieVersion = text.contentVersion = 10;
    // The scale of 1/20 turns lengths in twentieths of a pixel into pixels.
    SVarnelRenderer renderer(context, 1.0 / 20, 0, 0, 1.0 / 20, 0, 0, 1, text);
    std::vector<uint16_t> codes;
    for (const char* c = kAaGlyphsText; *c; ++c) {
        if (*c != ' ') codes.push_back(static_cast<uint16_t>(*c));
    }
    // An argument of 24 gives 480 twentieths, which the renderer's scale brings back to 24 pixels.
    const auto height = static_cast<int32_t>(state.range(0) * 20);
    GlyphRunFill fill(context.glyphLock(), nullptr);
    const auto placeAll = [&] {
        // Glyphs stand 300 units apart, or 15 pixels, on a line at 600 units, or 30 pixels.
        for (size_t i = 0; i < codes.size(); ++i) {
            (void)placeFieldGlyph(renderer, font, codes[i], 0xFF000000, height, static_cast<float>(i * 300), 600, fill);
        }
    };
    placeAll();  // the bitmaps are made and cached once
    for (auto _ : state) {
        // Empties the queue before each pass; otherwise it would grow with every iteration.
        fill.clear();
        placeAll();
        benchmark::DoNotOptimize(fill.glyphCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(codes.size()));
}

}  // namespace

// The arguments are pixel sizes, and each is run and reported separately.
BENCHMARK(ours)->Arg(12)->Arg(24)->Arg(48);
BENCHMARK(freeTypeSdf)->Arg(12)->Arg(24)->Arg(48);
BENCHMARK(freeTypeSmooth)->Arg(12)->Arg(24)->Arg(48);
BENCHMARK(cacheHit)->Arg(24);
BENCHMARK(placedFieldGlyph)->Arg(24);
