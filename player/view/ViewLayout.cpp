#include "player/view/ViewLayout.h"

#include <algorithm>

#include "player/core/CorePlayer.h"
#include "player/view/View.h"
#include "player/view/ViewStage.h"
#include "render/window/DisplayList.h"
#include "render/window/StageScaling.h"

namespace lumio {

namespace {

// The anti-aliasing shift of a stage window: a supersampling factor of 4.
constexpr int32_t kViewLayoutShift = 2;
constexpr int32_t kLayoutTwipsPerPixel = 20;
constexpr uint32_t kStageFlagsMask = kScaleModeMask | kAlignLeft | kAlignRight | kAlignTop | kAlignBottom;

}  // namespace

ViewLayout::ViewLayout(CorePlayer& player, DisplayList& window, View& view, ViewStage& stage, const SRECT& frame)
    : player_(player), window_(window), view_(view), stage_(stage), frame_(frame) {}

uint32_t ViewLayout::scaleMode() const { return window_.flags & kScaleModeMask; }

void ViewLayout::setScaleMode(uint32_t mode) { window_.flags = (window_.flags & ~kScaleModeMask) | (mode & kScaleModeMask); }

uint32_t ViewLayout::stageFlags() const { return window_.flags & kStageFlagsMask; }

void ViewLayout::setStageFlags(uint32_t flags) {
    if ((flags & kStageFlagsMask) == stageFlags()) return;
    window_.flags = (window_.flags & ~kStageFlagsMask) | (flags & kStageFlagsMask);
    updateViewLayout(kLayoutInvalidate);
}

SRECT ViewLayout::viewBounds() const { return view_.viewRect(); }

void ViewLayout::onResize() {
    if (player_.apiVersion < kFollowViewBelowApiVersion || scaleMode() == kNoScaleMode) {
        // The stage follows the view.
        const SRECT bounds = viewBounds();
        const int32_t width = bounds.isEmpty() ? 0 : bounds.xmax - bounds.xmin;
        const int32_t height = bounds.isEmpty() ? 0 : bounds.ymax - bounds.ymin;
        if ((stageWidth_ != 0 || stageHeight_ != 0) && width == stageWidth_ && height == stageHeight_) return;
        stageWidth_ = width;
        stageHeight_ = height;
        // A player resetting its content sends no events.
        if (!player_.isResetting()) stage_.dispatchResize();
        return;
    }
    // Otherwise the stage keeps the movie's frame size, and no event is sent.
    stageWidth_ = (frame_.xmax - frame_.xmin) / kLayoutTwipsPerPixel;
    stageHeight_ = (frame_.ymax - frame_.ymin) / kLayoutTwipsPerPixel;
}

static_assert(ViewLayout::kFullScreenSourceLayout == (kLayoutForcedRect | kScaleModeNoScale),
              "a full-screen source rectangle is a forced rectangle laid out without scaling");

void ViewLayout::updateViewLayout(int32_t reason) {
    onResize();
    if (view_.isFullScreen() && !fullScreenSource_.isEmpty()) {
        // In full screen a source rectangle takes the view's place: the movie's frame is laid out into
        // it unscaled and unaligned, its top left corner at the view's origin.
        window_.setStageMatrix(frame_, fullScreenSource_, kViewLayoutShift, kFullScreenSourceLayout);
    } else {
        const SRECT content = !zoomRect_.isEmpty() && scaleMode() != kNoScaleMode ? zoomRect_ : frame_;
        window_.setStageMatrix(content, viewBounds(), kViewLayoutShift, window_.flags);
    }
    window_.requestCalc();
    // The stage videos' planes follow the new stage matrix: their places and clips are laid out again.
    if (view_.stageVideoCount() > 0) view_.invalidateStageVideo(false);
    if (reason == kLayoutRedraw || reason == kLayoutInvalidate) window_.invalidateAll();
}

void ViewLayout::setFullScreenSourceRect(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    const auto cut = [](int32_t first, int32_t& second) {
        if (static_cast<int64_t>(second) - first >= kMaxFullScreenSourceSide) second = first + kMaxFullScreenSourceSide;
    };
    cut(left, right);
    cut(top, bottom);
    const SRECT source{left, right, top, bottom};
    if (source == fullScreenSource_) return;
    fullScreenSource_ = source;
    if (view_.isFullScreen()) updateViewLayout(kLayoutInvalidate);
}

bool ViewLayout::leaveNoScaleMode() {
    if (player_.paused()) return false;
    if (scaleMode() == kNoScaleMode) setScaleMode(kScaleModeShowAll);
    return true;
}

void ViewLayout::zoomTo(int32_t width, int32_t height, SPOINT centre) {
    if (!leaveNoScaleMode()) return;
    // At least the view's size (at most one twip per view pixel), centred on the point.
    const SRECT bounds = viewBounds();
    if (!bounds.isEmpty()) {
        width = std::max(width, bounds.xmax - bounds.xmin);
        height = std::max(height, bounds.ymax - bounds.ymin);
    }
    const int32_t frameWidth = frame_.xmax - frame_.xmin;
    const int32_t frameHeight = frame_.ymax - frame_.ymin;
    if (width <= 0 || height <= 0 || (width >= frameWidth && height >= frameHeight)) {
        resetZoom();
        return;
    }
    // Shifted to lie inside the frame.
    const auto placeInFrame = [](int32_t centreAt, int32_t size, int32_t low, int32_t high) {
        int32_t start = centreAt - size / 2;
        if (start + size > high) start = high - size;
        return std::max(start, low);
    };
    const int32_t left = placeInFrame(centre.x, width, frame_.xmin, frame_.xmax);
    const int32_t top = placeInFrame(centre.y, height, frame_.ymin, frame_.ymax);
    zoomRect_ = SRECT{left, std::min(left + width, frame_.xmax), top, std::min(top + height, frame_.ymax)};
    updateViewLayout(kLayoutInvalidate);
}

void ViewLayout::zoomBy(int32_t factor, const SPOINT* around) {
    if (player_.paused()) return;
    const SRECT visible = zoomRect_.isEmpty() ? frame_ : zoomRect_;
    const auto scaled = [factor](int32_t size) {
        return static_cast<int32_t>((static_cast<int64_t>(size) * factor + 32768) / 65536);
    };
    const SPOINT centre = around != nullptr ? *around
                                            : SPOINT{visible.xmin + (visible.xmax - visible.xmin) / 2,
                                                     visible.ymin + (visible.ymax - visible.ymin) / 2};
    zoomTo(scaled(visible.xmax - visible.xmin), scaled(visible.ymax - visible.ymin), centre);
}

void ViewLayout::resetZoom() {
    if (!leaveNoScaleMode()) return;
    zoomRect_.setEmpty();
    updateViewLayout(kLayoutInvalidate);
}

void ViewLayout::zoomToActualSize(bool fullSize) {
    if (!leaveNoScaleMode()) return;
    if (fullSize) {
        const SRECT bounds = viewBounds();
        zoomRect_ = SRECT{0, (bounds.xmax - bounds.xmin) * kLayoutTwipsPerPixel, 0, (bounds.ymax - bounds.ymin) * kLayoutTwipsPerPixel};
    } else {
        zoomRect_.setEmpty();
        setScaleMode(kNoScaleMode);
    }
    updateViewLayout(kLayoutInvalidate);
}

}  // namespace lumio
