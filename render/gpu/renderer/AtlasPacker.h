#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace lumio {

// A rectangle of texels in an atlas page: its top-left corner and size.
struct AtlasRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] int64_t area() const { return int64_t{width} * height; }
};

// The free-rectangle packer of one atlas page. Free rectangles are kept by area, largest first (a
// new one after those of equal area); an allocation takes the fitting rectangle of smallest area
// and splits the rest off in strips, dropping strips thinner than 8 texels. The extent in use grows
// from the origin with every allocation.
class AtlasPacker {
public:
    static constexpr int32_t kMinStrip = 8;

    // One free rectangle of the whole page; nothing in use.
    void reset(int32_t width, int32_t height);
    // The place of a width x height rectangle, or none when no free rectangle holds it.
    [[nodiscard]] std::optional<AtlasRect> allocate(int32_t width, int32_t height);
    // Forgets every free rectangle that reaches the right or bottom edge of the extent in use, so
    // that later allocations stay inside a texture allocated at that extent.
    void pruneToExtent();

    [[nodiscard]] int32_t usedWidth() const { return usedRight_; }
    [[nodiscard]] int32_t usedHeight() const { return usedBottom_; }
    [[nodiscard]] const std::vector<AtlasRect>& freeRects() const { return free_; }

private:
    void addFree(const AtlasRect& rect);
    // Cuts one strip off the node for a (w, h) request: at the right when that strip is the larger
    // one (a full-width node with a keepable strip below is cut below instead), else below.
    void split(AtlasRect& node, int32_t w, int32_t h);

    std::vector<AtlasRect> free_;
    int32_t pageWidth_ = 0;
    int32_t usedRight_ = 0;
    int32_t usedBottom_ = 0;
};

}  // namespace lumio
