#include "shell/ios/CTScreenService.h"

#include "base/geom/SaturatingConversion.h"

namespace ios {

std::array<int32_t, 4> CTScreenService::devicePixels(const PointRect& rect) const {
    // As the platform's drawing types do: the flip edge B and the far sides are formed in double and
    // kept in single precision, the subtractions from B are single precision, and every edge is truncated
    // toward zero, saturating at the int32 limits (a huge or NaN coordinate never reaches an undefined
    // cast).
    const double s = geometry_.scale;
    const auto flip = static_cast<float>(geometry_.keyWindow.y * s + geometry_.keyWindow.height * s);
    const double x = rect.x * s;
    const double y = rect.y * s;
    const double w = rect.width * s;
    const double h = rect.height * s;
    const float bottom = flip - static_cast<float>(y + h);
    const float top = flip - static_cast<float>(y);
    return {lumio::saturatingTruncate(static_cast<float>(x)), lumio::saturatingTruncate(static_cast<float>(x + w)),
            lumio::saturatingTruncate(bottom), lumio::saturatingTruncate(top)};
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
