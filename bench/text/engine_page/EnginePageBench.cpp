// A page of six paragraphs in Liberation Serif at 16 pixels composed into 400-pixel lines and drawn
// into a 420 x 900 bitmap by compiled script through the text engine (engine_page.ls), against Pango
// laying out the same paragraphs with the same font, size and width and cairo drawing them into an
// image of that size, one run each; and the frame cost of unchanged lines: the composed page drawn
// again, against cairo drawing the kept layouts again. Goal: the engine within 1.5x of Pango.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <vector>

#include "bench/CompiledScriptScene.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCOwnerScope.h"

namespace vexcore::aot {
// The compiled form of the page script, which runEnginePage passes to the scene's start.
const CompiledBlock& compiledBlock_engine_page_bench_page();
}  // namespace vexcore::aot

namespace {

constexpr int kPagePixels = 16;
constexpr int kPageLineWidth = 400;
// The extra 20 pixels are a margin of 10 on either side of the text; PangoPage::draw starts its
// layouts at x = 10 to match.
constexpr int kPageImageWidth = kPageLineWidth + 20;
constexpr int kPageImageHeight = 900;

// The paragraphs of engine_page.ls.
const char* const kPageParagraphs[] = {
    "The keeper of the lighthouse counted the ships that passed each evening, writing their names in a ledger "
    "whose pages had long since turned yellow. Nobody asked him why; the harbour-master said it was a habit of "
    "thirty years, and habits, like tides, do not need reasons.",
    "On stormy nights he climbed the stairs twice as often, polishing the great lens until it shone, and "
    "listening to the foghorns answer one another across the bay. Visitors found him quiet but kind, always "
    "ready with tea and a story about the wreck of the Albatross.",
    "In spring the gulls returned to nest on the rocks below, and he would watch them for hours from the gallery, "
    "noting which pairs came back and which did not. The children of the village called him the bird man, which "
    "pleased him more than he let on.",
    "When the new automatic lamp was installed, the engineers shook his hand and told him he could rest at last. "
    "He thanked them, walked down the hill to the village, and the next evening climbed the stairs again, ledger "
    "under his arm, because someone ought to count the ships.",
    "The ledger is in the museum now, forty-one volumes bound in cracked leather. Every page holds a date, the "
    "weather, and a column of names in the same careful hand: fishing boats, ferries, a tall ship once, and on "
    "the last page a single line that reads all safe.",
    "Visitors read it slowly. Some of them find the names of their grandparents' boats, and stand a while at the "
    "glass case, and then go out onto the headland where the lamp still turns, sweeping the water every ten "
    "seconds as it has done for a hundred years."};

// Runs the named page function as the benchmark's step; the scene is made once.
void runEnginePage(benchmark::State& state, const char* function) {
    pelgc::GC& gc = lumio::bench::compiledSceneHeap();
    // The timing loop itself runs inside the heap, so entering it is not part of an iteration. The
    // result is false if the heap could not be entered, which is reported after the call.
    const bool ran = pelgc::runInsideHeap([&] {
        const pelgc::GCOwnerScope scope(&gc);
        // The library may call a benchmark function several times while it settles the iteration
        // count, and two benchmarks share this function. The statics let them all use one scene.
        static lumio::bench::CompiledScriptScene* scene = nullptr;
        static bool started = false;
        if (scene == nullptr) {
            scene = new lumio::bench::CompiledScriptScene();
            // prepare is called only if start succeeded. The outcome is remembered, so after a
            // failure later runs report the error without trying again.
            started = scene->start(gc, vexcore::aot::compiledBlock_engine_page_bench_page()) && scene->call("prepare");
        }
        if (!started) {
            state.SkipWithError("the page script did not start");
            return;
        }
        for (auto _ : state) {
            if (!scene->call(function)) state.SkipWithError("the page script failed");
        }
        // Read from the script once, after the loop, so fetching it adds nothing to the measured
        // time.
        state.counters["lines"] = scene->integer("lineCount");
    });
    if (!ran) state.SkipWithError("the heap could not be entered");
}

void BM_EnginePageComposeAndDraw(benchmark::State& state) { runEnginePage(state, "composeAndDraw"); }
BENCHMARK(BM_EnginePageComposeAndDraw)->Unit(benchmark::kMillisecond);

void BM_EnginePageUnchangedLines(benchmark::State& state) { runEnginePage(state, "redraw"); }
BENCHMARK(BM_EnginePageUnchangedLines)->Unit(benchmark::kMillisecond);

// Pango's page: one layout per paragraph, stacked, drawn into a cleared image.
class PangoPage {
public:
    PangoPage()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageImageWidth, kPageImageHeight)),
          cairo_(cairo_create(surface_)),
          description_(pango_font_description_from_string("Liberation Serif")) {
        // Pango's absolute sizes are in units of 1/1024 pixel here, so 16 pixels is 16384 whatever
        // the screen resolution.
        pango_font_description_set_absolute_size(description_, kPagePixels * PANGO_SCALE);
    }
    // Layouts go before the cairo context they were created from, and the context before its
    // surface.
    ~PangoPage() {
        dropLayouts();
        pango_font_description_free(description_);
        cairo_destroy(cairo_);
        cairo_surface_destroy(surface_);
    }
    // The class owns raw pointers that its destructor frees, so a copy would free them a second
    // time.
    PangoPage(const PangoPage&) = delete;
    PangoPage& operator=(const PangoPage&) = delete;

    // Starts from nothing on each call: the old layouts are released and the count is reset, so
    // repeated calls neither pile up layouts nor add up lines.
    void layOut() {
        dropLayouts();
        lines_ = 0;
        for (const char* text : kPageParagraphs) {
            PangoLayout* layout = pango_cairo_create_layout(cairo_);
            pango_layout_set_font_description(layout, description_);
            pango_layout_set_width(layout, kPageLineWidth * PANGO_SCALE);
            // Breaks fall between words only; a word wider than the line would stick out instead
            // of being split.
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
            pango_layout_set_text(layout, text, -1);
            // Asking for the line count makes Pango do the layout now. Otherwise the work would be
            // put off until draw, and the benchmark of unchanged layouts would pay for it in its
            // first pass.
            lines_ += pango_layout_get_line_count(layout);
            layouts_.push_back(layout);
        }
    }

    // Repaints the whole page from the kept layouts and changes none of them, so it can be called
    // any number of times after layOut. Before layOut it gives a blank white page.
    void draw() {
        cairo_set_source_rgb(cairo_, 1, 1, 1);
        cairo_paint(cairo_);
        // The text is painted with the current source, so it must change from white to black after
        // the background is filled.
        cairo_set_source_rgb(cairo_, 0, 0, 0);
        int y = 0;
        for (PangoLayout* layout : layouts_) {
            cairo_move_to(cairo_, 10, y);
            pango_cairo_show_layout(cairo_, layout);
            int width = 0, height = 0;
            pango_layout_get_pixel_size(layout, &width, &height);
            // Each paragraph starts where the one above ends. Layouts 72 and 54 pixels high would
            // put the third at y = 126.
            y += height;
        }
        cairo_surface_flush(surface_);
    }

    [[nodiscard]] int lines() const { return lines_; }

private:
    // The vector holds one reference per layout. Clearing it after the release keeps a later call,
    // such as the destructor's, from releasing them again.
    void dropLayouts() {
        for (PangoLayout* layout : layouts_) g_object_unref(layout);
        layouts_.clear();
    }

    // Members are initialised in the order declared here, so surface_ must stay ahead of cairo_,
    // which is created from it.
    cairo_surface_t* surface_;
    cairo_t* cairo_;
    PangoFontDescription* description_;
    std::vector<PangoLayout*> layouts_;
    int lines_ = 0;
};

// The page object is made outside the loop, so the image and font description are reused and an
// iteration covers layout and drawing.
void BM_PangoPageLayOutAndDraw(benchmark::State& state) {
    PangoPage page;
    for (auto _ : state) {
        page.layOut();
        page.draw();
    }
    // The count belongs to the last layOut alone, so it is already lines per page and needs no
    // averaging.
    state.counters["lines"] = page.lines();
}
BENCHMARK(BM_PangoPageLayOutAndDraw)->Unit(benchmark::kMillisecond);

void BM_PangoPageUnchangedLayouts(benchmark::State& state) {
    PangoPage page;
    // Layout is done once before timing. The loop then draws from the lines Pango keeps in each
    // layout, which leaves just the drawing cost.
    page.layOut();
    for (auto _ : state) page.draw();
    state.counters["lines"] = page.lines();
}
BENCHMARK(BM_PangoPageUnchangedLayouts)->Unit(benchmark::kMillisecond);

}  // namespace
