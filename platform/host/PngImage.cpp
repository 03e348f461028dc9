/*
 * Reads PNG files into RGBA pictures and makes turned, scaled and row-reversed copies of them. The
 * functions share no state, and the copying ones leave their source as it was. Pixels are
 * addressed as (y * width + x) * 4, so each function relies on the pixel vector holding exactly
 * width * height * 4 bytes.
 */
#include "platform/host/PngImage.h"

#include <png.h>

#include <cstring>

namespace host {

std::optional<RgbaImage> readPngFile(const std::filesystem::path& path) {
    png_image png;
    // libpng's simplified reader requires a zeroed structure with its version set before the first
    // call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it; libpng
    // converts other colour types to it while reading.
    png.format = PNG_FORMAT_RGBA;
    RgbaImage image;
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows packed without gaps, top row first.
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

// In a 3x2 picture with orientation 2 the result is 2x3, and the top right pixel (2, 0) lands at
// (0, 3 - 1 - 2) = (0, 0), the top left.
std::optional<RgbaImage> imageRotatedToOrientation(const RgbaImage& image, int32_t orientation) {
    if (orientation < 0 || orientation > 7) return std::nullopt;
    if (orientation == 0) return image;
    const int32_t w = image.width;
    const int32_t h = image.height;
    const bool quarter = orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7;
    RgbaImage turned;
    turned.width = quarter ? h : w;
    turned.height = quarter ? w : h;
    turned.pixels.resize(image.pixels.size());
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Where the source pixel (x, y) lands.
            int32_t tx = x;
            int32_t ty = y;
            switch (orientation) {
                case 1: tx = w - 1 - x, ty = h - 1 - y; break;
                case 2: tx = y, ty = w - 1 - x; break;
                case 3: tx = h - 1 - y, ty = x; break;
                case 4: tx = w - 1 - x; break;
                case 5: ty = h - 1 - y; break;
                case 6: tx = h - 1 - y, ty = w - 1 - x; break;
                // Only 7 gets here: 0 returned early and codes outside the range were refused.
                default: tx = y, ty = x; break;
            }
            std::memcpy(&turned.pixels[(static_cast<size_t>(ty) * turned.width + tx) * 4],
                        &image.pixels[(static_cast<size_t>(y) * w + x) * 4], 4);
        }
    }
    return turned;
}

RgbaImage scaledImage(const RgbaImage& image, int32_t width, int32_t height) {
    RgbaImage scaled;
    // A size of zero or less on either side gives an empty 0x0 picture.
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0) return scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        // Rounds down: 2 rows stretched to 4 take source rows 0, 0, 1, 1. As y stays below height,
        // the result stays below image.height, and 64 bits keep the product from overflowing.
        const int64_t sy = static_cast<int64_t>(y) * image.height / height;
        for (int32_t x = 0; x < width; ++x) {
            const int64_t sx = static_cast<int64_t>(x) * image.width / width;
            std::memcpy(&scaled.pixels[(static_cast<size_t>(y) * width + x) * 4],
                        &image.pixels[(static_cast<size_t>(sy) * image.width + sx) * 4], 4);
        }
    }
    return scaled;
}

RgbaImage flippedRows(const RgbaImage& image) {
    RgbaImage flipped = image;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int32_t row = 0; row < image.height; ++row) {
        // Rows are read from the source, not from the copy, whose rows are being overwritten.
        std::memcpy(&flipped.pixels[static_cast<size_t>(image.height - 1 - row) * rowBytes],
                    &image.pixels[static_cast<size_t>(row) * rowBytes], rowBytes);
    }
    return flipped;
}

}  // namespace host
