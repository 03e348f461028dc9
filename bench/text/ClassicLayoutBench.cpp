// Text field layout: a 4 KB page of markup (paragraphs, bold and italic runs, size changes) set as
// the HTML text of a 400-pixel word-wrapped field in DejaVu Sans at 12 pixels, then its text
// height, against Pango laying out the same text and runs in its markup at the same font, size and
// width (through fontconfig, which finds the same file here). One run of each, the field made anew.
// The goal is at most Pango's time.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "text/classic/DeviceTextFonts.h"
#include "text/classic/RichEdit.h"
#include "text/fonts/FontAllocator.h"

namespace {

using namespace lumio::classic;

constexpr const char* kLayoutFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kLayoutWidth = 400;
constexpr int kLayoutPixels = 12;

class MallocFontAllocator final : public lumio::fonts::FontAllocator {
public:
    void* allocate(size_t size) override { return std::malloc(size); }
    void* reallocate(void* block, size_t size) override { return std::realloc(block, size); }
    void release(void* block) override { std::free(block); }
};

// The page in the field's markup (html) and in Pango's (pango), the same text and runs.
struct LayoutPage {
    std::string html;
    std::string pango;
    LayoutPage() {
        const char* words[] = {"layout", "of", "the", "classic", "text", "field", "wraps", "words", "at", "spaces",
                               "and", "measures", "every", "run", "once"};
        int n = 0;
        while (html.size() < 4096) {
            std::string htmlParagraph = "<p>";
            std::string pangoParagraph;
            for (int w = 0; w < 40; ++w, ++n) {
                const std::string word = words[n % 15];
                const bool bold = n % 7 == 0;
                const bool italic = n % 11 == 0;
                const bool big = n % 13 == 0;
                std::string h = word, p = word;
                if (bold) h = "<b>" + h + "</b>", p = "<b>" + p + "</b>";
                if (italic) h = "<i>" + h + "</i>", p = "<i>" + p + "</i>";
                if (big) {
                    h = "<font size=\"16\">" + h + "</font>";
                    p = "<span size=\"" + std::to_string(16 * PANGO_SCALE) + "\">" + p + "</span>";
                }
                htmlParagraph += h + " ";
                pangoParagraph += p + " ";
            }
            html += htmlParagraph + "</p>";
            pango += pangoParagraph + "\n";
        }
    }
};

const LayoutPage& layoutPage() {
    static const LayoutPage page;
    return page;
}

void BM_ClassicFieldLayout(benchmark::State& state) {
    MallocFontAllocator allocator;
    lumio::fonts::FontStatus status = 0;
    lumio::text::DeviceFontProvider* provider = lumio::text::DeviceFontProvider::create(allocator, &status);
    if (provider == nullptr) {
        state.SkipWithError("no device fonts");
        return;
    }
    lumio::text::DeviceFonts systemFonts(*provider);
    auto fonts = std::make_unique<DeviceTextFonts>(systemFonts, "en");
    int32_t height = 0;
    int32_t lines = 0;
    for (auto _ : state) {
        RichEdit field(nullptr, fonts.get(), 10);
        field.setFlag(RichEdit::kWordWrap, true);
        field.setFlag(RichEdit::kMultiline, true);
        field.setFlag(RichEdit::kHtml, true);
        field.charFormat().setFace("DejaVu Sans", 10);
        field.charFormat().size = -kLayoutPixels * 20;
        field.setFrameRect(lumio::SRECT{0, (kLayoutWidth + 4) * 20, 0, 2000});
        field.setText(layoutPage().html, true);
        height = field.textHeight();
        lines = field.lineCount();
        benchmark::DoNotOptimize(height);
    }
    state.counters["lines"] = lines;
    state.counters["height"] = height;
    fonts.reset();
    provider->release();
}

void BM_PangoLayout(benchmark::State& state) {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(description, kLayoutPixels * PANGO_SCALE);
    int height = 0;
    int lines = 0;
    for (auto _ : state) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_width(layout, kLayoutWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_markup(layout, layoutPage().pango.c_str(), -1);
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        lines = pango_layout_get_line_count(layout);
        benchmark::DoNotOptimize(height);
        g_object_unref(layout);
    }
    state.counters["lines"] = lines;
    state.counters["height"] = height;
    pango_font_description_free(description);
    g_object_unref(context);
    g_object_unref(map);
}

BENCHMARK(BM_ClassicFieldLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PangoLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
