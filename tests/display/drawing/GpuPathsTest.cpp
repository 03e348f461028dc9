/*
 * Records drawing calls in a GraphicsCommandList, converts the list with buildGpuPaths, and checks
 * the groups, styles and triangle meshes that result. A fake path builder stands in for the
 * renderer: it logs its calls as text and hands out groups that keep the styles given to them. The
 * last test goes through gpuPathsFor instead, which stores the built paths in the list per mode
 * until a geometry call drops them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/drawing/GpuPaths.h"
#include "display/drawing/GraphicsCalls.h"
#include "render/software/BitmapStore.h"

namespace lumio {
namespace {

// The GPU renderer's path builder as a recording: every call as a line of text, and a group per
// beginGroup/finishGroup that is empty when no segment was given.
class RecordingPathGroup final : public GPUPathGroup {
public:
    // The segment count is fixed when the group is made, and it alone decides isEmpty; styles
    // added later do not matter.
    explicit RecordingPathGroup(int32_t segments) : segments_(segments) {}
    [[nodiscard]] bool isEmpty() const override { return segments_ == 0; }
    // Takes ownership of the descriptor and keeps it with its index in call order, so tests can
    // look at it after the build through the position in the vector.
    void setFillStyle(int32_t index, std::unique_ptr<GPURenderParams> style) override {
        fillStyles.emplace_back(index, std::move(style));
    }
    void setLineStyle(int32_t index, std::unique_ptr<GPULineParams> style) override {
        lineStyles.emplace_back(index, std::move(style));
    }
    std::vector<std::pair<int32_t, std::unique_ptr<GPURenderParams>>> fillStyles;
    std::vector<std::pair<int32_t, std::unique_ptr<GPULineParams>>> lineStyles;
    int32_t segments_;
};

class RecordingPathBuilder final : public GPUPathBuilder {
public:
    // Only the segment counter restarts here. The call log runs on across groups and across
    // builds, so a count taken from it covers all that this builder has seen.
    void beginGroup(int32_t, int32_t) override {
        calls.push_back("begin");
        segments_ = 0;
    }
    // Passes on the segments counted since beginGroup. The counter is not reset here, so a group
    // must be opened before its segments are drawn.
    std::unique_ptr<GPUPathGroup> finishGroup() override {
        calls.push_back("finish");
        return std::make_unique<RecordingPathGroup>(segments_);
    }
    void setFill0(int32_t style, int32_t evenOdd) override {
        calls.push_back("fill " + std::to_string(style) + " " + std::to_string(evenOdd));
    }
    void setLine(int32_t style) override { calls.push_back("line " + std::to_string(style)); }
    // A move is logged but is not a segment: a group that got nothing but moves reports itself
    // empty.
    void moveTo(int32_t x, int32_t y) override { calls.push_back("move " + std::to_string(x) + " " + std::to_string(y)); }
    void lineTo(int32_t x, int32_t y) override {
        ++segments_;
        calls.push_back("lineto " + std::to_string(x) + " " + std::to_string(y));
    }
    void curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y) override {
        ++segments_;
        calls.push_back("curve " + std::to_string(cx) + " " + std::to_string(cy) + " " + std::to_string(x) + " " +
                        std::to_string(y));
    }
    std::vector<std::string> calls;

private:
    int32_t segments_ = 0;
};

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
// Prefixes must be chosen with care: "line" also matches "lineto", and "fill 1" would match a
// style 10.
size_t countCalls(const RecordingPathBuilder& b, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& c : b.calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// The width is in pixels; the GPU line style holds twips, 20 to a pixel, so 2 comes out as 40.
LineStyleCallArgs gpuLineStyle(double width) {
    LineStyleCallArgs args;
    args.thickness = width;
    return args;
}

TEST(GpuPathsTest, GroupsStayBoundedByLineMovesNotBySegments) {
    struct Case {
        const char* name;
        int moves;
        int linesPerMove;
        size_t groups;
    };
    // The first case puts 513 moves in one group and the other 87 in the next. The last one draws
    // as many segments as the first but with a single move, which shows that segments do not count
    // towards the limit.
    const Case cases[] = {
        {"600 line-only moves: the 514th starts a second group", 600, 1, 2},
        {"513 moves stay in one group", 513, 1, 1},
        {"600 lines after one move", 1, 600, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsCommandList list(nullptr);
        ASSERT_FALSE(graphicsLineStyle(list, gpuLineStyle(2)));
        for (int m = 0; m < c.moves; ++m) {
            ASSERT_FALSE(graphicsMoveTo(list, m, 0));
            for (int l = 0; l < c.linesPerMove; ++l) ASSERT_FALSE(graphicsLineTo(list, m + l, 10 + l));
        }
        RecordingPathBuilder builder;
        const auto paths = buildGpuPaths(list, builder);
        EXPECT_EQ(paths->entries().size(), c.groups);
        for (const auto& entry : paths->entries()) {
            // The cast holds because every group here was made by
            // RecordingPathBuilder::finishGroup. A null group stays null through it and is caught
            // by the next check.
            auto* group = static_cast<RecordingPathGroup*>(entry.group.get());
            ASSERT_NE(group, nullptr);
            // Styles belong to a group, so a second group must be given the line style again;
            // without it, its strokes would have none.
            EXPECT_FALSE(group->lineStyles.empty());
            EXPECT_EQ(group->lineStyles.front().second->width, 40.0f);
        }
    }
}

TEST(GpuPathsTest, FillsBecomeStyleDescriptors) {
    GraphicsCommandList list(nullptr);
    ASSERT_FALSE(graphicsBeginFill(list, 0x336699, 0.5));
    ASSERT_FALSE(graphicsDrawRect(list, 0, 0, 10, 10));
    GradientCallArgs gradient;
    gradient.type = "radial";
    const std::vector<uint32_t> colors = {0xFF0000, 0x0000FF};
    gradient.colors = colors;
    gradient.spreadMethod = "reflect";
    ASSERT_FALSE(graphicsGradientFill(list, gradient, false));
    ASSERT_FALSE(graphicsDrawRect(list, 20, 0, 10, 10));
    ASSERT_FALSE(graphicsEndFill(list));
    RecordingPathBuilder builder;
    const auto paths = buildGpuPaths(list, builder);
    // A change of fill does not open a new group; both fills are styles of the same one, in the
    // order they were begun.
    ASSERT_EQ(paths->entries().size(), 1u);
    auto* group = static_cast<RecordingPathGroup*>(paths->entries()[0].group.get());
    ASSERT_EQ(group->fillStyles.size(), 2u);
    EXPECT_EQ(group->fillStyles[0].second->kind, GPUFillKind::Solid);
    // The colour is packed as alpha, red, green, blue. Alpha 0.5 gives 127.5 of 255, which is cut
    // down to 127, or 0x7F.
    EXPECT_EQ(group->fillStyles[0].second->color, 0x7F336699u);
    auto* radial = static_cast<GPUGradientParams*>(group->fillStyles[1].second.get());
    EXPECT_EQ(radial->kind, GPUFillKind::Gradient);
    EXPECT_EQ(radial->gradientType, 2);  // a spread radial gradient is drawn as a focal one
    EXPECT_EQ(radial->spread, 2);
    EXPECT_EQ(radial->stopCount, 2u);
    // The first fill's square is closed before the second fill begins.
    EXPECT_EQ(countCalls(builder, "fill 1"), 1u);
    EXPECT_EQ(countCalls(builder, "fill 2"), 1u);
}

TEST(GpuPathsTest, CubicCurvesBecomeUniformQuadraticPieces) {
    GraphicsCommandList list(nullptr);
    ASSERT_FALSE(graphicsBeginFill(list, 0, 1));
    ASSERT_FALSE(graphicsMoveTo(list, 0, 0));
    // Coordinates are in pixels. The curve starts at the pen, (0,0), and ends at (0,100), which
    // the builder sees as (0,2000) in twips.
    ASSERT_FALSE(graphicsCubicCurveTo(list, 100, 0, 100, 100, 0, 100));
    RecordingPathBuilder builder;
    (void)buildGpuPaths(list, builder);
    const size_t pieces = countCalls(builder, "curve");
    EXPECT_GE(pieces, 2u);
    // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, while 6 & 5 is
    // 4. Zero would pass as well, which is why at least two pieces are asked for first.
    EXPECT_EQ(pieces & (pieces - 1), 0u);  // a power of two: one depth for every piece
    // The last piece ends on the cubic's anchor.
    std::string last;
    for (const std::string& c : builder.calls) {
        if (c.rfind("curve", 0) == 0) last = c;
    }
    // The last seven characters are the whole end point; the leading space makes sure that x is 0
    // and not a number ending in 0.
    EXPECT_EQ(last.substr(last.size() - 7), " 0 2000");
}

// Stroked, triangles with texture values keep their mesh and have their stroke drawn by a group
// before it; without, they are one group, filled as a path is and stroked.
TEST(GpuPathsTest, BitmapTrianglesWithoutALineBecomeOneTexturedMesh) {
    const uint32_t pixel = 0xFF808080;
    // Twelve coordinates are six points, so with no index list they form two triangles. The
    // texture values below are two per point.
    const std::vector<double> vertices = {0, 0, 10, 0, 0, 10, 10, 10, 20, 10, 10, 20};
    const std::vector<double> uvt = {0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1};
    struct Case {
        bool stroked;
        bool mapped;
        size_t meshes;
        size_t groups;
    };
    for (const Case c : {Case{false, false, 1, 0}, Case{false, true, 1, 0}, Case{true, false, 0, 1}, Case{true, true, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "stroked " << c.stroked << " mapped " << c.mapped);
        GraphicsCommandList list(nullptr);
        ASSERT_FALSE(graphicsBitmapFill(list, {false, BitmapStore::fromArgb(1, 1, &pixel, false)}, std::nullopt, true,
                                        false, false));
        // The line style has to be recorded before the triangles, since it applies to what is
        // drawn after it.
        if (c.stroked) {
            ASSERT_FALSE(graphicsLineStyle(list, gpuLineStyle(1)));
        }
        ASSERT_FALSE(graphicsDrawTriangles(list, vertices, std::nullopt,
                                           c.mapped ? std::optional<std::span<const double>>(uvt) : std::nullopt,
                                           std::nullopt));
        RecordingPathBuilder builder;
        const auto paths = buildGpuPaths(list, builder);
        size_t meshes = 0, groups = 0;
        bool meshAfterGroup = false;
        for (const auto& entry : paths->entries()) {
            meshes += entry.triangles ? 1 : 0;
            groups += entry.group ? 1 : 0;
            // The groups counter already includes the current entry, so this turns true for a mesh
            // that comes with or after a group. Entries are drawn in order, so what comes later
            // lies on top.
            meshAfterGroup = meshAfterGroup || (entry.triangles && groups > 0);
        }
        EXPECT_EQ(meshes, c.meshes);
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(meshAfterGroup, c.meshes == 1 && c.groups == 1) << "the stroke lies below the mesh";
    }
}

TEST(GpuPathsTest, CachesAreKeptPerModeUntilTheGeometryChanges) {
    GraphicsCommandList list(nullptr);
    ASSERT_FALSE(graphicsBeginFill(list, 0, 1));
    ASSERT_FALSE(graphicsDrawRect(list, 0, 0, 10, 10));
    RecordingPathBuilder builder;
    GPUPathList* first = gpuPathsFor(list, 0, builder);
    ASSERT_NE(first, nullptr);
    // The same pointer means that nothing was rebuilt. Mode 1 has a slot of its own, and filling
    // it leaves the mode 0 paths alive, so the addresses must differ.
    EXPECT_EQ(gpuPathsFor(list, 0, builder), first);
    EXPECT_NE(gpuPathsFor(list, 1, builder), first);
    EXPECT_TRUE(list.gpuCached());
    ASSERT_FALSE(graphicsBeginFill(list, 0xFF, 1));  // a fill alone keeps them
    EXPECT_TRUE(list.gpuCached());
    // The line destroys the cached paths, so first must not be used beyond this point.
    ASSERT_FALSE(graphicsLineTo(list, 5, 5));
    EXPECT_FALSE(list.gpuCached());
    // Every shape made of segments drops them as well: a square and a rounded one drawn after the paths
    // were built are in the paths built next.
    for (const auto& draw : {+[](GraphicsCommandList& l) { return graphicsDrawRect(l, 20, 20, 5, 5); },
                             +[](GraphicsCommandList& l) { return graphicsDrawRoundRect(l, 40, 40, 10, 10, 6, 6); }}) {
        // Paths are built again on each pass; otherwise the list would already be without a cache
        // and the check below would prove nothing.
        ASSERT_NE(gpuPathsFor(list, 0, builder), nullptr);
        // The unary plus turned each captureless lambda into a plain function pointer, which gives
        // both entries in the braces one type.
        ASSERT_FALSE(draw(list));
        EXPECT_FALSE(list.gpuCached());
    }
}

}  // namespace
}  // namespace lumio
