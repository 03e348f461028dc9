// Text field layout: a 4 KB page of markup (paragraphs, bold and italic runs, size changes) set as
// the HTML text of a 400-pixel word-wrapped field in DejaVu Sans at 12 pixels, then its text
// height, against Pango laying out the same text and runs in its markup at the same font, size and
// width (through fontconfig, which finds the same file here). One run of each, the field made anew.
// The goal is at most Pango's time. Then the same page restyled through a sheet of 30 rules (its
// paragraphs styled), the time reported.
// Pointer hit tests: a 20 KB page of the same markup laid out whole (every line visible), the
// character under each of 1,024 points spread over its text found by the field's character query,
// against Pango's xy_to_index on the same layout; the goal is at most Pango's time per hit test.
// The 20 KB page's restyle under the 30-rule sheet is reported too.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "text/classic/DeviceTextFonts.h"
#include "text/classic/RichEdit.h"
#include "text/classic/StyleSheetImpl.h"
#include "text/classic/TextFormatRecord.h"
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

constexpr size_t kLayoutPageBytes = 4096;
constexpr size_t kHitTestPageBytes = 20480;

// A page of at least bytes of markup in the field's form (html) and in Pango's (pango), the same
// text and runs.
struct LayoutPage {
    std::string html;
    std::string pango;
    explicit LayoutPage(size_t bytes) {
        const char* words[] = {"layout", "of", "the", "classic", "text", "field", "wraps", "words", "at", "spaces",
                               "and", "measures", "every", "run", "once"};
        int n = 0;
        while (html.size() < bytes) {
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

const LayoutPage& layoutPage(size_t bytes = kLayoutPageBytes) {
    static std::map<size_t, LayoutPage> pages;
    return pages.try_emplace(bytes, bytes).first->second;
}

// Thirty rules: tag and link selectors and classes, the paragraphs' "p" among them.
class ThirtyRuleSheet final : public StyleSheetImpl {
public:
    ThirtyRuleSheet() {
        const char* tags[] = {"p", "body", "a", "a:link", "a:hover", "a:active", "li", "h1", "h2", "note"};
        for (int i = 0; i < 30; ++i) {
            TextFormatRecord style;
            style.color = 0x101010u * static_cast<uint32_t>(i);
            style.size = 10 + i % 5;
            style.present = TextFormatRecord::kColor | TextFormatRecord::kSize;
            rules_[i < 10 ? tags[i] : ".c" + std::to_string(i)] = style;
        }
    }
    std::optional<TextFormatRecord> lookup(std::string_view selector) override {
        const auto found = rules_.find(std::string(selector));
        return found == rules_.end() ? std::nullopt : std::optional<TextFormatRecord>(found->second);
    }

private:
    std::map<std::string, TextFormatRecord> rules_;
};

// The device fonts a bench's fields lay out with, for as long as the bench runs.
class BenchDeviceFonts {
public:
    BenchDeviceFonts() {
        lumio::fonts::FontStatus status = 0;
        provider_ = lumio::text::DeviceFontProvider::create(allocator_, &status);
        if (provider_ == nullptr) return;
        systemFonts_ = std::make_unique<lumio::text::DeviceFonts>(*provider_);
        fonts_ = std::make_unique<DeviceTextFonts>(*systemFonts_, "en");
    }
    ~BenchDeviceFonts() {
        fonts_.reset();
        systemFonts_.reset();
        if (provider_ != nullptr) provider_->release();
    }
    BenchDeviceFonts(const BenchDeviceFonts&) = delete;
    BenchDeviceFonts& operator=(const BenchDeviceFonts&) = delete;
    [[nodiscard]] DeviceTextFonts* fonts() const { return fonts_.get(); }

private:
    MallocFontAllocator allocator_;
    lumio::text::DeviceFontProvider* provider_ = nullptr;
    std::unique_ptr<lumio::text::DeviceFonts> systemFonts_;
    std::unique_ptr<DeviceTextFonts> fonts_;
};

// A wrapping markup field of the page's width and size.
void setUpPageField(RichEdit& field) {
    field.setFlag(RichEdit::kWordWrap, true);
    field.setFlag(RichEdit::kMultiline, true);
    field.setFlag(RichEdit::kHtml, true);
    field.charFormat().setFace("DejaVu Sans", 10);
    field.charFormat().size = -kLayoutPixels * 20;
    field.setFrameRect(lumio::SRECT{0, (kLayoutWidth + 4) * 20, 0, 2000});
}

void BM_ClassicFieldLayout(benchmark::State& state) {
    const BenchDeviceFonts fonts;
    if (fonts.fonts() == nullptr) {
        state.SkipWithError("no device fonts");
        return;
    }
    int32_t height = 0;
    int32_t lines = 0;
    for (auto _ : state) {
        RichEdit field(nullptr, fonts.fonts(), 10);
        setUpPageField(field);
        field.setText(layoutPage().html, true);
        height = field.textHeight();
        lines = field.lineCount();
        benchmark::DoNotOptimize(height);
    }
    state.counters["lines"] = lines;
    state.counters["height"] = height;
}

// The page (of the argument's bytes) kept by a field with a style sheet, imported again through the
// sheet.
void BM_ClassicFieldRestyle(benchmark::State& state) {
    const BenchDeviceFonts fonts;
    if (fonts.fonts() == nullptr) {
        state.SkipWithError("no device fonts");
        return;
    }
    ThirtyRuleSheet sheet;
    RichEdit field(nullptr, fonts.fonts(), 10);
    setUpPageField(field);
    field.setStyleSheet(&sheet);
    field.setText(layoutPage(static_cast<size_t>(state.range(0))).html, true);
    int32_t height = 0;
    for (auto _ : state) {
        field.reapplyStyleSheet();
        height = field.textHeight();
        benchmark::DoNotOptimize(height);
    }
    state.counters["lines"] = field.lineCount();
    state.counters["height"] = height;
}

// Pango's layouts of a page at the bench's font, size and width.
class PangoPages {
public:
    PangoPages() {
        map_ = pango_cairo_font_map_new();
        context_ = pango_font_map_create_context(map_);
        description_ = pango_font_description_from_string("DejaVu Sans");
        pango_font_description_set_absolute_size(description_, kLayoutPixels * PANGO_SCALE);
    }
    ~PangoPages() {
        pango_font_description_free(description_);
        g_object_unref(context_);
        g_object_unref(map_);
    }
    PangoPages(const PangoPages&) = delete;
    PangoPages& operator=(const PangoPages&) = delete;
    // A new layout of the page; the caller unrefs it.
    [[nodiscard]] PangoLayout* layOut(const LayoutPage& page) const {
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, description_);
        pango_layout_set_width(layout, kLayoutWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_markup(layout, page.pango.c_str(), -1);
        return layout;
    }

private:
    PangoFontMap* map_ = nullptr;
    PangoContext* context_ = nullptr;
    PangoFontDescription* description_ = nullptr;
};

void BM_PangoLayout(benchmark::State& state) {
    const PangoPages pages;
    int height = 0;
    int lines = 0;
    for (auto _ : state) {
        PangoLayout* layout = pages.layOut(layoutPage());
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        lines = pango_layout_get_line_count(layout);
        benchmark::DoNotOptimize(height);
        g_object_unref(layout);
    }
    state.counters["lines"] = lines;
    state.counters["height"] = height;
}

// 1,024 points (pixels) spread over a text of width by height: a fixed scatter of fractions of the
// text's width and height. Each side passes its own text height (each lays the page out to a height
// of its own), so both hit the same shares of their lines and lines' widths, not the same pixels.
std::vector<std::pair<double, double>> hitTestPoints(double width, double height) {
    std::vector<std::pair<double, double>> points;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < 1024; ++i) {
        const double x = next() * width;
        points.emplace_back(x, next() * height);
    }
    return points;
}

void BM_ClassicFieldHitTest(benchmark::State& state) {
    const BenchDeviceFonts fonts;
    if (fonts.fonts() == nullptr) {
        state.SkipWithError("no device fonts");
        return;
    }
    RichEdit field(nullptr, fonts.fonts(), 10);
    setUpPageField(field);
    field.setText(layoutPage(kHitTestPageBytes).html, true);
    // The frame made tall enough to show every line, so that every point finds its line.
    const double height = field.toTwips(field.textHeight()) / 20.0;
    field.setFrameRect(lumio::SRECT{0, (kLayoutWidth + 4) * 20, 0, static_cast<int32_t>(height + 8) * 20});
    const std::vector<std::pair<double, double>> points = hitTestPoints(kLayoutWidth, height);
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& [x, y] : points) found += field.charIndexAtPoint(x + 2, y + 2) >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
    state.counters["lines"] = field.lineCount();
    state.counters["found"] = static_cast<double>(found);
}

void BM_PangoHitTest(benchmark::State& state) {
    const PangoPages pages;
    PangoLayout* layout = pages.layOut(layoutPage(kHitTestPageBytes));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    const std::vector<std::pair<double, double>> points = hitTestPoints(kLayoutWidth, height);
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& [x, y] : points) {
            int index = 0;
            int trailing = 0;
            found += pango_layout_xy_to_index(layout, static_cast<int>(x * PANGO_SCALE),
                                              static_cast<int>(y * PANGO_SCALE), &index, &trailing)
                         ? 1
                         : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
    state.counters["lines"] = pango_layout_get_line_count(layout);
    state.counters["found"] = static_cast<double>(found);
    g_object_unref(layout);
}

BENCHMARK(BM_ClassicFieldLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PangoLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicFieldRestyle)->Arg(kLayoutPageBytes)->Arg(kHitTestPageBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicFieldHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PangoHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
