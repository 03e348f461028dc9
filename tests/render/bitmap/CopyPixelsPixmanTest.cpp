// BitmapData's copyPixels and fillRect pixel work against pixman: the rectangle copy replacing or
// compositing over the destination, with and without an alpha bitmap, equals pixman's SRC and OVER
// composites of the same premultiplied pixels within rounding; fills equal pixman_fill.
#ifdef LUMIO_HAVE_CAIRO
#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "render/bitmap/CopyRect.h"
#include "tests/render/bitmap/SurfaceTestSupport.h"

namespace lumio {
namespace {

using PixmanImage = std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)>;

// The image wraps the words without copying them: compositing into it changes the caller's vector,
// which must outlive the image. The stride here is in bytes, four per pixel.
PixmanImage pixmanImage(std::vector<uint32_t>& words, int32_t width, int32_t height, pixman_format_code_t format) {
    return PixmanImage(pixman_image_create_bits(format, width, height, words.data(), width * 4), &pixman_image_unref);
}

// Compares each 8-bit channel separately, so a carry between channels cannot distort the result:
// 0x80402010 against 0x8041200 gives 16, from the lowest channel.
int32_t largestChannelDifference(uint32_t a, uint32_t b) {
    int32_t largest = 0;
    for (int32_t shift = 0; shift < 32; shift += 8) {
        largest = std::max(
            largest, std::abs(static_cast<int32_t>((a >> shift) & 0xff) - static_cast<int32_t>((b >> shift) & 0xff)));
    }
    return largest;
}

TEST(CopyPixelsPixman, CopiesEqualPixmanCompositesWithinRounding) {
    constexpr int32_t kSide = 24;
    // Given as xmin, xmax, ymin, ymax with exclusive ends: 16 x 19 pixels. From each of the three
    // different origins it stays inside the 24 x 24 surfaces, so no clipping takes part, and a
    // mixed-up offset would show.
    const SRECT sourceRect{3, 19, 2, 21};
    const PixelPoint destPoint{5, 1};
    const PixelPoint alphaPoint{1, 2};
    for (const bool replace : {true, false}) {
        for (const bool masked : {false, true}) {
            std::vector<uint32_t> source = bitmaptest::arbitraryPremultipliedWords(kSide * kSide, 11);
            std::vector<uint32_t> dest = bitmaptest::arbitraryPremultipliedWords(kSide * kSide, 12);
            std::vector<uint32_t> alpha = bitmaptest::arbitraryPremultipliedWords(kSide * kSide, 13);
            auto sourceSurface = bitmaptest::surfaceWithWords(kSide, kSide, 2, source);
            auto destSurface = bitmaptest::surfaceWithWords(kSide, kSide, 2, dest);
            auto alphaSurface = bitmaptest::surfaceWithWords(kSide, kSide, 2, alpha);
            (void)copyRect(CopySource::fromSurface(*sourceSurface), *destSurface, sourceRect, destPoint,
                           masked ? alphaSurface.get() : nullptr, masked ? &alphaPoint : nullptr, replace, nullptr,
                           nullptr);

            // Wrapped only after copyRect has run; from here on pixman's result replaces the
            // starting pixels in dest.
            PixmanImage src = pixmanImage(source, kSide, kSide, PIXMAN_a8r8g8b8);
            PixmanImage dst = pixmanImage(dest, kSide, kSide, PIXMAN_a8r8g8b8);
            PixmanImage mask = pixmanImage(alpha, kSide, kSide, PIXMAN_a8r8g8b8);
            // Without component alpha, pixman takes just the alpha channel of the mask image. The
            // mask origin has no effect when the mask is null.
            pixman_image_composite32(replace ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, src.get(), masked ? mask.get() : nullptr,
                                     dst.get(), sourceRect.xmin, sourceRect.ymin, alphaPoint.x, alphaPoint.y,
                                     destPoint.x, destPoint.y, sourceRect.xmax - sourceRect.xmin,
                                     sourceRect.ymax - sourceRect.ymin);
            const std::vector<uint32_t> ours = bitmaptest::surfaceWords(*destSurface);
            int32_t worst = 0;
            // Covers the whole surface, so a stray write outside the copied rectangle counts as a
            // difference too.
            for (size_t i = 0; i < ours.size(); ++i)
                worst = std::max(worst, largestChannelDifference(ours[i], dest[i]));
            // The alpha bitmap scales with a shift where pixman divides by 255: up to three rounding steps.
            EXPECT_LE(worst, masked ? 3 : 1) << "replace " << replace << " masked " << masked;
        }
    }
}

TEST(CopyPixelsPixman, FillsEqualPixmanFill) {
    constexpr int32_t kWidth = 13, kHeight = 9;
    std::vector<uint32_t> words = bitmaptest::arbitraryPremultipliedWords(kWidth * kHeight, 21);
    auto surface = bitmaptest::surfaceWithWords(kWidth, kHeight, 2, words);
    // The rectangle sticks out past the left and bottom edges: x from -3 to 7 and y from 2 to 40
    // must clip to 7 x 7 pixels at (0, 2).
    fillSurfaceRect(surface.get(), SRECT{-3, 7, 2, 40}, 0x80402010u);
    // pixman_fill does no clipping, so it gets the clipped rectangle. Its stride counts 32-bit
    // words, not bytes, and it returns false when it cannot do the fill, which would leave nothing
    // to compare with.
    ASSERT_TRUE(pixman_fill(words.data(), kWidth, 32, 0, 2, 7, kHeight - 2, 0x80402010u));
    // Exact equality, as a fill stores the given word with no rounding; the pixels around the
    // rectangle must be unchanged as well.
    EXPECT_EQ(bitmaptest::surfaceWords(*surface), words);
}

}  // namespace
}  // namespace lumio
#endif
