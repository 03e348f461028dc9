// Prints a hash of every image the rasteriser paints over a table of scenes (the raster benchmark's
// scenes, random blobs and slivers; its full-screen gradient and bitmap, repeating and clipped,
// without a background), formats 2 and 0, factors 1 to 16, with and without a background, and with
// float and fixed-point edge stepping, each on one thread and in bands over worker threads. A
// change meant to keep the pixels compares this program's output from a build before it with the
// output from a build after it; a banded image's line, marked "banded", must also carry the hash of
// the same image painted on one thread.
#include <cstdio>
#include <initializer_list>
#include <random>

#include "bench/RasterScenes.h"
#include "tests/render/software/support/ThreadWorkerPool.h"

namespace {

using namespace lumio;
using namespace lumio::test;

// Thin quadrilaterals a few subpixels high, partly outside the target, under both fill rules.
std::vector<FilledPath> slivers(uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> corner(-20, 300), jitter(-3, 3), length(0, 200);
    std::vector<FilledPath> shapes;
    for (int i = 0; i < 120; ++i) {
        const double x = corner(random), y = corner(random), l = length(random);
        ScenePath path = polygonPath({{x, y}, {x + l, y + jitter(random)}, {x + l + jitter(random), y + l * 0.3 + jitter(random)}, {x + jitter(random), y + 0.5}});
        path.nonZero = i % 2 == 1;
        shapes.push_back({path, (i % 4 == 0 ? 0x40000000u : 0xff000000u) | (static_cast<uint32_t>(random()) & 0xffffff)});
    }
    return shapes;
}

uint64_t imageHash(const std::vector<uint32_t>& pixels) {
    uint64_t hash = 1469598103934665603ull;
    for (const uint32_t p : pixels) hash = (hash ^ p) * 1099511628211ull;
    return hash;
}

struct Scene {
    const char* name;
    std::vector<FilledPath> shapes;
    int32_t width, height;
};

}  // namespace

int main() {
    const std::vector<Scene> scenes = {
        {"polygons", polygonScene(), kSceneWidth, kSceneHeight},
        {"curved", curvedShapes(), kSceneWidth, kSceneHeight},
        {"blobs-large", randomBlobs(1, 60, 256, 2, 40, 0x80), 256, 256},
        {"blobs-small", randomBlobs(2, 300, 300, 0.3, 8, 0xc0), 300, 300},
        {"blobs-odd", randomBlobs(3, 20, 200, 10, 120, 0x20), 203, 199},
        {"slivers", slivers(5), 280, 290},
        {"slivers-narrow", slivers(9), 97, 301},
    };
    const std::vector<Polyline> lines = polylines();
    const std::shared_ptr<BitmapStore> bitmap = sceneBitmap();
    constexpr int32_t kFixedSteppingVersion = 12, kBandWorkers = 3;
    RasterHost floatStepping, fixedStepping(kFixedSteppingVersion);
    PooledRasterHost floatBanded(kBandWorkers), fixedBanded(kBandWorkers, kFixedSteppingVersion);
    for (RasterHost* host : std::initializer_list<RasterHost*>{&floatStepping, &fixedStepping, &floatBanded, &fixedBanded}) {
        const char* const banded = host->workerPool() ? " banded" : "";
        for (const uint32_t format : {2u, 0u}) {
            for (const int32_t factor : {1, 2, 4, 8, 16}) {
                for (const bool background : {false, true}) {
                    SceneTarget target;
                    target.format = format;
                    target.factor = factor;
                    target.host = host;
                    if (background) target.background = 0x336699;
                    const auto print = [&](const char* name, const std::vector<uint32_t>& pixels) {
                        std::printf("%s version %d%s format %u factor %d background %d: %016llx\n", name, host->contentVersion(),
                                    banded, format, factor, background ? 1 : 0, static_cast<unsigned long long>(imageHash(pixels)));
                    };
                    for (const Scene& scene : scenes) {
                        target.width = scene.width;
                        target.height = scene.height;
                        print(scene.name, rasterPaint(scene.shapes, target));
                    }
                    target.width = kSceneWidth;
                    target.height = kSceneHeight;
                    print("polylines", rasterPaintShapes(
                                           lines.size(), target, [&](size_t i) { return lines[i].color; },
                                           [&](size_t i, RColor* fill, REdgeList& edges) { addPolylineEdges(lines[i], factor, fill, edges); }));
                    // The full-screen fills cover every pixel: a background would not show.
                    if (background) continue;
                    const auto printFullScreen = [&](const char* name, RColor& fill) {
                        auto surface = MemoryBitmapSurface::create(kSceneWidth, kSceneHeight, format);
                        paintFullScreen(fill, *surface, host, factor);
                        print(name, surfaceArgb(*surface));
                    };
                    RColor gradient, image, clippedImage;
                    setSceneGradient(gradient);
                    printFullScreen("gradient", gradient);
                    setSceneBitmap(image, bitmap);
                    printFullScreen("rotated-bitmap", image);
                    // Past the bitmap's edges the clipped fill's samples hold its edge texels.
                    setSceneBitmap(clippedImage, bitmap, true);
                    printFullScreen("rotated-bitmap-clipped", clippedImage);
                }
            }
        }
    }
    return 0;
}
