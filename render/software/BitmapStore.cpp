#include "render/software/BitmapStore.h"

#include <algorithm>
#include <cstring>

#include "render/software/RasterTables.h"

namespace lumio {

std::shared_ptr<BitmapStore> BitmapStore::fromArgb(int32_t width, int32_t height, const uint32_t* argb, bool transparent) {
    auto store = std::make_shared<BitmapStore>();
    if (width <= 0 || height <= 0) return store;
    store->width = width;
    store->height = height;
    store->format = kBitmapArgb32;
    store->rowBytes = width * 4;
    store->transparent = transparent;
    store->pixels.resize(static_cast<size_t>(width) * height * 4);
    std::memcpy(store->pixels.data(), argb, store->pixels.size());
    return store;
}

void BitmapStore::buildHalfSize() {
    if (width < 2 || height < 2 || width % 2 != 0 || height % 2 != 0) return;
    const int32_t w = width / 2, h = height / 2;
    std::vector<uint32_t> half(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const RPixel p[4] = {pixel(2 * x, 2 * y), pixel(2 * x + 1, 2 * y), pixel(2 * x, 2 * y + 1),
                                 pixel(2 * x + 1, 2 * y + 1)};
            const auto average = [&p](uint16_t RPixel::*channel) {
                return static_cast<uint16_t>((p[0].*channel + p[1].*channel + p[2].*channel + p[3].*channel + 2) >> 2);
            };
            half[static_cast<size_t>(y) * w + x] = argbFromRPixel(
                {average(&RPixel::blue), average(&RPixel::green), average(&RPixel::red), average(&RPixel::alpha)});
        }
    }
    halfSize = fromArgb(w, h, half.data(), transparent);
}

RPixel BitmapStore::pixel(int32_t x, int32_t y) const {
    const uint8_t* row = pixels.data() + static_cast<ptrdiff_t>(rowBytes) * y;
    switch (format) {
        case kBitmapIndexed8:
            return rpixelFromArgb(palette[row[x]]);
        case kBitmap565: {
            uint16_t p;
            std::memcpy(&p, row + 2 * x, 2);
            const auto& e = rasterTables().expand5;
            return {e[p & 31], e[(p >> 5) & 31], e[(p >> 10) & 31], 255};
        }
        default: {
            uint32_t p;
            std::memcpy(&p, row + 4 * x, 4);
            return rpixelFromArgb(p);
        }
    }
}

RPixel BitmapStore::clampedPixel(int32_t x, int32_t y) const {
    return pixel(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

}  // namespace lumio
