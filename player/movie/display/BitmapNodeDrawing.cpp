/*
 * Draws a bitmap node as a rectangle filled with its pixels. The node's bounds, or a frame given
 * by the caller, set the rectangle in twips; a temporary command list records the fill and
 * outline, and these are then turned into edges under a matrix adjusted for pixel snapping.
 * Nothing is written to the output unless the whole recording succeeded.
 */
#include "player/movie/display/BitmapNodeDrawing.h"

#include <algorithm>
#include <cstdint>

#include "display/drawing/DrawingData.h"
#include "display/drawing/DrawingEdges.h"
#include "display/drawing/GraphicsCommandList.h"
#include "display/drawing/RectangleEdges.h"
#include "render/bitmap/BitmapRef.h"
#include "render/software/BitmapStore.h"

namespace lumio {

namespace {

constexpr int32_t kTwipsPerBitmapPixel = 20;

int32_t bitmapSideInTwips(int32_t pixels) {
    // Multiplies in 64 bits and clamps: 107374182 pixels still fit as 2147483640 twips, while one
    // pixel more would overflow and gives INT32_MAX.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{pixels} * kTwipsPerBitmapPixel, INT32_MAX));
}

// The owner a one-build command list reports to: the node's content version, and no changes to pass on.
class BitmapNodeCommandsOwner final : public GraphicsOwner {
public:
    explicit BitmapNodeCommandsOwner(int32_t contentVersion) : contentVersion_(contentVersion) {}
    [[nodiscard]] int32_t contentVersion() const override { return contentVersion_; }
    void drawingChanged() override {}

private:
    int32_t contentVersion_;
};

}  // namespace

SRECT bitmapNodeBounds(const BitmapRef& bitmap) {
    const int32_t width = bitmap.bitmap().width(), height = bitmap.bitmap().height();
    if (width <= 0 || height <= 0) return SRECT{};
    // The order is xmin, xmax, ymin, ymax, so a bitmap of 100 by 50 pixels gives 0, 2000, 0, 1000.
    return SRECT{0, bitmapSideInTwips(width), 0, bitmapSideInTwips(height)};
}

bool buildBitmapNodeEdges(const BitmapRef& bitmap, const DrawingContext& context, const DrawingBuildOptions& options,
                          DrawingData& out) {
    return buildBitmapFrameEdges(bitmap, bitmapNodeBounds(bitmap), context, options, out);
}

bool buildBitmapFrameEdges(const BitmapRef& bitmap, const SRECT& frame, const DrawingContext& context,
                           const DrawingBuildOptions& options, DrawingData& out) {
    NativeBitmapData& pixels = bitmap.bitmap();
    (void)pixels.refresh();
    std::shared_ptr<const BitmapStore> view = pixels.fillView();
    const SRECT bounds = frame;
    // The size checks also protect the divisions below from a zero width or height.
    if (view == nullptr || bounds.isEmpty() || pixels.width() <= 0 || pixels.height() <= 0) return false;
    // Declared before the command list, which keeps a pointer to it, so that it is destroyed after
    // the list.
    BitmapNodeCommandsOwner owner(context.contentVersion);
    GraphicsCommandList commands(&owner);
    commands.setNotifyOwner(false);
    MATRIX toTwips;
    // Maps one pixel to its share of the frame: 100 pixels across 2000 twips scale by 20, and
    // across a frame of 4000 by 40, stretching the bitmap.
    toTwips.setScaleFloat(static_cast<float>(bounds.xmax - bounds.xmin) / static_cast<float>(pixels.width()),
                          static_cast<float>(bounds.ymax - bounds.ymin) / static_cast<float>(pixels.height()));
    toTwips.tx = bounds.xmin;
    toTwips.ty = bounds.ymin;
    // The chain stops at the first command that is refused, and the last line returns to the
    // starting corner to close the outline.
    const bool recorded = commands.beginBitmapFill(std::move(view), toTwips, true, bitmap.smoothing, false) &&
                          commands.moveTo(bounds.xmin, bounds.ymin) && commands.lineTo(bounds.xmax, bounds.ymin) &&
                          commands.lineTo(bounds.xmax, bounds.ymax) && commands.lineTo(bounds.xmin, bounds.ymax) &&
                          commands.lineTo(bounds.xmin, bounds.ymin) && commands.endFill();
    if (!recorded) return false;
    // Pixel snapping moves the bitmap's corner onto a device pixel.
    DrawingContext placed = context;
    // Only the copy's matrix changes, so the caller's context and the recorded twips coordinates
    // stay as they were.
    placed.matrix = placeBitmap(context.matrix, context.renderScale, static_cast<uint8_t>(bitmap.pixelSnapping)).matrix;
    buildCommandEdges(commands, placed, options, out);
    return true;
}

}  // namespace lumio
