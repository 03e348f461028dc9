// Text fields reach the frame: the frame movie (tests/libs/scenegraph/text/frame.ls) draws
// "AVATAR Test" in the Pillow-made test font at (4, 8) and a TrueType field below it. The top of the
// last frame must equal cairo's composite of the sheet's glyph rectangles at the places read here from
// testfont.xml (pen from 0, kerning before each glyph, x and y offsets, advances), over the stage
// colour; and the last frame, drawn on the context made after the movie disposed its first, must
// equal a frame of the first context (PSNR from ImageMagick's compare).
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "tests/player/view/StageFramePicture.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 128;
constexpr int32_t kHeight = 64;
// The bitmap-font field's rows.
constexpr int32_t kBitmapTextHeight = 32;
constexpr int kFrames = 10;
// A frame drawn on the first context (the movie disposes it after its fourth frame drawn).
constexpr int kFirstContextFrame = 5;
constexpr double kFieldX = 4;
constexpr double kFieldY = 8;
constexpr const char* kText = "AVATAR Test";

struct Glyph {
    double x, y, width, height, xOffset, yOffset, xAdvance;
};

struct Font {
    std::map<int, Glyph> glyphs;
    std::map<std::pair<int, int>, double> kernings;
};

double attribute(const std::string& element, const std::string& name) {
    std::smatch match;
    const std::regex pattern("\\b" + name + "=\"(-?[0-9.]+)\"");
    return std::regex_search(element, match, pattern) ? std::strtod(match[1].str().c_str(), nullptr) : 0.0;
}

Font readFont(const fs::path& xml) {
    std::ifstream in(xml);
    std::stringstream text;
    text << in.rdbuf();
    const std::string description = text.str();
    Font font;
    const std::regex element("<(char|kerning) [^>]*>");
    for (auto it = std::sregex_iterator(description.begin(), description.end(), element); it != std::sregex_iterator();
         ++it) {
        const std::string e = it->str();
        if ((*it)[1] == "char") {
            font.glyphs[int(attribute(e, "id"))] = {attribute(e, "x"),       attribute(e, "y"),
                                                    attribute(e, "width"),   attribute(e, "height"),
                                                    attribute(e, "xoffset"), attribute(e, "yoffset"),
                                                    attribute(e, "xadvance")};
        } else {
            font.kernings[{int(attribute(e, "first")), int(attribute(e, "second"))}] = attribute(e, "amount");
        }
    }
    return font;
}

void writeCairoComposite(const fs::path& sheetPng, const Font& font, const fs::path& file) {
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(sheetPng.c_str());
    ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kBitmapTextHeight);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_rgb(cr, 0x20 / 255.0, 0x20 / 255.0, 0x20 / 255.0);
    cairo_paint(cr);
    double pen = 0;
    int previous = -1;
    for (const char* c = kText; *c; ++c) {
        const int code = static_cast<unsigned char>(*c);
        const Glyph& glyph = font.glyphs.at(code);
        auto kerning = font.kernings.find({previous, code});
        if (kerning != font.kernings.end()) pen += kerning->second;
        const double x = kFieldX + pen + glyph.xOffset;
        const double y = kFieldY + glyph.yOffset;
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sheet);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_matrix_t toSheet;
        cairo_matrix_init_translate(&toSheet, glyph.x - x, glyph.y - y);
        cairo_pattern_set_matrix(pattern, &toSheet);
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, x, y, glyph.width, glyph.height);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
        pen += glyph.xAdvance;
        previous = code;
    }
    cairo_surface_write_to_png(picture, file.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    cairo_surface_destroy(sheet);
}

fs::path framePath(const fs::path& dir, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", index);
    return dir / name;
}

// compare prints the PSNR on standard error ("inf" for equal pictures).
double psnr(const fs::path& a, const fs::path& b) {
    const std::string text = shelltest::commandOutput("compare -metric PSNR '" + a.string() + "' '" + b.string() +
                                                      "' null: 2>&1");
    return text.rfind("inf", 0) == 0 ? 1000.0 : std::strtod(text.c_str(), nullptr);
}

TEST(BitmapTextFrameTest, TextFieldsDrawTheGlyphsAndSurviveANewContext) {
    shelltest::ScratchDirectory scratch;
    int status = -1;
    const fs::path movie = buildPath(SKYLARK_TEXT_FRAME_MOVIE);
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames " +
            std::to_string(kFrames) + " --size 128x64 --png '" + scratch.path().string() + "' '" + movie.string() +
            "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    const fs::path frame = framePath(scratch.path(), kFrames - 1);
    int32_t width = 0, height = 0;
    (void)readStageFrame(frame, width, height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);

    const fs::path oracle = scratch.path() / "cairo.png";
    const fs::path fonts = movie.parent_path();
    writeCairoComposite(fonts / "testfont.png", readFont(fonts / "testfont.xml"), oracle);
    const fs::path top = scratch.path() / "top.png";
    shelltest::commandOutput("convert '" + frame.string() + "' -crop 128x32+0+0 +repage '" + top.string() + "' 2>&1");
    EXPECT_GE(psnr(top, oracle), 40.0);
    EXPECT_GE(psnr(frame, framePath(scratch.path(), kFirstContextFrame)), 40.0);
}

}  // namespace
}  // namespace lumio::testing
