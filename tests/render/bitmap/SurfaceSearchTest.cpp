// Flood fill against ImageMagick's floodfill on large mazes; colour bounds and hit tests as tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "render/bitmap/SurfaceSearch.h"
#include "tests/render/bitmap/SurfaceTestSupport.h"

namespace lumio {
namespace {

using bitmaptest::surfaceWithWords;
using bitmaptest::surfaceWords;

// Wall, path and fill all carry alpha 0xFF because PPM stores no alpha and readSearchPpm puts 0xFF
// back. The fill must equal the rgb(255,0,0) in the ImageMagick command and differ from both other
// words, so that each filled pixel counts as changed.
constexpr uint32_t kSearchWall = 0xFF000000u;
constexpr uint32_t kSearchPath = 0xFFFFFFFFu;
constexpr uint32_t kSearchFill = 0xFFFF0000u;

// A perfect maze of 1-pixel corridors and walls (random depth-first carving), opened at its border.
std::vector<uint32_t> searchMaze(int32_t side, uint32_t seed) {
    std::vector<uint32_t> words(static_cast<size_t>(side) * side, kSearchWall);
    // Cell (cx, cy) sits at pixel (2cx + 1, 2cy + 1). A side of 1025 gives 512 cells per axis, the
    // last at pixel 1023, so rows and columns 0 and 1024 stay wall. The side has to be odd for
    // this layout.
    const int32_t cells = (side - 1) / 2;
    // The standard fixes the output of mt19937, and the plain remainder below avoids
    // library-dependent distributions, so a seed gives the same maze everywhere.
    std::mt19937 random(seed);
    // An explicit stack replaces recursion, since a path may run through a large share of the
    // 262144 cells of a 1025-pixel maze.
    std::vector<std::pair<int32_t, int32_t>> stack{{0, 0}};
    std::vector<bool> seen(static_cast<size_t>(cells) * cells, false);
    seen[0] = true;
    // Index side + 1 is pixel (1, 1), the first cell.
    words[static_cast<size_t>(side) + 1] = kSearchPath;
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        std::pair<int32_t, int32_t> options[4];
        int32_t count = 0;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int32_t nx = cx + dx, ny = cy + dy;
            // The range checks come first, because a neighbour outside the grid has no valid index
            // into seen.
            if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && !seen[static_cast<size_t>(ny) * cells + nx])
                options[count++] = {nx, ny};
        }
        // Dead end: step back to the previous cell, which may still have unvisited neighbours. The
        // loop ends once the first cell has none left. This also keeps the remainder below from
        // dividing by zero.
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const auto [nx, ny] = options[random() % count];
        seen[static_cast<size_t>(ny) * cells + nx] = true;
        words[static_cast<size_t>(2 * ny + 1) * side + 2 * nx + 1] = kSearchPath;
        // Opens the wall pixel halfway between the two cells. From cell (0, 0) at pixel (1, 1) to
        // cell (1, 0) at pixel (3, 1) this is pixel (2, 1). Only unvisited cells are joined, so
        // the corridors never form a loop.
        words[static_cast<size_t>(cy + ny + 1) * side + cx + nx + 1] = kSearchPath;
        stack.push_back({nx, ny});
    }
    return words;
}

void writeSearchPpm(const std::filesystem::path& path, int32_t side, const std::vector<uint32_t>& words) {
    // Binary mode keeps the pixel bytes from being altered as line ends on platforms that
    // translate them.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << side << " " << side << "\n255\n";
    for (uint32_t word : words) {
        // Each cast keeps the low 8 bits of the shifted word, which gives red, green, blue order
        // and drops alpha.
        const char rgb[3] = {static_cast<char>(word >> 16), static_cast<char>(word >> 8), static_cast<char>(word)};
        out.write(rgb, 3);
    }
}

std::vector<uint32_t> readSearchPpm(const std::filesystem::path& path, int32_t side) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int32_t width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte separates the header from the pixels. Skipping all whitespace
    // here could swallow pixel bytes that happen to have such values.
    in.get();
    // A file that did not open or has another header also ends here, since the fields then do not
    // match. The empty result fails the caller's size check.
    if (magic != "P6" || width != side || height != side || maximum != 255) return {};
    std::vector<uint32_t> words(static_cast<size_t>(side) * side);
    for (uint32_t& word : words) {
        unsigned char rgb[3];
        in.read(reinterpret_cast<char*>(rgb), 3);
        word = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
    return words;
}

// ImageMagick's floodfill (no fuzz) of the picture from (x, y) with red.
std::vector<uint32_t> imageMagickFloodFill(const std::vector<uint32_t>& words, int32_t side, int32_t x, int32_t y) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    // The process id keeps test processes that run at the same time from sharing files. Within one
    // process the names repeat, so the calls must follow one another.
    const std::string suffix = std::to_string(::getpid()) + ".ppm";
    const std::filesystem::path in = dir / ("lumio_flood_in_" + suffix);
    const std::filesystem::path out = dir / ("lumio_flood_out_" + suffix);
    writeSearchPpm(in, side, words);
    // The single quotes pass the parentheses and the whole draw instruction through the shell as
    // one argument each.
    const std::string command = "convert " + in.string() + " -fill 'rgb(255,0,0)' -draw 'color " + std::to_string(x) +
                                "," + std::to_string(y) + " floodfill' " + out.string();
    if (std::system(command.c_str()) != 0) return {};
    std::vector<uint32_t> filled = readSearchPpm(out, side);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return filled;
}

TEST(SurfaceSearchTest, FloodFillEqualsImageMagickOnRegionsWithFarMorePendingSegmentsThanAFixedStack) {
    const int32_t side = 1025;
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
        int32_t seedX, seedY;
        size_t pendingAtLeast;  // a peak of pending segments the fill must get through
    };
    // The corner seed (1, 1) lies in a corridor. The centre seed (512, 512) has two even
    // coordinates, which the carving never opens, so that fill spreads through the walls instead.
    // Its bound of 0 is met by any peak, so this case checks only the pixels and the rectangle.
    const Case cases[] = {{"from the corner", searchMaze(side, 48), 1, 1, 16001},
                          {"from the centre", searchMaze(side, 7), side / 2, side / 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> expected = imageMagickFloodFill(c.words, side, c.seedX, c.seedY);
        // Stops the test if ImageMagick failed, before the loops below index by the picture's
        // size.
        ASSERT_EQ(expected.size(), c.words.size());
        auto surface = surfaceWithWords(side, side, 1, c.words);
        const FloodFillResult result =
            surfaceFloodFill(*surface, SRECT{0, side, 0, side}, c.seedX, c.seedY, kSearchFill);
        EXPECT_TRUE(result.changed);
        EXPECT_GE(result.peakPendingSegments, c.pendingAtLeast);
        const std::vector<uint32_t> got = surfaceWords(*surface);
        EXPECT_TRUE(got == expected);
        // The changed rectangle is the bounding box of the filled pixels.
        SRECT box;
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                if (got[static_cast<size_t>(y) * side + x] != c.words[static_cast<size_t>(y) * side + x]) {
                    // The first changed pixel replaces the empty rectangle, so the default
                    // coordinates do not enter the minimum and maximum. The upper bounds are
                    // exclusive: pixel (1, 1) alone gives {1, 2, 1, 2}.
                    if (box.isEmpty()) box = {x, x + 1, y, y + 1};
                    box = {std::min(box.xmin, x), std::max(box.xmax, x + 1), std::min(box.ymin, y), std::max(box.ymax, y + 1)};
                }
        EXPECT_EQ(result.changedRect, box);
        // The fill has to release each lock it takes.
        EXPECT_EQ(surface->lockCount(), 0);
    }
}

TEST(SurfaceSearchTest, FloodFillEdgeCases) {
    // 6 x 3, two regions of 0x11 split by a column of 0x22.
    const std::vector<uint32_t> picture = {
        0x11, 0x11, 0x22, 0x11, 0x11, 0x11,  //
        0x11, 0x11, 0x22, 0x11, 0x11, 0x11,  //
        0x11, 0x11, 0x22, 0x11, 0x11, 0x11,
    };
    struct Case {
        const char* name;
        uint32_t format;
        SRECT rect;
        int32_t x, y;
        uint32_t color;
        bool changed;
        SRECT changedRect;
        uint32_t stored;  // what filled pixels hold
    };
    // The rectangles read xmin, xmax, ymin, ymax. In the limited case the region spans columns 3
    // to 5 and rows 0 to 2, but {3, 5, 1, 3} lets only columns 3 and 4 of rows 1 and 2 change. A
    // seed of the fill colour or outside the rectangle reports no change and an empty rectangle.
    const Case cases[] = {
        {"left region", 2, {0, 6, 0, 3}, 0, 1, 0x80402010u, true, {0, 2, 0, 3}, 0x80402010u},
        {"already that colour", 2, {0, 6, 0, 3}, 0, 0, 0x11u, false, SRECT{}, 0},
        {"opaque surface forces alpha", 1, {0, 6, 0, 3}, 4, 2, 0x00123456u, true, {3, 6, 0, 3}, 0xFF123456u},
        {"limited to the rectangle", 2, {3, 5, 1, 3}, 4, 1, 0x44u, true, {3, 5, 1, 3}, 0x44u},
        {"seed outside the rectangle", 2, {3, 5, 1, 3}, 0, 0, 0x44u, false, SRECT{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto surface = surfaceWithWords(6, 3, c.format, picture);
        const std::vector<uint32_t> before = surfaceWords(*surface);
        const FloodFillResult result = surfaceFloodFill(*surface, c.rect, c.x, c.y, c.color);
        EXPECT_EQ(result.changed, c.changed);
        EXPECT_EQ(result.changedRect, c.changedRect);
        const std::vector<uint32_t> after = surfaceWords(*surface);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 6; ++x) {
                // The regions here are themselves rectangles, so the bounding box names exactly
                // the filled pixels. This check would not work for a region of another shape.
                const bool inChanged = !c.changedRect.isEmpty() && x >= c.changedRect.xmin && x < c.changedRect.xmax &&
                                       y >= c.changedRect.ymin && y < c.changedRect.ymax;
                EXPECT_EQ(after[y * 6 + x], inChanged ? c.stored : before[y * 6 + x]) << x << "," << y;
            }
    }
}

TEST(SurfaceSearchTest, ColorBoundsTable) {
    // 5 x 4 pictures as strings: '.' is 0x00000000, 'r' 0xFFFF0000, 'g' 0x8000FF00 (premultiplied green).
    auto picture = [](const char* rows) {
        std::vector<uint32_t> words;
        for (const char* p = rows; *p != 0; ++p)
            words.push_back(*p == 'r' ? 0xFFFF0000u : *p == 'g' ? 0x80008000u : 0u);
        return words;
    };
    struct Case {
        const char* name;
        const char* rows;
        uint32_t mask, color;
        // True bounds the pixels whose masked word equals the colour, false those whose masked
        // word differs.
        bool find;
        SRECT expected;
    };
    // A search without a hit still returns true, with {0, 0, 0, 0}. In the masked case only the
    // green byte counts: the 'g' at (0, 0) and (3, 3) match, the 'r' at (4, 3) does not, so xmax
    // is 4. With the alpha mask and find false, 'g' at (2, 1) and 'r' at (3, 2) both differ from
    // 0.
    const Case cases[] = {
        {"only (0, 0)", "r...." "....." "....." ".....", 0xFFFFFFFFu, 0xFFFF0000u, true, {0, 1, 0, 1}},
        {"none counts", "....." "....." "....." ".....", 0xFFFFFFFFu, 0xFFFF0000u, true, {0, 0, 0, 0}},
        {"one row", "....." ".r.r." "....." ".....", 0xFFFFFFFFu, 0xFFFF0000u, true, {1, 4, 1, 2}},
        // The columns of the top and bottom hits are widened by the rows between them.
        {"widened", "..r.." "r...." "....r" "..r..", 0xFFFFFFFFu, 0xFFFF0000u, true, {0, 5, 0, 4}},
        {"alpha mask finds non-transparent", "....." "..g.." "...r." ".....", 0xFF000000u, 0u, false, {2, 4, 1, 3}},
        {"masked colour", "g...." "....." "....." "...gr", 0x0000FF00u, 0x00008000u, true, {0, 4, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto surface = surfaceWithWords(5, 4, 2, picture(c.rows));
        SRECT bounds;
        ASSERT_TRUE(surfaceColorBounds(*surface, SRECT{0, 5, 0, 4}, c.mask, c.color, c.find, bounds));
        EXPECT_EQ(bounds, c.expected);
    }
    // The opaque format compares with alpha forced in the mask and the colour.
    auto opaque = surfaceWithWords(2, 1, 1, {0xFFFF0000u, 0xFF000000u});
    SRECT bounds;
    // The colour 0x00FF0000 becomes 0xFFFF0000 and matches pixel 0. Without the forced alpha the
    // full mask would find nothing.
    ASSERT_TRUE(surfaceColorBounds(*opaque, SRECT{0, 2, 0, 1}, 0xFFFFFFFFu, 0x00FF0000u, true, bounds));
    EXPECT_EQ(bounds, (SRECT{0, 1, 0, 1}));
}

TEST(SurfaceSearchTest, HitTestTables) {
    // A 4 x 2 transparent surface: alpha 0x00, 0x40, 0x80, 0xFF on both rows (colour 0 except the last).
    const std::vector<uint32_t> alphas = {0x00000000u, 0x40000000u, 0x80000000u, 0xFF102030u,
                                          0x00000000u, 0x40000000u, 0x80000000u, 0xFF102030u};
    auto transparent = surfaceWithWords(4, 2, 2, alphas);
    auto opaque = surfaceWithWords(4, 2, 1, std::vector<uint32_t>(8, 0xFF000000u));
    // Placed here, the 4 x 2 surfaces cover x 10 to 13 and y 20 to 21.
    const PixelPoint at{10, 20};

    struct PointCase {
        const char* name;
        bool opaqueSurface;
        uint32_t threshold;
        PixelPoint point;
        bool hit;
    };
    // Opaque surfaces accept x 14, one past their last column, while transparent ones do not. For
    // transparent pixels an alpha above the threshold hits, and an equal alpha hits only with a
    // non-zero colour: 0x40000000 misses at 0x40, 0xFF102030 hits at 0xFF.
    const PointCase points[] = {
        {"opaque inside", true, 0, {11, 21}, true},
        {"opaque on the right edge line", true, 0, {14, 21}, true},
        {"opaque past the edge", true, 0, {15, 21}, false},
        {"transparent on the right edge line", false, 0, {14, 21}, false},
        {"alpha above threshold", false, 0x3F, {11, 20}, true},
        {"alpha equal to threshold, colour 0", false, 0x40, {11, 20}, false},
        {"alpha equal, colour non-zero", false, 0xFF, {13, 20}, true},
        {"alpha 0", false, 0, {10, 20}, false},
        {"left of the surface", false, 0, {9, 20}, false},
    };
    for (const PointCase& c : points) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hitTestSurfacePoint(c.opaqueSurface ? *opaque : *transparent, c.threshold, at, c.point), c.hit);
    }

    struct RectCase {
        const char* name;
        bool opaqueSurface;
        uint32_t threshold;
        SRECT rect;
        bool hit;
    };
    // Rectangles follow other rules than points. One that starts at x 14 only touches the opaque
    // surface and misses, and a transparent pixel hits as soon as its alpha reaches the threshold,
    // whatever its colour. So threshold 0 hits even alpha 0, which the point test rejects.
    const RectCase rects[] = {
        {"opaque overlap", true, 0, {13, 30, 21, 30}, true},
        {"opaque touching only", true, 0, {14, 30, 21, 30}, false},
        {"transparent alpha reaches threshold", false, 0x80, {12, 13, 20, 22}, true},
        {"transparent alpha below threshold", false, 0x81, {10, 13, 20, 22}, false},
        {"threshold 0 hits alpha 0", false, 0, {10, 11, 20, 21}, true},
    };
    for (const RectCase& c : rects) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hitTestSurfaceRect(c.opaqueSurface ? *opaque : *transparent, c.threshold, at, c.rect), c.hit);
    }

    struct BitmapCase {
        const char* name;
        bool firstOpaque, secondOpaque;
        uint32_t threshold, secondThreshold;
        PixelPoint secondAt;
        bool hit;
    };
    // Two opaque surfaces hit when they merely share an edge, as at x 14. For mixed pairs only the
    // transparent side's alpha matters: at {10, 19} the second's 0xFF column lies at x 13 and its
    // lower row meets the first's row 20. At {8, 21} the opaque one reaches only columns 0 and 1
    // of the first, whose highest alpha 0x40 is below 0x41.
    const BitmapCase bitmaps[] = {
        {"opaque pair sharing an edge", true, true, 0, 0, {14, 20}, true},
        {"opaque pair apart", true, true, 0, 0, {15, 20}, false},
        // Column c of the first lies over column c + 1 of the second: 2 (0x80) over 3 (0xFF).
        {"transparent pair, strong columns overlap", false, false, 0x80, 0x80, {9, 20}, true},
        // Column c over column c - 1: the first's strong columns 2, 3 meet 0x40 and 0x80 only.
        {"transparent pair, second threshold too high", false, false, 0x80, 0x81, {11, 21}, false},
        {"opaque first, transparent second", true, false, 0, 0xFF, {10, 19}, true},
        {"transparent first, opaque second", false, true, 0xFF, 0, {12, 21}, true},
        {"transparent first misses the opaque one", false, true, 0x41, 0, {8, 21}, false},
    };
    for (const BitmapCase& c : bitmaps) {
        SCOPED_TRACE(c.name);
        auto second = c.secondOpaque ? surfaceWithWords(4, 2, 1, std::vector<uint32_t>(8, 0xFF000000u))
                                     : surfaceWithWords(4, 2, 2, alphas);
        EXPECT_EQ(hitTestSurfaces(c.firstOpaque ? *opaque : *transparent, c.threshold, at, *second, c.secondThreshold,
                                  c.secondAt),
                  c.hit);
    }
}

}  // namespace
}  // namespace lumio
