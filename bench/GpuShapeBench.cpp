// GPU shape tessellation beside the GLU tessellator on the same outlines, and a cached frame of
// 500 shapes drawn through the GL render interface with its GL call count, beside the CPU
// rasteriser painting the same scene.
#include <benchmark/benchmark.h>

#include "GpuBenchHost.h"

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/gl/LayerGPUContext.h"
#include "render/gpu/gl/OpenGLGPUDisplayContext.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/GLRenderTargets.h"
#include "render/gpu/tess/GPUShapeBuilder.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"

#ifdef LUMIO_BENCH_HAVE_GLU
#include <GL/glu.h>
#endif

#include <cmath>
#include <memory>
#include <vector>

namespace lumio {
namespace {

// Measures flower outlines in two stages: turning them into triangles, and drawing 500 of them as
// a frame. flowerOutline makes the petals from a seed; buildFlower feeds them as curves to the GPU
// builder, flattenedFlower turns them into points for GLU, and the CPU frame makes rasteriser
// edges from them. Equal seeds give equal petals, so both sides of a comparison work on the same
// shapes. The frame benchmarks build their shapes before the timed loop.
constexpr int32_t kShapeCount = 1000;
constexpr int32_t kPetals = 12;
constexpr int32_t kCurveSteps = 8;

// A flower of quadratic petals around (cx, cy), in twips; each shape a little different.
struct FlowerPetal {
    // The control point and the end point of one quadratic curve. The start is not stored: it is
    // the end point of the petal before, and for the first petal that of the last.
    double cx, cy, ax, ay;
};
std::vector<FlowerPetal> flowerOutline(int32_t seed) {
    std::vector<FlowerPetal> petals;
    // Ranges from 800 to 1199: seed 1 gives 837 and seed 11 gives 807. The radii repeat after 400
    // seeds, so 1000 shapes hold 400 different outlines.
    const double r = 800 + (seed * 37) % 400;
    for (int32_t i = 0; i < kPetals; ++i) {
        const double a0 = 2 * 3.14159265 * i / kPetals;
        const double a1 = 2 * 3.14159265 * (i + 1) / kPetals;
        const double am = (a0 + a1) / 2;
        // The control point sits halfway between the two angles at 1.6 times the radius, so a
        // petal's middle bulges to about 1.28 r. The last petal ends at a full turn, where the
        // first begins, which closes the outline.
        petals.push_back({2000 + 1.6 * r * std::cos(am), 2000 + 1.6 * r * std::sin(am), 2000 + r * std::cos(a1),
                          2000 + r * std::sin(a1)});
    }
    return petals;
}

std::unique_ptr<GPUShape> buildFlower(const std::vector<FlowerPetal>& petals) {
    GPUShapeBuilder builder;
    builder.begin(1, 0);
    builder.setFill1(1, false);
    const FlowerPetal& last = petals.back();
    // Starting at the last end point, truncated to integers the same way as in curveTo, makes the
    // contour end exactly where it began. The list must not be empty, or back() is undefined.
    builder.moveTo(static_cast<int32_t>(last.ax), static_cast<int32_t>(last.ay));
    for (const FlowerPetal& p : petals) {
        builder.curveTo(static_cast<int32_t>(p.cx), static_cast<int32_t>(p.cy), static_cast<int32_t>(p.ax),
                        static_cast<int32_t>(p.ay));
    }
    return builder.finish();
}

// The same outline flattened into kCurveSteps segments per curve.
std::vector<std::array<double, 3>> flattenedFlower(const std::vector<FlowerPetal>& petals) {
    std::vector<std::array<double, 3>> points;
    double x = petals.back().ax;
    double y = petals.back().ay;
    for (const FlowerPetal& p : petals) {
        // Starts at 1 because the point at t = 0 is already there as the end of the curve before.
        // Twelve petals give 96 points; at s = 4 the weights are 0.25, 0.5 and 0.25.
        for (int32_t s = 1; s <= kCurveSteps; ++s) {
            const double t = static_cast<double>(s) / kCurveSteps;
            const double u = 1 - t;
            points.push_back(
                {u * u * x + 2 * u * t * p.cx + t * t * p.ax, u * u * y + 2 * u * t * p.cy + t * t * p.ay, 0});
        }
        x = p.ax;
        y = p.ay;
    }
    return points;
}

void BM_TessellateCurvedShapes(benchmark::State& state) {
    std::vector<std::vector<FlowerPetal>> outlines;
    for (int32_t i = 0; i < kShapeCount; ++i) outlines.push_back(flowerOutline(i));
    MATRIX scale;
    scale.setScaleFloat(0.05f, 0.05f);
    const int32_t tolerance = GPUShape::toleranceFor(scale, 4);
    size_t vertices = 0;
    for (auto _ : state) {
        vertices = 0;
        for (const auto& outline : outlines) {
            // A new shape each time, so prepare cannot fall back on an earlier result, and
            // building the outline is part of the time.
            std::unique_ptr<GPUShape> shape = buildFlower(outline);
            benchmark::DoNotOptimize(shape->prepare(tolerance));
            // Positions hold two numbers per vertex. The sum starts over in each iteration, so the
            // counter shows one pass over the 1000 shapes.
            vertices += shape->positions().size() / 2;
        }
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.SetItemsProcessed(state.iterations() * kShapeCount);
}
BENCHMARK(BM_TessellateCurvedShapes)->Unit(benchmark::kMillisecond);

#ifdef LUMIO_BENCH_HAVE_GLU
void APIENTRY benchGluVertex(void* vertex, void* count) {
    benchmark::DoNotOptimize(vertex);
    ++*static_cast<size_t*>(count);
}
void APIENTRY benchGluBegin(GLenum, void*) {}
void APIENTRY benchGluEnd(void*) {}

void BM_GluTessellateSameOutlines(benchmark::State& state) {
    std::vector<std::vector<std::array<double, 3>>> outlines;
    // Flattening happens before the timing, so the GLU figure covers ready points alone, while the
    // GPU builder's figure includes its work on the curves.
    for (int32_t i = 0; i < kShapeCount; ++i) outlines.push_back(flattenedFlower(flowerOutline(i)));
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<void(APIENTRY*)()>(benchGluBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void(APIENTRY*)()>(benchGluVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<void(APIENTRY*)()>(benchGluEnd));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    size_t emitted = 0;
    for (auto _ : state) {
        for (auto& outline : outlines) {
            gluTessBeginPolygon(tess, &emitted);
            gluTessBeginContour(tess);
            // GLU keeps these pointers until gluTessEndPolygon, so the points must stay in place
            // till then. The same array serves as coordinates and as the data handed to the vertex
            // callback.
            for (auto& p : outline) gluTessVertex(tess, p.data(), p.data());
            gluTessEndContour(tess);
            gluTessEndPolygon(tess);
        }
    }
    gluDeleteTess(tess);
    state.SetItemsProcessed(state.iterations() * kShapeCount);
}
BENCHMARK(BM_GluTessellateSameOutlines)->Unit(benchmark::kMillisecond);
#endif

constexpr int32_t kFrameWidth = 960;
constexpr int32_t kFrameHeight = 640;

void BM_CachedFrameOf500Shapes(benchmark::State& state) {
    GpuBenchHost host(kFrameWidth, kFrameHeight);
    GpuBenchView view(kFrameWidth, kFrameHeight);
    if (!host.makeCurrent()) {
        state.SkipWithError("no headless OpenGL ES");
        return;
    }
    OpenGLGPUDisplayContext context(view, std::make_unique<LayerGPUContext>(host), kFrameWidth, kFrameHeight);
    if (!context.initialize()) {
        state.SkipWithError("the display context did not initialise");
        return;
    }
    GLRenderInterface renderer(context);
    renderer.initialise();
    renderer.setRenderScale(1);
    GLTextureTarget target(context, kFrameWidth, kFrameHeight);
    std::vector<std::unique_ptr<GPUShape>> shapes;
    std::vector<GPURenderRecord> records(500);
    for (int32_t i = 0; i < 500; ++i) {
        shapes.push_back(buildFlower(flowerOutline(i)));
        auto fill = std::make_shared<GPURenderParams>();
        // The product wraps in 32 bits and the shift leaves 24 bits of colour under full alpha:
        // shape 1 gets 0xff9e3779, and shape 0 is black.
        fill->setColor(0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
        shapes.back()->setFillRecord(1, fill);
        records[static_cast<size_t>(i)].matrix.setScaleFloat(0.02f, 0.02f);
        // 25 columns of 38 pixels and 20 rows of 32 span 950 x 640. Shape 27 goes to (76, 32).
        records[static_cast<size_t>(i)].matrix.tx = (i % 25) * 38;
        records[static_cast<size_t>(i)].matrix.ty = (i / 25) * 32;
    }
    const SRECT whole{0, kFrameWidth, 0, kFrameHeight};
    auto frame = [&] {
        renderer.beginTargetClear(target, &whole, 1, 0xff000000);
        for (size_t i = 0; i < shapes.size(); ++i) shapes[i]->draw(renderer, records[i], nullptr);
        renderer.endTarget();
        gl().Finish();
    };
    frame();  // tessellates and builds the program: the measured frames are cached
    gl().resetCounts();
    for (auto _ : state) frame();
    state.counters["gl_calls_per_frame"] =
        static_cast<double>(gl().totalCalls()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CachedFrameOf500Shapes)->Unit(benchmark::kMillisecond);

// The same 500 flowers painted by the CPU rasteriser into a 32-bit surface, without
// anti-aliasing as the GPU frame above; the edges are built once, as a cached display list keeps them.
void BM_CpuFrameOf500Shapes(benchmark::State& state) {
    auto surface = MemoryBitmapSurface::create(kFrameWidth, kFrameHeight, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, 1);
    // The edges are given plain pointers to the fills, so this list keeps the fills alive for as
    // long as the edges are painted.
    std::vector<std::unique_ptr<RColor>> fills;
    std::vector<std::unique_ptr<REdgeList>> edges;
    for (int32_t i = 0; i < 500; ++i) {
        const auto colour = static_cast<uint32_t>(i * 2654435761u >> 8);
        auto fill = std::make_unique<RColor>();
        fill->setSolid(nullptr, static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                       static_cast<uint8_t>(colour), 0xff);
        fill->order = i + 1;
        fill->prepare(&rasterizer);
        // Twips scaled by 0.02 and placed as the GPU frame places them, in device pixels.
        const double tx = (i % 25) * 38, ty = (i / 25) * 32;
        // Rounds to the nearest pixel: x = 2800 in column 1 is 56 + 38 = 94.
        const auto at = [&](double x, double y) {
            return SPOINT{static_cast<int32_t>(std::lround(x * 0.02 + tx)),
                          static_cast<int32_t>(std::lround(y * 0.02 + ty))};
        };
        auto list = std::make_unique<REdgeList>();
        const std::vector<FlowerPetal> petals = flowerOutline(i);
        SPOINT pen = at(petals.back().ax, petals.back().ay);
        for (const FlowerPetal& p : petals) {
            const SPOINT to = at(p.ax, p.ay);
            list->addCurve(makeCurve(pen, at(p.cx, p.cy), to), fill.get(), nullptr, EdgeRule::NonZero);
            // The next curve starts at the rounded point this one ended on, so no gap opens
            // between them.
            pen = to;
        }
        fills.push_back(std::move(fill));
        edges.push_back(std::move(list));
    }
    const uint8_t black[3] = {0, 0, 0};
    for (auto _ : state) {
        // The rasteriser is reused, so each frame starts with a reset. Background and edges
        // follow, and paintAll comes last.
        rasterizer.reset();
        rasterizer.setBackground(black, false);
        for (size_t i = 0; i < edges.size(); ++i) rasterizer.addShapeEdges(edges[i]->head(), fills[i].get());
        rasterizer.paintAll();
    }
    // The painted area, to set beside the GPU frame's.
    int64_t painted = 0;
    if (surface->lock()) {
        const uint8_t* bits = surface->lockedBits();
        for (int32_t y = 0; y < kFrameHeight; ++y) {
            for (int32_t x = 0; x < kFrameWidth; ++x) {
                const uint8_t* p = bits + static_cast<ptrdiff_t>(y) * surface->rowBytes() + 4 * x;
                // The fourth byte is left out of the test. Black does not count, be it the
                // background or flower 0.
                if ((p[0] | p[1] | p[2]) != 0) ++painted;
            }
        }
        surface->unlock();
    }
    state.counters["painted_pixels"] = static_cast<double>(painted);
}
BENCHMARK(BM_CpuFrameOf500Shapes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumio
