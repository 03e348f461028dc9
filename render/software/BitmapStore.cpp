/*
 * Builds views over 32-bit pixel buffers, detaches a view into memory of its own, and decodes
 * single pixels from any of the three formats. The fromArgb and vector forms end in the
 * shared-buffer adoptArgb, which does the checking and ties the buffer's life to the view. Input
 * that can't form a bitmap gives an empty view, not a null pointer, so callers test hasPixels().
 */
#include "render/software/BitmapStore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/software/RasterTables.h"

namespace lumio {

std::shared_ptr<BitmapStore> BitmapStore::fromArgb(int32_t width, int32_t height, const uint32_t* argb, bool transparent) {
    // Returns before argb is touched, so it is not read for an empty size.
    if (width <= 0 || height <= 0) return std::make_shared<BitmapStore>();
    const size_t count = static_cast<size_t>(width) * height;
    return adoptArgb(width, height, std::vector<uint32_t>(argb, argb + count), transparent);
}

std::shared_ptr<BitmapStore> BitmapStore::adoptArgb(int32_t width, int32_t height, std::vector<uint32_t> argb,
                                                    bool transparent) {
    // Moving the vector hands over its heap block, so the address of the words does not change.
    return adoptArgb(width, height, std::make_shared<const std::vector<uint32_t>>(std::move(argb)), transparent);
}

std::shared_ptr<BitmapStore> BitmapStore::adoptArgb(int32_t width, int32_t height,
                                                    std::shared_ptr<const std::vector<uint32_t>> argb,
                                                    bool transparent) {
    auto store = std::make_shared<BitmapStore>();
    if (width <= 0 || height <= 0 || !argb || argb->size() < static_cast<size_t>(width) * height) return store;
    store->width = width;
    store->height = height;
    store->format = kBitmapArgb32;
    store->rowBytes = width * 4;
    store->transparent = transparent;
    // Taken before the move below, which leaves argb null.
    store->pixels = reinterpret_cast<const uint8_t*>(argb->data());
    store->owner = std::move(argb);
    return store;
}

std::shared_ptr<const BitmapStore> BitmapStore::copy() const {
    // The memberwise copy brings the palette, format and half-size level; without pixels it is
    // returned as it is.
    auto store = std::make_shared<BitmapStore>(*this);
    if (!hasPixels()) return store;
    const size_t rowLength = this->rowLength();
    // Words, so 32-bit rows keep their alignment.
    auto words = std::make_shared<std::vector<uint32_t>>((rowLength * height + 3) / 4);
    // Rows are packed without padding: three 555 rows of 3 pixels take 18 bytes, rounded up to 5
    // words.
    auto* bytes = reinterpret_cast<uint8_t*>(words->data());
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(bytes + rowLength * y, pixels + static_cast<ptrdiff_t>(rowBytes) * y, rowLength);
    }
    store->pixels = bytes;
    store->rowBytes = static_cast<int32_t>(rowLength);
    store->owner = std::move(words);
    // Changes to the original owner's pixels no longer reach this copy.
    store->changes = nullptr;
    return store;
}

RPixel BitmapStore::pixel(int32_t x, int32_t y) const {
    const uint8_t* row = pixels + static_cast<ptrdiff_t>(rowBytes) * y;
    switch (format) {
        case kBitmapIndexed8:
            return rpixelFromArgb(palette[row[x]]);
        case kBitmap555: {
            uint16_t p;
            std::memcpy(&p, row + 2 * x, 2);
            const auto& e = rasterTables().expand5;
            // Blue comes first, as in RPixel; this format has no alpha, so it is opaque.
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
    // Needs a non-empty bitmap, as the upper bounds would otherwise be -1.
    return pixel(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

}  // namespace lumio
