/*
 * Shifts a block of pixels in place inside the locked bits of a surface, one memmove per surviving
 * row. The memmove copes with overlap within a row, and the order of the rows copes with overlap
 * between them.
 */
#include "render/bitmap/SurfaceScroll.h"

#include <cstddef>
#include <cstring>

#include "render/gpu/BitmapSurface.h"

namespace lumio {

void scrollSurface(BitmapSurface& surface, int32_t dx, int32_t dy, int32_t height, int32_t width) {
    if (dx == 0 && dy == 0) return;
    const uint32_t format = surface.format();
    const int32_t bytesPerPixel = format == 0 ? 2 : (format == 1 || format == 2) ? 4 : 0;
    // Widened first: the shift's magnitude of INT32_MIN does not fit an int32.
    const int64_t rows = int64_t{height} - (dy < 0 ? -int64_t{dy} : int64_t{dy});
    const int64_t columns = int64_t{width} - (dx < 0 ? -int64_t{dx} : int64_t{dx});
    // Formats without a known pixel size stop here, before the lock.
    if (rows <= 0 || columns <= 0 || bytesPerPixel == 0) return;
    if (!surface.lock()) return;
    uint8_t* bits = surface.lockedBits();
    const ptrdiff_t stride = surface.rowBytes();
    const ptrdiff_t toColumn = dx >= 0 ? dx : 0, fromColumn = dx >= 0 ? 0 : -int64_t{dx};
    const size_t bytes = static_cast<size_t>(columns) * static_cast<size_t>(bytesPerPixel);
    const auto move = [&](int64_t to, int64_t from) {
        std::memmove(bits + static_cast<ptrdiff_t>(to) * stride + toColumn * bytesPerPixel,
                     bits + static_cast<ptrdiff_t>(from) * stride + fromColumn * bytesPerPixel, bytes);
    };
    if (dy < 0) {
        for (int64_t row = 0; row < rows; ++row) move(row, row - dy);
    } else {
        // Moving down runs from the bottom, so that a row is read before it is overwritten: height
        // 10 and dy 3 copy row 6 to 9 first and row 0 to 3 last.
        for (int64_t row = 0; row < rows; ++row) move(height - 1 - row, height - dy - 1 - row);
    }
    surface.unlock();
}

}  // namespace lumio
