#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "player/core/ApplicationRecord.h"

namespace ios {

// A rectangle in points.
struct PointRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// One screen as scripts see it: y measured upwards from the bottom of the key window.
using lumio::ScreenRecord;

// What the screen service reads of the device: the main screen's bounds and application frame, the
// key window's frame (all in points) and the content scale.
struct ScreenGeometry {
    PointRect screenBounds;
    PointRect applicationFrame;
    PointRect keyWindow;
    double scale = 1;
};

// The platform's screen service behind the script Screen class.
class CTScreenService {
public:
    explicit CTScreenService(ScreenGeometry geometry) : geometry_(geometry) {}

    [[nodiscard]] std::vector<ScreenRecord> screens() const { return {mainScreen()}; }
    [[nodiscard]] ScreenRecord mainScreen() const;
    // The screens a stage rectangle {xmin, xmax, ymin, ymax} (pixels, y upwards) lies on: the main screen
    // when the rectangle meets the key window, else none.
    [[nodiscard]] std::vector<ScreenRecord> screensForRect(const std::array<int32_t, 4>& rect) const;

    // A rectangle in points as device pixels measured upwards from the key window's bottom edge.
    [[nodiscard]] std::array<int32_t, 4> devicePixels(const PointRect& rect) const;

private:
    ScreenGeometry geometry_;
};

}  // namespace ios
