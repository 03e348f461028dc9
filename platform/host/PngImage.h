#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace host {

// A picture as RGBA bytes, 8 bits each, top row first, no padding.
struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The PNG file's picture in RGBA, or nothing when the file is missing or no PNG.
[[nodiscard]] std::optional<RgbaImage> readPngFile(const std::filesystem::path& path);

// The picture drawn upright for the orientation it was taken in: 0 up (as it is), 1 down (half a turn),
// 2 left (a quarter turn anticlockwise), 3 right (a quarter turn clockwise), 4 up mirrored (columns
// reversed), 5 down mirrored (rows reversed), 6 left mirrored (the anticlockwise quarter turn, then
// columns reversed), 7 right mirrored (the clockwise quarter turn, then columns reversed). The quarter
// turns give a height x width picture. Nothing for a code outside 0..7.
[[nodiscard]] std::optional<RgbaImage> imageRotatedToOrientation(const RgbaImage& image, int32_t orientation);

// The picture stretched to the size, each pixel from the nearest source pixel.
[[nodiscard]] RgbaImage scaledImage(const RgbaImage& image, int32_t width, int32_t height);

// The picture with its rows in the opposite order (the bottom row first, as GL textures take them).
[[nodiscard]] RgbaImage flippedRows(const RgbaImage& image);

}  // namespace host
