/*
 * Fits a full-screen source rectangle into a window, once to map a window point back to source
 * coordinates and once to place the root view's frame. Both functions scale by the smaller of the
 * two axis ratios, so the whole source fits. The source sides must be positive, since both
 * functions divide by them.
 */
#include "shell/ios/StageCoordinates.h"

#include <cmath>
#include <utility>

namespace ios {

host::ViewPoint fullScreenSourcePoint(host::ViewPoint pixels, const FullScreenWindow& window, int32_t sourceWidth,
                                      int32_t sourceHeight) {
    double width = window.widthPixels;
    double height = window.heightPixels;
    if (window.landscape) std::swap(width, height);
    const auto sx = static_cast<float>(width / static_cast<double>(static_cast<float>(sourceWidth)));
    const auto sy = static_cast<float>(height / static_cast<double>(static_cast<float>(sourceHeight)));
    // A 640 by 960 window over a 320 by 640 source gives 2 and 1.5; dividing by 1.5 maps pixel
    // (150, 300) to (100, 200).
    const float scale = sx < sy ? sx : sy;
    return {static_cast<double>(std::lrintf(static_cast<float>(pixels.x / scale))),
            static_cast<double>(std::lrintf(static_cast<float>(pixels.y / scale)))};
}

ViewRect letterboxedFullScreenFrame(const ViewRect& base, double windowWidth, double windowHeight,
                                    int32_t sourceWidth, int32_t sourceHeight, bool exchanged) {
    const auto exchange = [](ViewRect r) { return ViewRect{r.y, r.x, r.height, r.width}; };
    ViewRect frame = exchanged ? exchange(base) : base;
    const auto sourceW = static_cast<float>(sourceWidth);
    const auto sourceH = static_cast<float>(sourceHeight);
    const auto sx = static_cast<float>(windowWidth / static_cast<double>(sourceW));
    const auto sy = static_cast<float>(windowHeight / static_cast<double>(sourceH));
    // A 400 by 300 window over a 100 by 100 source gives 4 and 3, so the width becomes 300 and x
    // moves right by 50.
    if (sx >= sy) {
        frame.width = static_cast<double>(std::lrintf(sourceW * sy));
        frame.x = (windowWidth - frame.width) / 2 + frame.x;
    } else {
        frame.height = static_cast<double>(std::lrintf(sourceH * sx));
        frame.y = (windowHeight - frame.height) / 2 + frame.y;
    }
    return exchanged ? exchange(frame) : frame;
}

}  // namespace ios
