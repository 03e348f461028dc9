/*
 * Compares the drawing-command rasteriser with cairo, picture against picture. A scene is a list
 * of DrawCall values: paintOurs plays it into a GraphicsCommandList, turns that into edges and
 * rasterises them, while paintCairo replays the list as cairo paths, patterns and strokes. Two
 * tests walk tables of scenes and hold the two pixel arrays to a PSNR floor and a bound on the
 * interior difference. The first draws unscaled; the second scales the node by (2, 1.5) through a
 * Scale9Mapping and gives cairo points that are already placed. The tests are compiled in just
 * when LUMIO_HAVE_CAIRO is defined.
 */
#include <gtest/gtest.h>

#if defined(LUMIO_HAVE_CAIRO)

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/drawing/DrawingEdges.h"
#include "display/drawing/GraphicsCalls.h"
#include "base/geom/Scale9Mapping.h"
#include "render/software/BitmapStore.h"
#include "tests/render/software/support/CairoOracle.h"
#include "tests/render/software/support/RasterTestSupport.h"
#include "tests/support/ImageMagickRun.h"

namespace lumio {
namespace {

// Side of the square canvas in script pixels. The shapes fit inside it also after the grid test's
// scaling, where the content edge x = 28 lands on 56.
constexpr int32_t kCanvas = 64;
// Device units per script pixel on the rasteriser's side. Drawing data counts 20 units to the
// pixel, so the scale kFactor / 20 = 0.2 turns one pixel's 20 units into 4 device units. The
// context matrix and the mapping's post matrix both need this factor, or the two would disagree on
// size.
constexpr int32_t kFactor = 4;

// One drawing call of a scene, in script pixels; both renderers play the same list.
struct DrawCall {
    enum Kind { Fill, Gradient, Bitmap, Line, MoveTo, LineTo, CurveTo, CubicTo, EndFill, Path };
    // The colour is 0xRRGGBB without an alpha byte; opacity travels separately in alpha.
    explicit DrawCall(Kind k, std::vector<double> values = {}, uint32_t rgb = 0, double opacity = 1)
        : kind(k), v(std::move(values)), color(rgb), alpha(opacity) {}
    Kind kind;
    // Read by index, so the order depends on the kind: Line {width}, Gradient {x, y, size, focal},
    // Bitmap {scale, x, y} with an optional scaleY, Path x, y pairs, and the curves their control
    // points before the end point.
    std::vector<double> v;  // coordinates, or the style's numbers
    uint32_t color = 0;
    double alpha = 1;
    std::string text;       // gradient type or path winding
    std::string caps, joints, spread;
    // For Path, one entry per x, y pair in v: 1 moves, 2 draws a line.
    std::vector<int32_t> commands;
};

DrawCall callFill(uint32_t color, double alpha = 1) { return DrawCall(DrawCall::Fill, {}, color, alpha); }
// Opacity stays at 1, which matches paintCairo drawing strokes opaque. There, a cap other than
// "none" or "square" and a joint other than "miter" or "bevel" count as round.
DrawCall callLine(double width, uint32_t color, std::string caps = "round", std::string joints = "round") {
    DrawCall c(DrawCall::Line, {width}, color);
    c.caps = std::move(caps);
    c.joints = std::move(joints);
    return c;
}
DrawCall callMoveTo(double x, double y) { return DrawCall(DrawCall::MoveTo, {x, y}); }
DrawCall callLineTo(double x, double y) { return DrawCall(DrawCall::LineTo, {x, y}); }
DrawCall callCurveTo(double cx, double cy, double x, double y) { return DrawCall(DrawCall::CurveTo, {cx, cy, x, y}); }
DrawCall callCubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    return DrawCall(DrawCall::CubicTo, {c1x, c1y, c2x, c2y, x, y});
}
DrawCall callEndFill() { return DrawCall(DrawCall::EndFill); }
// A gradient over the box (x, y, size, size) from red to blue through a half-transparent green.
DrawCall callGradient(const char* type, double x, double y, double size, const char* spread = "pad", double focal = 0) {
    // The focal value is a fraction of the radius, measured from the centre to the right: 0 is the
    // centre, 1 the right rim.
    DrawCall c(DrawCall::Gradient, {x, y, size, focal});
    c.text = type;
    c.spread = spread;
    return c;
}
// A 4 x 4 checkerboard scaled by `scale` (vertically by scaleY when given) and moved to (x, y),
// repeating; only cairo draws it scaled unevenly.
DrawCall callBitmap(double scale, double x, double y) { return DrawCall(DrawCall::Bitmap, {scale, x, y}); }
// paintCairo recognises this form by v having more than three values. paintOurs uses the first
// scale on both axes, so an uneven bitmap belongs in a reference scene.
DrawCall callBitmap(double scale, double x, double y, double scaleY) { return DrawCall(DrawCall::Bitmap, {scale, x, y, scaleY}); }
DrawCall callPath(std::vector<int32_t> commands, std::vector<double> data, const char* winding) {
    DrawCall c(DrawCall::Path, std::move(data));
    c.commands = std::move(commands);
    c.text = winding;
    return c;
}

// These three lists are read with one index, so they must keep the same length. Ratios run from 0
// to 255; cairo wants offsets from 0 to 1, so 128 becomes about 0.502.
const std::vector<uint32_t> kGradientColors = {0xFF0000, 0x00FF00, 0x0000FF};
const std::vector<double> kGradientAlphas = {1, 0.5, 1};
const std::vector<double> kGradientRatios = {0, 128, 255};

std::vector<uint32_t> checkerPixels() {
    std::vector<uint32_t> pixels(16);
    // Row i / 4 plus column i % 4 decides the colour: pixel 1 (row 0, column 1) is odd and blue,
    // pixel 5 (row 1, column 1) is even and yellow. Both colours are opaque, so the same words are
    // also valid premultiplied pixels for cairo.
    for (int i = 0; i < 16; ++i) pixels[i] = ((i / 4 + i % 4) % 2) ? 0xFF2040C0 : 0xFFF0C020;
    return pixels;
}

// Plays the calls into a command list and paints its drawing data with the CPU rasteriser, the
// node scaled by (scaleX, scaleY), through the scale-9 mapping when one is given.
std::vector<uint32_t> paintOurs(const std::vector<DrawCall>& calls, double scaleX = 1, double scaleY = 1,
                                const Scale9Mapping* scale9 = nullptr) {
    GraphicsCommandList list(nullptr);
    const auto checker = BitmapStore::fromArgb(4, 4, checkerPixels().data(), false);
    for (const DrawCall& c : calls) {
        GraphicsFault fault;
        switch (c.kind) {
            case DrawCall::Fill: fault = graphicsBeginFill(list, c.color, c.alpha); break;
            case DrawCall::Line: {
                LineStyleCallArgs args;
                args.thickness = c.v[0];
                args.color = c.color;
                args.caps = c.caps;
                args.joints = c.joints;
                args.miterLimit = 10;
                fault = graphicsLineStyle(list, args);
                break;
            }
            case DrawCall::Gradient: {
                GradientCallArgs args;
                args.type = c.text;
                args.colors = kGradientColors;
                args.alphas = kGradientAlphas;
                args.ratios = kGradientRatios;
                const double size = c.v[2];
                // The untransformed gradient square is 1638.4 pixels wide and centred on the
                // origin, hence the division and the shift by half the size. With x = 8 and size
                // 48 the scale is about 0.0293 and the centre 32, so the ramp covers 8 to 56, the
                // same span paintCairo builds directly.
                args.matrix = ScriptMatrixValues{size / 1638.4, 0, 0, size / 1638.4, c.v[0] + size / 2, c.v[1] + size / 2};
                args.spreadMethod = c.spread;
                args.focalPointRatio = c.v[3];
                fault = graphicsGradientFill(list, args, false);
                break;
            }
            case DrawCall::Bitmap:
                fault = graphicsBitmapFill(list, {false, checker}, ScriptMatrixValues{c.v[0], 0, 0, c.v[0], c.v[1], c.v[2]},
                                           true, false, false);
                break;
            case DrawCall::MoveTo: fault = graphicsMoveTo(list, c.v[0], c.v[1]); break;
            case DrawCall::LineTo: fault = graphicsLineTo(list, c.v[0], c.v[1]); break;
            case DrawCall::CurveTo: fault = graphicsCurveTo(list, c.v[0], c.v[1], c.v[2], c.v[3]); break;
            case DrawCall::CubicTo: fault = graphicsCubicCurveTo(list, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]); break;
            case DrawCall::EndFill: fault = graphicsEndFill(list); break;
            case DrawCall::Path: fault = graphicsDrawPath(list, c.commands, c.v, c.text); break;
        }
        // A refused call fails the test but does not stop the replay, so the picture comparison
        // still runs afterwards.
        EXPECT_FALSE(fault);
    }
    test::WhiteCanvas whiteCanvas(kCanvas, kCanvas, kFactor);
    auto& surface = whiteCanvas.surface;
    Rasterizer& rasterizer = whiteCanvas.rasterizer;
    DrawingContext context;
    context.matrix.form = MATRIX::kFloatForm;
    // Takes drawing units straight to device units with the node's scale included. At scaleX = 2,
    // a point at 10 pixels is 200 units and lands on 200 * 0.4 = 80 device units, which is pixel
    // 20.
    context.matrix.setValues(0, 0, kFactor / 20.0 * scaleX, 0, 0, kFactor / 20.0 * scaleY);
    // Null leaves the matrix above as the sole placement. The grid test uses this to paint the
    // same calls with plain scaling.
    context.scale9 = scale9;
    context.rasterizer = &rasterizer;
    context.renderScale = kFactor;
    DrawingData data;
    // The edges and fills must be built into data before they are handed to the rasteriser, and
    // paintAll comes last because it paints what was added.
    buildCommandEdges(list, context, {}, data);
    rasterizer.addShapeEdges(data.edges().head(), data.fillHead());
    rasterizer.paintAll();
    return test::surfaceArgb(*surface);
}

// The same calls in cairo: each fill closes its figures and fills them (even-odd unless a path
// says non-zero); strokes are drawn after the fills, in order.
std::vector<uint32_t> paintCairo(const std::vector<DrawCall>& calls) {
    test::CairoCanvas canvas(kCanvas, kCanvas, 0xffffff);
    cairo_t* cr = canvas.context();
    // Curves are flattened to within 0.01 pixel, so that cairo's own approximation adds next to
    // nothing to the measured difference.
    cairo_set_tolerance(cr, 0.01);
    cairo_surface_t* checker = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    {
        const auto pixels = checkerPixels();
        // Direct pixel access has to be bracketed: flush before writing, mark dirty after, or
        // cairo may work from stale contents.
        cairo_surface_flush(checker);
        auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(checker));
        // The stride is given in bytes and may include padding, so it is converted to 32-bit words
        // and used for the row step instead of the width 4.
        const int stride = cairo_image_surface_get_stride(checker) / 4;
        for (int i = 0; i < 16; ++i) data[(i / 4) * stride + i % 4] = pixels[i];
        cairo_surface_mark_dirty(checker);
    }
    // Non-null means a fill is open. The pattern is owned here until flushFill hands it to the
    // fills list, whose drawing loop destroys it.
    cairo_pattern_t* fillSource = nullptr;
    bool nonZero = false;
    struct Stroke {
        cairo_path_t* path;
        DrawCall style;
    };
    // Finished outlines are kept as path copies, because the contexts' current paths are cleared
    // and reused for the next figure. fills and fillRules grow together in flushFill and share an
    // index.
    std::vector<Stroke> strokes;
    std::vector<std::pair<cairo_path_t*, cairo_pattern_t*>> fills;
    std::vector<bool> fillRules;
    cairo_new_path(cr);
    double penX = 0, penY = 0, startX = 0, startY = 0;
    // Set by the first Line call and never cleared, so a MoveTo or EndFill does not switch the
    // line style off.
    bool lineActive = false;
    DrawCall lineStyle(DrawCall::Line);
    cairo_path_t* strokeRun = nullptr;
    // Strokes and fills keep separate paths: the stroke path lives in a second context.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    // Nothing is painted through this context; it just collects path segments, so a one-pixel
    // surface is enough.
    cairo_t* strokeCr = cairo_create(scratch);
    // Ends the current stroke run. The path is cleared even without an active line, so segments
    // drawn before the first Line call are not stroked later with its style.
    const auto endStroke = [&] {
        if (lineActive && cairo_has_current_point(strokeCr)) {
            strokeRun = cairo_copy_path(strokeCr);
            strokes.push_back({strokeRun, lineStyle});
        }
        cairo_new_path(strokeCr);
    };
    // Ends the open fill, or drops the collected path when there is none. Resetting the rule here
    // makes the next fill even-odd again unless its own Path call says otherwise.
    const auto flushFill = [&] {
        if (fillSource) {
            cairo_close_path(cr);
            fills.emplace_back(cairo_copy_path(cr), fillSource);
            fillRules.push_back(nonZero);
        }
        cairo_new_path(cr);
        fillSource = nullptr;
        nonZero = false;
    };
    // Adds one segment to both paths, first moving to the pen where a path is empty. That happens
    // after a stroke run ends, or when lines follow an EndFill. It reads the pen, so callers
    // update penX and penY only afterwards.
    const auto segment = [&](auto&& add) {
        if (!cairo_has_current_point(cr)) cairo_move_to(cr, penX, penY);
        if (!cairo_has_current_point(strokeCr)) cairo_move_to(strokeCr, penX, penY);
        add(cr);
        add(strokeCr);
    };
    for (const DrawCall& c : calls) {
        switch (c.kind) {
            case DrawCall::Fill:
            case DrawCall::Gradient:
            case DrawCall::Bitmap: {
                flushFill();
                if (c.kind == DrawCall::Fill) {
                    fillSource = cairo_pattern_create_rgba(((c.color >> 16) & 255) / 255.0, ((c.color >> 8) & 255) / 255.0,
                                                           (c.color & 255) / 255.0, c.alpha);
                } else if (c.kind == DrawCall::Gradient) {
                    const double x = c.v[0], y = c.v[1], size = c.v[2], r = size / 2;
                    // Linear stops run along x alone. For the radial form the inner circle is a
                    // point at the focal position: box 4, size 56 and focal 0.6 give radius 28,
                    // centre x = 32 and focal x = 32 + 16.8 = 48.8.
                    fillSource = c.text == "linear"
                                     ? cairo_pattern_create_linear(x, 0, x + size, 0)
                                     : cairo_pattern_create_radial(x + r + c.v[3] * r, y + r, 0, x + r, y + r, r);
                    for (size_t i = 0; i < kGradientColors.size(); ++i) {
                        const uint32_t rgb = kGradientColors[i];
                        cairo_pattern_add_color_stop_rgba(fillSource, kGradientRatios[i] / 255.0, ((rgb >> 16) & 255) / 255.0,
                                                          ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0,
                                                          kGradientAlphas[i]);
                    }
                    cairo_pattern_set_extend(fillSource, c.spread == "reflect"  ? CAIRO_EXTEND_REFLECT
                                                         : c.spread == "repeat" ? CAIRO_EXTEND_REPEAT
                                                                                : CAIRO_EXTEND_PAD);
                } else {
                    fillSource = cairo_pattern_create_for_surface(checker);
                    cairo_matrix_t m;
                    cairo_matrix_init(&m, c.v[0], 0, 0, c.v.size() > 3 ? c.v[3] : c.v[0], c.v[1], c.v[2]);
                    // A cairo pattern matrix maps drawing space to pattern space, the reverse of
                    // the fill matrix, so it is inverted. With scale 4 at (3, 5), the point (11,
                    // 13) must look up texel coordinate (2, 2).
                    cairo_matrix_invert(&m);
                    cairo_pattern_set_matrix(fillSource, &m);
                    // Nearest sampling keeps the checkers hard-edged, as the other renderer is
                    // asked to draw them without smoothing.
                    cairo_pattern_set_filter(fillSource, CAIRO_FILTER_NEAREST);
                    cairo_pattern_set_extend(fillSource, CAIRO_EXTEND_REPEAT);
                }
                // A fill may begin without a MoveTo, so its outline starts at the current pen
                // position.
                cairo_move_to(cr, penX, penY);
                startX = penX;
                startY = penY;
                break;
            }
            case DrawCall::Line:
                // The run so far is stored with the old style, so this must come before lineStyle
                // changes.
                endStroke();
                lineActive = true;
                lineStyle = c;
                break;
            case DrawCall::EndFill: flushFill(); break;
            case DrawCall::MoveTo:
                endStroke();
                // Figures of one fill stay in the same path, which lets a second figure cut a hole
                // in the first. If the path holds just the pen point from the start of the fill,
                // closing it adds no area.
                if (fillSource) cairo_close_path(cr);
                penX = startX = c.v[0];
                penY = startY = c.v[1];
                cairo_move_to(cr, penX, penY);
                break;
            case DrawCall::LineTo:
                segment([&](cairo_t* t) { cairo_line_to(t, c.v[0], c.v[1]); });
                penX = c.v[0];
                penY = c.v[1];
                break;
            case DrawCall::CurveTo:
                segment([&](cairo_t* t) {
                    // Cairo has no quadratic segment, so both cubic controls lie two thirds of the
                    // way from an end point to the quadratic control. From (10, 32) over (32, 0)
                    // to (54, 32) they are about (24.67, 10.67) and (39.33, 10.67).
                    cairo_curve_to(t, penX + 2.0 / 3 * (c.v[0] - penX), penY + 2.0 / 3 * (c.v[1] - penY),
                                   c.v[2] + 2.0 / 3 * (c.v[0] - c.v[2]), c.v[3] + 2.0 / 3 * (c.v[1] - c.v[3]), c.v[2], c.v[3]);
                });
                penX = c.v[2];
                penY = c.v[3];
                break;
            case DrawCall::CubicTo:
                segment([&](cairo_t* t) { cairo_curve_to(t, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]); });
                penX = c.v[4];
                penY = c.v[5];
                break;
            case DrawCall::Path: {
                // Moves (1) and lines (2) only in these scenes.
                size_t at = 0;
                for (int32_t command : c.commands) {
                    if (command == 1) cairo_move_to(cr, c.v[at], c.v[at + 1]);
                    else cairo_line_to(cr, c.v[at], c.v[at + 1]);
                    at += 2;
                }
                cairo_close_path(cr);
                // Set after the fill has begun, since opening a fill resets the rule. A Path call
                // adds to the fill alone and leaves the pen and the stroke path as they were.
                nonZero = c.text == "nonZero";
                break;
            }
        }
    }
    (void)startX;
    (void)startY;
    // A list may end with a fill or a stroke still open. Both are stored here, before the loops
    // below draw them; without this the triangle scene, which has no EndFill, would leave cairo's
    // canvas blank.
    flushFill();
    endStroke();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    for (size_t i = 0; i < fills.size(); ++i) {
        cairo_new_path(cr);
        cairo_append_path(cr, fills[i].first);
        cairo_set_fill_rule(cr, fillRules[i] ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source(cr, fills[i].second);
        cairo_fill(cr);
        // Paths from cairo_copy_path and the patterns created above belong to this function, and
        // each is released once drawn.
        cairo_path_destroy(fills[i].first);
        cairo_pattern_destroy(fills[i].second);
    }
    for (const Stroke& s : strokes) {
        cairo_new_path(cr);
        cairo_append_path(cr, s.path);
        cairo_set_line_width(cr, s.style.v[0]);
        cairo_set_line_cap(cr, s.style.caps == "none"     ? CAIRO_LINE_CAP_BUTT
                               : s.style.caps == "square" ? CAIRO_LINE_CAP_SQUARE
                                                          : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, s.style.joints == "miter"   ? CAIRO_LINE_JOIN_MITER
                                : s.style.joints == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                                                            : CAIRO_LINE_JOIN_ROUND);
        // The same limit as in paintOurs; a different one could turn sharp miter joints into
        // bevels on one side only.
        cairo_set_miter_limit(cr, 10);
        test::cairoColor(cr, 0xff000000u | s.style.color);
        cairo_stroke(cr);
        cairo_path_destroy(s.path);
    }
    cairo_destroy(strokeCr);
    cairo_surface_destroy(scratch);
    cairo_surface_destroy(checker);
    return canvas.pixels();
}

struct CairoScene {
    const char* name;
    std::vector<DrawCall> calls;
    // Lowest accepted similarity in decibels, where higher means closer. Scenes with edges on
    // whole pixels reach for 60, while curves and slanted strokes, whose antialiased edges differ
    // more, get 35 to 38.
    double minPsnr;
};

TEST(CommandListCairoTest, DrawingDataPaintsLikeCairo) {
    // The square with a hole winds both figures the same way, so the inner area has winding number
    // 2: even-odd leaves it open where non-zero would fill it. The two path scenes share
    // coordinates overlapping in 20 to 50 and differ by rule alone. The reflected and repeated
    // gradients use a 16-pixel ramp in a 60-pixel square, so the spread shows on both sides.
    const CairoScene scenes[] = {
        {"solid triangle closed by the end of the list", {callFill(0xC02040), callMoveTo(8, 8), callLineTo(56, 12), callLineTo(20, 58)}, 44},
        {"half-transparent fills over each other",
         {callFill(0xC02040, 0.5), callMoveTo(4, 4), callLineTo(40, 4), callLineTo(40, 40), callLineTo(4, 40), callEndFill(), callFill(0x2040C0, 0.5),
          callMoveTo(24, 24), callLineTo(60, 24), callLineTo(60, 60), callLineTo(24, 60), callEndFill()},
         45},
        {"even-odd square with a hole",
         {callFill(0x208040), callMoveTo(6, 6), callLineTo(58, 6), callLineTo(58, 58), callLineTo(6, 58), callLineTo(6, 6), callMoveTo(20, 20),
          callLineTo(44, 20), callLineTo(44, 44), callLineTo(20, 44), callLineTo(20, 20)},
         60},
        {"non-zero path keeps the overlap filled",
         {callFill(0x802080), callPath({1, 2, 2, 2, 1, 2, 2, 2}, {6, 6, 50, 6, 50, 50, 6, 50, 20, 20, 60, 20, 60, 60, 20, 60}, "nonZero")},
         60},
        {"even-odd path opens the overlap",
         {callFill(0x802080), callPath({1, 2, 2, 2, 1, 2, 2, 2}, {6, 6, 50, 6, 50, 50, 6, 50, 20, 20, 60, 20, 60, 60, 20, 60}, "evenOdd")},
         60},
        {"quadratic and cubic curves",
         {callFill(0x2060A0), callMoveTo(6, 32), callCurveTo(32, -10, 58, 32), callCubicTo(58, 80, 20, 20, 6, 32)}, 36},
        {"linear gradient", {callGradient("linear", 8, 8, 48), callMoveTo(8, 8), callLineTo(56, 8), callLineTo(56, 56), callLineTo(8, 56)}, 46},
        {"linear gradient, reflected",
         {callGradient("linear", 20, 20, 16, "reflect"), callMoveTo(2, 2), callLineTo(62, 2), callLineTo(62, 62), callLineTo(2, 62)}, 43},
        {"linear gradient, repeated",
         {callGradient("linear", 20, 20, 16, "repeat"), callMoveTo(2, 2), callLineTo(62, 2), callLineTo(62, 62), callLineTo(2, 62)}, 45},
        {"radial gradient", {callGradient("radial", 4, 4, 56), callMoveTo(2, 2), callLineTo(62, 2), callLineTo(62, 62), callLineTo(2, 62)}, 46},
        {"focal gradient",
         {callGradient("radial", 4, 4, 56, "pad", 0.6), callMoveTo(2, 2), callLineTo(62, 2), callLineTo(62, 62), callLineTo(2, 62)}, 44},
        {"bitmap fill, repeating",
         {callBitmap(4, 3, 5), callMoveTo(6, 6), callLineTo(58, 10), callLineTo(54, 58), callLineTo(10, 50)}, 38},
        {"stroke, round caps and joints",
         {callLine(6, 0x204080), callMoveTo(10, 50), callLineTo(30, 10), callLineTo(54, 50)}, 35},
        {"stroke, square caps and miter joints",
         {callLine(6, 0x204080, "square", "miter"), callMoveTo(10, 50), callLineTo(30, 14), callLineTo(54, 50)}, 35},
        {"stroke, no caps and bevel joints",
         {callLine(8, 0x408020, "none", "bevel"), callMoveTo(10, 50), callLineTo(30, 14), callLineTo(54, 50)}, 38},
        {"filled and stroked curve",
         {callFill(0xF0C020), callLine(3, 0x000000), callMoveTo(10, 32), callCurveTo(32, 0, 54, 32), callCurveTo(32, 64, 10, 32)}, 36},
    };
    for (const CairoScene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        const auto ours = paintOurs(scene.calls);
        const auto reference = paintCairo(scene.calls);
        const test::ImageComparison c = test::compareImages(ours, reference, kCanvas, kCanvas);
        EXPECT_TRUE(test::psnrAtLeast(ours, reference, kCanvas, kCanvas, scene.minPsnr))
            << "interior " << c.maxInteriorDiff << " edge " << c.maxEdgeDiff;
        // PSNR averages over the picture and can hide a small wrong area, so the interior
        // difference is bounded as well. The edge difference is just reported.
        EXPECT_LE(c.maxInteriorDiff, 2);
    }
}

// The nine-region placement of a node scaled by (2, 1.5) with content (4, 4)-(28, 28) and grid
// (12, 12)-(20, 20), in pixels: the margins keep their size, the middle bands take the rest.
double scale9TestAxis(double v, double low, double stretch) {
    if (v <= 12) return v + (low - 4);
    if (v < 20) return low + 8 + (v - 12) * stretch;
    return low + 8 + 8 * stretch + (v - 20);
}

// The calls with every point placed as the grid places it; widths stay as drawn.
std::vector<DrawCall> scale9TestPlaced(std::vector<DrawCall> calls) {
    const auto place = [](std::vector<double>& v, size_t from) {
        // Steps through x, y pairs; control points are placed like end points, which is exact as
        // long as a curve stays in one region.
        for (size_t i = from; i + 1 < v.size(); i += 2) {
            v[i] = scale9TestAxis(v[i], 8, 4);
            v[i + 1] = scale9TestAxis(v[i + 1], 6, 2.5);
        }
    };
    for (DrawCall& c : calls) {
        if (c.kind == DrawCall::MoveTo || c.kind == DrawCall::LineTo || c.kind == DrawCall::CurveTo ||
            c.kind == DrawCall::CubicTo || c.kind == DrawCall::Path) {
            place(c.v, 0);
        }
    }
    return calls;
}

TEST(CommandListCairoTest, DrawingThroughAScalingGridPaintsLikeCairo) {
    Scale9Mapping mapping;
    MATRIX post;
    post.form = MATRIX::kFloatForm;
    // The mapping's output goes to the rasteriser, so it ends in device units like the plain
    // matrix does, but without the node's scale, which is passed to compute instead.
    post.setValues(0, 0, kFactor / 20.0, 0, 0, kFactor / 20.0);
    mapping.init(nullptr, post);
    MATRIX node;
    node.form = MATRIX::kFloatForm;
    node.setValues(0, 0, 2, 0, 0, 1.5);
    // Rectangles are in drawing units, ordered x minimum, x maximum, y minimum, y maximum: the
    // grid 12 to 20 becomes 240 to 400 and the content 4 to 28 becomes 80 to 560. If compute fails
    // there is no mapping to test, so the test stops here.
    ASSERT_TRUE(mapping.compute({240, 400, 240, 400}, node, {80, 560, 80, 560}, nullptr));
    // Curves lie inside one region each, where the mapping is affine and cairo can follow it.
    struct GridScene {
        const char* name;
        std::vector<DrawCall> calls;
        double minPsnr;
        std::vector<DrawCall> reference;  // when the points alone do not say it: the scene as placed
    };
    const GridScene scenes[] = {
        {"frame with a stroke across the regions",
         {callFill(0x2060A0), callMoveTo(4, 4), callLineTo(28, 4), callLineTo(28, 28), callLineTo(4, 28), callLineTo(4, 4),
          callEndFill(), callLine(2, 0xC02040, "none", "miter"), callMoveTo(6, 6), callLineTo(26, 6), callLineTo(26, 26)},
         50,
         {}},
        {"path and cubic in the middle region",
         {callFill(0x208040), callPath({1, 2, 2, 2}, {4, 4, 28, 4, 28, 28, 4, 28}, "nonZero"), callFill(0x802080),
          callMoveTo(13, 19), callCubicTo(13, 13, 19, 13, 19, 19), callCurveTo(16, 16, 13, 19), callEndFill()},
         42,
         {}},
        // The left fill's plain device span 8..40 is drawn over 8..48 and its gradient with it; the
        // right fill's 40..56 is squeezed into 48..56, its checkers two pixels wide, three high.
        {"gradient and bitmap fills stretch with what they fill",
         {callGradient("linear", 4, 4, 16), callMoveTo(4, 4), callLineTo(20, 4), callLineTo(20, 28), callLineTo(4, 28),
          callEndFill(), callBitmap(2, 20, 4), callMoveTo(20, 4), callLineTo(28, 4), callLineTo(28, 28), callLineTo(20, 28),
          callEndFill()},
         45,
         {callGradient("linear", 8, 6, 40), callMoveTo(8, 6), callLineTo(48, 6), callLineTo(48, 42), callLineTo(8, 42),
          callEndFill(), callBitmap(2, 48, 6, 3), callMoveTo(48, 6), callLineTo(56, 6), callLineTo(56, 42), callLineTo(48, 42),
          callEndFill()}},
    };
    for (const GridScene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        const auto ours = paintOurs(scene.calls, 2, 1.5, &mapping);
        // An empty reference list means that moving the points describes the expected picture
        // completely.
        const auto reference = paintCairo(scene.reference.empty() ? scale9TestPlaced(scene.calls) : scene.reference);
        const test::ImageComparison c = test::compareImages(ours, reference, kCanvas, kCanvas);
        EXPECT_TRUE(test::psnrAtLeast(ours, reference, kCanvas, kCanvas, scene.minPsnr))
            << "interior " << c.maxInteriorDiff << " edge " << c.maxEdgeDiff;
        EXPECT_LE(c.maxInteriorDiff, 2);
        // Not the plain scaling: the corners keep their size.
        const test::ImageComparison plain = test::compareImages(paintOurs(scene.calls, 2, 1.5), reference, kCanvas, kCanvas);
        // Without the mapping the same calls must match at least 6 dB worse, about four times the
        // mean squared error. This proves that the scene can tell grid placement from ordinary
        // scaling.
        EXPECT_LT(plain.psnr, c.psnr - 6);
    }
}

}  // namespace
}  // namespace lumio

#endif
