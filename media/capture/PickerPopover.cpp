/*
 * Turns a browse's size and origin into a popover record, with an early return leaving the
 * system's placement in force.
 */
#include "media/capture/PickerPopover.h"

#include <algorithm>

namespace lumio::media {

namespace {

constexpr double kNarrowestPopover = 320;
constexpr double kWidestPopover = 600;

}  // namespace

PickerPopover pickerPopover(double width, double height, double originX, double originY, double originWidth,
                            double originHeight, bool clampWidth) {
    const bool originEmpty = originWidth == 0 || originHeight == 0;
    if (width == 0 && height == 0 && originEmpty) return {};
    // A width of 0 with height 200 becomes 320 by 200 when clamped.
    return {true, clampWidth ? std::clamp(width, kNarrowestPopover, kWidestPopover) : width, height, originX, originY,
            originWidth, originHeight};
}

}  // namespace lumio::media
