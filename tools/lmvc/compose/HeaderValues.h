#pragma once

// Values the command line and the manifest share: frame size in pixels, frame rate, colours.
// Each refuses a value its field cannot hold.

#include <cstdint>
#include <string_view>

#include "tools/lmvc/format/Records.h"

namespace lmvc {

// Twips a pixel holds.
inline constexpr std::int32_t kTwipsPerPixel = 20;

// The frame rectangle of a stage of width x height pixels.
[[nodiscard]] Rect frameOfSize(std::int64_t width, std::int64_t height);
// "WxH" in pixels.
[[nodiscard]] Rect parseFrameSize(std::string_view text);
// Frames per second to the 8.8 fixed-point field (0 < rate < 256).
[[nodiscard]] std::uint16_t frameRateField(double framesPerSecond);
// The command lines' values: "--version N" (1..255) and "--fps N" (a decimal number) to their fields.
[[nodiscard]] std::uint8_t parseVersionOption(std::string_view text);
[[nodiscard]] std::uint16_t parseFrameRateOption(std::string_view text);
// "RRGGBB" (alpha FF) or "RRGGBBAA" to 0xAARRGGBB.
[[nodiscard]] std::uint32_t parseColor(std::string_view text);
// A coordinate in pixels to twips, rounded to the nearest twip; beyond a signed 32-bit field is refused.
[[nodiscard]] std::int32_t pixelsToTwips(double pixels);

}  // namespace lmvc
