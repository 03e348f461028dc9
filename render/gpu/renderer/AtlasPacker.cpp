/*
 * Hands out rectangles of an atlas page from a list of free ones sorted by falling area. allocate
 * picks the tightest fit and calls split twice to trim it, and split returns the leftovers through
 * addFree. Space is never given back singly or merged; reset starts the page afresh.
 */
#include "render/gpu/renderer/AtlasPacker.h"

#include <algorithm>

namespace lumio {

void AtlasPacker::reset(int32_t width, int32_t height) {
    free_.clear();
    usedRight_ = usedBottom_ = 0;
    pageWidth_ = width;
    addFree({0, 0, width, height});
}

void AtlasPacker::addFree(const AtlasRect& rect) {
    const auto at = std::find_if(free_.begin(), free_.end(),
                                 [&](const AtlasRect& r) { return r.area() < rect.area(); });
    free_.insert(at, rect);
}

std::optional<AtlasRect> AtlasPacker::allocate(int32_t width, int32_t height) {
    // Walk from the largest; past the point where rectangles are smaller than the request none can
    // hold it. The last that fits is the smallest fitting one.
    const int64_t wanted = int64_t{width} * height;
    size_t chosen = free_.size();
    for (size_t i = 0; i < free_.size(); ++i) {
        const AtlasRect& r = free_[i];
        if (r.width >= width && r.height >= height) {
            chosen = i;
        } else if (r.area() < wanted) {
            break;
        }
    }
    if (chosen == free_.size()) return std::nullopt;
    AtlasRect node = free_[chosen];
    free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(chosen));
    // Each call trims one side, so two bring the node to the exact size. On an empty 100 x 100
    // page, a 30 x 20 request first frees {0, 20, 100, 80}, then {30, 0, 70, 20}.
    split(node, width, height);
    split(node, width, height);
    usedRight_ = std::max(usedRight_, node.x + width);
    usedBottom_ = std::max(usedBottom_, node.y + height);
    return node;
}

void AtlasPacker::split(AtlasRect& node, int32_t w, int32_t h) {
    const int32_t dw = node.width - w;
    const int32_t dh = node.height - h;
    // Compares the full-width strip below with the full-height strip at the right, by area.
    const bool rightIsSmaller = int64_t{dh} * node.width < int64_t{dw} * node.height;
    const bool keepBelow = dh >= kMinStrip && node.width == pageWidth_;
    if (rightIsSmaller && !keepBelow) {
        if (dw >= kMinStrip) addFree({node.x + w, node.y, dw, node.height});
        node.width = w;
        return;
    }
    if (!rightIsSmaller && dh < kMinStrip) {
        node.height = h;
        return;
    }
    // Also reached when the right strip is larger but keepBelow holds, which guarantees dh is at
    // least kMinStrip.
    addFree({node.x, node.y + h, node.width, dh});
    node.height = h;
}

void AtlasPacker::pruneToExtent() {
    std::erase_if(free_, [&](const AtlasRect& r) {
        // A rectangle that ends exactly on the extent is dropped too.
        return r.x + r.width >= usedRight_ || r.y + r.height >= usedBottom_;
    });
}

}  // namespace lumio
