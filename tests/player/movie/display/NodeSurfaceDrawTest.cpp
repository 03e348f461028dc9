// Drawing into a bitmap: a bitmap node drawn translated, scaled and rotated, nearest and smoothed, and
// rotated at each draw quality, over a bitmap's own pixels, against cairo drawing the same pixels under
// the same matrix (nearest or bilinear) within a PSNR bound measured by ImageMagick's compare; the
// nodes' stage state is left as it was.
#if defined(LUMIO_HAVE_CAIRO)
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/display/NodeSurfaceDraw.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/render/software/support/CairoOracle.h"
#include "tests/render/software/support/RasterTestSupport.h"
#include "tests/support/ImageMagickRun.h"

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

// The pattern drawn by a bitmap node under the case's matrix at a quality, and by cairo (its fill's
// edges anti-aliased as given): ImageMagick's PSNR of the two, none without ImageMagick. The node's
// drawn bounds are left as they were.
std::optional<double> drawnPsnrAgainstCairo(TreeTestHost& tree, const std::shared_ptr<NativeBitmapData>& pattern,
                                            const DrawCase& c, RasterQuality quality, cairo_antialias_t antialias) {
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
    settings.factor = quality.factor;
    settings.linear = quality.linear;
    EXPECT_TRUE(drawIntoSurface(*node, *canvas, settings));
    EXPECT_EQ(node->drawnBounds, (SRECT{1, 2, 3, 4}));
    node->setCharacter(nullptr, SObject::kNoCharacter);

    test::CairoCanvas reference(kCanvasSide, kCanvasSide, std::nullopt);
    cairo_t* cr = reference.context();
    cairo_set_antialias(cr, antialias);
    std::vector<uint32_t> words(static_cast<size_t>(kPatternSide) * kPatternSide);
    for (int32_t y = 0; y < kPatternSide; ++y) std::memcpy(&words[y * kPatternSide], pattern->row(y), kPatternSide * 4);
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

    return test::imageMagickPsnr(test::surfaceArgb(*canvas), reference.pixels(), kCanvasSide, kCanvasSide);
}

// A third of a right angle, doubled in size: no edge of the drawn square lies on a pixel boundary.
const double kDrawnRotatedA = 2 * std::cos(std::acos(-1.0) / 6), kDrawnRotatedB = 2 * std::sin(std::acos(-1.0) / 6);

TEST(NodeSurfaceDrawTest, BitmapsDrawLikeCairoUnderEachMatrix) {
    const DrawCase cases[] = {
        {"translated", 1, 0, 0, 1, 7, 5, false, 60},
        {"scaled nearest", 2.5, 0, 0, 1.5, 3, 4, false, 32},
        {"scaled smoothed", 2.5, 0, 0, 1.5, 3, 4, true, 28},
        {"rotated nearest", kDrawnRotatedA, kDrawnRotatedB, -kDrawnRotatedB, kDrawnRotatedA, 18, 2, false, 35},
        {"rotated smoothed", kDrawnRotatedA, kDrawnRotatedB, -kDrawnRotatedB, kDrawnRotatedA, 18, 2, true, 27},
    };
    // At the draw's own supersampling.
    const SurfaceDrawSettings defaults;
    std::shared_ptr<NativeBitmapData> pattern = patternBitmap();
    TreeTestHost tree;
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> psnr = drawnPsnrAgainstCairo(
            tree, pattern, c, RasterQuality{defaults.factor, defaults.linear}, CAIRO_ANTIALIAS_DEFAULT);
        ASSERT_TRUE(psnr) << "ImageMagick's compare did not run";
        EXPECT_GE(*psnr, c.leastPsnr);
    }
}

// The qualities differ only where an edge crosses a pixel: the rotated draws at each. "LOW" does not
// supersample, so its edges are compared with cairo's aliased fill; the finer the supersampling, the
// closer the nearest draw comes to cairo's anti-aliased edges. "BEST" draws as "HIGH" with smoothing.
TEST(NodeSurfaceDrawTest, RotatedBitmapsDrawLikeCairoAtEachQuality) {
    struct QualityCase {
        const char* quality;
        cairo_antialias_t antialias;
        double leastNearestPsnr, leastSmoothedPsnr;
    };
    const QualityCase cases[] = {
        {"LOW", CAIRO_ANTIALIAS_NONE, 24.5, 23.5},
        {"MEDIUM", CAIRO_ANTIALIAS_DEFAULT, 30, 27},
        {"HIGH", CAIRO_ANTIALIAS_DEFAULT, 43.5, 29.5},
        {"8X8", CAIRO_ANTIALIAS_DEFAULT, 45.5, 29.5},
        {"16X16", CAIRO_ANTIALIAS_DEFAULT, 47, 29.5},
        {"8X8LINEAR", CAIRO_ANTIALIAS_DEFAULT, 45.5, 29.5},
        {"16X16LINEAR", CAIRO_ANTIALIAS_DEFAULT, 46.5, 29.5},
    };
    std::shared_ptr<NativeBitmapData> pattern = patternBitmap();
    TreeTestHost tree;
    for (const QualityCase& q : cases) {
        SCOPED_TRACE(q.quality);
        RasterQuality quality{};
        ASSERT_TRUE(rasterQualityFromName(q.quality, quality));
        for (const bool smoothing : {false, true}) {
            SCOPED_TRACE(smoothing ? "smoothed" : "nearest");
            const DrawCase rotated{
                "", kDrawnRotatedA, kDrawnRotatedB, -kDrawnRotatedB, kDrawnRotatedA, 18, 2, smoothing, 0};
            const std::optional<double> psnr = drawnPsnrAgainstCairo(tree, pattern, rotated, quality, q.antialias);
            ASSERT_TRUE(psnr) << "ImageMagick's compare did not run";
            EXPECT_GE(*psnr, smoothing ? q.leastSmoothedPsnr : q.leastNearestPsnr);
        }
    }
}

}  // namespace
}  // namespace lumio::testing
#endif
