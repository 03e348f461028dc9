// Targets with a GPU companion: shapes are refused while it answers, paints start from
// transparent rows, and the locked-area paint reports what it painted; solid rectangles are filled
// straight in only on targets without one (and only where a paint fills whole pixels).
#include <gtest/gtest.h>

#include <functional>

#include "render/gpu/GpuTextureView.h"
#include "support/RasterTestSupport.h"

namespace lumio::test {
namespace {

// A 32-bit surface whose companion can be switched on and off, recording the painted rectangles.
class CompanionSurface final : public BitmapSurface, public GpuTextureView {
public:
    CompanionSurface(int32_t width, int32_t height)
        : BitmapSurface(nullptr, width, height, 2, kSurfaceFlagCpuMemory),
          storage_(static_cast<size_t>(width) * height, kUnpainted) {
        auto* bytes = reinterpret_cast<uint8_t*>(storage_.data());
        setBacking(bytes, width * 4, bytes + storage_.size() * 4);
    }
    static constexpr uint32_t kUnpainted = 0xff123456;

    [[nodiscard]] bool isValid() const override { return true; }
    [[nodiscard]] GpuTextureView* gpuTextureView() override { return companionOn ? this : nullptr; }
    void markPainted(const SRECT& pixels, uint64_t dirtyArgument) override { reports.push_back({pixels, dirtyArgument}); }

    bool companionOn = false;
    std::vector<std::pair<SRECT, uint64_t>> reports;

private:
    std::vector<uint32_t> storage_;
};

// A solid fill in a straight ARGB colour, prepared for the rasteriser.
std::unique_ptr<RColor> solidFill(Rasterizer& rasterizer, uint32_t argb) {
    auto fill = std::make_unique<RColor>();
    fill->setSolid(nullptr, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                   static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
    fill->order = 1;
    fill->prepare(&rasterizer);
    return fill;
}

struct CompanionCanvas {
    CompanionSurface surface{8, 2};
    Rasterizer rasterizer;
    std::vector<std::unique_ptr<RColor>> fills;
    std::vector<std::unique_ptr<REdgeList>> edges;

    explicit CompanionCanvas(int32_t factor) {
        rasterizer.setTarget(&surface, nullptr, factor);
        rasterizer.reset();
    }
    // A solid rectangle over pixel columns x0..x1-1 of both rows.
    bool columns(int32_t x0, int32_t x1, uint32_t argb) {
        std::unique_ptr<RColor> fill = solidFill(rasterizer, argb);
        const int32_t f = rasterizer.factor();
        auto list = std::make_unique<REdgeList>();
        list->addLine({x0 * f, 0}, {x0 * f, 2 * f}, fill.get());
        list->addLine({x1 * f, 2 * f}, {x1 * f, 0}, fill.get());
        const bool added = rasterizer.addShapeEdges(list->head(), fill.get());
        fills.push_back(std::move(fill));
        edges.push_back(std::move(list));
        return added;
    }
    uint32_t at(int32_t x, int32_t y) { return surfaceArgb(surface)[static_cast<size_t>(y) * 8 + x]; }
};

TEST(RasterizerCompanionTest, LockedAreaPaintClearsPaintsAndReports) {
    for (const int32_t factor : {1, 4}) {
        CompanionCanvas c(factor);
        ASSERT_TRUE(c.columns(1, 3, 0xffff0000));
        ASSERT_TRUE(c.columns(5, 7, 0x80000000));
        // Without a companion the locked-area paint leaves the work pending.
        c.rasterizer.paintLockedArea();
        EXPECT_TRUE(c.rasterizer.pending());
        EXPECT_TRUE(c.surface.reports.empty());

        c.surface.companionOn = true;
        c.rasterizer.setDirtyArgument(77);
        EXPECT_FALSE(c.columns(0, 8, 0xff00ff00)) << "shapes are refused while the companion answers";
        c.rasterizer.paintLockedArea();
        EXPECT_FALSE(c.rasterizer.pending());
        ASSERT_EQ(c.surface.reports.size(), 1u);
        EXPECT_EQ(c.surface.reports[0].first, (SRECT{1, 7, 0, 2}));
        EXPECT_EQ(c.surface.reports[0].second, 77u);
        struct Expect {
            int32_t x;
            uint32_t argb;
        };
        // Outside the area the target keeps its pixels; inside, uncovered pixels are cleared and
        // the half-transparent black lies over the cleared row, not over white.
        const Expect expected[] = {{0, CompanionSurface::kUnpainted}, {1, 0xffff0000}, {2, 0xffff0000}, {3, 0},
                                   {4, 0},  {5, 0x80000000}, {6, 0x80000000}, {7, CompanionSurface::kUnpainted}};
        for (const Expect& e : expected) {
            for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(c.at(e.x, y), e.argb) << "x " << e.x << " factor " << factor;
        }
    }
}

TEST(RasterizerCompanionTest, FirstPassStartsFromTransparent) {
    CompanionCanvas c(1);
    ASSERT_TRUE(c.columns(0, 8, 0x80000000));
    c.surface.companionOn = true;
    c.rasterizer.paintAll();
    EXPECT_EQ(c.at(3, 1), 0x80000000u);
    EXPECT_TRUE(c.surface.reports.empty());
}

// A solid rectangle is filled straight into the target only where a paint of it alone would fill
// its pixels whole, and then as that paint would: a solid fill of this rasteriser, opaque or
// source-over, on 32-bit pixels without a GPU companion, at a factor of 4 or below, over a target
// read from with nothing pending. Anywhere else nothing is filled and the fill reports it.
TEST(RasterizerCompanionTest, SolidRectanglesAreFilledStraightInOnlyWhereAPaintFillsWholePixels) {
    Rasterizer other;
    const std::unique_ptr<MemoryBitmapSurface> sixteenBit =
        MemoryBitmapSurface::create(8, 2, static_cast<uint32_t>(SurfaceFormat::Rgb565));
    ASSERT_NE(sixteenBit, nullptr);
    struct Case {
        const char* what;
        int32_t factor;
        uint32_t argb;
        bool direct;  // fillsSolidRectDirectly's answer
        bool filled;
        std::function<void(CompanionCanvas&, std::unique_ptr<RColor>&)> change;
    };
    const auto none = [](CompanionCanvas&, std::unique_ptr<RColor>&) {};
    const Case cases[] = {
        {"factor 1", 1, 0xff00ff00, true, true, none},
        {"factor 4", 4, 0xff00ff00, true, true, none},
        {"translucent", 4, 0x8000ff00, true, true, none},
        {"factor 8", 8, 0xff00ff00, false, false, none},
        {"factor 16", 16, 0xff00ff00, false, false, none},
        {"a GPU companion", 4, 0xff00ff00, false, false,
         [](CompanionCanvas& c, std::unique_ptr<RColor>&) { c.surface.companionOn = true; }},
        {"a 16-bit target", 4, 0xff00ff00, false, false,
         [&sixteenBit](CompanionCanvas& c, std::unique_ptr<RColor>& fill) {
             c.rasterizer.setTarget(sixteenBit.get(), nullptr, 4);
             fill = solidFill(c.rasterizer, 0xff00ff00);
         }},
        {"a gradient", 4, 0xff00ff00, false, false,
         [](CompanionCanvas&, std::unique_ptr<RColor>& fill) { fill->setFillKind(FillKind::Gradient); }},
        {"a fill of another rasteriser", 4, 0xff00ff00, false, false,
         [&other](CompanionCanvas&, std::unique_ptr<RColor>& fill) { fill = solidFill(other, 0xff00ff00); }},
        {"a blend above source-over", 4, 0x8000ff00, false, false,
         [](CompanionCanvas&, std::unique_ptr<RColor>& fill) { fill->mode = kModeSourceOver + 1; }},
        {"shapes pending under it", 4, 0xff00ff00, true, false,
         [](CompanionCanvas& c, std::unique_ptr<RColor>&) { (void)c.columns(4, 8, 0xff0000ff); }},
        {"a target not read from", 4, 0xff00ff00, true, false,
         [](CompanionCanvas& c, std::unique_ptr<RColor>&) { c.rasterizer.setReadsTarget(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompanionCanvas canvas(c.factor);
        ASSERT_TRUE(canvas.columns(0, 2, 0xff000000));
        canvas.rasterizer.paintAll();
        std::unique_ptr<RColor> fill = solidFill(canvas.rasterizer, c.argb);
        c.change(canvas, fill);
        EXPECT_EQ(canvas.rasterizer.fillsSolidRectDirectly(*fill), c.direct);
        BitmapSurface& target = *canvas.rasterizer.surface();
        const std::vector<uint32_t> before = surfaceArgb(target);
        const SolidRectFill rect{fill.get(), {1, 5, 0, 2}};
        EXPECT_EQ(canvas.rasterizer.fillSolidRects({&rect, 1}), c.filled);
        if (!c.filled) {
            EXPECT_EQ(surfaceArgb(target), before);
            continue;
        }
        // The same rectangle painted by the rasteriser over the same first paint.
        CompanionCanvas painted(c.factor);
        ASSERT_TRUE(painted.columns(0, 2, 0xff000000));
        painted.rasterizer.paintAll();
        ASSERT_TRUE(painted.columns(1, 5, c.argb));
        painted.rasterizer.paintAll();
        EXPECT_EQ(surfaceArgb(canvas.surface), surfaceArgb(painted.surface));
        EXPECT_NE(surfaceArgb(canvas.surface), before);
    }
}

// What is pending is painted before a rectangle filled straight in only where it meets it, and
// dropped unpainted only under an opaque rectangle that covers all of it; either way the pixels are
// those of a paint of it followed by the rectangle.
TEST(RasterizerCompanionTest, PendingWorkIsPaintedFirstOnlyUnderARectangleAndDroppedUnderAnOpaqueOne) {
    struct Case {
        const char* what;
        uint32_t argb;
        SRECT pixels;
        bool paintedFirst;  // paintsBefore's answer
        bool dropped;
    };
    const Case cases[] = {
        {"opaque over all of it", 0xff00ff00, {1, 6, 0, 2}, true, true},
        {"opaque over the whole target", 0xff00ff00, {0, 8, 0, 2}, true, true},
        {"opaque over part of it", 0xff00ff00, {2, 6, 0, 2}, true, false},
        {"translucent over all of it", 0x8000ff00, {1, 6, 0, 2}, true, false},
        {"beside it", 0x8000ff00, {6, 8, 0, 2}, false, false},
    };
    for (const int32_t factor : {1, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            CompanionCanvas canvas(factor);
            CompanionCanvas painted(factor);
            for (CompanionCanvas* each : {&canvas, &painted}) {
                ASSERT_TRUE(each->columns(0, 8, 0xff000000));
                each->rasterizer.paintAll();
                ASSERT_TRUE(each->columns(1, 3, 0xffff0000));
                ASSERT_TRUE(each->columns(4, 6, 0x800000ff));
            }
            std::unique_ptr<RColor> fill = solidFill(canvas.rasterizer, c.argb);
            const SolidRectFill rect{fill.get(), c.pixels};
            EXPECT_EQ(canvas.rasterizer.paintsBefore({&rect, 1}), c.paintedFirst);
            EXPECT_EQ(canvas.rasterizer.dropPendingHiddenBy(*fill, c.pixels), c.dropped);
            EXPECT_NE(canvas.rasterizer.pending(), c.dropped);
            EXPECT_NE(canvas.rasterizer.fillSolidRects({&rect, 1}), c.paintedFirst && !c.dropped);
            if (c.paintedFirst && !c.dropped) {
                canvas.rasterizer.paintAll();
                ASSERT_TRUE(canvas.rasterizer.fillSolidRects({&rect, 1}));
            }
            canvas.rasterizer.paintAll();
            painted.rasterizer.paintAll();
            std::unique_ptr<RColor> same = solidFill(painted.rasterizer, c.argb);
            const SolidRectFill again{same.get(), c.pixels};
            ASSERT_TRUE(painted.rasterizer.fillSolidRects({&again, 1}));
            EXPECT_EQ(surfaceArgb(canvas.surface), surfaceArgb(painted.surface));
        }
    }
}

}  // namespace
}  // namespace lumio::test
