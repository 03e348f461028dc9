#include "render/software/RecycledArgbBitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lumio {
namespace {

// Every word of a bitmap, clear or not.
bool allClear(const WritableArgbBitmap& bitmap) {
    const std::size_t words = static_cast<std::size_t>(bitmap.store->width) * bitmap.store->height;
    return std::all_of(bitmap.pixels, bitmap.pixels + words, [](uint32_t word) { return word == 0; });
}

TEST(RecycledArgbBitmaps, ABitmapAfterOneDrawnAndDroppedIsClearAndItsOwnSize) {
    // Drawn over and dropped, larger then smaller ones come back clear over the buffers given back.
    for (const auto& [width, height] : {std::pair{40, 12}, std::pair{40, 12}, std::pair{13, 7}, std::pair{64, 20}}) {
        WritableArgbBitmap bitmap = recycledClearArgb(width, height);
        ASSERT_TRUE(bitmap.store->hasPixels());
        EXPECT_EQ(bitmap.store->width, width);
        EXPECT_EQ(bitmap.store->height, height);
        EXPECT_EQ(bitmap.store->rowBytes, width * 4);
        EXPECT_TRUE(bitmap.store->transparent);
        EXPECT_EQ(bitmap.store->pixels, reinterpret_cast<const uint8_t*>(bitmap.pixels));
        EXPECT_TRUE(allClear(bitmap)) << width << " x " << height;
        std::fill(bitmap.pixels, bitmap.pixels + width * height, 0xFF102030u);
        EXPECT_EQ(bitmap.store->pixel(width - 1, height - 1), rpixelFromArgb(0xFF102030u));
    }
    // A view kept past its bitmap's other holders keeps its pixels.
    WritableArgbBitmap kept = recycledClearArgb(8, 8);
    kept.pixels[9] = 0x80402010u;
    const std::shared_ptr<const BitmapStore> view = kept.store;
    kept = {};
    const WritableArgbBitmap next = recycledClearArgb(8, 8);
    EXPECT_NE(next.pixels, reinterpret_cast<const uint32_t*>(view->pixels));
    EXPECT_EQ(view->pixel(1, 1), rpixelFromArgb(0x80402010u));
    // No pixels for an empty size.
    EXPECT_FALSE(recycledClearArgb(0, 5).store->hasPixels());
}

TEST(RecycledArgbBitmaps, TheBufferOfABitmapDroppedIsTheNextOnesOfItsSize) {
    // A size no other bitmap here asks for, so only the buffer given back fits it.
    WritableArgbBitmap first = recycledClearArgb(301, 97);
    std::fill(first.pixels, first.pixels + 301 * 97, 0xFF102030u);
    const uint32_t* words = first.pixels;
    first = {};
    const WritableArgbBitmap next = recycledClearArgb(301, 97);
    EXPECT_EQ(next.pixels, words);
    EXPECT_TRUE(allClear(next));
}

}  // namespace
}  // namespace lumio
