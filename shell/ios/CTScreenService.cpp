#include "shell/ios/CTScreenService.h"

namespace ios {

std::array<int32_t, 4> CTScreenService::devicePixels(const PointRect& rect) const {
    // The flip is computed in single precision, and every edge goes through single precision before it
    // is truncated, as the platform's drawing types do.
    const double s = geometry_.scale;
    const float flip = static_cast<float>(geometry_.keyWindow.y * s) + static_cast<float>(geometry_.keyWindow.height * s);
    const double x = rect.x * s;
    const double y = rect.y * s;
    const double w = rect.width * s;
    const double h = rect.height * s;
    auto truncated = [](double value) { return static_cast<int32_t>(static_cast<float>(value)); };
    return {truncated(x), truncated(x + w), truncated(flip - (y + h)), truncated(flip - y)};
}

ScreenRecord CTScreenService::mainScreen() const {
    return ScreenRecord{devicePixels(geometry_.screenBounds), devicePixels(geometry_.applicationFrame), 32};
}

std::vector<ScreenRecord> CTScreenService::screensForRect(const std::array<int32_t, 4>& rect) const {
    const PointRect& window = geometry_.keyWindow;
    const double x = rect[0];
    const double y = (window.y + window.height) - rect[3];
    const double width = rect[1] - rect[0];
    const double height = rect[3] - rect[2];
    // The key window's bounds start at its own origin.
    const bool meets = width > 0 && height > 0 && x < window.width && x + width > 0 && y < window.height && y + height > 0;
    if (!meets) return {};
    return {mainScreen()};
}

}  // namespace ios
