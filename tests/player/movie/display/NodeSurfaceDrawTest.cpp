// Drawing into a bitmap: a bitmap node drawn translated, scaled and rotated, nearest and smoothed,
// over a bitmap's own pixels, against cairo drawing the same pixels under the same matrix (nearest or
// bilinear) within a PSNR bound; the nodes' stage state is left as it was.
#if defined(LUMIO_HAVE_CAIRO)
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/display/NodeSurfaceDraw.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/gpu/BitmapSurface.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/render/software/support/CairoOracle.h"
#include "tests/render/software/support/RasterTestSupport.h"

namespace lumio::testing {
namespace {

constexpr int32_t kPatternSide = 12;
constexpr int32_t kCanvasSide = 40;

// An opaque pattern of blocks, smooth enough that sampling differences stay small.
std::shared_ptr<NativeBitmapData> patternBitmap() {
    auto bitmap = std::make_shared<NativeBitmapData>(13, kPatternSide, kPatternSide, false, 0);
    for (int32_t y = 0; y < kPatternSide; ++y) {
        for (int32_t x = 0; x < kPatternSide; ++x) {
            bitmap->setPixel32(x, y,
                               0xFF000000u | static_cast<uint32_t>(x * 20) << 16 | static_cast<uint32_t>(y * 20) << 8 |
                                   ((x / 4 + y / 4) % 2 == 0 ? 0xC0u : 0x40u));
        }
    }
    return bitmap;
}

struct DrawCase {
    const char* name;
    double a, b, c, d, tx, ty;  // bitmap pixels to canvas pixels
    bool smoothing;
    double leastPsnr;
};

TEST(NodeSurfaceDrawTest, BitmapsDrawLikeCairoUnderEachMatrix) {
    const double turn = std::acos(-1.0) / 6;
    const DrawCase cases[] = {
        {"translated", 1, 0, 0, 1, 7, 5, false, 60},
        {"scaled nearest", 2.5, 0, 0, 1.5, 3, 4, false, 32},
        {"scaled smoothed", 2.5, 0, 0, 1.5, 3, 4, true, 28},
        {"rotated nearest", 2 * std::cos(turn), 2 * std::sin(turn), -2 * std::sin(turn), 2 * std::cos(turn), 18, 2,
         false, 35},
        {"rotated smoothed", 2 * std::cos(turn), 2 * std::sin(turn), -2 * std::sin(turn), 2 * std::cos(turn), 18, 2,
         true, 27},
    };
    std::shared_ptr<NativeBitmapData> pattern = patternBitmap();
    TreeTestHost tree;
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterRecord record;
        record.kind = CharacterKind::BitmapObject;
        record.bitmap = std::make_shared<BitmapRef>(pattern, nullptr);
        record.bitmap->smoothing = c.smoothing;
        record.bitmap->pixelSnapping = PixelSnapping::Never;
        SObject* node = tree.node("bitmap", false);
        node->set(SObjectFlag::Visible);
        node->setCharacter(&record, static_cast<int32_t>(CharacterKind::BitmapObject));
        node->drawnBounds = SRECT{1, 2, 3, 4};

        auto canvas = MemoryBitmapSurface::create(kCanvasSide, kCanvasSide, 2);
        canvas->clearRect();
        SurfaceDrawSettings settings;
        settings.matrix.form = MATRIX::kFloatForm;
        settings.matrix.setValues(static_cast<int32_t>(std::lround(c.tx * 20)),
                                  static_cast<int32_t>(std::lround(c.ty * 20)), c.a, c.b, c.c, c.d);
        settings.clip = SRECT{0, kCanvasSide, 0, kCanvasSide};
        ASSERT_TRUE(drawIntoSurface(*node, *canvas, settings));
        EXPECT_EQ(node->drawnBounds, (SRECT{1, 2, 3, 4}));
        node->setCharacter(nullptr, SObject::kNoCharacter);

        test::CairoCanvas reference(kCanvasSide, kCanvasSide, std::nullopt);
        cairo_t* cr = reference.context();
        std::vector<uint32_t> words(static_cast<size_t>(kPatternSide) * kPatternSide);
        for (int32_t y = 0; y < kPatternSide; ++y)
            std::memcpy(&words[y * kPatternSide], pattern->row(y), kPatternSide * 4);
        cairo_surface_t* image =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(words.data()), CAIRO_FORMAT_ARGB32,
                                                kPatternSide, kPatternSide, kPatternSide * 4);
        cairo_matrix_t m;
        cairo_matrix_init(&m, c.a, c.b, c.c, c.d, c.tx, c.ty);
        cairo_set_matrix(cr, &m);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), c.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, kPatternSide, kPatternSide);
        cairo_fill(cr);
        cairo_surface_destroy(image);

        const test::ImageComparison result =
            test::compareImages(test::surfaceArgb(*canvas), reference.pixels(), kCanvasSide, kCanvasSide);
        EXPECT_GE(result.psnr, c.leastPsnr);
    }
}

}  // namespace
}  // namespace lumio::testing
#endif
