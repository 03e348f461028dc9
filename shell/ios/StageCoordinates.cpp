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
    const float scale = sx < sy ? sx : sy;
    return {static_cast<double>(std::lrintf(static_cast<float>(pixels.x / scale))),
            static_cast<double>(std::lrintf(static_cast<float>(pixels.y / scale)))};
}

}  // namespace ios
