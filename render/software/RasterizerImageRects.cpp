// Image rectangles: bitmaps stretched onto target rectangles, each as a repeating bitmap fill
// between two vertical edges.
#include <algorithm>

#include "base/geom/SaturatingConversion.h"
#include "render/software/BitmapFill.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// Device pixels to bitmap 16.16 along one axis: the destination's first pixel samples the
// source's first pixel and the step stretches the source span over the destination span.
struct StretchAxis {
    int32_t step;
    int32_t offset;
};

StretchAxis stretchAxis(int32_t sourceMin, int32_t sourceMax, int32_t destinationMin, int32_t destinationMax) {
    const int64_t step = ((static_cast<int64_t>(sourceMax) - sourceMin) * 65536) / (static_cast<int64_t>(destinationMax) - destinationMin);
    // The step takes up to 49 bits and the destination's start 32: the offset is worked out in 128.
    const __int128 offset = static_cast<__int128>(sourceMin) * 65536 - static_cast<__int128>(destinationMin) * step;
    return {saturatingRound(static_cast<double>(step)),
            static_cast<int32_t>(std::clamp<__int128>(offset, INT32_MIN, INT32_MAX))};
}

}  // namespace

void Rasterizer::addImageRects(const SRECT* pairs, const std::shared_ptr<const BitmapStore>* bitmaps, int32_t count,
                               bool smooth) {
    int32_t added = 0;
    for (int32_t i = 0; i < count && added < kMaxImageRects; ++i) {
        const SRECT& destination = pairs[2 * i];
        const SRECT& source = pairs[2 * i + 1];
        if (destination.isEmpty() || destination.xmax <= destination.xmin || destination.ymax <= destination.ymin) continue;
        auto fill = std::make_unique<RColor>();
        const std::shared_ptr<const BitmapStore>& bitmap = bitmaps[i];
        if (bitmap && bitmap->width > 0 && bitmap->height > 0) {
            const ColorTransform identity;
            fill->setBitmap(&identity, bitmap, MATRIX{}, false, smooth);
            const StretchAxis x = stretchAxis(source.xmin, source.xmax, destination.xmin, destination.xmax);
            const StretchAxis y = stretchAxis(source.ymin, source.ymax, destination.ymin, destination.ymax);
            fill->data<BitmapFill>().inverse = {x.step, 0, 0, y.step, x.offset, y.offset};
        } else {
            fill->setSolid(nullptr, 0, 0, 0, 255);
        }
        fill->order = 0;
        fill->prepare(this);
        // The left side adds one winding, the right side takes it away.
        const auto scaled = [this](int32_t v) { return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v) * factor_, INT32_MIN, INT32_MAX)); };
        REdge& left = imageEdges_.emplace_back();
        REdge& right = imageEdges_.emplace_back();
        left.curve = curveFromLine({scaled(destination.xmin), scaled(destination.ymin)}, {scaled(destination.xmin), scaled(destination.ymax)});
        right.curve = curveFromLine({scaled(destination.xmax), scaled(destination.ymin)}, {scaled(destination.xmax), scaled(destination.ymax)});
        for (REdge* e : {&left, &right}) {
            e->fill1 = fill.get();
            e->rule = EdgeRule::NonZero;
        }
        left.direction = 1;
        right.direction = -1;
        left.next = &right;
        addShapeEdges(&left, fill.get());
        imageFills_.push_back(std::move(fill));
        ++added;
    }
}

}  // namespace lumio
