// Which tiles of a device text surface hold ink, as few rectangles as rows of tiles allow.
#include "text/engine/DeviceTextInk.h"

#include <algorithm>
#include <cstddef>

namespace lumio::text {

namespace {

constexpr int32_t kTileWidth = 8;
constexpr int32_t kTileHeight = 2;

// Marks the tiles of one row of tiles that a row of pixels touches with ink, its neighbours
// included: a tile's pixels are tested together, its first and last for the tiles beside it.
void markInkedTiles(const uint32_t* row, int32_t width, int32_t columns, std::vector<uint8_t>& marks) {
    const int32_t whole = width / kTileWidth;
    for (int32_t tile = 0; tile < columns; ++tile) {
        const uint32_t* pixels = row + static_cast<std::ptrdiff_t>(tile) * kTileWidth;
        uint32_t any = 0;
        if (tile < whole) {
            for (int32_t x = 0; x < kTileWidth; ++x) any |= pixels[x];
        } else {
            for (int32_t x = 0; x < width - tile * kTileWidth; ++x) any |= pixels[x];
        }
        if (any == 0) continue;
        marks[static_cast<std::size_t>(tile)] = 1;
        if (tile > 0 && pixels[0] != 0) marks[static_cast<std::size_t>(tile) - 1] = 1;
        if (tile + 1 < columns && pixels[kTileWidth - 1] != 0) marks[static_cast<std::size_t>(tile) + 1] = 1;
    }
}

}  // namespace

std::vector<SurfaceRect> inkedParts(const DeviceTextSurface& surface) {
    std::vector<SurfaceRect> parts;
    if (surface.pixels == nullptr || surface.width <= 0 || surface.height <= 0) return parts;
    const int32_t columns = (surface.width + kTileWidth - 1) / kTileWidth;
    const int32_t rows = (surface.height + kTileHeight - 1) / kTileHeight;
    // The tiles each pixel row touches, then each tile row's from the pixel rows over and next to it.
    std::vector<uint8_t> pixelRow(static_cast<std::size_t>(columns));
    std::vector<uint8_t> tiles(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int32_t y = 0; y < surface.height; ++y) {
        std::fill(pixelRow.begin(), pixelRow.end(), 0);
        markInkedTiles(surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride, surface.width, columns,
                       pixelRow);
        const int32_t tileRow = y / kTileHeight;
        const int32_t first = y % kTileHeight == 0 && tileRow > 0 ? tileRow - 1 : tileRow;
        const int32_t last = y % kTileHeight == kTileHeight - 1 && tileRow + 1 < rows ? tileRow + 1 : tileRow;
        for (int32_t r = first; r <= last; ++r) {
            uint8_t* marks = tiles.data() + static_cast<std::ptrdiff_t>(r) * columns;
            for (int32_t c = 0; c < columns; ++c) marks[c] |= pixelRow[static_cast<std::size_t>(c)];
        }
    }
    // Runs along each tile row; a run as wide as one open on the row above extends it, and the
    // open runs it does not continue are finished.
    std::vector<SurfaceRect> open, next;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* marks = tiles.data() + static_cast<std::ptrdiff_t>(r) * columns;
        const int32_t top = r * kTileHeight;
        const int32_t height = std::min(kTileHeight, surface.height - top);
        next.clear();
        std::size_t above = 0;
        for (int32_t c = 0; c < columns;) {
            if (marks[c] == 0) {
                ++c;
                continue;
            }
            int32_t end = c;
            while (end < columns && marks[end] != 0) ++end;
            const int32_t left = surface.left + c * kTileWidth;
            const int32_t width = std::min(end * kTileWidth, surface.width) - c * kTileWidth;
            for (; above < open.size() && open[above].left < left; ++above) parts.push_back(open[above]);
            if (above < open.size() && open[above].left == left && open[above].width == width) {
                next.push_back(open[above++]);
                next.back().height += height;
            } else {
                next.push_back({left, surface.top + top, width, height});
            }
            c = end;
        }
        parts.insert(parts.end(), open.begin() + static_cast<std::ptrdiff_t>(above), open.end());
        std::swap(open, next);
    }
    parts.insert(parts.end(), open.begin(), open.end());
    return parts;
}

}  // namespace lumio::text
