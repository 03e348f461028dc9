/*
 * Computes from sizes alone which source area is drawn, where it lands on the surface and which
 * bars remain beside it. Two lookups turn indices and kinds into surface format numbers.
 */
#include "shell/ios/StageLayout.h"

#include <array>
#include <cmath>

namespace ios {

StageLayout layoutStage(const StageLayoutInput& input) {
    StageLayout layout;
    if (!input.fullScreen) {
        layout.screenWidth = input.backingWidth;
        layout.screenHeight = input.backingHeight;
        layout.source = layout.dest = PixelRect{0, input.backingWidth, 0, input.backingHeight};
        return layout;
    }
    const int32_t w = input.screenWidth;
    const int32_t h = input.screenHeight;
    layout.screenWidth = w;
    layout.screenHeight = h;
    const PixelRect& source = input.fullScreenSource;
    const int32_t sw = source.xmax - source.xmin;
    const int32_t sh = source.ymax - source.ymin;
    // Leaving here also keeps the scales below from dividing by a zero side.
    if (source.isEmpty()) {
        layout.source = layout.dest = PixelRect{0, w, 0, h};
        return layout;
    }
    // Only the source's size is kept: one running from 10 to 110 becomes 0 to 100.
    layout.source = PixelRect{0, sw, 0, sh};
    const float sx = static_cast<float>(w) / static_cast<float>(sw);
    const float sy = static_cast<float>(h) / static_cast<float>(sh);
    PixelRect dest;
    PixelRect before;
    PixelRect after;
    if (sx < sy) {
        // The width limits: full width, bars above and below.
        dest.xmax = w;
        // A 100 by 200 screen and a 50 by 50 source give scales 2 and 4, so d and c are both 100
        // and dest runs from 50 to 150.
        const int32_t d = static_cast<int32_t>(std::lround(sx * static_cast<float>(sh)));
        const int32_t c = h - d;
        dest.ymin = c / 2;
        dest.ymax = d + c / 2;
        before = PixelRect{dest.xmin, dest.xmax, 0, dest.ymin};
        after = PixelRect{dest.xmin, dest.xmax, dest.ymax, h};
    } else {
        // The height limits: full height, bars left and right.
        dest.ymax = h;
        const int32_t d = static_cast<int32_t>(std::lround(sy * static_cast<float>(sw)));
        const int32_t c = w - d;
        // An odd remainder puts the extra pixel in the second bar: c = 5 leaves 2 before and 3
        // after.
        dest.xmin = c / 2;
        dest.xmax = d + c / 2;
        before = PixelRect{0, dest.xmin, dest.ymin, dest.ymax};
        after = PixelRect{dest.xmax, w, dest.ymin, dest.ymax};
    }
    layout.dest = dest;
    for (const PixelRect& bar : {before, after}) {
        // When the aspects match, both bars are empty and barCount stays 0.
        if (!bar.isEmpty()) layout.bars[static_cast<size_t>(layout.barCount++)] = bar;
    }
    return layout;
}

bool surfaceFormatForIndex(int32_t index, int32_t& format) {
    // The first eight entries agree with surfaceFormatFor: index 5 gives 18, as kind 2 with the
    // flag does.
    constexpr std::array<int32_t, 9> kFormats{0, 16, 1, 17, 2, 18, 3, 19, 6};
    // A refused index leaves format untouched.
    if (index < 0 || index >= static_cast<int32_t>(kFormats.size())) return false;
    format = kFormats[static_cast<size_t>(index)];
    return true;
}

int32_t surfaceFormatFor(int32_t kind, bool flag) {
    if (kind < 0 || kind > 3) return 5;
    return kind + (flag ? 16 : 0);
}

}  // namespace ios
