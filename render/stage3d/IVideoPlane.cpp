#include "render/stage3d/IVideoPlane.h"

#include <algorithm>
#include <cmath>

namespace lumio {

namespace {

// One source edge under zoom and pan: moved toward the centre by the zoom, then along by the pan.
int32_t videoPlaneSourceEdge(float edge, float centre, float halfExtent, float zoomFactor, float pan) {
    return static_cast<int32_t>(centre + (edge - centre) * zoomFactor + halfExtent * (1.0f - zoomFactor) * pan);
}

float videoPlaneZoomFactor(float zoom) {
    if (zoom < 1.0f) return 1.0f;
    if (zoom > 8.0f) return 0.125f;
    return 1.0f / zoom;
}

}  // namespace

void IVideoPlane::setColorSpace(const std::array<uint8_t, 32>* info, int32_t infoExtra, int32_t index, float blackLevel) {
    colorInfo_ = info != nullptr ? *info : std::array<uint8_t, 32>{};
    colorInfoExtra_ = info != nullptr ? infoExtra : 0;
    blackLevel_ = blackLevel;
    colorSpace_ = index >= 0 && index <= 3 ? index : -1;
}

bool IVideoPlane::colorSpace(int32_t& code, bool& fullRange) const {
    code = colorSpace_;
    fullRange = blackLevel_ == 0.0f;
    return true;
}

bool IVideoPlane::colorSpaceCode(int32_t& code, int32_t position) {
    static constexpr int32_t kCodes[] = {0, 16, 1, 17, 2, 18, 3, 19};
    if (position < 0 || position >= 8) return false;
    code = kCodes[position];
    return true;
}

void IVideoPlane::setZoomAndPan(double zoomX, double zoomY, double panX, double panY) {
    zoom_ = {static_cast<float>(zoomX), static_cast<float>(zoomY)};
    pan_ = {static_cast<float>(panX), static_cast<float>(panY)};
}

bool IVideoPlane::fitToStage(const SRECT& b, SRECT& fitted) const {
    const IVideoPlaneView* planeView = view();
    if (planeView == nullptr) return false;
    const SRECT s = planeView->fullScreenStageRect();
    if (s.isEmpty() || !planeView->isFullScreen()) return false;
    fitted = SRECT{0, 0, 0, 0};
    const double rw = b.xmax - b.xmin;
    const double rh = b.ymax - b.ymin;
    const double sw = s.xmax - s.xmin;
    const double sh = s.ymax - s.ymin;
    if (rw / sw < rh / sh) {
        // Width-limited: full width, letterboxed and centred vertically.
        fitted.xmax = static_cast<int32_t>(rw);
        const float m = std::nearbyint(static_cast<float>(rw / sw * sh));
        fitted.ymin = static_cast<int32_t>((static_cast<float>(rh) - m) / 2);
        fitted.ymax = static_cast<int32_t>(m) + fitted.ymin;
    } else {
        // Height-limited (also on equality): full height, pillarboxed and centred horizontally.
        fitted.ymax = static_cast<int32_t>(rh);
        const float m = std::nearbyint(static_cast<float>(rh / sh * sw));
        fitted.xmin = static_cast<int32_t>((static_cast<float>(rw) - m) / 2);
        fitted.xmax = static_cast<int32_t>(m) + fitted.xmin;
    }
    return true;
}

bool IVideoPlane::computeRectangles(SRECT& d, SRECT& e, bool mapBothCorners) {
    // The requested rectangle, for an attached plane with a view.
    const uint32_t flags = placementFlags();
    d = requestedRect_;
    if (generation_ == -1) return false;
    IVideoPlaneView* planeView = view();
    if (planeView == nullptr) return false;

    // The plane area: in full screen relative to the bounds' origin, else the windowed bounds.
    const IVideoPlaneView::PlaneArea area = planeView->planeArea();
    int32_t offsetX = area.offsetX;
    int32_t offsetY = area.offsetY;
    bounds_ = area.bounds;
    if ((flags & KeepViewOffset) == 0) {
        if (planeView->isFullScreen()) {
            offsetX -= bounds_.xmin;
            offsetY -= bounds_.ymin;
            if (!bounds_.isEmpty()) bounds_ = SRECT{0, bounds_.xmax - bounds_.xmin, 0, bounds_.ymax - bounds_.ymin};
        } else {
            bounds_ = planeView->windowedBounds();
            offsetX = 0;
            offsetY = 0;
        }
    }

    // The full-screen fit of software rendering maps the requested position (and size).
    const SRECT stage = planeView->fullScreenStageRect();
    if (!stage.isEmpty() && planeView->isFullScreen() && !planeView->rendersOnGpu()) {
        SRECT f{0, 0, 0, 0};
        fitToStage(bounds_, f);
        const int32_t fw = f.xmax - f.xmin;
        const int32_t fh = f.ymax - f.ymin;
        const int32_t sw = stage.xmax - stage.xmin;
        const int32_t sh = stage.ymax - stage.ymin;
        const bool mapPosition = (flags & MapSizeOnly) == 0;
        if (mapPosition) {
            d.xmin = d.xmin * fw / sw + f.xmin;
            d.ymin = d.ymin * fh / sh + f.ymin;
        }
        if (!mapBothCorners) {
            d.xmax = d.xmin + sw;
            d.ymax = d.ymin + sh;
        } else if (mapPosition) {
            d.xmax = d.xmax * fw / sw + f.xmin;
            d.ymax = d.ymax * fh / sh + f.ymin;
        }
    }

    // The source: the content inside its insets, zoomed about its centre and panned.
    const std::array<int32_t, 4> inset = insets();
    const float left = static_cast<float>(inset[0]);
    const float top = static_cast<float>(inset[1]);
    const float right = static_cast<float>(content_[0] - inset[2]);
    const float bottom = static_cast<float>(content_[1] - inset[3]);
    const float cx = (left + right) / 2;
    const float cy = (top + bottom) / 2;
    const float hx = (right - left) / 2;
    const float hy = (bottom - top) / 2;
    const float zx = videoPlaneZoomFactor(zoom_[0]);
    const float zy = videoPlaneZoomFactor(zoom_[1]);
    const float px = std::clamp(pan_[0], -1.0f, 1.0f);
    const float py = std::clamp(pan_[1], -1.0f, 1.0f);
    e = SRECT{videoPlaneSourceEdge(left, cx, hx, zx, px), videoPlaneSourceEdge(right, cx, hx, zx, px),
              videoPlaneSourceEdge(top, cy, hy, zy, py), videoPlaneSourceEdge(bottom, cy, hy, zy, py)};

    // Nothing to show: an empty source or a plane wholly outside the bounds.
    if (e.xmin >= e.xmax || e.ymin >= e.ymax) return false;
    if (d.xmax <= bounds_.xmin || d.ymax < 1 || d.xmin > bounds_.xmax || d.ymin > bounds_.ymax) return false;

    // Clip to the bounds and crop the source in proportion, with the sizes before clipping.
    if ((flags & ClipAndCrop) != 0) {
        const int32_t dw = d.xmax - d.xmin;
        const int32_t dh = d.ymax - d.ymin;
        const int32_t ew = e.xmax - e.xmin;
        const int32_t eh = e.ymax - e.ymin;
        if (bounds_.xmin > d.xmin) {
            e.xmin += (bounds_.xmin - d.xmin) * ew / dw;
            d.xmin = 0;
        }
        if (bounds_.ymin > d.ymin) {
            e.ymin += (bounds_.ymin - d.ymin) * eh / dh;
            d.ymin = 0;
        }
        if (d.xmax >= bounds_.xmax) {
            e.xmax += (bounds_.xmax - d.xmax) * ew / dw;
            d.xmax = bounds_.xmax;
        }
        if (d.ymax >= bounds_.ymax) {
            e.ymax += (bounds_.ymax - d.ymax) * eh / dh;
            d.ymax = bounds_.ymax;
        }
    }
    if ((flags & FlipVertically) != 0) {
        const int32_t oldYmin = d.ymin;
        d.ymin = bounds_.ymax - d.ymax;
        d.ymax = bounds_.ymax - oldYmin;
    }
    if (d.xmin != SRECT::kEmpty) {
        d.xmin += offsetX;
        d.xmax += offsetX;
        d.ymin += offsetY;
        d.ymax += offsetY;
    }
    return true;
}

void IVideoPlane::update(bool force, bool mapBothCorners) {
    SRECT screen{0, 0, 0, 0};
    SRECT source{0, 0, 0, 0};
    const bool result = computeRectangles(screen, source, mapBothCorners);
    const bool changed = !(screen == screenRect_) || !(source == sourceRect_) || result != lastResult_ || generation_ != appliedGeneration_;
    if (!force && !changed) return;
    screenRect_ = screen;
    sourceRect_ = source;
    lastResult_ = result;
    appliedGeneration_ = generation_;
    applyRectangles();
}

}  // namespace lumio
