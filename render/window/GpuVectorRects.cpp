/*
 * Collects rectangles in supersampled pixels during the tree's walk and turns them into device
 * pixels in finish(), which must come once, after the last add.
 */
#include "render/window/GpuVectorRects.h"

#include "render/window/DirtyRectList.h"

namespace lumio {

bool GpuVectorRects::roomLeft() {
    if (full_) return false;
    // The limit is tested before the rectangle is looked at, so with 256 stored, even one that
    // could be joined makes the list full.
    if (rects_.size() >= kLimit) {
        full_ = true;
        return false;
    }
    return true;
}

void GpuVectorRects::addCached(const SRECT& rect) {
    if (!roomLeft()) return;
    if (isValidRect(rect) && rectsMeet(rect, clip_)) rects_.push_back(rect);
}

void GpuVectorRects::addNode(const SRECT& deviceBounds) {
    if (!roomLeft() || deviceBounds.isEmpty()) return;
    const SRECT grown{deviceBounds.xmin - factor_, deviceBounds.xmax + factor_, deviceBounds.ymin - factor_,
                      deviceBounds.ymax + factor_};
    if (!isValidRect(grown) || !rectsMeet(grown, clip_)) return;
    if (!rects_.empty() && rectsMeet(rects_.back(), grown)) {
        rects_.back() = unionOf(rects_.back(), grown);
    } else {
        rects_.push_back(grown);
    }
}

void GpuVectorRects::finish() {
    if (rects_.empty() && !full_) rects_.push_back(SRECT{});
    if (full_) {
        rects_.clear();
        return;
    }
    // Join overlapping pairs, restarting the scan after every join.
    bool joined = true;
    while (joined) {
        joined = false;
        for (size_t i = 0; i < rects_.size() && !joined; ++i) {
            // A rectangle joined into another stays in the list as an empty entry, so readers of
            // the result can meet empty ones.
            if (rects_[i].isEmpty()) continue;
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                if (rectsMeet(rects_[i], rects_[j])) {
                    rects_[i] = unionOf(rects_[i], rects_[j]);
                    rects_[j].setEmpty();
                    joined = true;
                    break;
                }
            }
        }
    }
    if (factor_ != 1) {
        // Conversion comes last because the joins and the clip work in supersampled pixels.
        for (SRECT& r : rects_) r = toDevicePixels(r, factor_);
    }
}

}  // namespace lumio
