#pragma once

// PNG and JPEG files to pixels (libpng, libjpeg) for the lossless bitmap tags and alpha planes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lmvc {

enum class ImageKind { Png, Jpeg, Unknown };

[[nodiscard]] ImageKind imageKindOf(std::span<const std::uint8_t> file);

struct Pixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, not premultiplied
};

// A ComposeError names `name` when the file is no PNG or JPEG or does not decode.
[[nodiscard]] Pixels decodeImage(std::span<const std::uint8_t> file, const std::string& name);

}  // namespace lmvc
