/*
 * Renders the same polygons with the coverage rasteriser and with FreeType's anti-aliasing
 * renderer and compares the bytes pixel by pixel. For each glyph a Polygonizer takes FreeType's
 * outline and flattens it; feed() replays the result into our rasteriser, whose pixel bounds then
 * place and size FreeType's bitmap. Flattening once, before the paths split, keeps curve handling
 * out of the comparison. One rasteriser serves all fonts and glyphs, so cells left over from an
 * earlier glyph would show up as differences.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/scaler/CoverageRasterizer.h"
#include "text/fonts/scaler/CurveFlattening.h"

namespace lumio::fonts {
namespace {

// Turns a FreeType outline (26.6, y up) into polygons in 26.6 with y pointing down: curves are
// flattened by our flattener and every point is kept on the 1/64 grid, so that both rasterisers
// receive exactly the same polygon.
class Polygonizer final : public PathSink {
public:
    // Points in 1/64 pixel with y down, one list for each Move.
    std::vector<std::vector<FT_Vector>> contours;

    // FreeType's callbacks are plain function pointers, so the object travels through the user
    // pointer as self. Each callback returns send()'s 0, as any other value would stop the
    // decomposition.
    void take(FT_Outline& outline) {
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* self) { return static_cast<Polygonizer*>(self)->send(SegmentKind::Move, {to}); };
        funcs.line_to = [](const FT_Vector* to, void* self) { return static_cast<Polygonizer*>(self)->send(SegmentKind::Line, {to}); };
        funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* self) {
            return static_cast<Polygonizer*>(self)->send(SegmentKind::Quadratic, {c, to});
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
            return static_cast<Polygonizer*>(self)->send(SegmentKind::Cubic, {c1, c2, to});
        };
        ASSERT_EQ(FT_Outline_Decompose(&outline, &funcs, this), 0);
    }

    // Every contour has to open with a Move, since line() appends to the last list.
    void move(const PathSegment& s) override { contours.push_back({point(s.x1, s.y1)}); }
    void line(const PathSegment& s) override { contours.back().push_back(point(s.x1, s.y1)); }
    // A quadratic is first raised to a cubic so that both curve kinds share one flattener, whose
    // pieces come back into this object through line().
    void quadratic(const PathSegment& s) override { ASSERT_TRUE(flattenCubic(*this, quadraticToCubic(s))); }
    void cubic(const PathSegment& s) override { ASSERT_TRUE(flattenCubic(*this, s)); }

    // Both rasterisers' inputs: ours as segments, FreeType's as an outline of on-curve points.
    void feed(PathSink& sink) const {
        for (const auto& contour : contours) {
            PathSegment segment;
            segment.kind = SegmentKind::Move;
            // 1/64 pixel to 16.16 is a factor of 1024: 64 x 1024 = 65536, one pixel.
            segment.x1 = static_cast<int32_t>(contour[0].x * 1024), segment.y1 = static_cast<int32_t>(contour[0].y * 1024);
            sink.move(segment);
            for (size_t i = 1; i < contour.size(); ++i) {
                segment.kind = SegmentKind::Line;
                segment.x1 = static_cast<int32_t>(contour[i].x * 1024), segment.y1 = static_cast<int32_t>(contour[i].y * 1024);
                sink.line(segment);
            }
        }
    }

private:
    static FT_Vector point(int32_t x, int32_t y) { return {(x + 512) >> 10, (y + 512) >> 10}; }
    // Packs one to three points into a segment, flipping y, and hands it to the inherited send(),
    // which this overload would hide without the using declaration. The segment's start is the end
    // of the previous one, kept in x_ and y_.
    int send(SegmentKind kind, std::initializer_list<const FT_Vector*> points) {
        int32_t xy[6] = {};
        int i = 0;
        for (const FT_Vector* p : points) {
            xy[i++] = static_cast<int32_t>(p->x * 1024);
            xy[i++] = static_cast<int32_t>(-p->y * 1024);
        }
        PathSegment segment;
        segment.kind = kind;
        segment.x0 = x_, segment.y0 = y_;
        segment.x1 = xy[0], segment.y1 = xy[1];
        segment.x2 = xy[2], segment.y2 = xy[3];
        segment.x3 = xy[4], segment.y3 = xy[5];
        send(segment);
        // i is now twice the number of points, so the last pair is the end point: a quadratic
        // leaves i = 4 and takes xy[2] and xy[3].
        x_ = xy[i - 2];
        y_ = xy[i - 1];
        return 0;
    }
    using PathSink::send;
    int32_t x_ = 0, y_ = 0;
};

// Renders polygons with FreeType's anti-aliasing renderer (y flipped back up).
FT_Bitmap renderWithFreeType(FT_Library library, const Polygonizer& polygons, const PixelBounds& bounds,
                             std::vector<uint8_t>& buffer) {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    for (const auto& contour : polygons.contours) {
        for (const FT_Vector& p : contour) {
            // Moves the box's lower left corner to the origin and turns y up. With bounds.bottom =
            // 3, a point at y = 64 lands at 192 - 64 = 128, two pixels above the bottom edge.
            points.push_back({p.x - bounds.left * 64, -p.y + bounds.bottom * 64});
            tags.push_back(FT_CURVE_TAG_ON);
        }
        // FreeType wants the index of the contour's last point, not a count: a first contour of
        // five points ends at 4.
        ends.push_back(static_cast<short>(points.size() - 1));
    }
    FT_Outline outline{};
    outline.n_points = static_cast<short>(points.size());
    outline.n_contours = static_cast<short>(ends.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = ends.data();
    FT_Bitmap bitmap{};
    bitmap.width = static_cast<unsigned>(bounds.right - bounds.left);
    bitmap.rows = static_cast<unsigned>(bounds.bottom - bounds.top);
    // A positive pitch stores the top row first, which matches the row order of our bitmap.
    bitmap.pitch = static_cast<int>(bitmap.width);
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    bitmap.num_grays = 256;
    // The returned bitmap points into buffer, so it is valid only until the next call refills it.
    // At least one byte is kept even for an empty box.
    buffer.assign(std::max<size_t>(size_t{bitmap.width} * bitmap.rows, 1), 0);
    bitmap.buffer = buffer.data();
    FT_Raster_Params params{};
    params.target = &bitmap;
    params.source = &outline;
    params.flags = FT_RASTER_FLAG_AA;
    EXPECT_EQ(FT_Outline_Render(library, &outline, &params), 0);
    return bitmap;
}

struct CoverageCase {
    const char* font;
    int ppem;
    bool skewed;
};

// Coverage of glyph outlines equals FreeType's anti-aliased rendering of the same outline within
// two levels in 255 per pixel.
TEST(CoverageOracle, GlyphCoverageMatchesFreeTypeWithinTwoLevels) {
    const CoverageCase cases[] = {
        {"/usr/share/fonts/opentype/freefont/FreeSans.otf", 12, false},
        {"/usr/share/fonts/opentype/freefont/FreeSerif.otf", 16, false},
        {"/usr/share/fonts/opentype/freefont/FreeSans.otf", 24, true},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 9, false},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40, true},
    };
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    testing::TestAllocator allocator;
    FontStatus status = 0;
    CoverageRasterizer rasterizer(allocator, &status);
    std::vector<uint8_t> pixels, theirPixels;
    int maxDifference = 0;
    // Ours gives each pixel its exact area a as the byte (a - (a >> 8) + 128) >> 8 (pinned by
    // CoverageRasterizerTest); FreeType quantises its cell areas and turns them into bytes with its
    // own rounding, so the two may differ by two levels where both roundings go the other way.
    constexpr int kTolerance = 2;
    for (const CoverageCase& c : cases) {
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, c.font, 0, &face), 0) << c.font;
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(c.ppem)), 0);
        // 0x4000 is 0.25 in 16.16, so a point 4 pixels up moves 1 pixel right. The shift, in 1/64
        // pixel, applies to the upright cases too.
        FT_Matrix skew{0x10000, 0x4000, 0, 0x10000};
        FT_Vector shift{13, 37};  // a fractional origin
        FT_Set_Transform(face, c.skewed ? &skew : nullptr, &shift);
        int mismatches = 0;
        for (FT_UInt glyph = 0; glyph < static_cast<FT_UInt>(face->num_glyphs) && mismatches < 3; glyph += 2) {
            ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
            Polygonizer polygons;
            polygons.take(face->glyph->outline);
            // The rasteriser reports through the address it got at construction, so clearing this
            // variable resets it for the next glyph.
            status = 0;
            rasterizer.beginRaster();
            polygons.feed(rasterizer);
            rasterizer.endRaster();
            const PixelBounds bounds = rasterizer.pixelBounds();
            pixels.assign(std::max<uint32_t>(rasterizer.rasterSize(), 1), 0);
            // Only the buffer and its size go in; renderCoverage fills in the width and height
            // that the loops below use.
            CoverageBitmap ours{pixels.data(), static_cast<uint32_t>(pixels.size()), 0, 0, 0};
            rasterizer.renderCoverage(ours);
            ASSERT_EQ(status, 0);
            // Blank glyphs such as a space leave nothing to compare, but their status has been
            // checked by now.
            if (bounds.right <= bounds.left) continue;
            const FT_Bitmap theirs = renderWithFreeType(library, polygons, bounds, theirPixels);
            for (int y = 0; y < ours.height; ++y) {
                for (int x = 0; x < ours.width; ++x) {
                    const int our = ours.pixels[y * ours.width + x], their = theirs.buffer[y * theirs.pitch + x];
                    maxDifference = std::max(maxDifference, std::abs(our - their));
                    if (std::abs(our - their) > kTolerance) {
                        ++mismatches;
                        ADD_FAILURE() << c.font << " " << c.ppem << " px glyph " << glyph << " pixel (" << x << ", "
                                      << y << "): " << our << " vs " << their;
                        // Ends the outer loop as well, so a glyph reports one pixel at most and
                        // mismatches counts glyphs.
                        y = ours.height;
                        break;
                    }
                }
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    EXPECT_LE(maxDifference, kTolerance);
}

}  // namespace
}  // namespace lumio::fonts
