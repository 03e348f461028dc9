#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/software/RPixel.h"

namespace lumio {

// Source pixel formats of bitmaps.
inline constexpr uint32_t kBitmapIndexed8 = 3;  // indices into a palette of premultiplied ARGB
inline constexpr uint32_t kBitmap555 = 4;       // red bits 10..14, green 5..9, blue 0..4
inline constexpr uint32_t kBitmapArgb32 = 5;    // premultiplied ARGB words

// The count of a pixel owner's changes: the owner adds one on every change of its pixels, so what
// keeps a copy of them (a texture) knows the copy is stale when the count moved since it was taken.
struct PixelChanges {
    uint64_t count = 0;
};

// The pixels a bitmap fill samples: a locked, read-only view of a bitmap and, when the bitmap has
// one, its half-size level. The pixels belong to `owner`, which keeps them alive (and locked) for the
// view's life: the view's own copy, or the lock of the pixel store it shows (the pixel store builds
// the half-size levels). Pixel access by `pixel` is unchecked; callers clamp or wrap first.
struct BitmapStore {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t format = kBitmapArgb32;
    int32_t rowBytes = 0;
    bool transparent = false;
    const uint8_t* pixels = nullptr;
    std::shared_ptr<const void> owner;
    // The owner's change count when its pixels change under the view; null when they never do.
    std::shared_ptr<const PixelChanges> changes;
    std::array<uint32_t, 256> palette{};
    std::shared_ptr<const BitmapStore> halfSize;

    // A 32-bit bitmap from premultiplied ARGB words, row after row, copied into the view.
    [[nodiscard]] static std::shared_ptr<BitmapStore> fromArgb(int32_t width, int32_t height, const uint32_t* argb,
                                                               bool transparent);
    // A 32-bit bitmap that takes over a buffer of width * height premultiplied ARGB words, row after
    // row: the buffer's words stay where they are, so a writer holding their address may still fill
    // them before the view is drawn.
    [[nodiscard]] static std::shared_ptr<BitmapStore> adoptArgb(int32_t width, int32_t height,
                                                                std::vector<uint32_t> argb, bool transparent);
    // The same over a shared buffer, which the view keeps (its deleter may recycle it).
    [[nodiscard]] static std::shared_ptr<BitmapStore> adoptArgb(int32_t width, int32_t height,
                                                                std::shared_ptr<const std::vector<uint32_t>> argb,
                                                                bool transparent);

    // A copy of the pixels and palette in memory of its own, sharing the half-size level: what a
    // fill samples when the pixels it views are about to be painted over.
    [[nodiscard]] std::shared_ptr<const BitmapStore> copy() const;

    // The bytes of one row's pixels (rowBytes may add padding).
    [[nodiscard]] size_t rowLength() const {
        return static_cast<size_t>(width) * (format == kBitmapIndexed8 ? 1 : format == kBitmap555 ? 2 : 4);
    }
    [[nodiscard]] bool hasPixels() const { return width > 0 && height > 0 && pixels != nullptr; }
    [[nodiscard]] RPixel pixel(int32_t x, int32_t y) const;
    [[nodiscard]] RPixel clampedPixel(int32_t x, int32_t y) const;
};

}  // namespace lumio
