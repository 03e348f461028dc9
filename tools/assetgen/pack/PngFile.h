#pragma once
#include <cstdint>
#include <string>

namespace assetgen {

// A PNG file of 8-bit RGBA pixels, every one of them `rgba` (0xRRGGBBAA).
[[nodiscard]] std::string solidPng(uint32_t width, uint32_t height, uint32_t rgba);

}  // namespace assetgen
