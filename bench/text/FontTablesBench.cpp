// Font table lookups against FreeType and HarfBuzz on DejaVu Sans:
// - the character map and advance of every character the font maps (FT_Get_Char_Index and
//   FT_Get_Advance unscaled);
// - kern, liga and mark lookups over a Latin and an Arabic paragraph (hb_shape with the same
//   features and the others off).
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <hb-ft.h>
#include <hb.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "text/fonts/FaceLayout.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/MemoryFontSource.h"

namespace {

using namespace lumio::fonts;

// Both sides read this one file, so glyph numbers and tables agree. It has to be present, as the
// benchmarks use the resulting faces directly.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The last words hold pairs that fonts commonly kern (AVA, To, WAVE) and an ffi sequence (office),
// giving the kern and liga lookups something to look for.
const char* kLatin =
    "Typography is the art and technique of arranging type to make written language legible, readable and "
    "appealing when displayed. The arrangement of type involves selecting typefaces, point sizes, line lengths, "
    "line-spacing, and letter-spacing, and adjusting the space between pairs of letters. AVA Tofu WAVE office.";
const char* kArabic =
    "\xd8\xa7\xd9\x84\xd8\xb7\xd8\xa8\xd8\xa7\xd8\xb9\xd8\xa9 \xd9\x87\xd9\x8a \xd9\x81\xd9\x86 \xd8\xaa\xd8\xb1\xd8"
    "\xaa\xd9\x8a\xd8\xa8 \xd8\xa7\xd9\x84\xd8\xad\xd8\xb1\xd9\x88\xd9\x81 \xd9\x84\xd8\xac\xd8\xb9\xd9\x84 \xd8\xa7"
    "\xd9\x84\xd9\x84\xd8\xba\xd8\xa9 \xd8\xa7\xd9\x84\xd9\x85\xd9\x83\xd8\xaa\xd9\x88\xd8\xa8\xd8\xa9 \xd9\x85\xd9"
    "\x82\xd8\xb1\xd9\x88\xd8\xa1\xd8\xa9 \xd9\x88\xd9\x88\xd8\xa7\xd8\xb6\xd8\xad\xd8\xa9 \xd9\x88\xd8\xac\xd8\xb0"
    "\xd8\xa7\xd8\xa8\xd8\xa9\xd8\x8c \xd9\x85\xd9\x8e\xd8\xb1\xd9\x92\xd8\xad\xd9\x8e\xd8\xa8\xd9\x8b\xd8\xa7 \xd8"
    "\xa8\xd9\x90\xd9\x83\xd9\x8f\xd9\x85\xd9\x92.";

// Reads the whole file into memory. If it cannot be opened, the stream iterator is at its end from
// the start and the result is empty.
std::vector<uint8_t> fontBytes() {
    std::ifstream in(kFontPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns null-terminated UTF-8 into code points, one element per character, so the size of the
// result is also the character count used for the items rate.
std::u32string decode(const char* utf8) {
    std::u32string out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        char32_t c = *p;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Shifting 0x3F by the number of continuation bytes gives the lead byte's payload mask:
        // 0x1F, 0x0F or 0x07. For C3 A9, extra is 1, c becomes 3, and the next byte makes it 0xE9.
        c &= extra == 0 ? 0x7F : (0x3F >> extra);
        ++p;
        // Also stops at the terminator, so a sequence cut short at the end of the text does not
        // read past it.
        for (int i = 0; i < extra && *p; ++i, ++p) c = (c << 6) | (*p & 0x3F);
        out += c;
    }
    return out;
}

// The heap, the font file and our face, made once.
struct Ours {
    Ours() : bytes(fontBytes()) {
        pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        source = MemoryFontSource::create(allocator, &status, bytes.data(), bytes.size(), 0, nullptr);
        // A failed source leaves the face null instead of passing a null source to createFace.
        face = source ? createFace(allocator, &status, source, 0, nullptr) : nullptr;
    }
    // Declared first, so the font data is loaded before the constructor body makes a source from
    // it and is destroyed after the other members.
    std::vector<uint8_t> bytes;
    FixedMallocFontAllocator allocator;
    FontStatus status = 0;
    MemoryFontSource* source = nullptr;
    FontFace* face = nullptr;
};

// The first call opens the font. Benchmarks fetch the instance before their loops, so loading is
// not timed.
Ours& ours() {
    static Ours instance;
    return instance;
}

// Opens the same font for FreeType and lists the characters it maps. The list drives both cmap
// benchmarks, which therefore look up the same codes in the same order.
struct FreeType {
    FreeType() : bytes(fontBytes()) {
        FT_Init_FreeType(&library);
        FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
        FT_UInt glyph = 0;
        // FreeType signals the end of the character map by setting glyph to 0, so the test is on
        // the glyph and not on the code.
        for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
            characters.push_back(code);
        }
    }
    // FT_New_Memory_Face does not copy the data, so these bytes must live as long as the face. The
    // HarfBuzz blob points into them as well.
    std::vector<uint8_t> bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<FT_ULong> characters;
};

FreeType& freeType() {
    static FreeType instance;
    return instance;
}

void BM_CmapAndAdvance_Ours(benchmark::State& state) {
    FontFace& face = *ours().face;
    const std::vector<FT_ULong>& characters = freeType().characters;
    for (auto _ : state) {
        FontStatus status = 0;
        int64_t sum = 0;
        // Adding up the advances gives one value that depends on each lookup, so none can be
        // optimised away.
        for (FT_ULong code : characters) sum += advance(&status, face, glyphForCode(&status, face, static_cast<uint32_t>(code)));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(characters.size()));
}

void BM_CmapAndAdvance_FreeType(benchmark::State& state) {
    FreeType& ft = freeType();
    for (auto _ : state) {
        int64_t sum = 0;
        for (FT_ULong code : ft.characters) {
            FT_Fixed advance = 0;
            // FT_LOAD_NO_SCALE returns the advance in font units and needs no pixel size set on
            // the face.
            FT_Get_Advance(ft.face, FT_Get_Char_Index(ft.face, code), FT_LOAD_NO_SCALE, &advance);
            sum += advance;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ft.characters.size()));
}

// applyLayout is given the count 3 by hand in two places, so adding a feature here means changing
// both. The HarfBuzz settings list must follow too.
const uint32_t kFeatures[] = {fontTag("kern"), fontTag("liga"), fontTag("mark")};

// Runs the stages of shaping in order: characters to glyphs, GSUB, advances, GPOS. The text is
// decoded before the loop, whereas HarfBuzz reads UTF-8 within its own.
void shapeOurs(benchmark::State& state, const char* text, uint32_t script, uint8_t level) {
    FontFace& face = *ours().face;
    std::u32string characters = decode(text);
    ShapingBuffer* run = ShapingBuffer::create(*face.allocator);
    for (auto _ : state) {
        // The buffer is reused, so without this the glyphs of each iteration would be appended to
        // those of the last.
        run->clear();
        FontStatus status = 0;
        // The composer marks every glyph that GDEF does not class as a mark.
        for (char32_t c : characters) {
            uint32_t glyph = glyphForCode(&status, face, c);
            bool mark = gdefGlyphClass(*face.tables.gdef, face.firstClassRange, &status, glyph) == kMarkGlyph;
            run->appendGlyph(glyph, mark ? 0 : ShapingBuffer::kNotMarkFlag, level);
        }
        uint32_t end = run->glyphCount();
        // Substitution can change the glyph count, so end is replaced by the returned value before
        // the later steps use it. If the ffi of office became one glyph, its six glyphs would
        // become four.
        end = applyLayout(face, &status, fontTag("GSUB"), script, fontTag("dflt"), kFeatures, 3, *run, {0, end, 0, end},
                          nullptr);
        // Advances wait until after GSUB, since the glyphs may have changed, and come before GPOS,
        // so that kerning adjusts real widths and is not overwritten.
        for (uint32_t i = 0; i < end; ++i) run->setPosition(i, 0, 0, advance(&status, face, run->glyphAt(i)), 0);
        (void)applyLayout(face, &status, fontTag("GPOS"), script, fontTag("dflt"), kFeatures, 3, *run, {0, end, 0, end},
                          nullptr);
        benchmark::DoNotOptimize(run->xAdvanceOf(0));
    }
    run->destroy();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(characters.size()));
}

void shapeHarfBuzz(benchmark::State& state, const char* text, hb_script_t script, hb_direction_t direction) {
    FreeType& ft = freeType();
    // The blob refers to the bytes without copying or owning them, which works because the
    // FreeType instance is static and outlives this function.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(ft.bytes.data()), static_cast<unsigned>(ft.bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    // No scale is set, so HarfBuzz uses the font's units per em and its positions come out in font
    // units, like the advances on our side.
    hb_font_t* font = hb_font_create(face);
    // kern, liga and mark on; every other default feature off.
    const char* settings[] = {"kern", "liga", "mark", "-ccmp", "-locl", "-rlig", "-calt", "-clig", "-curs", "-mkmk",
                              "-rclt", "-init", "-medi", "-fina", "-isol", "-med2", "-fin2", "-fin3", "-dist", "-abvm",
                              "-blwm"};
    std::vector<hb_feature_t> features;
    for (const char* setting : settings) {
        hb_feature_t feature;
        // A bare tag parses to value 1 and a leading minus to value 0, both for the whole buffer.
        // The length of -1 means the string is null-terminated.
        hb_feature_from_string(setting, -1, &feature);
        features.push_back(feature);
    }
    hb_buffer_t* buffer = hb_buffer_create();
    size_t characters = decode(text).size();
    for (auto _ : state) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text, -1, 0, -1);
        // Clearing the buffer resets script and direction, so they are set again on each pass.
        // Naming them keeps HarfBuzz from guessing and matches the script tag and level given to
        // our shaper.
        hb_buffer_set_script(buffer, script);
        hb_buffer_set_direction(buffer, direction);
        hb_shape(font, buffer, features.data(), static_cast<unsigned>(features.size()));
        benchmark::DoNotOptimize(hb_buffer_get_length(buffer));
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(characters));
}

void BM_ShapeLatin_Ours(benchmark::State& state) { shapeOurs(state, kLatin, fontTag("latn"), 0); }
void BM_ShapeLatin_HarfBuzz(benchmark::State& state) {
    shapeHarfBuzz(state, kLatin, HB_SCRIPT_LATIN, HB_DIRECTION_LTR);
}
// Level 1 is odd, which means right to left, the counterpart of HB_DIRECTION_RTL below.
void BM_ShapeArabic_Ours(benchmark::State& state) { shapeOurs(state, kArabic, fontTag("arab"), 1); }
void BM_ShapeArabic_HarfBuzz(benchmark::State& state) {
    shapeHarfBuzz(state, kArabic, HB_SCRIPT_ARABIC, HB_DIRECTION_RTL);
}

BENCHMARK(BM_CmapAndAdvance_Ours);
BENCHMARK(BM_CmapAndAdvance_FreeType);
BENCHMARK(BM_ShapeLatin_Ours);
BENCHMARK(BM_ShapeLatin_HarfBuzz);
BENCHMARK(BM_ShapeArabic_Ours);
BENCHMARK(BM_ShapeArabic_HarfBuzz);

}  // namespace
