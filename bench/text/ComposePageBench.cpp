// A page of ten paragraphs (Latin, Arabic, Devanagari, Japanese) composed into 400-pixel lines at
// 16 pixels, in the stand-ins of the device fonts, against Pango laying out the same paragraphs with
// the same font files and width; and the shaping alone (each paragraph one run through its script's
// shaper) against hb_shape, of the whole page and of its Japanese paragraphs.
#include <benchmark/benchmark.h>
#include <hb.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "text/engine/ScriptShapers.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/ParagraphComposer.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace {

using namespace lumio::text;

// Both sizes are whole pixels and each engine scales them to its own units. The composer
// multiplies the width by kComposerUnitsPerPixel, while Pango multiplies size and width by
// PANGO_SCALE (1024), so 16 becomes 16384 and 400 becomes 409600.
constexpr int32_t kPixelSize = 16;
constexpr int32_t kLineWidth = 400;

struct PageParagraph {
    const char16_t* deviceFont;
    const char* text;
};

// The order matters twice. The fixture's vectors are indexed in step with this table, and
// kFirstJapanese relies on the Japanese paragraphs standing together at the end.
const PageParagraph kPage[] = {
    {u"Verdana",
     "The keeper of the lighthouse counted the ships that passed each evening, writing their names in a ledger "
     "whose pages had long since turned yellow. Nobody asked him why; the harbour-master said it was a habit of "
     "thirty years, and habits, like tides, do not need reasons."},
    {u"Verdana",
     "On stormy nights he climbed the stairs twice as often, polishing the great lens until it shone, and "
     "listening to the foghorns answer one another across the bay. Visitors found him quiet but kind, always "
     "ready with tea and a story about the wreck of the Albatross."},
    {u"Verdana",
     "When the lamp was finally automated, he kept the ledger anyway. Each evening he sat by the window and "
     "wrote down the ships, though nobody would ever read the list, and the light turned above him without "
     "needing his hands."},
    {u"Geeza Pro",
     "كان حارس المنارة يعد السفن التي تمر كل مساء، ويكتب أسماءها في دفتر اصفرت صفحاته منذ زمن بعيد. لم يسأله "
     "أحد عن السبب، وقال مدير الميناء إنها عادة ثلاثين عاما."},
    {u"Geeza Pro",
     "في الليالي العاصفة كان يصعد الدرج مرتين، ويلمع العدسة الكبيرة حتى تلمع، ويستمع إلى أبواق الضباب وهي "
     "تتجاوب عبر الخليج."},
    {u"Devanagari Sangam MN",
     "प्रकाशस्तंभ का रखवाला हर शाम गुजरने वाले जहाजों को गिनता था और उनके नाम एक पुरानी बही में लिखता था, "
     "जिसके पन्ने बहुत पहले पीले पड़ चुके थे। किसी ने उससे कारण नहीं पूछा।"},
    {u"Devanagari Sangam MN",
     "तूफानी रातों में वह सीढ़ियाँ दोगुनी बार चढ़ता, बड़े लेंस को चमकाता और खाड़ी के पार एक दूसरे को जवाब देती "
     "कोहरे की सीटियाँ सुनता।"},
    {u"Hiragino Kaku Gothic ProN",
     "灯台守は毎晩、通り過ぎる船の数を数え、その名前を黄ばんだ帳面に書き留めていた。なぜそうするのか、誰も尋ね"
     "なかった。港長は「三十年の習慣だ」と言い、習慣には理由がいらないのだと笑った。"},
    {u"Hiragino Kaku Gothic ProN",
     "嵐の夜には、彼はいつもの倍も階段を上り、大きなレンズを磨き上げ、湾の向こうで霧笛が互いに答え合うのを聞い"
     "ていた。訪れる人々は、彼を無口だが親切な人だと思った。"},
    {u"Hiragino Kaku Gothic ProN",
     "灯りが自動になってからも、彼は帳面をつけ続けた。毎晩窓辺に座って船の名を書き、誰も読まない一覧を作り続け"
     "た。光は彼の手を借りずに頭上で回っていた。"},
};

// Decodes UTF-8 by hand into UTF-16, the form the composer is given. The input must be
// null-terminated and well formed, because continuation bytes are consumed on the strength of the
// lead byte alone.
std::u16string utf16(const char* utf8) {
    std::u16string out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        uint32_t c = *p++;
        // The lead byte gives the number of continuation bytes, and the mask then strips its
        // length bits. For E7 81 AF, extra is 2 and c starts as 7; the two following bytes make it
        // 0x1C1 and then 0x706F.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
        for (int i = 0; i < extra; ++i) c = (c << 6) | (*p++ & 0x3F);
        // Code points above the BMP become a surrogate pair. For U+1F600 the offset is 0xF600,
        // whose top bits (0x3D) give D83D and whose low ten bits (0x200) give DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Holds what the timed loops share. Entry i of faces, texts and files belongs to kPage[i], so the
// three vectors must be filled together, in table order.
struct Fixture {
    DeviceFontProvider* provider = nullptr;
    std::vector<lumio::fonts::FontFace*> faces;
    std::vector<std::u16string> texts;
    std::vector<host::SystemFontMatch> files;

    Fixture() {
        static pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        (void)heap;
        lumio::fonts::FontStatus status = 0;
        provider = DeviceFontProvider::shared(&status);
        for (const PageParagraph& p : kPage) {
            faces.push_back(provider->fontForName(&status, p.deviceFont, false, false));
            // Records the platform file behind the face just pushed. Pango takes its family name
            // from here and HarfBuzz its path and face index, which keeps the engines on the same
            // fonts.
            files.push_back(*provider->platformFontOf(faces.back()));
            texts.push_back(utf16(p.text));
        }
    }
};

// Built on the first call and kept until the process ends. The benchmarks call it before their
// timed loops, so font lookup and text conversion stay out of the measurements.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ComposePage(benchmark::State& state) {
    Fixture& f = fixture();
    lumio::fonts::FontStatus status = 0;
    int64_t lines = 0;
    for (auto _ : state) {
        // The lock is taken once per page inside the timed loop and held until the iteration ends,
        // so its cost is part of the result.
        CompositionScope composing(f.provider->compositionLock());
        for (size_t i = 0; i < f.texts.size(); ++i) {
            // A new composer per paragraph and iteration keeps its setup in the measured time, to
            // match the new PangoLayout on the other side.
            ParagraphComposer* composer =
                ParagraphComposer::create(f.provider->allocator(), &status, f.texts[i].data(),
                                          static_cast<int32_t>(f.texts[i].size()), *f.faces[i], kPixelSize, -1);
            // Positions are atoms, not characters. Each line starts where the previous one ended,
            // so the loop finishes only if composeLine returns a lineEnd beyond start.
            for (int32_t start = 0; start < composer->atomCount();) {
                FittedLine line = composer->composeLine(start, kLineWidth * kComposerUnitsPerPixel, true);
                // The glyph stream is built so that its cost counts, and freed at once because
                // nothing draws it.
                freeLineGlyphStream(composer->buildStream(&status, start, line));
                start = line.lineEnd;
                ++lines;
            }
            composer->destroy();
        }
    }
    // The total runs over the whole loop, and kAvgIterations divides it by the iteration count,
    // leaving lines per page. Comparing it with Pango's counter shows whether both broke the page
    // alike.
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComposePage);

void BM_ComposePagePango(benchmark::State& state) {
    Fixture& f = fixture();
    // The font map and context outlive the loop, so fonts Pango has loaded stay available between
    // iterations; just the layouts are made anew.
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    int64_t lines = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < f.texts.size(); ++i) {
            PangoLayout* layout = pango_layout_new(context);
            PangoFontDescription* font = pango_font_description_from_string(f.files[i].family.c_str());
            // An absolute size is in device units, so the screen resolution does not scale it as
            // it would a size in points.
            pango_font_description_set_absolute_size(font, kPixelSize * PANGO_SCALE);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_width(layout, kLineWidth * PANGO_SCALE);
            pango_layout_set_text(layout, kPage[i].text, -1);
            // Pango lays text out lazily. Asking for the line count forces the work; without this
            // call the loop would time little more than setting properties.
            lines += pango_layout_get_line_count(layout);
            pango_font_description_free(font);
            g_object_unref(layout);
        }
    }
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
    g_object_unref(context);
    g_object_unref(fontMap);
}
BENCHMARK(BM_ComposePagePango);

// The paragraphs [first, end) of the page, each one run through its script's shaper.
void shapeParagraphs(benchmark::State& state, size_t first, size_t end) {
    Fixture& f = fixture();
    lumio::fonts::FontStatus status = 0;
    lumio::fonts::ShapingBuffer* run = lumio::fonts::ShapingBuffer::create(f.provider->allocator());
    // One code per UTF-16 unit, which is a whole character as long as the text has no surrogates.
    // The conversion is done before timing starts.
    std::vector<std::vector<int32_t>> codes;
    for (const std::u16string& text : f.texts) codes.emplace_back(text.begin(), text.end());  // all in the BMP
    for (auto _ : state) {
        for (size_t i = first; i < end; ++i) {
            // The first character decides the script for the whole paragraph, spaces and
            // punctuation included. A Japanese paragraph that begins with a Han character is
            // shaped under Han, kana and all.
            const int script = lumio::fonts::script(codes[i][0]);
            // Odd bidi levels run right to left, so Arabic gets 1 and the other scripts get 0.
            const uint8_t level = shaperForScript(script) == ShaperKind::Arabic ? 1 : 0;
            shapeScriptRun(*f.faces[i], &status, codes[i].data(), static_cast<uint32_t>(codes[i].size()), level,
                           script, ShapingOptions{}, *run);
            benchmark::DoNotOptimize(run->glyphCount());
        }
    }
    run->destroy();
}

// Opens a font for each page paragraph even when a smaller range is timed, so fonts[i] and
// kPage[i] keep the same index.
void shapeParagraphsHarfBuzz(benchmark::State& state, size_t first, size_t end) {
    Fixture& f = fixture();
    std::vector<hb_font_t*> fonts;
    for (const host::SystemFontMatch& file : f.files) {
        hb_blob_t* blob = hb_blob_create_from_file(file.path.c_str());
        hb_face_t* face = hb_face_create(blob, file.faceIndex);
        fonts.push_back(hb_font_create(face));
        // The font holds its own reference to the face, and the face to the blob. Dropping the
        // local references here leaves hb_font_destroy to free the whole chain.
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
    hb_buffer_t* buffer = hb_buffer_create();
    for (auto _ : state) {
        for (size_t i = first; i < end; ++i) {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf8(buffer, kPage[i].text, -1, 0, -1);
            // Clearing the buffer also resets its script, direction and language, so they have to
            // be guessed again for each paragraph, after the text is added.
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(fonts[i], buffer, nullptr, 0);
            benchmark::DoNotOptimize(hb_buffer_get_length(buffer));
        }
    }
    hb_buffer_destroy(buffer);
    for (hb_font_t* font : fonts) hb_font_destroy(font);
}

// Three Latin, two Arabic and two Devanagari paragraphs come first, so the Japanese range is [7,
// 10). Inserting a paragraph before them means changing this index.
constexpr size_t kFirstJapanese = 7;

void BM_ShapePage(benchmark::State& state) { shapeParagraphs(state, 0, std::size(kPage)); }
BENCHMARK(BM_ShapePage);
void BM_ShapePageHarfBuzz(benchmark::State& state) { shapeParagraphsHarfBuzz(state, 0, std::size(kPage)); }
BENCHMARK(BM_ShapePageHarfBuzz);
// The three Japanese paragraphs alone.
void BM_ShapeJapanese(benchmark::State& state) { shapeParagraphs(state, kFirstJapanese, std::size(kPage)); }
BENCHMARK(BM_ShapeJapanese);
void BM_ShapeJapaneseHarfBuzz(benchmark::State& state) {
    shapeParagraphsHarfBuzz(state, kFirstJapanese, std::size(kPage));
}
BENCHMARK(BM_ShapeJapaneseHarfBuzz);

}  // namespace
