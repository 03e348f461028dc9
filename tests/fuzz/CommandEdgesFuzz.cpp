// Fuzz entry for the drawing data of command lists: the input is read as a content version, a
// render scale, a node matrix and a sequence of Graphics calls with double arguments (NaN, fractions
// and negative zero included), gradient and line-style settings, drawPath and
// drawTriangles data; the list is then turned into edges and fill records (painted by the
// rasteriser into a small surface), again through a scaling grid a quarter inside the list's bounds
// on a node scaled (3, 0.5), and measured by the exact-bounds walk. Nothing may crash, run
// away or touch memory outside the list's buffer or the surface.
//
// Arguments and matrix scales beyond a small reach (infinities among them) are folded into it: the
// edge builder halves a curve until it spans a few hundred rows, up to 65,536 pieces, so one curve
// across the range of twips would make its input take a tenth of a second. The reach still covers
// the surface many times over.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "display/drawing/DrawingEdges.h"
#include "display/drawing/GraphicsCalls.h"
#include "base/geom/Scale9Mapping.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"

namespace {

using namespace lumio;

// Reads values off the input; past its end every read answers zero.
struct CommandBytes {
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

class FuzzOwner final : public GraphicsOwner {
public:
    explicit FuzzOwner(int32_t version) : version_(version) {}
    [[nodiscard]] int32_t contentVersion() const override { return version_; }
    void drawingChanged() override {}

private:
    int32_t version_;
};

constexpr int32_t kCommandSurfaceSize = 32;
constexpr int kMaxCalls = 64;
// The buffer limit is small here so that the out-of-memory path is met too.
constexpr uint64_t kFuzzMaxWords = 4096;

// Argument reach in pixels, and the matrix's in scale.
constexpr double kCoordinateReach = 64;
constexpr float kScaleReach = 4;

// NaN stays; any other value outside [-reach, reach] is folded into it, an infinity to its sign's end.
template <typename T>
T folded(T value, T reach) {
    if (std::isnan(value) || std::fabs(value) <= reach) return value;
    if (std::isinf(value)) return value < 0 ? -reach : reach;
    return std::fmod(value, reach);
}

const char* pick(uint8_t selector, std::initializer_list<const char*> texts) {
    return texts.begin()[selector % texts.size()];
}

void playCalls(CommandBytes& in, GraphicsCommandList& list) {
    const auto number = [&] { return folded(in.next<double>(), kCoordinateReach); };
    std::vector<double> doubles;
    std::vector<int32_t> ints;
    for (int call = 0; call < kMaxCalls && in.left > 0; ++call) {
        const uint8_t op = in.next<uint8_t>();
        switch (op % 12) {
            case 0: (void)graphicsBeginFill(list, in.next<uint32_t>(), number()); break;
            case 1: {
                LineStyleCallArgs args;
                args.thickness = number();
                args.color = in.next<uint32_t>();
                args.scaleMode = pick(in.next<uint8_t>(), {"normal", "none", "vertical", "horizontal"});
                args.caps = pick(in.next<uint8_t>(), {"round", "none", "square"});
                args.joints = pick(in.next<uint8_t>(), {"round", "miter", "bevel"});
                args.miterLimit = number();
                (void)graphicsLineStyle(list, args);
                break;
            }
            case 2: {
                static const std::vector<uint32_t> colors = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
                const std::vector<double> ratios = {0, number(), number(), 255};
                GradientCallArgs args;
                args.type = pick(in.next<uint8_t>(), {"linear", "radial"});
                args.colors = colors;
                args.ratios = ratios;
                args.matrix = ScriptMatrixValues{number(), number(), number(), number(), number(), number()};
                args.spreadMethod = pick(in.next<uint8_t>(), {"pad", "reflect", "repeat"});
                args.focalPointRatio = number();
                (void)graphicsGradientFill(list, args, (op & 0x80) != 0);
                break;
            }
            case 3: (void)graphicsMoveTo(list, number(), number()); break;
            case 4: (void)graphicsLineTo(list, number(), number()); break;
            case 5: (void)graphicsCurveTo(list, number(), number(), number(), number()); break;
            case 6: (void)graphicsCubicCurveTo(list, number(), number(), number(), number(), number(), number()); break;
            case 7: (void)graphicsEndFill(list); break;
            case 8: (void)graphicsDrawRoundRect(list, number(), number(), number(), number(), number(), number()); break;
            case 9:
                (void)graphicsDrawRoundRectComplex(list, number(), number(), number(), number(), number(), number(),
                                                   number(), number());
                break;
            case 10:
            case 11: {
                const uint8_t count = in.next<uint8_t>() % 24;
                ints.clear();
                doubles.clear();
                for (uint8_t i = 0; i < count; ++i) ints.push_back(op % 12 == 10 ? in.next<int8_t>() : in.next<uint8_t>() % 16);
                for (uint8_t i = 0; i < 2 * count; ++i) doubles.push_back(number());
                if (op % 12 == 10) {
                    (void)graphicsDrawPath(list, ints, doubles, pick(in.next<uint8_t>(), {"evenOdd", "nonZero"}));
                } else {
                    (void)graphicsDrawTriangles(list, doubles, ints, std::nullopt, "none");
                }
                break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CommandBytes in{data, size};
    const int32_t version = in.next<uint8_t>() % 48;
    const int32_t factor = 1 << (in.next<uint8_t>() % 5);
    DrawingContext context;
    context.matrix.form = MATRIX::kFloatForm;
    const auto scale = [&] { return folded(in.next<float>(), kScaleReach); };
    const int16_t tx = in.next<int16_t>();
    const int16_t ty = in.next<int16_t>();
    const float a = scale();
    const float b = scale();
    const float c = scale();
    const float d = scale();
    context.matrix.setValues(tx, ty, a, b, c, d);
    context.renderScale = factor;
    context.contentVersion = version;
    FuzzOwner owner(version);
    GraphicsCommandList list(&owner, kFuzzMaxWords);
    playCalls(in, list);

    auto surface = MemoryBitmapSurface::create(kCommandSurfaceSize, kCommandSurfaceSize, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, factor);
    rasterizer.reset();
    context.rasterizer = &rasterizer;
    DrawingData drawing;
    buildCommandEdges(list, context, {}, drawing);
    rasterizer.addShapeEdges(drawing.edges().head(), drawing.fillHead());
    rasterizer.paintAll();

    const SRECT bounds = list.strokeBounds();
    const int64_t insetX = (int64_t{bounds.xmax} - bounds.xmin) / 4, insetY = (int64_t{bounds.ymax} - bounds.ymin) / 4;
    const SRECT grid{static_cast<int32_t>(bounds.xmin + insetX), static_cast<int32_t>(bounds.xmax - insetX),
                     static_cast<int32_t>(bounds.ymin + insetY), static_cast<int32_t>(bounds.ymax - insetY)};
    MATRIX node;
    node.form = MATRIX::kFloatForm;
    node.setValues(0, 0, 3, 0, 0, 0.5);
    Scale9Mapping mapping;
    mapping.init(nullptr, context.matrix);
    if (!bounds.isEmpty() && mapping.compute(grid, node, bounds, nullptr)) {
        context.scale9 = &mapping;
        rasterizer.reset();
        DrawingData mapped;
        buildCommandEdges(list, context, {}, mapped);
        rasterizer.addShapeEdges(mapped.edges().head(), mapped.fillHead());
        rasterizer.paintAll();
    }

    (void)computeExactBounds(list, context.matrix, version);
    const auto copy = list.copyFor(&owner);
    updateExactBounds(*copy, version);
    return 0;
}
