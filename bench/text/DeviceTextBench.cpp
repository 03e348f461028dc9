// Device text: a paragraph measured and drawn by the device text runs and FreeType, against cairo
// drawing the same glyphs at the same positions with the same faces; a device font lookup through the
// player's recent fonts against a fresh fontconfig match of the same name.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/SystemFonts.h"
#include "text/engine/DeviceFonts.h"
#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/engine/DeviceTextRun.h"
#include "text/fonts/FontAllocator.h"

namespace {

using namespace lumio::text;

// The three methods share the C heap, so a block from allocate can be passed to reallocate or
// release.
class DeviceTextBenchMemory final : public lumio::fonts::FontAllocator {
public:
    void* allocate(size_t size) override { return std::malloc(size); }
    void* reallocate(void* block, size_t size) override { return std::realloc(block, size); }
    void release(void* block) override { std::free(block); }
};

constexpr int kParagraphWidth = 400;
constexpr int kParagraphHeight = 200;
constexpr double kParagraphSize = 14;
// Baselines lie at 18, 36 and so on to 180, which leaves 20 of the 200 rows below the last one for
// descenders. More lines or a larger step need a taller bitmap.
constexpr int kLineHeight = 18;
constexpr int kLineCount = 10;

// Ten lines of Latin text with one CJK character each (a fallback face, three batches a line).
std::vector<std::u16string> paragraphLines() {
    std::vector<std::u16string> lines;
    for (int i = 0; i < kLineCount; ++i) {
        // The last character makes the lines differ, running from 0 to 9. An eleventh line would
        // end in a colon, the character after 9.
        lines.push_back(u"The quick brown fox \u8336 jumps over the lazy dog, " + std::u16string(1, u'0' + i));
    }
    return lines;
}

// Owns the font objects of one benchmark. If the provider cannot be made, the other pointers stay
// null, and callers test face before using the rest.
struct DeviceTextSetup {
    DeviceTextSetup() {
        lumio::fonts::FontStatus status = 0;
        provider = DeviceFontProvider::create(memory, &status);
        if (provider == nullptr) return;
        fonts = std::make_unique<DeviceFonts>(*provider);
        face = fonts->fontForFamily("Verdana", 0);
        rasterizer = DeviceGlyphRasterizer::create(*provider);
    }
    // The rasterizer and the fonts were made from the provider, so they go first and the provider
    // is released last. The allocator, a member, is destroyed after this body has run.
    ~DeviceTextSetup() {
        rasterizer.reset();
        fonts.reset();
        if (provider != nullptr) provider->release();
    }
    DeviceTextBenchMemory memory;
    DeviceFontProvider* provider = nullptr;
    std::unique_ptr<DeviceFonts> fonts;
    lumio::fonts::FontFace* face = nullptr;
    std::unique_ptr<DeviceGlyphRasterizer> rasterizer;
};

void BM_DeviceTextParagraph(benchmark::State& state) {
    DeviceTextSetup setup;
    if (setup.face == nullptr || !setup.rasterizer) {
        state.SkipWithError("no device fonts");
        return;
    }
    const std::vector<std::u16string> lines = paragraphLines();
    // The bitmap is allocated once, so the loop pays for clearing it but not for memory.
    std::vector<uint32_t> pixels(static_cast<std::size_t>(kParagraphWidth) * kParagraphHeight);
    const lumio::fonts::LocaleRow* locale = deviceFallbackLocale("en");
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        DeviceTextSurface surface{pixels.data(), kParagraphWidth, kParagraphHeight, kParagraphWidth, 0, 0, {}};
        for (int i = 0; i < kLineCount; ++i) {
            // The run is built and laid out within the timed loop, so this figure covers shaping,
            // font fallback and drawing. The cairo benchmark prepares its glyphs beforehand and
            // times the drawing alone.
            DeviceTextRun run(*setup.fonts, setup.face, kParagraphSize, 0, locale);
            benchmark::DoNotOptimize(run.layout(lines[i].data(), static_cast<int32_t>(lines[i].size())));
            // The left edge is 2 pixels in and the baselines step by kLineHeight; the cairo side
            // repeats both. Its colour matches too: 0.125 of 255 is about 32, or 0x20 per channel.
            setup.rasterizer->drawRun(run, surface, 2, kLineHeight * (i + 1), 0xFF202020);
        }
        // Makes the compiler treat the written pixels as observed, so the drawing cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DeviceTextParagraph)->Unit(benchmark::kMicrosecond);

void BM_CairoParagraph(benchmark::State& state) {
    DeviceTextSetup setup;
    if (setup.face == nullptr) {
        state.SkipWithError("no device fonts");
        return;
    }
    // The glyphs and positions of the device runs, drawn by cairo face by face.
    struct Batch {
        cairo_font_face_t* face;
        std::vector<cairo_glyph_t> glyphs;
    };
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    std::vector<FT_Face> opened;
    std::vector<Batch> batches;
    const std::vector<std::u16string> lines = paragraphLines();
    for (int i = 0; i < kLineCount; ++i) {
        DeviceTextRun run(*setup.fonts, setup.face, kParagraphSize, 0, deviceFallbackLocale("en"));
        (void)run.layout(lines[i].data(), static_cast<int32_t>(lines[i].size()));
        for (const DeviceGlyphBatch& batch : run.batches()) {
            const auto match = setup.provider->platformFontOf(batch.face);
            FT_Face face = nullptr;
            // A batch whose face has no platform file, or whose file FreeType cannot open, is left
            // out, so cairo then draws fewer glyphs than the device run.
            if (!match || FT_New_Face(library, match->path.c_str(), match->faceIndex, &face) != 0) continue;
            // A file is opened again for each batch that uses it, and each handle is kept here
            // because it needs its own FT_Done_Face at the end.
            opened.push_back(face);
            Batch shown{cairo_ft_font_face_create_for_ft_face(face, 0), {}};
            for (uint32_t k = 0; k < batch.glyphCount; ++k) {
                const DeviceGlyph& glyph = run.glyphs()[batch.firstGlyph + k];
                // A glyph's x is relative to its batch, so the batch start and the 2-pixel margin
                // are added. With a start of 100 and an x of 7.5, cairo gets 109.5.
                shown.glyphs.push_back({glyph.id, 2 + batch.start + glyph.x, static_cast<double>(kLineHeight * (i + 1))});
            }
            batches.push_back(std::move(shown));
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kParagraphWidth, kParagraphHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting of outlines and metrics is turned off and antialiasing is plain grey, so cairo
    // neither moves the outlines to the pixel grid nor uses subpixel colour.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    for (auto _ : state) {
        // CLEAR wipes the image whatever the source colour is. OVER must be restored before the
        // text, or the glyphs would erase instead of paint.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgb(cr, 0.125, 0.125, 0.125);
        for (const Batch& batch : batches) {
            cairo_set_font_face(cr, batch.face);
            cairo_set_font_size(cr, kParagraphSize);
            cairo_show_glyphs(cr, batch.glyphs.data(), static_cast<int>(batch.glyphs.size()));
        }
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_font_options_destroy(options);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    for (const Batch& batch : batches) cairo_font_face_destroy(batch.face);
    // Cairo's caches can still refer to the FreeType faces after the font faces are destroyed.
    // Resetting them requires that no cairo object is still in use, and must come before
    // FT_Done_Face; the library goes last.
    cairo_debug_reset_static_data();
    for (FT_Face face : opened) FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_CairoParagraph)->Unit(benchmark::kMicrosecond);

void BM_CachedDeviceFontLookup(benchmark::State& state) {
    DeviceTextSetup setup;
    if (setup.face == nullptr) {
        state.SkipWithError("no device fonts");
        return;
    }
    // Kept across iterations, so lookups after the first can be answered from the fonts it
    // remembers.
    RecentDeviceFonts recent;
    DeviceFontQuery query;
    query.names = "Verdana";
    query.pixelSize = 12;
    query.lmvVersion = 10;
    for (auto _ : state) benchmark::DoNotOptimize(setup.fonts->resolveFont(query, &recent).face);
}
BENCHMARK(BM_CachedDeviceFontLookup);

// Needs no setup, since the host function takes the family name directly and no list of recent
// fonts is passed.
void BM_FreshFontconfigMatch(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(host::findSystemFont("Verdana", false, false));
}
BENCHMARK(BM_FreshFontconfigMatch);

}  // namespace
