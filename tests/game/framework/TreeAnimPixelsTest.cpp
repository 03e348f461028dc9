// The tree-animation player's frames through the GPU painter (treeanim_pixels.ls, played by lumio in
// direct mode) against cairo's drawing of the same quads: the trees that tree_records.py worked out
// for the animation "nested" (treetests.txt beside the movie: every part's matrix in its group and
// its alpha), composed here down the groups, each image a solid-colour quad of the size and colour
// the file gives, drawn aliased as the GPU rasterises. Rotated, scaled and nested parts with opacity,
// over several frames of key and update records; PSNR from ImageMagick's compare.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kSide = 128;
constexpr int kFrames = 14;
constexpr uint32_t kBackground = 0x202020;
// Where the movie puts its player: scaled by 2, at (24, 16).
constexpr std::array<double, 6> kPlayer{2, 0, 0, 2, 24, 16};

struct Quad {
    double width;
    double height;
    uint32_t rgb;
};

// a, b, c, d, tx, ty: (x, y) goes to (a x + c y + tx, b x + d y + ty).
using Affine = std::array<double, 6>;

Affine times(const Affine& outer, const Affine& inner) {
    return {outer[0] * inner[0] + outer[2] * inner[1], outer[1] * inner[0] + outer[3] * inner[1],
            outer[0] * inner[2] + outer[2] * inner[3], outer[1] * inner[2] + outer[3] * inner[3],
            outer[0] * inner[4] + outer[2] * inner[5] + outer[4], outer[1] * inner[4] + outer[3] * inner[5] + outer[5]};
}

struct Trees {
    std::map<std::string, Quad> quads;
    std::vector<std::vector<std::string>> nestedFrames;
};

Trees readTrees(const fs::path& file) {
    Trees trees;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "image") {
            std::string name, colour;
            double pivotX = 0, pivotY = 0;
            Quad quad{};
            words >> name >> pivotX >> pivotY >> quad.width >> quad.height >> colour;
            quad.rgb = static_cast<uint32_t>(std::strtoul(colour.c_str(), nullptr, 16));
            trees.quads[name] = quad;
        } else if (kind == "frame") {
            std::string animation;
            int frame = 0;
            std::size_t parts = 0;
            words >> animation >> frame >> parts;
            std::vector<std::string> lines(parts);
            for (std::string& part : lines) std::getline(in, part);
            if (animation == "nested") trees.nestedFrames.push_back(lines);
        }
    }
    return trees;
}

// One frame's tree drawn with cairo: each part's matrix composed with its group's, alphas multiplied.
void writeCairoTree(const Trees& trees, const std::vector<std::string>& parts, const fs::path& file) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    cairo_t* cr = cairo_create(picture);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, ((kBackground >> 16) & 0xff) / 255.0, ((kBackground >> 8) & 0xff) / 255.0, (kBackground & 0xff) / 255.0);
    cairo_paint(cr);
    std::vector<std::pair<Affine, double>> groups{{kPlayer, 1.0}};
    for (const std::string& line : parts) {
        std::istringstream words(line);
        std::size_t depth = 0;
        std::string kind, name;
        Affine local{};
        double alpha = 1;
        words >> depth >> kind >> name >> local[0] >> local[1] >> local[2] >> local[3] >> local[4] >> local[5] >> alpha;
        groups.resize(depth + 1);
        const Affine world = times(groups[depth].first, local);
        const double worldAlpha = groups[depth].second * alpha;
        if (kind == "group") {
            groups.emplace_back(world, worldAlpha);
            continue;
        }
        const Quad& quad = trees.quads.at(name);
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, world[0], world[1], world[2], world[3], world[4], world[5]);
        cairo_save(cr);
        cairo_transform(cr, &matrix);
        cairo_rectangle(cr, 0, 0, quad.width, quad.height);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, ((quad.rgb >> 16) & 0xff) / 255.0, ((quad.rgb >> 8) & 0xff) / 255.0, (quad.rgb & 0xff) / 255.0, worldAlpha);
        cairo_fill(cr);
    }
    cairo_surface_write_to_png(picture, file.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
}

double psnr(const fs::path& frame, const fs::path& oracle) {
    // compare prints the PSNR on standard error ("inf" for equal pictures); the frame's alpha is left out.
    const fs::path colour = oracle.string() + ".frame.png";
    shelltest::commandOutput("convert '" + frame.string() + "' -alpha off '" + colour.string() + "' 2>&1");
    const std::string text = shelltest::commandOutput("compare -metric PSNR '" + colour.string() + "' '" + oracle.string() + "' null: 2>&1");
    return text.rfind("inf", 0) == 0 ? 1000.0 : std::strtod(text.c_str(), nullptr);
}

fs::path framePath(const fs::path& dir, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    return dir / name;
}

// Every animation frame must be in one of the run's pictures: the movie draws one a frame from
// whenever its context comes, so which picture holds which frame is left to the pictures.
TEST(TreeAnimPixelsTest, PartsDrawWhereCairoDrawsTheTreesTheWriterWorkedOut) {
    shelltest::ScratchDirectory scratch;
    const fs::path movie = buildPath(TREEANIM_PIXELS_MOVIE);
    int status = -1;
    // The run gets a home and data directory of its own, so that it leaves no storage in the user's.
    fs::create_directories(scratch.path() / "home");
    fs::create_directories(scratch.path() / "data");
    const std::string privateDirs = "MESA_SHADER_CACHE_DIR=\"${MESA_SHADER_CACHE_DIR:-$HOME/.cache}\" HOME='" +
                                    (scratch.path() / "home").string() + "' XDG_DATA_HOME='" +
                                    (scratch.path() / "data").string() + "' ";
    const std::string output = shelltest::commandOutput(
        privateDirs + "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames " + std::to_string(kFrames) +
            " --size 128x128 --png '" + scratch.path().string() + "' '" + movie.string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    ASSERT_NE(output.find("drew the 7 frames of nested"), std::string::npos) << output;
    const Trees trees = readTrees(movie.parent_path() / "treetests.txt");
    ASSERT_EQ(trees.nestedFrames.size(), 7u);
    for (std::size_t k = 0; k < trees.nestedFrames.size(); ++k) {
        const fs::path oracle = scratch.path() / ("cairo-" + std::to_string(k) + ".png");
        writeCairoTree(trees, trees.nestedFrames[k], oracle);
        double best = 0;
        for (int png = 0; png < kFrames; ++png) best = std::max(best, psnr(framePath(scratch.path(), png), oracle));
        EXPECT_GE(best, 35.0) << "animation frame " << k;
    }
}

}  // namespace
}  // namespace lumio::testing
