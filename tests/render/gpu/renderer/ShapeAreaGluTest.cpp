// Tessellated fill areas against the GLU tessellator's triangles of the same outlines, under both
// fill rules. Compiled on its own: the GLU header brings desktop GL declarations.
#include <gtest/gtest.h>

#include "support/TestShapes.h"

#include <array>
#include <memory>

#ifdef LUMIO_HAVE_GLU
#include <GL/glu.h>
#endif

namespace lumio::test {
namespace {

#ifdef LUMIO_HAVE_GLU
// Collects GLU's triangles (fans and strips expanded) and sums their area.
struct GluAreaCollector {
    // Set by the begin callback before the run's vertices arrive. The initial 0 is GL_POINTS,
    // which matches none of the cases in flushRun and so adds no area.
    GLenum mode = 0;
    std::vector<std::array<double, 2>> run;
    // Each combined vertex has its own heap block, so the address handed to GLU stays good when
    // this vector grows.
    std::vector<std::unique_ptr<std::array<GLdouble, 3>>> combined;
    double area = 0;

    void flushRun() {
        auto tri = [&](const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c) {
            // The absolute value makes winding irrelevant. Strip triangles alternate in direction,
            // and signed areas would cancel.
            area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) * 0.5;
        };
        for (size_t i = 2; i < run.size(); ++i) {
            // Separate triangles end at indices 2, 5, 8 and so on, so six vertices give two
            // triangles; fans and strips give one for each vertex from the third on.
            if (mode == GL_TRIANGLES && i % 3 == 2) tri(run[i - 2], run[i - 1], run[i]);
            if (mode == GL_TRIANGLE_FAN) tri(run[0], run[i - 1], run[i]);
            if (mode == GL_TRIANGLE_STRIP) tri(run[i - 2], run[i - 1], run[i]);
        }
        // The next primitive must start again at index 0, or its first triangles would use this
        // run's points.
        run.clear();
    }
};

void APIENTRY gluAreaBegin(GLenum mode, void* data) { static_cast<GluAreaCollector*>(data)->mode = mode; }
void APIENTRY gluAreaVertex(void* vertex, void* data) {
    // The pointer is either the data argument of gluTessVertex or what the combine callback stored
    // in *out, so both have to point at plain doubles.
    const auto* v = static_cast<const GLdouble*>(vertex);
    static_cast<GluAreaCollector*>(data)->run.push_back({v[0], v[1]});
}
void APIENTRY gluAreaEnd(void* data) { static_cast<GluAreaCollector*>(data)->flushRun(); }
// New vertices at crossings live in the collector until the polygon is done.
void APIENTRY gluAreaCombine(const GLdouble coords[3], void* [4], const GLfloat[4], void** out, void* data) {
    auto& combined = static_cast<GluAreaCollector*>(data)->combined;
    combined.push_back(
        std::make_unique<std::array<GLdouble, 3>>(std::array<GLdouble, 3>{coords[0], coords[1], coords[2]}));
    *out = combined.back()->data();
}

double gluArea(const std::vector<TestOutline>& outlines, bool evenOdd) {
    GLUtesselator* tess = gluNewTess();
    GluAreaCollector collector;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<void(APIENTRY*)()>(gluAreaBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void(APIENTRY*)()>(gluAreaVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<void(APIENTRY*)()>(gluAreaEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(APIENTRY*)()>(gluAreaCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, evenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    // Filled completely before the first gluTessVertex, because GLU keeps the pointers until the
    // polygon ends and a later push_back could move the array.
    std::vector<std::array<GLdouble, 3>> coords;
    for (const TestOutline& o : outlines) {
        for (const auto& p : o) coords.push_back({double(p.first), double(p.second), 0.0});
    }
    gluTessBeginPolygon(tess, &collector);
    size_t at = 0;
    for (const TestOutline& o : outlines) {
        gluTessBeginContour(tess);
        for (size_t i = 0; i < o.size(); ++i, ++at) gluTessVertex(tess, coords[at].data(), coords[at].data());
        gluTessEndContour(tess);
    }
    // Self-crossing outlines are resolved by now at the latest, so coords and collector must both
    // outlive this call.
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return collector.area;
}
#endif

TEST(ShapeTessellationArea, AgreesWithTheGluTessellator) {
#ifndef LUMIO_HAVE_GLU
    GTEST_SKIP() << "no GLU tessellator";
#else
    struct Case {
        const char* what;
        std::vector<TestOutline> outlines;
    };
    // The two holes tell the rules apart: in the same direction even-odd gives 90000 - 10000 =
    // 80000 and non-zero 90000, in the opposite direction both give 80000. The bow tie covers
    // 20000, though its signed area is 0.
    const Case cases[] = {
        {"square", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}},
        {"pentagram", {pentagramOutline(500, 500, 400)}},
        {"square with a square hole, same direction",
         {{{0, 0}, {300, 0}, {300, 300}, {0, 300}}, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}}},
        {"square with a square hole, opposite direction",
         {{{0, 0}, {300, 0}, {300, 300}, {0, 300}}, {{100, 100}, {100, 200}, {200, 200}, {200, 100}}}},
        {"bow tie", {{{0, 0}, {200, 200}, {200, 0}, {0, 200}}}},
        {"overlapping triangles", {{{0, 0}, {300, 0}, {150, 300}}, {{0, 200}, {300, 200}, {150, -100}}}},
    };
    for (const Case& c : cases) {
        for (bool evenOdd : {true, false}) {
            const std::unique_ptr<GPUShape> shape = polygonShape(c.outlines, evenOdd);
            ASSERT_TRUE(shape->prepare(1));
            const double reference = gluArea(c.outlines, evenOdd);
            // One part in ten thousand plus one unit: the square of 10000 may be off by 2.
            EXPECT_NEAR(meshArea(*shape), reference, reference * 1e-4 + 1.0)
                << c.what << (evenOdd ? " even-odd" : " non-zero");
        }
    }
#endif
}

}  // namespace
}  // namespace lumio::test
