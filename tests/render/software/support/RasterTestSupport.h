#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "ScenePaths.h"
#include "base/geom/MATRIX.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/RColor.h"
#include "render/software/RasterHost.h"
#include "render/software/RasterTables.h"
#include "render/software/Rasterizer.h"

namespace lumio::test {

// A fixed matrix from scales, a rotation (degrees) and a translation.
inline MATRIX fixedPlacement(double sx, double sy, double degrees, double tx, double ty) {
    const double r = degrees * M_PI / 180;
    const auto fixed = [](double v) { return static_cast<int32_t>(std::lround(v * 65536)); };
    MATRIX m;
    m.fixed = {fixed(sx * std::cos(r)), fixed(sx * std::sin(r)), fixed(-sy * std::sin(r)), fixed(sy * std::cos(r))};
    m.tx = static_cast<int32_t>(std::lround(tx));
    m.ty = static_cast<int32_t>(std::lround(ty));
    return m;
}

// The pixels of a surface as ARGB words (16-bit pixels expanded, alpha 255).
// The opaque ARGB of a 16-bit pixel, its 5-bit channels widened as the rasteriser reads them.
inline uint32_t argbFrom565(uint16_t v) {
    const auto& e = rasterTables().expand5;
    return 0xff000000u | (uint32_t{e[(v >> 10) & 31]} << 16) | (uint32_t{e[(v >> 5) & 31]} << 8) | e[v & 31];
}

inline std::vector<uint32_t> surfaceArgb(BitmapSurface& surface) {
    std::vector<uint32_t> out(static_cast<size_t>(surface.width()) * surface.height());
    if (!surface.lock()) return out;
    const uint8_t* bits = surface.lockedBits();
    for (int32_t y = 0; y < surface.height(); ++y) {
        for (int32_t x = 0; x < surface.width(); ++x) {
            const uint8_t* p = bits + static_cast<ptrdiff_t>(y) * surface.rowBytes();
            uint32_t argb;
            if (surface.format() == 0) {
                argb = argbFrom565(static_cast<uint16_t>(p[2 * x] | (p[2 * x + 1] << 8)));
            } else {
                argb = static_cast<uint32_t>(p[4 * x]) | (static_cast<uint32_t>(p[4 * x + 1]) << 8) |
                       (static_cast<uint32_t>(p[4 * x + 2]) << 16) | (static_cast<uint32_t>(p[4 * x + 3]) << 24);
            }
            out[static_cast<size_t>(y) * surface.width() + x] = argb;
        }
    }
    surface.unlock();
    return out;
}

// A 32-bit memory surface and a rasteriser drawing into it over an opaque white background.
struct WhiteCanvas {
    WhiteCanvas(int32_t width, int32_t height, int32_t factor)
        : surface(MemoryBitmapSurface::create(width, height, 2)) {
        rasterizer.setTarget(surface.get(), nullptr, factor);
        rasterizer.reset();
        const uint8_t white[3] = {0xff, 0xff, 0xff};
        rasterizer.setBackground(white, false);
    }
    std::unique_ptr<MemoryBitmapSurface> surface;
    Rasterizer rasterizer;
};

// One shape to draw: a path filled with a straight (not premultiplied) ARGB colour.
struct FilledPath {
    ScenePath path;
    uint32_t color;
};

// count closed curved blobs of four quadratics each, centred in [0, extent), their radii in
// [smallest, largest); every third one opaque, the others at the alpha translucent, colours random.
inline std::vector<FilledPath> randomBlobs(uint32_t seed, int32_t count, double extent, double smallest, double largest,
                                           uint32_t translucent) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> centre(0, extent), radius(smallest, largest);
    std::vector<FilledPath> blobs;
    for (int32_t i = 0; i < count; ++i) {
        ScenePath path;
        const double cx = centre(random), cy = centre(random);
        path.moveTo(cx + radius(random), cy);
        path.quadTo(cx + radius(random), cy + radius(random), cx, cy + radius(random));
        path.quadTo(cx - radius(random), cy + radius(random), cx - radius(random), cy);
        path.quadTo(cx - radius(random), cy - radius(random), cx, cy - radius(random));
        path.quadTo(cx + radius(random), cy - radius(random), cx + radius(random), cy);
        const uint32_t alpha = i % 3 == 0 ? 0xffu : translucent;
        blobs.push_back({path, (alpha << 24) | (static_cast<uint32_t>(random()) & 0xffffff)});
    }
    return blobs;
}

// What a scene paints into: size, format, factor, an optional opaque background (RGB), whether
// 16-bit pixels are dithered and whether the rasteriser checks its edge order as it sorts (the
// tests' choice; the benchmarks time paints without the check).
struct SceneTarget {
    int32_t width = 64;
    int32_t height = 64;
    uint32_t format = 2;
    int32_t factor = 4;
    std::optional<uint32_t> background;
    RasterHost* host = nullptr;
    bool dither = true;
    bool checksEdgeOrder = false;
};

// Paints `count` solid shapes, bottom first, with our rasteriser into the surface as the target
// says (its size and format are the surface's): shape i in the straight ARGB colour `colorOf(i)`,
// with the edges that `build(i, fill, edges)` adds. The benchmarks time it on a surface kept
// between runs.
template <typename ColorOf, typename Build>
void paintSolidShapes(size_t count, BitmapSurface& surface, const SceneTarget& t, ColorOf&& colorOf, Build&& build) {
    Rasterizer rasterizer(t.host);
    rasterizer.setTarget(&surface, nullptr, t.factor);
    rasterizer.setDither(t.dither);
    rasterizer.setChecksEdgeOrder(t.checksEdgeOrder);
    rasterizer.reset();
    if (t.background) {
        const uint8_t bgr[3] = {static_cast<uint8_t>(*t.background), static_cast<uint8_t>(*t.background >> 8),
                                static_cast<uint8_t>(*t.background >> 16)};
        rasterizer.setBackground(bgr, false);
    }
    std::vector<std::unique_ptr<RColor>> fills;
    std::vector<std::unique_ptr<REdgeList>> edgeLists;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t color = colorOf(i);
        auto fill = std::make_unique<RColor>();
        fill->setSolid(nullptr, static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color),
                       static_cast<uint8_t>(color >> 24));
        fill->order = 1;
        fill->prepare(&rasterizer);
        auto edges = std::make_unique<REdgeList>();
        build(i, fill.get(), *edges);
        rasterizer.addShapeEdges(edges->head(), fill.get());
        fills.push_back(std::move(fill));
        edgeLists.push_back(std::move(edges));
    }
    rasterizer.paintAll();
}

// The same paint into a new surface of the target; returns the pixels.
template <typename ColorOf, typename Build>
std::vector<uint32_t> rasterPaintShapes(size_t count, const SceneTarget& t, ColorOf&& colorOf, Build&& build) {
    auto surface = MemoryBitmapSurface::create(t.width, t.height, t.format);
    paintSolidShapes(count, *surface, t, colorOf, build);
    return surfaceArgb(*surface);
}

inline std::vector<uint32_t> rasterPaint(const std::vector<FilledPath>& shapes, const SceneTarget& t) {
    return rasterPaintShapes(
        shapes.size(), t, [&](size_t i) { return shapes[i].color; },
        [&](size_t i, RColor* fill, REdgeList& edges) { addPathEdges(shapes[i].path, t.factor, fill, edges); });
}

// The differences between two images of one scene.
struct ImageComparison {
    int32_t maxInteriorDiff = 0;  // pixels whose 3 x 3 neighbourhood in the reference is uniform
    int32_t maxEdgeDiff = 0;      // all other pixels
    double psnr = 0;              // over every channel of every pixel
};

inline int32_t channelDiff(uint32_t a, uint32_t b) {
    int32_t worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        worst = std::max(worst, std::abs(static_cast<int32_t>((a >> shift) & 0xff) - static_cast<int32_t>((b >> shift) & 0xff)));
    }
    return worst;
}

// Whether the 3 x 3 neighbourhood of a pixel (clamped at the image's edges) is one colour.
inline bool uniformNeighbourhood(const std::vector<uint32_t>& image, int32_t width, int32_t height, int32_t x, int32_t y) {
    const uint32_t centre = image[static_cast<size_t>(y) * width + x];
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = std::clamp(x + dx, 0, width - 1), ny = std::clamp(y + dy, 0, height - 1);
            if (image[static_cast<size_t>(ny) * width + nx] != centre) return false;
        }
    }
    return true;
}

inline ImageComparison compareImages(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& reference,
                                     int32_t width, int32_t height) {
    ImageComparison c;
    double squared = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t ref = reference[static_cast<size_t>(y) * width + x];
            const bool uniform = uniformNeighbourhood(reference, width, height, x, y);
            const uint32_t mine = ours[static_cast<size_t>(y) * width + x];
            const int32_t diff = channelDiff(mine, ref);
            int32_t& worst = uniform ? c.maxInteriorDiff : c.maxEdgeDiff;
            worst = std::max(worst, diff);
            for (int shift = 0; shift < 32; shift += 8) {
                const double d = static_cast<double>((mine >> shift) & 0xff) - static_cast<double>((ref >> shift) & 0xff);
                squared += d * d;
            }
        }
    }
    const double mse = squared / (4.0 * width * height);
    c.psnr = mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
    return c;
}

// How much of the image differs from the background: the sum of alpha without a background, else
// the sum of the green channel's distance from it (the scenes' colours carry no green).
inline double coveredArea(const std::vector<uint32_t>& image, std::optional<uint32_t> background) {
    double sum = 0;
    for (uint32_t p : image) {
        sum += background ? std::abs(static_cast<double>((*background >> 8) & 0xff) - ((p >> 8) & 0xff)) : (p >> 24);
    }
    return sum;
}

}  // namespace lumio::test
