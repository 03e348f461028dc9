// Which tiles of a device text surface hold ink, as few rectangles as rows of tiles allow.
#include "text/engine/DeviceTextInk.h"

#include <algorithm>
#include <cstddef>

namespace lumio::text {

namespace {

constexpr int32_t kTileWidth = 8;
constexpr int32_t kTileHeight = 2;

// The tile marks: a row of marks per row of tiles, with a spare mark before and after each row's
// columns, so that a tile marks its neighbours without a test at the row's ends (the spares are
// never read back).
class TileMarks {
public:
    TileMarks(int32_t columns, int32_t rows)
        : stride_(columns + 2), marks_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(rows)) {}
    // The marks of a row of tiles, from its first column (its spares at -1 and columns).
    [[nodiscard]] uint8_t* row(int32_t r) { return marks_.data() + static_cast<std::ptrdiff_t>(r) * stride_ + 1; }

private:
    int32_t stride_;
    std::vector<uint8_t> marks_;
};

// Marks the tiles [firstTile, endTile) (one or more) of the row of tiles that pixel row y touches with ink, on
// that row of tiles and on the one above or below where y is its first or last pixel row, with the
// tiles beside where the ink lies on a tile's first or last pixel: a tile's pixels are tested
// together, and marked without branching on what they hold.
void markInkedTiles(const DeviceTextSurface& surface, int32_t y, int32_t firstTile, int32_t endTile, int32_t rows,
                    TileMarks& tiles) {
    const uint32_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride;
    const int32_t tileRow = y / kTileHeight;
    const int32_t firstRow = y % kTileHeight == 0 && tileRow > 0 ? tileRow - 1 : tileRow;
    const int32_t lastRow = y % kTileHeight == kTileHeight - 1 && tileRow + 1 < rows ? tileRow + 1 : tileRow;
    const int32_t whole = surface.width / kTileWidth;
    const auto mark = [&](int32_t tile, uint8_t inked, uint8_t left, uint8_t right) {
        for (int32_t r = firstRow; r <= lastRow; ++r) {
            uint8_t* marks = tiles.row(r);
            marks[tile - 1] |= left;
            marks[tile] |= inked;
            marks[tile + 1] |= right;
        }
    };
    const int32_t wholeEnd = std::min(endTile, whole);
    for (int32_t tile = firstTile; tile < wholeEnd; ++tile) {
        const uint32_t* pixels = row + static_cast<std::ptrdiff_t>(tile) * kTileWidth;
        uint32_t any = 0;
        for (int32_t x = 0; x < kTileWidth; ++x) any |= pixels[x];
        const auto inked = static_cast<uint8_t>(any != 0);
        mark(tile, inked, static_cast<uint8_t>(pixels[0] != 0), static_cast<uint8_t>(pixels[kTileWidth - 1] != 0));
    }
    // A last tile cut by the surface's right edge has no tile after it (the range, not empty, then
    // ends with it).
    if (endTile > whole) {
        const uint32_t* pixels = row + static_cast<std::ptrdiff_t>(whole) * kTileWidth;
        uint32_t any = 0;
        for (int32_t x = 0; x < surface.width - whole * kTileWidth; ++x) any |= pixels[x];
        const auto inked = static_cast<uint8_t>(any != 0);
        mark(whole, inked, static_cast<uint8_t>(pixels[0] != 0), 0);
    }
}

// Visits each run [first, end) of non-zero marks among count.
template <typename Visit>
void forEachMarkedRun(const uint8_t* marks, int32_t count, const Visit& visit) {
    for (int32_t first = 0; first < count;) {
        if (marks[first] == 0) {
            ++first;
            continue;
        }
        int32_t end = first;
        while (end < count && marks[end] != 0) ++end;
        visit(first, end);
        first = end;
    }
}

}  // namespace

std::vector<SurfaceRect> inkedParts(const DeviceTextSurface& surface) {
    const SurfaceRect whole{surface.left, surface.top, surface.width, surface.height};
    return inkedParts(surface, std::span(&whole, 1));
}

std::vector<SurfaceRect> inkedParts(const DeviceTextSurface& surface, std::span<const SurfaceRect> drawn) {
    std::vector<SurfaceRect> parts;
    if (surface.pixels == nullptr || surface.width <= 0 || surface.height <= 0) return parts;
    const int32_t columns = (surface.width + kTileWidth - 1) / kTileWidth;
    const int32_t rows = (surface.height + kTileHeight - 1) / kTileHeight;
    // The tiles each pixel row's drawn rectangles (cut at the surface) reach, each searched once
    // for ink however many rectangles overlap there.
    std::vector<uint8_t> searched(static_cast<std::size_t>(columns) * static_cast<std::size_t>(surface.height));
    for (const SurfaceRect& box : drawn) {
        const int32_t x0 = std::max(box.left - surface.left, 0),
                      x1 = std::min(box.left - surface.left + box.width, surface.width);
        const int32_t y0 = std::max(box.top - surface.top, 0),
                      y1 = std::min(box.top - surface.top + box.height, surface.height);
        if (x0 >= x1) continue;
        for (int32_t y = y0; y < y1; ++y) {
            uint8_t* row = searched.data() + static_cast<std::ptrdiff_t>(y) * columns;
            std::fill(row + x0 / kTileWidth, row + (x1 - 1) / kTileWidth + 1, 1);
        }
    }
    // The tiles holding ink or next to it.
    TileMarks tiles(columns, rows);
    for (int32_t y = 0; y < surface.height; ++y) {
        const uint8_t* row = searched.data() + static_cast<std::ptrdiff_t>(y) * columns;
        forEachMarkedRun(row, columns, [&](int32_t c, int32_t end) { markInkedTiles(surface, y, c, end, rows, tiles); });
    }
    // Runs along each tile row; a run as wide as one open on the row above extends it, and the
    // open runs it does not continue are finished.
    std::vector<SurfaceRect> open, next;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* marks = tiles.row(r);
        const int32_t top = r * kTileHeight;
        const int32_t height = std::min(kTileHeight, surface.height - top);
        next.clear();
        std::size_t above = 0;
        forEachMarkedRun(marks, columns, [&](int32_t c, int32_t end) {
            const int32_t left = surface.left + c * kTileWidth;
            const int32_t width = std::min(end * kTileWidth, surface.width) - c * kTileWidth;
            for (; above < open.size() && open[above].left < left; ++above) parts.push_back(open[above]);
            if (above < open.size() && open[above].left == left && open[above].width == width) {
                next.push_back(open[above++]);
                next.back().height += height;
            } else {
                next.push_back({left, surface.top + top, width, height});
            }
        });
        parts.insert(parts.end(), open.begin() + static_cast<std::ptrdiff_t>(above), open.end());
        std::swap(open, next);
    }
    parts.insert(parts.end(), open.begin(), open.end());
    return parts;
}

}  // namespace lumio::text
