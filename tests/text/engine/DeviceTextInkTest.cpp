#include "text/engine/DeviceTextInk.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace lumio::text {
namespace {

struct Picture {
    int32_t width, height, left, top;
    std::vector<uint32_t> pixels;
    Picture(int32_t w, int32_t h, int32_t x = 0, int32_t y = 0)
        : width(w), height(h), left(x), top(y), pixels(static_cast<std::size_t>(w) * h, 0) {}
    void ink(int32_t x, int32_t y, uint32_t argb = 0xFF000000) { pixels[static_cast<std::size_t>(y) * width + x] = argb; }
    [[nodiscard]] DeviceTextSurface surface() { return {pixels.data(), width, height, width, left, top, {}}; }
};

TEST(DeviceTextInk, SmallPicturesGiveTheirTilesJoined) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> inked;
        std::vector<SurfaceRect> parts;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"a corner pixel", {{0, 0}}, {{100, 50, 8, 2}}},
        // A pixel on a tile's corner reaches the three tiles beside it: one square of four tiles.
        {"a tile corner", {{8, 4}}, {{100, 52, 16, 4}}},
        // The last tiles are cut at the picture's edges.
        {"the far corner", {{29, 10}}, {{124, 58, 6, 3}}},
        // Two columns of tiles apart: two parts, the second down to the tile row below the second mark.
        {"two marks", {{2, 1}, {20, 1}, {20, 6}}, {{100, 50, 8, 4}, {116, 50, 8, 8}}},
    };
    for (const Case& c : cases) {
        Picture picture(30, 11, 100, 50);
        for (auto [x, y] : c.inked) picture.ink(x, y);
        EXPECT_EQ(inkedParts(picture.surface()), c.parts) << c.name;
    }
}

// Every pixel that holds ink, and each of its neighbours, lies in exactly one part; every part
// lies in the picture and each of its tiles holds ink or touches it.
TEST(DeviceTextInk, PartsCoverInkAndItsNeighboursOnce) {
    std::mt19937 random(59);
    for (int round = 0; round < 40; ++round) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 70);
        const int32_t height = 1 + static_cast<int32_t>(random() % 30);
        Picture picture(width, height, -7, 3);
        const int marks = static_cast<int>(random() % 12);
        for (int i = 0; i < marks; ++i) {
            picture.ink(static_cast<int32_t>(random() % width), static_cast<int32_t>(random() % height),
                        static_cast<uint32_t>(random() | 1));
        }
        const std::vector<SurfaceRect> parts = inkedParts(picture.surface());
        std::vector<int> covered(static_cast<std::size_t>(width) * height, 0);
        for (const SurfaceRect& part : parts) {
            const int32_t x0 = part.left - picture.left, y0 = part.top - picture.top;
            ASSERT_TRUE(x0 >= 0 && y0 >= 0 && part.width > 0 && part.height > 0 && x0 + part.width <= width &&
                        y0 + part.height <= height);
            for (int32_t y = y0; y < y0 + part.height; ++y) {
                for (int32_t x = x0; x < x0 + part.width; ++x) ++covered[static_cast<std::size_t>(y) * width + x];
            }
        }
        const auto inkNear = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
            for (int32_t y = std::max(y0 - 1, 0); y <= std::min(y1 + 1, height - 1); ++y) {
                for (int32_t x = std::max(x0 - 1, 0); x <= std::min(x1 + 1, width - 1); ++x) {
                    if (picture.pixels[static_cast<std::size_t>(y) * width + x] != 0) return true;
                }
            }
            return false;
        };
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const int count = covered[static_cast<std::size_t>(y) * width + x];
                EXPECT_LE(count, 1) << "round " << round << " at " << x << "," << y;
                if (inkNear(x, y, x, y)) {
                    EXPECT_EQ(count, 1) << "round " << round << " at " << x << "," << y;
                }
                // A covered pixel's tile holds ink or touches it.
                if (count == 1) {
                    const int32_t tx = x / 8 * 8, ty = y / 2 * 2;
                    EXPECT_TRUE(inkNear(tx, ty, std::min(tx + 7, width - 1), std::min(ty + 1, height - 1)))
                        << "round " << round << " at " << x << "," << y;
                }
            }
        }
    }
}

// Searched only over rectangles holding every inked pixel (overlapping, crossing the surface's
// edges), the parts are those of the whole surface.
TEST(DeviceTextInk, PartsFoundInTheDrawnRectanglesEqualTheWholeSurfaces) {
    std::mt19937 random(61);
    for (int round = 0; round < 40; ++round) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 70);
        const int32_t height = 1 + static_cast<int32_t>(random() % 30);
        Picture picture(width, height, 5, -9);
        std::vector<SurfaceRect> drawn;
        const int marks = static_cast<int>(random() % 12);
        for (int i = 0; i < marks; ++i) {
            const auto x = static_cast<int32_t>(random() % width), y = static_cast<int32_t>(random() % height);
            picture.ink(x, y, static_cast<uint32_t>(random() | 1));
            const auto before = static_cast<int32_t>(random() % 12), after = static_cast<int32_t>(random() % 12);
            drawn.push_back({picture.left + x - before, picture.top + y - after / 3, before + 1 + after,
                             after / 3 + 1 + before / 3});
        }
        EXPECT_EQ(inkedParts(picture.surface(), drawn), inkedParts(picture.surface())) << "round " << round;
    }
}

}  // namespace
}  // namespace lumio::text
