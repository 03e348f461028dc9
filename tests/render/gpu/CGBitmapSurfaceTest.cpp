/*
 * Checks which requests yield a CGBitmapSurface and how its bitmap context describes the pixels. A
 * surface either has pixels of its own, with a context from the start, or wraps outside pixels,
 * whose context appears only after they are set. Drawing through the context and reading through
 * the lock must reach the same memory.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <vector>

#include "render/gpu/CGBitmapSurface.h"

namespace lumio {
namespace {

TEST(CGBitmapSurfaceTest, RequestsAndContextsByFormat) {
    // Each refused request has a single bad argument: no CPU memory flag, an unsupported format,
    // or a zero width.
    EXPECT_EQ(CGBitmapSurface::create(nullptr, 8, 8, 2, 0), nullptr);
    EXPECT_EQ(CGBitmapSurface::create(nullptr, 8, 8, 3, kSurfaceFlagCpuMemory), nullptr);
    EXPECT_EQ(CGBitmapSurface::create(nullptr, 0, 8, 2, kSurfaceFlagCpuMemory), nullptr);
    // Format 0 packs 5-bit components into 2 bytes, while 1 and 2 share one 4-byte layout. The odd
    // width of 7 would reveal row padding: format 0 must give exactly 14 bytes.
    struct Case {
        uint32_t format;
        int32_t bitsPerComponent;
        uint32_t bitmapInfo;
        int32_t rowBytes;
    } cases[] = {
        {0, 5, SurfaceBitmapContext::kLittle16SkipFirst, 2 * 7},
        {1, 8, SurfaceBitmapContext::kLittle32SkipFirst, 4 * 7},
        {2, 8, SurfaceBitmapContext::kLittle32SkipFirst, 4 * 7},
    };
    for (const Case& c : cases) {
        const auto surface = CGBitmapSurface::create(nullptr, 7, 5, c.format, kSurfaceFlagCpuMemory);
        ASSERT_NE(surface, nullptr) << c.format;
        const SurfaceBitmapContext* context = surface->context();
        ASSERT_NE(context, nullptr);
        EXPECT_TRUE(surface->hasPixels());
        EXPECT_EQ(context->bitsPerComponent, c.bitsPerComponent);
        EXPECT_EQ(context->bitmapInfo, c.bitmapInfo);
        EXPECT_EQ(context->rowBytes, c.rowBytes);
        EXPECT_EQ(surface->rowBytes(), c.rowBytes);
        EXPECT_EQ(context->width, 7);
        EXPECT_EQ(context->height, 5);
    }
}

// The platform draws through the context (cairo standing in for it) and the engine reads the same
// pixels through the surface's lock.
TEST(CGBitmapSurfaceTest, PlatformDrawingLandsInTheSurfacePixels) {
    const auto surface = CGBitmapSurface::create(nullptr, 16, 12, 2, kSurfaceFlagCpuMemory);
    ASSERT_NE(surface, nullptr);
    const SurfaceBitmapContext* context = surface->context();
    ASSERT_NE(context, nullptr);
    // Cairo rejects a stride that does not suit it, so this is settled before it is handed the
    // memory. Here both are 64.
    ASSERT_EQ(context->rowBytes, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, 16));
    // Cairo draws straight into the context's memory and does not own it, so the surface has to
    // outlive this wrapper.
    cairo_surface_t* painted = cairo_image_surface_create_for_data(context->pixels, CAIRO_FORMAT_ARGB32, context->width,
                                                                   context->height, context->rowBytes);
    cairo_t* cr = cairo_create(painted);
    cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
    // The arguments are x, y, width and height, so columns 2 to 5 and rows 3 to 7 are filled.
    cairo_rectangle(cr, 2, 3, 4, 5);
    cairo_fill(cr);
    cairo_destroy(cr);
    // The flush makes cairo finish any pending drawing before the bytes are read directly.
    cairo_surface_flush(painted);
    cairo_surface_destroy(painted);

    ASSERT_TRUE(surface->lock());
    const uint8_t* bits = surface->lockedBits();
    ASSERT_NE(bits, nullptr);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            uint32_t word = 0;
            // Copying the bytes avoids reading them through a wrongly typed pointer. Cairo stores
            // ARGB32 in native byte order, so alpha is the top byte of the word.
            std::memcpy(&word, bits + y * surface->rowBytes() + x * 4, 4);
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
            // Premultiplied half-transparent red.
            EXPECT_EQ(word, inside ? 0x80800000u : 0u) << x << "," << y;
        }
    }
    surface->unlock();
}

TEST(CGBitmapSurfaceTest, OutsidePixelsGetTheirContextOnceSet) {
    // With the wrapped flag the surface starts without pixels, and both context getters return
    // null until outside pixels are given.
    const auto surface =
        CGBitmapSurface::create(nullptr, 6, 4, 1, kSurfaceFlagCpuMemory | kSurfaceFlagContextWrapped);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->hasPixels());
    EXPECT_EQ(surface->context(), nullptr);
    EXPECT_EQ(surface->contextForExternalPixels(), nullptr);
    std::vector<uint8_t> outside(6 * 4 * 4);
    surface->setExternalPixels(outside.data());
    const SurfaceBitmapContext* first = surface->contextForExternalPixels();
    ASSERT_NE(first, nullptr);
    // The context points at the caller's buffer, not at a copy, so the buffer must live as long as
    // the context is used.
    EXPECT_EQ(first->pixels, outside.data());
    EXPECT_EQ(first->rowBytes, 24);
    EXPECT_EQ(first->width, 6);
    // A second request returns the same context object instead of building another.
    EXPECT_EQ(surface->contextForExternalPixels(), first);
    surface->releaseExternalContext();
    // After the release the context is not rebuilt from the earlier pixels.
    EXPECT_EQ(surface->contextForExternalPixels(), nullptr);

    // A surface with its own pixels has no outside context.
    const auto own = CGBitmapSurface::create(nullptr, 6, 4, 1, kSurfaceFlagCpuMemory);
    own->setExternalPixels(outside.data());
    EXPECT_EQ(own->contextForExternalPixels(), nullptr);
}

}  // namespace
}  // namespace lumio
