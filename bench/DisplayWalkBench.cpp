// The display tree's walks over an lmvc movie's shapes beside cairo over the same outlines: the
// pointer hit test of one touch on a 200-node scene against cairo_in_fill over every shape, and the
// update and render walk of a 1,000-node scene against cairo drawing it. Goals: each at most 1.0x
// cairo, a touch under 0.1 ms. The render walks run with solid rectangles filled straight into the
// surface off (/0) and on (/1). The panel scene is an 8 x 8 grid of whole-pixel rectangles, with a
// star over each or not (second argument 1 or 0), over an opaque rectangle covering the whole
// surface or over the background alone (third argument 1 or 0). The "paints" counter is the frame's
// paints: with rectangles filled straight in, one more for every rectangle meeting the area of the
// content still pending (that content is painted first), none for an opaque rectangle hiding all of
// it (that content is dropped unpainted) or for one clear of it (that content stays pending).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/hit/PointerHitTest.h"
#include "display/list/ChildList.h"
#include "display/render/RenderWalk.h"
#include "display/render/UpdateWalk.h"
#include "player/movie/display/MovieNodeContent.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/player/movie/CairoManifestPath.h"
#include "tests/player/movie/MovieFixtures.h"

namespace {

using namespace lumio;

constexpr int32_t kBenchCanvas = 512;  // pixels
constexpr int32_t kBenchFactor = 4;

// The manifest's shapes as cairo draws them: each one's id, fill colour and path (one solid fill
// and one path each: a self-crossing star, a circle of curves, a rectangle, each 100 pixels across
// at scale 1), the path text read once into cairo's own path data, appended under each placement.
struct ManifestShape {
    uint16_t id = 0;
    uint32_t rgb = 0;
    std::shared_ptr<cairo_path_t> cairoPath;
};

std::shared_ptr<cairo_path_t> cairoPathOf(const std::string& text) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    lumio::testing::cairoManifestPath(cr, text.c_str());
    std::shared_ptr<cairo_path_t> path(cairo_copy_path(cr), cairo_path_destroy);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return path;
}

// The shapes of the manifest's first frame; none when the manifest cannot be read.
std::vector<ManifestShape> manifestShapes() try {
    std::ifstream in(WALK_SCENE_MANIFEST);
    const nlohmann::json manifest = nlohmann::json::parse(in);
    std::vector<ManifestShape> shapes;
    for (const nlohmann::json& entry : manifest.at("frames").at(0)) {
        const nlohmann::json& shape = entry.at("shape");
        ManifestShape read;
        read.id = shape.at("id").get<uint16_t>();
        read.rgb = static_cast<uint32_t>(std::stoul(shape.at("fills").at(0).at("color").get<std::string>(), nullptr, 16));
        read.cairoPath = cairoPathOf(shape.at("paths").at(0).at("d").get<std::string>());
        shapes.push_back(read);
    }
    return shapes;
} catch (const nlohmann::json::exception&) {
    return {};
}

// A flat scene of sprites, each holding one of the movie's shapes scaled to 20 to 120 pixels across
// at a random place and rotation, drawn and hit tested through the player's own node content.
class WalkBenchScene {
public:
    explicit WalkBenchScene(int32_t nodes) {
        lumio::testing::pushInChunks(movie, lumio::testing::readFileBytes(WALK_SCENE_MOVIE), 4096);
        (void)lumio::testing::defineCharacters(movie);
        if (characters.empty()) {
            error = "walk_scene: no shapes in the manifest";
            return;
        }
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> place(0, kBenchCanvas * 20), size(200, 1200);
        std::uniform_int_distribution<size_t> kind(0, characters.size() - 1);
        root->set(SObjectFlag::Visible);
        for (int32_t i = 0; i < nodes / 2; ++i) {
            SObject* sprite = add(root, i + 1);
            sprite->matrix.setRotationFloat(static_cast<float>(i * 37 % 360));
            sprite->matrix.tx = place(random);
            sprite->matrix.ty = place(random);
            SObject* shape = add(sprite, 1);
            const double scale = size(random) / 1000.0;
            shape->matrix.form = MATRIX::kFloatForm;
            shape->matrix.setValues(0, 0, scale, 0, 0, scale);
            const size_t k = kind(random);
            auto* character = movie.dictionary().find(characters[k].id);
            if (character == nullptr) {
                error = "walk_scene: the movie has no shape " + std::to_string(characters[k].id);
                return;
            }
            shape->setCharacter(character, static_cast<int32_t>(CharacterKind::Shape));
            shapes.push_back({shape, k});
        }
        base.matrix.setScale(0x10000 * kBenchFactor / 20, 0x10000 * kBenchFactor / 20);
    }

    // Adds a panel scene: a rectangle over the whole canvas or not, then an 8 x 8 grid of rectangles
    // 40 x 20 pixels on whole pixels, with a star 20 pixels across over each or not.
    void addPanels(bool stars, bool background) {
        const auto place = [this](size_t character, int32_t depth, double sx, double sy, int32_t x, int32_t y) {
            const CharacterRecord* record = movie.dictionary().find(characters[character].id);
            if (record == nullptr) {
                error = "walk_scene: the movie has no shape " + std::to_string(characters[character].id);
                return;
            }
            SObject* shape = add(root, depth);
            shape->matrix.form = MATRIX::kFloatForm;
            shape->matrix.setValues(x * 20, y * 20, sx, 0, 0, sy);
            shape->setCharacter(record, static_cast<int32_t>(CharacterKind::Shape));
            shapes.push_back({shape, character});
        };
        constexpr size_t kStar = 0, kRectangle = 2;
        if (background) {
            place(kRectangle, 1, kBenchCanvas / 100.0, kBenchCanvas / 50.0, kBenchCanvas / 2, kBenchCanvas / 2);
        }
        for (int32_t cell = 0; cell < 64; ++cell) {
            const int32_t x = 40 + cell % 8 * 60, y = 40 + cell / 8 * 60;
            place(kRectangle, 2 + 2 * cell, 0.4, 0.4, x, y);
            if (stars) place(kStar, 3 + 2 * cell, 0.2, 0.2, x, y);
        }
    }

    SObject* add(SObject* parent, int32_t depth) {
        SObject* n = tree.node("n", false);
        n->set(SObjectFlag::Visible);
        n->depth = depth;
        ChildList::insertByDepth(*parent, *n);
        n->invalidate(bits(SObjectFlag::Dirty));
        return n;
    }

    // A shape's path in cairo, placed by its node and sprite in stage pixels; the path is kept in
    // device space and cairo's matrix left as the identity.
    void cairoPath(cairo_t* cr, size_t shape) const {
        const auto& [node, k] = shapes[shape];
        MATRIX m = node->matrix;
        MATRIX outer = node->parent()->matrix;
        MATRIX::concat(m, outer, m);
        const MATRIX::FloatLinear l = m.linearAsFloat();
        cairo_matrix_t placement;
        cairo_matrix_init(&placement, l.a, l.b, l.c, l.d, m.tx / 20.0, m.ty / 20.0);
        cairo_set_matrix(cr, &placement);
        cairo_append_path(cr, characters[k].cairoPath.get());
        cairo_identity_matrix(cr);
    }
    [[nodiscard]] uint32_t rgbOf(size_t shape) const { return characters[shapes[shape].second].rgb; }

    std::vector<ManifestShape> characters = manifestShapes();
    lumio::testing::RecordingMovieHost host;
    ScriptPlayer movie{host, "walk_scene.lmv"};
    lumio::testing::TreeTestHost tree;
    MovieNodeContent content;
    SObject* root = tree.node("root", false);
    ClipContext base;
    std::vector<std::pair<SObject*, size_t>> shapes;  // in drawing order, with their character
    std::string error;  // why the scene could not be built; empty when it was
};

std::vector<SPOINT> touchPoints() {
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> at(0, kBenchCanvas * 20);
    std::vector<SPOINT> points(64);
    for (SPOINT& p : points) p = {at(random), at(random)};
    return points;
}

void BM_PointerHitTestPerTouch(benchmark::State& state) {
    WalkBenchScene scene(200);
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    ClipContext stage;  // hit tests in stage twips
    UpdateWalk update(scene.content, [](const SRECT&) {});
    update.updateTree(*scene.root, stage.matrix);
    PointerHitTest walk(scene.content, *scene.root, stage);
    const std::vector<SPOINT> points = touchPoints();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        SObject* slot = nullptr;
        TouchProximity proximity;
        const SPOINT& p = points[i++ % points.size()];
        proximity.init(p, 40, 40, SRECT{0, kBenchCanvas * 20, 0, kBenchCanvas * 20});
        walk.hitTest(*scene.root, slot, stage, p, &proximity, false);
        hits += slot != nullptr ? 1 : 0;
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointerHitTestPerTouch);

void BM_CairoInFillPerTouch(benchmark::State& state) {
    WalkBenchScene scene(200);
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    const std::vector<SPOINT> points = touchPoints();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const SPOINT& p = points[i++ % points.size()];
        bool topmost = false;
        for (size_t shape = 0; shape < scene.shapes.size(); ++shape) {
            cairo_new_path(cr);
            scene.cairoPath(cr, shape);
            if (cairo_in_fill(cr, p.x / 20.0, p.y / 20.0)) topmost = true;
        }
        hits += topmost ? 1 : 0;
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoInFillPerTouch);

// Updates and renders every node of the scene each iteration, solid rectangles filled straight in
// when the benchmark's argument is 1.
void updateAndRenderEveryFrame(benchmark::State& state, WalkBenchScene& scene) {
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    auto surface = MemoryBitmapSurface::create(kBenchCanvas, kBenchCanvas, 2);
    int32_t paints = 0;
    for (auto _ : state) {
        // Every node changed: bounds and a full repaint.
        for (SObject* n = scene.root->firstChild(); n != nullptr; n = n->nextSibling()) n->invalidate(bits(SObjectFlag::Dirty));
        UpdateWalk update(scene.content, [](const SRECT&) {});
        update.updateTree(*scene.root, scene.base.matrix);
        Rasterizer raster;
        raster.setTarget(surface.get(), nullptr, kBenchFactor);
        raster.reset();
        const uint8_t white[3] = {255, 255, 255};
        raster.setBackground(white, false);
        RenderWalk walk(scene.content, raster, SRECT{0, kBenchCanvas * kBenchFactor, 0, kBenchCanvas * kBenchFactor});
        walk.fillSolidRectanglesDirectly(state.range(0) != 0);
        walk.renderNode(*scene.root, scene.base, nullptr);
        raster.paintAll();
        paints = raster.passCount();
    }
    state.counters["paints"] = paints;
}

void BM_UpdateAndRenderWalk1000(benchmark::State& state) {
    WalkBenchScene scene(1000);
    updateAndRenderEveryFrame(state, scene);
}
BENCHMARK(BM_UpdateAndRenderWalk1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UpdateAndRenderWalkPanels(benchmark::State& state) {
    WalkBenchScene scene(0);
    if (scene.error.empty()) scene.addPanels(state.range(1) != 0, state.range(2) != 0);
    updateAndRenderEveryFrame(state, scene);
}
BENCHMARK(BM_UpdateAndRenderWalkPanels)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_CairoDraw1000(benchmark::State& state) {
    WalkBenchScene scene(1000);
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBenchCanvas, kBenchCanvas);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (size_t shape = 0; shape < scene.shapes.size(); ++shape) {
            const uint32_t c = scene.rgbOf(shape);
            cairo_new_path(cr);
            scene.cairoPath(cr, shape);
            cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
            cairo_fill(cr);
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoDraw1000)->Unit(benchmark::kMillisecond);

}  // namespace
