// The player's stage drawn through its view by the lumio program: a movie of shapes under nested
// transforms, colour transforms and a mask, rendered headless with each display, and read back from
// the frame pictures, against cairo drawing the same scene from the movie's numbers.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/player/view/StageFramePicture.h"
#include "tests/render/software/support/CairoOracle.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kSceneWidth = 96;
constexpr int32_t kSceneHeight = 72;

// A placement matrix as the movie stores it: x' = a x + c y + tx, y' = b x + d y + ty (pixels).
struct ScenePlacement {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

void applyScenePlacement(cairo_t* cr, const ScenePlacement& p) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, p.a, p.b, p.c, p.d, p.tx, p.ty);
    cairo_transform(cr, &m);
}

// The movie's shapes in their own pixels (tests/player/view/fixtures/stage_scene.json).
void sceneWedge(cairo_t* cr) {  // shape 1
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 30, 4);
    cairo_curve_to(cr, 30 + 2.0 / 3 * (20 - 30), 4 + 2.0 / 3 * (20 - 4), 6 + 2.0 / 3 * (20 - 6), 26 + 2.0 / 3 * (20 - 26),
                   6, 26);
    cairo_close_path(cr);
}
void sceneRound(cairo_t* cr) {  // shape 2: four quadratic quarters
    const double points[][4] = {{20, 0, 20, 10}, {20, 20, 10, 20}, {0, 20, 0, 10}, {0, 0, 10, 0}};
    double x = 10, y = 0;
    cairo_move_to(cr, x, y);
    for (const auto& q : points) {
        const double cx = q[0], cy = q[1], ex = q[2], ey = q[3];
        cairo_curve_to(cr, x + 2.0 / 3 * (cx - x), y + 2.0 / 3 * (cy - y), ex + 2.0 / 3 * (cx - ex),
                       ey + 2.0 / 3 * (cy - ey), ex, ey);
        x = ex, y = ey;
    }
    cairo_close_path(cr);
}

// cairo's picture: white stage; the sprite at depth 1 with its two children under the sprite's alpha
// of 0.75; the square at depth 3 inside the mask at depth 2; the round shape at depth 4.
std::vector<uint32_t> cairoStageScene() {
    test::CairoCanvas canvas(kSceneWidth, kSceneHeight, 0xffffff);
    cairo_t* cr = canvas.context();
    const double spriteAlpha = 191.0 / 255;  // alpha multiplier 192/256 of an opaque colour
    const ScenePlacement sprite{1.25, 0, 0, 1.25, 8, 6};
    cairo_save(cr);
    applyScenePlacement(cr, sprite);
    sceneWedge(cr);
    cairo_set_source_rgba(cr, 0xc0 / 255.0, 0x20 / 255.0, 0x40 / 255.0, spriteAlpha);
    cairo_fill(cr);
    // The inner sprite, then its round shape: red raised by 60, green halved.
    applyScenePlacement(cr, ScenePlacement{0.75, 0.25, -0.25, 0.75, 30, 10});
    applyScenePlacement(cr, ScenePlacement{1, 0, 0, 1, 4, 2});
    sceneRound(cr);
    cairo_set_source_rgba(cr, (0x20 + 60) / 255.0, (0x60 / 2) / 255.0, 0xc0 / 255.0, spriteAlpha);
    cairo_fill(cr);
    cairo_restore(cr);
    // The mask: a 30 x 20 rectangle at (50, 36) over the 40 x 40 square at (46, 30).
    cairo_save(cr);
    cairo_rectangle(cr, 50, 36, 30, 20);
    cairo_clip(cr);
    cairo_rectangle(cr, 46, 30, 40, 40);
    cairo_set_source_rgb(cr, 0x20 / 255.0, 0xa0 / 255.0, 0x40 / 255.0);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    applyScenePlacement(cr, ScenePlacement{1, 0, 0, 1.5, 70, 4});
    sceneRound(cr);
    cairo_set_source_rgb(cr, 0x20 / 255.0, 0x60 / 255.0, 0xc0 / 255.0);
    cairo_fill(cr);
    cairo_restore(cr);
    return canvas.pixels();
}

struct StageRun {
    int status = -1;
    std::string errors;
    std::vector<uint32_t> lastFrame;
    int32_t width = 0, height = 0;
};

StageRun runStageScene(const std::string& render) {
    shelltest::ScratchDirectory scratch;
    StageRun run;
    run.errors = shelltest::commandOutput("'" + buildPath(LUMIO_COMMAND).string() + "' --headless --render " + render +
                                              " --frames 3 --size " + std::to_string(kSceneWidth) + "x" +
                                              std::to_string(kSceneHeight) + " --png '" + scratch.path().string() +
                                              "' '" + buildPath(STAGE_SCENE_MOVIE).string() + "' 2>&1 >/dev/null",
                                          &run.status);
    run.lastFrame = readStageFrame(scratch.path() / "frame-000002.png", run.width, run.height);
    return run;
}

// The CPU rasteriser's tolerance against cairo: its coverage is sampled 4 x 4 per pixel, so edge
// pixels may differ by what one sample row or column covers; interiors only by alpha rounding.
constexpr int32_t kStageInteriorTolerance = 2;
constexpr int32_t kStageEdgeTolerance = 255 / 4 + 12;
// The gpu display draws the tree through the GL render interface into a target multisampled at the
// stage quality's level, four samples a pixel here: an edge pixel may differ by one sample's share.
constexpr int32_t kGpuStageEdgeTolerance = 255 / 4 + 14;

TEST(StageRenderTest, TheStageEqualsCairosSceneOnEveryDisplay) {
    const std::vector<uint32_t> expected = cairoStageScene();
    for (const char* render : {"cpu", "direct", "gpu"}) {
        SCOPED_TRACE(render);
        const StageRun run = runStageScene(render);
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(run.width, kSceneWidth);
        ASSERT_EQ(run.height, kSceneHeight);
        const test::ImageComparison c = test::compareImages(run.lastFrame, expected, kSceneWidth, kSceneHeight);
        EXPECT_LE(c.maxInteriorDiff, kStageInteriorTolerance);
        EXPECT_LE(c.maxEdgeDiff, std::string_view(render) == "gpu" ? kGpuStageEdgeTolerance : kStageEdgeTolerance);
        EXPECT_GE(c.psnr, 30.0);
    }
}

}  // namespace
}  // namespace lumio::testing
