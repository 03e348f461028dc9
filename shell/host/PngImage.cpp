#include "shell/host/PngImage.h"

#include <png.h>

#include <cstring>

namespace host {

std::optional<RgbaImage> readPngFile(const std::filesystem::path& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
    png.format = PNG_FORMAT_RGBA;
    RgbaImage image;
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

RgbaImage rotatedImage(const RgbaImage& image, int32_t code) {
    if (code < 1 || code > 3) return image;
    const bool quarter = code != 1;
    RgbaImage turned;
    turned.width = quarter ? image.height : image.width;
    turned.height = quarter ? image.width : image.height;
    turned.pixels.resize(image.pixels.size());
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            int32_t tx = 0;
            int32_t ty = 0;
            if (code == 1) {
                tx = image.width - 1 - x, ty = image.height - 1 - y;
            } else if (code == 2) {
                tx = y, ty = image.width - 1 - x;
            } else {
                tx = image.height - 1 - y, ty = x;
            }
            std::memcpy(&turned.pixels[(static_cast<size_t>(ty) * turned.width + tx) * 4],
                        &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4], 4);
        }
    }
    return turned;
}

RgbaImage scaledImage(const RgbaImage& image, int32_t width, int32_t height) {
    RgbaImage scaled;
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0) return scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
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
        std::memcpy(&flipped.pixels[static_cast<size_t>(image.height - 1 - row) * rowBytes],
                    &image.pixels[static_cast<size_t>(row) * rowBytes], rowBytes);
    }
    return flipped;
}

}  // namespace host
