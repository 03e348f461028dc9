#include "render/window/DisplayList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/gpu/BitmapSurface.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/window/CacheTarget.h"
#include "render/window/StageTree.h"
#include "render/window/WindowPlayer.h"
#include "render/window/WindowView.h"

namespace lumio {

// The fill and edges of one frame decoration.
struct DisplayList::Decoration {
    RColor fill;
    REdgeList edges;
};

DisplayList::DisplayList(WindowPlayer* player, RasterHost* host)
    : player_(player),
      mainTarget_(std::make_unique<RenderTarget>(this, nullptr, host ? host : (player ? player->rasterHost() : nullptr))) {
    stageMatrix_.setIdentity(player);
}

DisplayList::~DisplayList() = default;

void DisplayList::bindRootPlayer() { mainTarget_->setPlayer(player_); }

void DisplayList::setDisplayContext(DisplayContext* context) {
    displayContext_ = context;
    mainTarget_->setSurface(context ? context->windowSurface() : nullptr);
}

GpuRenderInterface* DisplayList::gpuRenderInterface() const {
    if (!displayContext_ || (player_ && player_->forcedSoftware())) return nullptr;
    return displayContext_->renderInterface();
}

void DisplayList::setBackgroundColor(uint32_t color, int32_t priority) {
    if (priority != -1 && priority <= backgroundPriority_) return;
    if (color != backgroundColor_) {
        invalidateAll();
        backgroundColor_ = color;
    }
    if (priority != -1) backgroundPriority_ = priority;
}

void DisplayList::invalidateAll() { mainTarget_->invalidateAll(); }

void DisplayList::invalidateRect(const SRECT& rect) { mainTarget_->invalidateRect(rect, true); }

void DisplayList::invalidateEverything() {
    mainTarget_->resetBounds();
    mainTarget_->invalidateAll();
    if (tree_) tree_->invalidateRoot();
    if (view_) view_->invalidate(true);
}

void DisplayList::viewScaleOf(double& x, double& y) const {
    // The stage matrix without the factor, per twip; times 20 per pixel.
    const MATRIX::FloatLinear linear = stageMatrix_.linearAsFloat();
    const double factor = antialiasScale();
    x = std::hypot(static_cast<double>(linear.a), static_cast<double>(linear.b)) * 20.0 / factor;
    y = std::hypot(static_cast<double>(linear.c), static_cast<double>(linear.d)) * 20.0 / factor;
    if (mainTarget_->suspendInvalidation && (x < 0.9999 || x > 1.0001 || y < 0.9999 || y > 1.0001)) x = y = 1.0;
}

void DisplayList::updateScaleListeners(Rasterizer& raster, const ColorTransform& colorTransform) {
    double x, y;
    viewScaleOf(x, y);
    x *= antialiasScale();
    y *= antialiasScale();
    if (x == lastViewScaleX_ && y == lastViewScaleY_) return;
    lastViewScaleX_ = x;
    lastViewScaleY_ = y;
    if (!tree_) return;
    if (player_) player_->enterRender();
    tree_->refreshScaled(*this, raster, colorTransform);
    if (player_) player_->leaveRender();
}

void DisplayList::freeRenderCaches() {
    if (tree_) tree_->freeRenderCaches();
    raster().reset();
}

void DisplayList::addRectangleFrame(REdgeList& edges, RColor& fill, const SRECT& r, int32_t thickness) {
    // Left, right, top and bottom bars; the vertical bars span the full height.
    const SRECT bars[4] = {{r.xmin, r.xmin + thickness, r.ymin, r.ymax},
                           {r.xmax - thickness, r.xmax, r.ymin, r.ymax},
                           {r.xmin + thickness, r.xmax - thickness, r.ymin, r.ymin + thickness},
                           {r.xmin + thickness, r.xmax - thickness, r.ymax - thickness, r.ymax}};
    for (const SRECT& bar : bars) {
        if (!isValidRect(bar)) continue;
        edges.addLine({bar.xmin, bar.ymin}, {bar.xmin, bar.ymax}, &fill);
        edges.addLine({bar.xmax, bar.ymin}, {bar.xmax, bar.ymax}, &fill);
    }
}

bool DisplayList::drawFocusRect(RenderTarget& target) {
    if (!stageFocusRect || focusRect.isEmpty()) return false;
    // Drawn only into the target the focus node is drawn into, in that target's pixels.
    SPOINT origins;
    RenderTarget* focusTarget = tree_ != nullptr ? tree_->focusTarget(origins) : nullptr;
    if (focusTarget == nullptr) focusTarget = mainTarget_.get();
    if (&target != focusTarget) return false;
    const auto moved = [](int32_t v, int32_t by) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} - by, INT32_MIN, INT32_MAX));
    };
    const SRECT rect{moved(focusRect.xmin, origins.x), moved(focusRect.xmax, origins.x), moved(focusRect.ymin, origins.y),
                     moved(focusRect.ymax, origins.y)};
    auto decoration = std::make_unique<Decoration>();
    decoration->fill.setSolid(nullptr, 0xff, 0xff, 0x00, 0xff);
    decoration->fill.order = 0x7fffffff;
    decoration->fill.prepare(&target.raster());
    addRectangleFrame(decoration->edges, decoration->fill, rect, 3 * target.factor());
    target.raster().addShapeEdges(decoration->edges.head(), &decoration->fill);
    decorations_.push_back(std::move(decoration));
    return true;
}

void DisplayList::releaseDecorations() { decorations_.clear(); }

void DisplayList::drawRedrawOutline(uint32_t argb, const SRECT& rect) {
    auto decoration = std::make_unique<Decoration>();
    decoration->fill.setSolid(nullptr, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                              static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
    decoration->fill.order = 0x7fffffff;
    decoration->fill.prepare(&raster());
    addRectangleFrame(decoration->edges, decoration->fill, rect, antialiasScale());
    raster().addShapeEdges(decoration->edges.head(), &decoration->fill);
    decorations_.push_back(std::move(decoration));
}

}  // namespace lumio
