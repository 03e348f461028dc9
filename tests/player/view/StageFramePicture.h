#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace lumio::testing {

// A frame picture the player wrote with --png, as opaque ARGB words; empty when it cannot be read.
inline std::vector<uint32_t> readStageFrame(const std::filesystem::path& file, int32_t& width, int32_t& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    return pixels;
}

}  // namespace lumio::testing
