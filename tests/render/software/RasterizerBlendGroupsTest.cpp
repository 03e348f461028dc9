// Fills nested in blend groups, painted by the rasteriser, against the same groups composited
// apart by pixman: each group's fills over transparent, then the group blended onto what is below.
#include <gtest/gtest.h>

#if LUMIO_HAVE_CAIRO

#include <pixman.h>

#include "render/software/RBlendGroup.h"
#include "support/RasterTestSupport.h"

namespace lumio::test {
namespace {

// Shared by the surface and the pixman canvases, so their pixel arrays match index by index.
constexpr int32_t kGroupSceneSize = 40;

// The max sides are exclusive: xmin 4 and xmax 28 cover 24 columns.
struct RectFill {
    SRECT rect;       // pixels
    uint32_t color;   // premultiplied ARGB
};

// A pixman image of the size of the scene.
struct PixmanCanvas {
    // Must stay declared before image, whose initialiser takes this buffer's address. Copying a
    // canvas would leave two owners of one image reference, so canvases are passed by reference.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kGroupSceneSize * kGroupSceneSize, 0);
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kGroupSceneSize, kGroupSceneSize, pixels.data(), kGroupSceneSize * 4);
    ~PixmanCanvas() { pixman_image_unref(image); }

    void fillRect(const RectFill& f, pixman_op_t op = PIXMAN_OP_OVER) {
        // Multiplying by 257 widens 8 bits to pixman's 16 exactly: 0xff becomes 0xffff and 0x20
        // becomes 0x2020.
        pixman_color_t c{static_cast<uint16_t>(((f.color >> 16) & 0xff) * 257), static_cast<uint16_t>(((f.color >> 8) & 0xff) * 257),
                         static_cast<uint16_t>((f.color & 0xff) * 257), static_cast<uint16_t>((f.color >> 24) * 257)};
        pixman_image_t* solid = pixman_image_create_solid_fill(&c);
        pixman_image_composite32(op, solid, nullptr, image, 0, 0, 0, 0, f.rect.xmin, f.rect.ymin, f.rect.xmax - f.rect.xmin,
                                 f.rect.ymax - f.rect.ymin);
        pixman_image_unref(solid);
    }
    void blendOnto(PixmanCanvas& below, pixman_op_t op) const {
        pixman_image_composite32(op, image, nullptr, below.image, 0, 0, 0, 0, 0, 0, kGroupSceneSize, kGroupSceneSize);
    }
};

// Our rasteriser with a white background and fills added in order, each with its blend stack.
class GroupScene {
public:
    GroupScene() : surface_(MemoryBitmapSurface::create(kGroupSceneSize, kGroupSceneSize, 2)) {
        rasterizer_.setTarget(surface_.get(), nullptr, 4);
        // The background goes in after the reset, which would otherwise drop its edges.
        rasterizer_.reset();
        const uint8_t white[3] = {255, 255, 255};
        rasterizer_.setBackground(white, false);
    }

    // Opens a group: the next layer id and the mode.
    void open(BlendStack& stack, BlendMode mode) {
        rasterizer_.pushLayerId(stack);
        // The mode is stored at the old count, the slot of the group being opened, so the count
        // grows last.
        stack.modes[stack.count] = static_cast<uint8_t>(mode);
        ++stack.count;
    }

    void add(const RectFill& f, BlendStack* stack) {
        auto fill = std::make_unique<RColor>();
        fill->setSolid(nullptr, 0, 0, 0, 255);
        // The colour is already premultiplied, so it replaces the one setSolid made, and the mode
        // is then chosen by hand from its alpha.
        fill->color = rpixelFromArgb(f.color);
        fill->mode = (f.color >> 24) == 255 ? kModeOpaque : kModeSourceOver;
        fill->order = 1;
        fill->prepare(&rasterizer_);
        auto edges = std::make_unique<REdgeList>();
        const int32_t s = rasterizer_.factor();
        // Left side down, right side up; the horizontal sides are left out because they cross no
        // row. At factor 4, x from 4 to 28 becomes subpixel columns 16 to 112, so pixels are
        // covered whole or not at all.
        edges->addLine({f.rect.xmin * s, f.rect.ymin * s}, {f.rect.xmin * s, f.rect.ymax * s}, fill.get());
        edges->addLine({f.rect.xmax * s, f.rect.ymax * s}, {f.rect.xmax * s, f.rect.ymin * s}, fill.get());
        rasterizer_.addShapeEdges(edges->head(), fill.get(), nullptr, stack);
        // Held by pointer, the fill and its edges keep their addresses as the vectors grow and
        // stay alive until the paint.
        fills_.push_back(std::move(fill));
        edges_.push_back(std::move(edges));
    }

    std::vector<uint32_t> paint() {
        rasterizer_.paintAll();
        return surfaceArgb(*surface_);
    }

private:
    // Declared first, so it is destroyed after the rasteriser that targets it.
    std::unique_ptr<MemoryBitmapSurface> surface_;
    Rasterizer rasterizer_;
    std::vector<std::unique_ptr<RColor>> fills_;
    std::vector<std::unique_ptr<REdgeList>> edges_;
};

// Gathers the largest channel difference first, so a mismatch fails once and not per pixel. A
// difference of 2 is allowed for rounding.
void expectNear(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& expected) {
    int32_t worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, channelDiff(ours[i], expected[i]));
    EXPECT_LE(worst, 2);
}

// All three overlap at x 14 to 20, y 20 to 30, and the blue's alpha of 0xc0 lets what lies under
// it show through.
const RectFill kRed{{4, 28, 6, 30}, 0xffe02010};
const RectFill kBlue{{14, 36, 12, 34}, 0xc0102090};
const RectFill kGreen{{8, 20, 20, 38}, 0xff20c040};

TEST(RasterizerBlendGroupsTest, GroupFillsCompositeApartThenBlend) {
    struct Case {
        BlendMode mode;
        pixman_op_t op;
    };
    for (const Case& c : {Case{BlendMode::Multiply, PIXMAN_OP_MULTIPLY}, Case{BlendMode::Difference, PIXMAN_OP_DIFFERENCE},
                          Case{BlendMode::Screen, PIXMAN_OP_SCREEN}}) {
        GroupScene scene;
        scene.add(kGreen, nullptr);
        BlendStack stack;
        scene.open(stack, c.mode);
        // Both fills use the same stack and so the same layer: blue composites over red before the
        // group's mode meets the green and white below.
        scene.add(kRed, &stack);
        scene.add(kBlue, &stack);

        PixmanCanvas below, group;
        below.fillRect({{0, kGroupSceneSize, 0, kGroupSceneSize}, 0xffffffff});
        below.fillRect(kGreen);
        // The group canvas starts transparent, so pixels that no fill reaches leave the canvas
        // below unchanged.
        group.fillRect(kRed);
        group.fillRect(kBlue);
        group.blendOnto(below, c.op);
        SCOPED_TRACE(int(c.mode));
        expectNear(scene.paint(), below.pixels);
    }
}

TEST(RasterizerBlendGroupsTest, NestedGroupsBlendInsideOut) {
    // screen( green, multiply( red, blue ) ) over white
    GroupScene scene;
    BlendStack stack;
    scene.open(stack, BlendMode::Screen);
    scene.add(kGreen, &stack);
    // The copy carries the outer group along; opening the inner one on it leaves the outer stack
    // one group deep.
    BlendStack inner = stack;
    scene.open(inner, BlendMode::Multiply);
    scene.add(kRed, &inner);
    scene.add(kBlue, &inner);

    PixmanCanvas below, outer, innerGroup;
    below.fillRect({{0, kGroupSceneSize, 0, kGroupSceneSize}, 0xffffffff});
    outer.fillRect(kGreen);
    innerGroup.fillRect(kRed);
    innerGroup.fillRect(kBlue);
    // The inner group has to reach the outer canvas before that canvas is blended onto white, or
    // red and blue would be missing from the result.
    innerGroup.blendOnto(outer, PIXMAN_OP_MULTIPLY);
    outer.blendOnto(below, PIXMAN_OP_SCREEN);
    expectNear(scene.paint(), below.pixels);
}

}  // namespace
}  // namespace lumio::test

#endif
