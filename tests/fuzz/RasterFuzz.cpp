// The rasteriser: random shapes (lines and curves with any coordinates, from integers or from floats
// that may be NaN or infinite), fills (solid, gradient, bitmap, eraser, clipped), matrices and blend
// stacks painted into a small surface at a random factor and format. Edges go in both through the
// edge list (split and kept in range) and raw (tall curves, upward edges).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "render/gpu/BitmapSurface.h"
#include "render/software/BitmapFill.h"
#include "render/software/GradientFill.h"
#include "render/software/ProjectedBitmapFill.h"
#include "render/software/RBlendGroup.h"
#include "render/software/REdgeList.h"
#include "render/software/RasterHost.h"
#include "render/software/Rasterizer.h"

namespace {

using namespace lumio;

// Reads the input front to back; past the end every value is zero.
class Input {
public:
    // Keeps the pointer and does not copy the bytes, so the buffer must outlive the reader.
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Takes the lowest byte first, building in unsigned so that the shift by 24 cannot run into a
    // sign bit. Input that ends partway leaves the upper bytes zero: 01 02 and then the end gives
    // 0x0201, or 513.
    int32_t int32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // Copies the four bytes as a bit pattern instead of converting the integer's value, which is
    // how NaN, infinities and denormals come up.
    float real() {
        const int32_t bits = int32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A coordinate: mostly near the surface, sometimes anything.
    int32_t coordinate(int32_t span) { return (byte() & 7) == 0 ? int32() : static_cast<int32_t>(byte()) * span / 128 - span / 2; }
    [[nodiscard]] bool done() const { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    // Stops at size_, so once done() is true it stays true.
    size_t pos_ = 0;
};

// Reads 24 bytes. Braced lists are evaluated left to right, so the same input gives the same
// matrix with any compiler.
MATRIX randomMatrix(Input& in) {
    MATRIX m;
    m.fixed = {in.int32(), in.int32(), in.int32(), in.int32()};
    m.tx = in.int32();
    m.ty = in.int32();
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    static const int32_t kFactors[] = {1, 2, 4, 8, 16};
    const int32_t factor = kFactors[in.byte() % 5];
    const uint32_t format = in.byte() % 3;
    // Both sides are 1 to 48, so the surface is never empty.
    const int32_t width = 1 + in.byte() % 48, height = 1 + in.byte() % 48;
    RasterHost host(in.byte() & 1 ? 50 : 8);  // float or fixed edges
    auto surface = MemoryBitmapSurface::create(width, height, format);
    Rasterizer rasterizer(&host);
    rasterizer.setTarget(surface.get(), nullptr, factor);
    rasterizer.setLinear(in.byte() & 1);
    rasterizer.setBitmapFlags(in.byte());
    rasterizer.reset();
    const uint8_t background[3] = {in.byte(), in.byte(), in.byte()};
    rasterizer.setBackground(background, in.byte() & 1);

    // These three vectors own what the edges, the rasteriser calls and clip refer to by plain
    // pointer, and they keep it until the function ends. Holding unique_ptr means a growing vector
    // moves only the pointers, and the objects stay at their addresses.
    std::vector<std::unique_ptr<RColor>> fills;
    std::vector<std::unique_ptr<REdgeList>> lists;
    std::vector<std::unique_ptr<REdge>> rawEdges;
    // coordinate(span) maps a byte to between -span/2 and about 1.5 * span. For width 48 and
    // factor 4, span is 768 and the range is -384 to 1146, while the surface covers 0 to 192, so
    // many edges lie partly or wholly outside.
    const int32_t span = 4 * width * factor;
    RColor* clip = nullptr;
    BlendStack stack;
    // The surface in scaled units, left, right, top, bottom: width 48 at factor 4 gives 0 to 192
    // across.
    const SRECT limit{0, width * factor, 0, height * factor};
    // The input is checked only between shapes; a shape begun on the last bytes is finished with
    // zeros.
    for (int shape = 0; shape < 12 && !in.done(); ++shape) {
        auto fill = std::make_unique<RColor>();
        // 0 to 5 have their own cases and 6 falls to the default, a solid fill that is always
        // opaque, where case 0 also takes its alpha from the input.
        switch (in.byte() % 7) {
            case 0:
                fill->setSolid(nullptr, in.byte(), in.byte(), in.byte(), in.byte());
                break;
            case 1: {
                GradientStops stops;
                stops.count = static_cast<uint8_t>(1 + in.byte() % 16);
                for (int i = 0; i < stops.count; ++i) {
                    stops.ratios[i] = in.byte();
                    stops.colors[i] = static_cast<uint32_t>(in.int32());
                }
                const MATRIX m = randomMatrix(in);
                fill->setGradient(ColorTransform{}, in.byte() & 1, in.byte(), in.int32(), m, stops);
                // Set straight from the input, so it need not be the inverse of m.
                fill->data<GradientFill>().inverse = randomMatrix(in);
                break;
            }
            case 2: {
                const int32_t w = 1 + in.byte() % 9, h = 1 + in.byte() % 9;
                std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
                for (uint32_t& p : pixels) p = static_cast<uint32_t>(in.int32());
                auto bitmap = BitmapStore::fromArgb(w, h, pixels.data(), true);
                // A half-size level where the pixel store would have one (its contents do not matter here).
                if (w % 2 == 0 && h % 2 == 0) bitmap->halfSize = BitmapStore::fromArgb(w / 2, h / 2, pixels.data(), true);
                fill->setBitmap(nullptr, bitmap, randomMatrix(in), in.byte() & 1, in.byte() & 1);
                // The kind is tested first because data<BitmapFill>() is only right for a fill
                // that really became a bitmap.
                if (fill->kind == FillKind::Bitmap) {
                    fill->data<BitmapFill>().inverse = {in.int32(), in.int32(), in.int32(), in.int32(), in.int32(), in.int32()};
                }
                break;
            }
            case 3:
                fill->setFillKind(FillKind::Eraser);
                break;
            case 5: {
                // A textured triangle's fill: any mapping, NaN and infinities included.
                const int32_t w = 1 + in.byte() % 9, h = 1 + in.byte() % 9;
                std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
                for (uint32_t& p : pixels) p = static_cast<uint32_t>(in.int32());
                ProjectedMapping mapping{in.real(), in.real(), in.real(), in.real(), in.real(), in.real(),
                                         in.real(), in.real(), in.real(), in.int32(), in.int32()};
                fill->setProjectedBitmap(nullptr, BitmapStore::fromArgb(w, h, pixels.data(), true), mapping, in.byte() & 1,
                                         in.byte() & 1);
                break;
            }
            case 4:
                fill->setFillKind(FillKind::Clip);
                // The fill is a clip list of its own, with nothing after it.
                fill->clipNext = RColor::clipListEnd();
                break;
            default:
                fill->setSolid(nullptr, in.byte(), in.byte(), in.byte(), 255);
                break;
        }
        fill->order = in.byte();
        fill->prepare(&rasterizer);
        const EdgeRule rule = static_cast<EdgeRule>(in.byte() % 3);
        auto list = std::make_unique<REdgeList>(limit);
        SPOINT pen{in.coordinate(span), in.coordinate(span)};
        const SPOINT start = pen;
        const int segments = 1 + in.byte() % 8;
        for (int i = 0; i < segments; ++i) {
            const uint8_t kind = in.byte();
            // Multiples of 4 give a float curve, odd values a line and the rest an integer curve:
            // 4, 5 and 6 give one of each.
            if (kind % 4 == 0) {
                // From floats, which may be NaN, infinite or huge.
                const QuadCurve c = makeCurveFromFloats({static_cast<float>(pen.x), static_cast<float>(pen.y)}, {in.real(), in.real()},
                                                        {in.real(), in.real()});
                list->addCurve(c, fill.get(), fill.get(), rule);
                // The next segment starts where the conversion put the end point, so the outline
                // stays connected even after a NaN.
                pen = c.anchor2;
            } else {
                // The control point is read for a line too, so lines and curves use up the input
                // alike.
                const SPOINT control{in.coordinate(span), in.coordinate(span)}, to{in.coordinate(span), in.coordinate(span)};
                if (kind & 1) {
                    list->addLine(pen, to, fill.get(), fill.get(), rule);
                } else {
                    list->addCurve(makeCurve(pen, control, to), fill.get(), fill.get(), rule);
                }
                pen = to;
            }
        }
        // Closes the outline back to its first point.
        list->addLine(pen, start, fill.get(), fill.get(), rule);
        // One raw edge as a producer might hand it over: any height, any direction.
        auto raw = std::make_unique<REdge>();
        raw->curve = makeCurve({in.coordinate(span), in.coordinate(span)}, {in.int32(), in.int32()}, {in.coordinate(span), in.int32()});
        raw->fill1 = fill.get();
        raw->rule = rule;
        // Chosen apart from the curve, so it may disagree with the way the edge really runs.
        raw->direction = static_cast<int8_t>(in.byte() & 1 ? 1 : -1);
        // Puts the list's edges behind the raw one, so passing raw.get() below hands over both.
        raw->next = list->head();
        // Bit 0 nests the shape in a blend layer, bit 1 clips it, bit 2 paints at once and the
        // high four bits are the blend mode. 0x35 nests with mode 3 and paints, without clipping.
        const uint8_t nesting = in.byte();
        if (nesting & 1) {
            rasterizer.pushLayerId(stack);
            // Nothing is popped between shapes, so the stack only deepens; the test keeps the
            // write inside modes.
            if (stack.count < kMaxBlendLevels) stack.modes[stack.count++] = static_cast<uint8_t>(nesting >> 4);
        }
        const bool clipped = clip && (nesting & 2);
        rasterizer.addShapeEdges(raw.get(), fill.get(), clipped ? clip : nullptr, (nesting & 1) ? &stack : nullptr);
        // Updated after the shape is added, so a clip fill applies to later shapes and never to
        // itself.
        if (fill->kind == FillKind::Clip) clip = fill.get();
        // Otherwise the edges wait and are painted together with those of later shapes.
        if (nesting & 4) rasterizer.paintAll();
        fills.push_back(std::move(fill));
        lists.push_back(std::move(list));
        rawEdges.push_back(std::move(raw));
    }
    // Image rectangles: any destination and source, with and without a bitmap.
    const int32_t images = in.byte() % 4;
    std::vector<SRECT> pairs;
    std::vector<std::shared_ptr<const BitmapStore>> bitmaps;
    for (int32_t i = 0; i < images; ++i) {
        // Two rectangles per image, so image i has pairs[2 * i] and pairs[2 * i + 1] beside
        // bitmaps[i].
        for (int k = 0; k < 2; ++k) pairs.push_back({in.coordinate(2 * width), in.coordinate(2 * width), in.coordinate(2 * height), in.coordinate(2 * height)});
        const uint32_t pixel = static_cast<uint32_t>(in.int32());
        bitmaps.push_back(in.byte() & 1 ? BitmapStore::fromArgb(1, 1, &pixel, true) : nullptr);
    }
    rasterizer.addImageRects(pairs.data(), bitmaps.data(), images, in.byte() & 1);
    // Set after the shape loop, so it bears only on the final paint.
    rasterizer.setAlphaLevels(in.byte() & 1);
    rasterizer.paintAll();
    rasterizer.releaseBackground();
    return 0;
}
