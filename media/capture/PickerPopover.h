#pragma once

namespace lumio::media {

// The popover in which a tablet shows the photo picker, in points. A browse given a size or an origin
// customises it; otherwise the system places it.
struct PickerPopover {
    bool customized = false;
    double width = 0;
    double height = 0;
    double originX = 0;
    double originY = 0;
    double originWidth = 0;
    double originHeight = 0;

    bool operator==(const PickerPopover&) const = default;
};

// The popover of a browse with options: customised only when the width or height is not 0 or the origin
// is not empty (an empty origin has no width or no height). `clampWidth` keeps the width within 320..600,
// as systems from 5.0 on do; the height is never clamped.
[[nodiscard]] PickerPopover pickerPopover(double width, double height, double originX, double originY,
                                          double originWidth, double originHeight, bool clampWidth);

}  // namespace lumio::media
