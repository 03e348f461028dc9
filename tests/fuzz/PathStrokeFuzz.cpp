// Fuzz entry for the vector path code: the input is read as drawing settings, a matrix, a path
// range (command codes of any value, raw float coordinates including NaN, infinities and huge
// values) and a triangle range, which go through the range walker, the bounds, the fill and
// stroke edge builders (painted by the rasteriser into a small surface), the GPU replay, the
// triangle edges and the edge-to-path reader. Nothing may crash or touch memory outside the
// store's arrays or the surface.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "display/paths/EdgePathReader.h"
#include "display/paths/PathBounds.h"
#include "display/paths/PathEdges.h"
#include "display/paths/ShapeReplay.h"
#include "display/paths/TriangleEdges.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"

namespace {

using namespace lumio;

// Reads values off the input; past its end every read answers zero.
struct Bytes {
    const uint8_t* data;
    size_t left;
    template <typename T>
    T next() {
        T value{};
        const size_t n = left < sizeof(T) ? left : sizeof(T);
        if (n == 0) return value;
        std::memcpy(&value, data, n);
        data += n;
        left -= n;
        return value;
    }
};

constexpr int32_t kSurfaceSize = 32;

// Keeps the edges as captured records and, when given a list, as rasteriser edges.
struct CountingSink : EdgeSink {
    std::vector<CapturedEdge> captured;
    REdgeList* raster = nullptr;
    RColor* rasterFill = nullptr;
    void addEdge(const QuadCurve& c, const EdgeStyle& s) override {
        if (captured.size() < 4096) captured.push_back({c.anchor1, c.control, c.anchor2, c.isLine != 0, s.fill0, s.fill1, s.mode, s.lineWidth});
        if (raster != nullptr) raster->addCurve(c, rasterFill, nullptr, EdgeRule::NonZero);
    }
};

struct NullBuilder : ShapeBuilder, FillStyleList, TriangleFillSource {
    void setFill0(int32_t, int32_t) override {}
    void setLine(int32_t) override {}
    void moveTo(int32_t, int32_t) override {}
    void lineTo(int32_t, int32_t) override {}
    void curveTo(int32_t, int32_t, int32_t, int32_t) override {}
    int32_t appendTriangleFill(const BitmapFillStyle&, const TriangleTextureMatrix&) override { return 1; }
    Kind kind = Kind::Plain;
    Kind currentFill() const override { return kind; }
    TriangleBitmap bitmap() const override { return {17, 3, true}; }
    RColor* makeTexturedFill(const TriangleTextureMapping&, int32_t& id) override { return reinterpret_cast<RColor*>(16 * ++id); }
    RColor* makePlainFill(bool, int32_t& id) override { return reinterpret_cast<RColor*>(16 * ++id); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in{data, size};
    const auto flags = in.next<uint16_t>();
    const auto miterLimit = in.next<uint16_t>();
    const int32_t width = in.next<uint16_t>() % 6000;
    const int32_t factor = 1 << (in.next<uint8_t>() % 5);
    const int32_t version = 10 + in.next<uint8_t>() % 5;
    MATRIX matrix;
    matrix.form = MATRIX::kFloatForm;
    matrix.real = {in.next<float>(), in.next<float>(), in.next<float>(), in.next<float>()};
    matrix.tx = in.next<int32_t>();
    matrix.ty = in.next<int32_t>();

    PathData store(nullptr);
    const uint32_t commandCount = in.next<uint8_t>();
    const auto commands = store.appendCommands(commandCount);
    for (uint32_t i = 0; i < commandCount; ++i) commands.first[i] = static_cast<int8_t>(in.next<uint8_t>()) % 9;
    const uint32_t floatCount = in.next<uint8_t>();
    const auto floats = store.appendData(floatCount);
    for (uint32_t i = 0; i < floatCount; ++i) floats.first[i] = in.next<float>();
    // The range may claim more than was written: the walkers cut it to the arrays.
    const PathRange range{commands.oldCount, commands.newCount + in.next<uint8_t>() % 4, floats.oldCount,
                          floats.newCount + in.next<uint8_t>() % 4, PathWinding::NonZero, 0};

    SPOINT pen{in.next<int32_t>(), in.next<int32_t>()};
    (void)pathBounds(store, range, version, width, miterLimit, pen);

    auto surface = MemoryBitmapSurface::create(kSurfaceSize, kSurfaceSize, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, factor);
    rasterizer.reset();
    RColor solid;
    solid.setSolid(nullptr, 200, 0, 100, 255);
    solid.order = 1;
    solid.prepare(&rasterizer);
    REdgeList rasterEdges(SRECT{0, kSurfaceSize * factor, 0, kSurfaceSize * factor});

    for (bool capture : {false, true}) {
        CountingSink fillSink, strokeSink;
        if (!capture) {
            fillSink.raster = strokeSink.raster = &rasterEdges;
            fillSink.rasterFill = strokeSink.rasterFill = &solid;
        }
        FillEdgeBuilder fill{&fillSink, {reinterpret_cast<RColor*>(16)}};
        StrokeBuilder stroke(strokeSink, {factor, capture, false}, flags, miterLimit);
        stroke.setFill(reinterpret_cast<RColor*>(32));
        Scale9Transform grid;
        grid.grid = {in.next<int16_t>(), in.next<int16_t>(), in.next<int16_t>(), in.next<int16_t>()};
        grid.cells[4] = matrix;
        SPOINT pen2;
        buildPathEdges({store, version, factor, matrix, capture ? &grid : nullptr}, range,
                       {&fill, &stroke, width, &pen}, {&fill, &stroke, width, &pen2});
        if (!capture) {
            rasterizer.addShapeEdges(rasterEdges.head(), &solid);
            rasterizer.paintAll();
        } else {
            EdgePathReader reader(matrix);
            std::vector<CapturedEdge> edges = fillSink.captured;
            edges.insert(edges.end(), strokeSink.captured.begin(), strokeSink.captured.end());
            const OrderedFill fills[] = {{reinterpret_cast<RColor*>(32), 2}, {reinterpret_cast<RColor*>(16), 1}};
            RebuiltPaths out;
            reader.collectEdges(edges, fills);
            reader.readPaths(out);
        }
    }

    NullBuilder builder;
    replayPath(store, builder, range, in.next<uint8_t>() % 3, true, in.next<uint8_t>() % 2, pen);

    // The rest of the coordinates as a triangle range over the same arrays.
    TriangleRange triangles;
    triangles.firstVertex = in.next<uint8_t>() % (floatCount + 1);
    triangles.endVertex = floats.newCount + in.next<uint8_t>() % 3;
    triangles.firstIndex = in.next<uint8_t>() % (commandCount + 1);
    triangles.endIndex = commands.newCount + in.next<uint8_t>() % 3;
    const uint32_t uvtCount = in.next<uint8_t>() % 32;
    const auto uvt = store.appendUvt(uvtCount);
    for (uint32_t i = 0; i < uvtCount; ++i) uvt.first[i] = in.next<float>();
    triangles.firstUvt = uvt.oldCount;
    triangles.endUvt = uvt.newCount;
    triangles.culling = static_cast<TriangleCulling>(static_cast<int32_t>(in.next<uint8_t>() % 3) - 1);
    (void)triangleBounds(store, triangles, width, miterLimit);
    builder.kind = static_cast<TriangleFillSource::Kind>(in.next<uint8_t>() % 3);
    replayTriangles(store, builder, triangles, true, true, reinterpret_cast<const BitmapFillStyle*>(64), builder, false);
    CountingSink triangleSink, triangleStrokes;
    FillEdgeBuilder triangleFill{&triangleSink, {}};
    StrokeBuilder triangleStroke(triangleStrokes, {factor, false, false}, flags, miterLimit);
    std::vector<float> scratch;
    int32_t fillId = 0;
    (void)buildTriangleEdges({store, factor, matrix, nullptr, builder, scratch}, triangles,
                             {&triangleFill, &triangleStroke, width, nullptr}, {}, fillId);
    return 0;
}
