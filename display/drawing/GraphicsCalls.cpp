/*
 * Checks and converts the arguments of script drawing calls and appends the matching records to a
 * command list. Pixel coordinates become whole twips, 20 to a pixel, with NaN read as 0, and
 * option strings become flag bits or enum values. Arguments are checked before anything is
 * recorded, so a call that returns an argument fault leaves the list as it was. An empty fault
 * means success, and some incomplete calls return it without recording anything. Rectangles are
 * broken into moves, lines and curves, and such a chain stops at the first record that cannot be
 * appended.
 */
#include "display/drawing/GraphicsCalls.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/geom/SaturatingConversion.h"
#include "base/errors/PlayerErrorTable.h"
#include "vm/core/ErrorId.h"

namespace lumio {

namespace {

using vexcore::ErrorId;

// The parameter name is held as a plain pointer, so it must outlive the fault; the callers here
// pass string literals.
GraphicsFault faultOf(ErrorId id, const char* parameter = nullptr) { return {vexcore::errorNumber(id), parameter}; }
// A record that could not be appended: the buffer reached its size limit.
GraphicsFault recorded(bool ok) { return ok ? GraphicsFault{} : faultOf(ErrorId::OutOfMemory); }

// Only NaN is replaced; infinities pass through to the saturating conversions.
double nanAsZero(double v) { return std::isnan(v) ? 0.0 : v; }

// The gradient square's default placement: the 32768-twip square onto 4000 twips about the origin.
constexpr double kDefaultGradientScale = 0.1220703125;

MATRIX floatMatrix(double a, double b, double c, double d, int32_t tx, int32_t ty) {
    MATRIX m;
    m.form = MATRIX::kFloatForm;
    m.setValues(tx, ty, a, b, c, d);
    return m;
}

// Quarter-turn constants of the round rectangle's corners.
constexpr double kCos22 = 0.923879532511;
constexpr double kSin22 = 0.382683432365;
constexpr double kCos45 = 0.707106781187;
// The complex round rectangle's corner constants: the control point along the edge, and the 45°
// point's distance from the corner on both axes.
constexpr double kEdgeControl = 0.585786437626905;
// Both follow from a quarter circle: 2 minus the square root of 2, and 1 minus half that root.
// With a radius of 10 the control lies 5.858 from the corner along the edge, and the middle point
// 2.929 from it on each axis.
constexpr double kDiagonalPoint = 0.292893218813453;

int32_t roundedTwips(double twips) { return saturatingRound(twips); }

// Cosines of the multiples of 22.5 degrees, from the constants above; the sine of step k is the
// cosine of step k - 4.
constexpr std::array<double, 16> kCosineSteps = {1,       kCos22,  kCos45,  kSin22, 0,      -kSin22, -kCos45, -kCos22,
                                                 -1,      -kCos22, -kCos45, -kSin22, 0,      kSin22,  kCos45,  kCos22};

// A quarter ellipse of radii rx, ry about (cx, cy) from step `from` (a multiple of 22.5 degrees,
// y downward) over four steps, as two quadratic curves: controls at r / cos 22.5 on the odd
// steps, the joining anchor on the middle one.
bool addEllipseCorner(GraphicsCommandList& list, double cx, double cy, double rx, double ry, int32_t from) {
    // Masking with 15 wraps the step, so -4 reads entry 12 and 16 reads entry 0. With centre (0,
    // 0), both radii 100 and from = 0, the four points are (100, 41), (71, 71), (41, 100) and (0,
    // 100).
    auto point = [&](int32_t step, double scale) {
        return SPOINT{roundedTwips(cx + rx * scale * kCosineSteps[step & 15]),
                      roundedTwips(cy + ry * scale * kCosineSteps[(step - 4) & 15])};
    };
    const double controlScale = 1.0 / kCos22;
    const SPOINT c1 = point(from + 1, controlScale), a1 = point(from + 2, 1.0);
    const SPOINT c2 = point(from + 3, controlScale), a2 = point(from + 4, 1.0);
    // The starting point is not recorded: the pen must already stand on step `from`.
    return list.curveTo(c1.x, c1.y, a1.x, a1.y) && list.curveTo(c2.x, c2.y, a2.x, a2.y);
}

}  // namespace

// For example, 1.26 pixels are 25.2 twips and become 25.
int32_t graphicsPixelsToTwips(double pixels) { return saturatingRound(nanAsZero(pixels) * 20.0); }

GraphicsFault graphicsBeginFill(GraphicsCommandList& list, uint32_t color, double alpha) {
    // All 32 bits set asks for no fill, which keeps it apart from white, 0xFFFFFF. The record then
    // carries white together with the no-fill mark.
    const bool noFill = color == 0xFFFFFFFFu;
    // Alpha is passed on as a percentage, so 0.5 becomes 50, and NaN becomes 0.
    return recorded(list.beginSolidFill(noFill ? 0xFFFFFF : color, noFill, std::isnan(alpha) ? 0.0 : alpha * 100.0));
}

GraphicsFault graphicsLineStyle(GraphicsCommandList& list, const LineStyleCallArgs& args) {
    // Bit 0 is pixel hinting, and the next two bits hold the scale mode. A string that matches
    // none of the names below raises no fault and leaves its bits clear.
    uint16_t flags = args.pixelHinting ? 1 : 0;
    if (args.scaleMode == "vertical") flags |= 2;
    else if (args.scaleMode == "horizontal") flags |= 4;
    else if (args.scaleMode == "none") flags |= 6;
    // Each value sets the same cap at both ends: 0x140 is 0x40 for the start and 0x100 for the
    // end, and 0x280 is 0x80 and 0x200. With no bits set the caps are round.
    if (args.caps == "none") flags |= 0x140;
    else if (args.caps == "square") flags |= 0x280;
    // The limit is stored in 1/256 units, so 768 stands for 3 and a given limit of 1.5 becomes
    // 384. The caller's limit is used for miter joints only.
    int32_t miter = 768;
    if (args.joints == "bevel") {
        flags |= 0x10;
    } else if (args.joints == "miter") {
        flags |= 0x20;
        miter = saturatingTruncate(args.miterLimit * 256.0);
    }
    // A NaN thickness asks for no line. Otherwise the width is rounded as given, without the
    // factor of 20 that coordinates get.
    const bool noLine = std::isnan(args.thickness);
    const int32_t width = noLine ? 0 : saturatingRound(args.thickness);
    const double alpha = std::isnan(args.alpha) ? 0.0 : args.alpha * 100.0;
    return recorded(list.setLineStyle(width, args.color, noLine, flags, miter, alpha));
}

// A missing type is reported before missing colors, and both before an unknown type. An unknown
// spread or interpolation name is no fault and leaves its flag clear.
GraphicsFault graphicsGradientFill(GraphicsCommandList& list, const GradientCallArgs& args, bool forStroke) {
    if (!args.type) return faultOf(ErrorId::ParameterNull, "type");
    if (!args.colors) return faultOf(ErrorId::ParameterNull, "colors");
    uint32_t flags = 0;
    if (args.spreadMethod == "reflect") flags |= gradient_flags::kReflect;
    else if (args.spreadMethod == "repeat") flags |= gradient_flags::kRepeat;
    if (args.interpolationMethod == "linearRGB") flags |= gradient_flags::kLinearRgb;
    bool linear;
    if (*args.type == "radial") {
        // A ratio of -1 gives -255, whose low nine bits are 0x101; fillParams extends the sign
        // again when it reads them. A linear gradient leaves these bits at 0.
        const int32_t focal = std::clamp(saturatingRound(args.focalPointRatio * 255.0), -255, 255);
        flags |= static_cast<uint32_t>(focal) & gradient_flags::kFocalMask;
        linear = false;
    } else if (*args.type == "linear") {
        linear = true;
    } else {
        return faultOf(ErrorId::ParameterNotAccepted, "type");
    }
    const size_t given = args.colors->size();
    // Arrays of different lengths make the call do nothing, yet it still counts as a success. An
    // array that was not given is not compared.
    if ((args.alphas && args.alphas->size() != given) || (args.ratios && args.ratios->size() != given)) return {};
    // Stops after the sixteenth are ignored, which keeps the loop within the fixed arrays below.
    const auto n = static_cast<int32_t>(std::min<size_t>(given, 16));
    MATRIX matrix;
    if (args.matrix) {
        const ScriptMatrixValues& m = *args.matrix;
        // Only the translation is converted to twips, cut toward zero: 1.29 pixels are 25.8 twips
        // and become 25. The linear part goes in as given.
        matrix = floatMatrix(m.a, m.b, m.c, m.d, saturatingTruncate(nanAsZero(m.tx) * 20.0),
                             saturatingTruncate(nanAsZero(m.ty) * 20.0));
    } else {
        matrix = floatMatrix(kDefaultGradientScale, 0, 0, kDefaultGradientScale, 0, 0);
    }
    std::array<uint32_t, 16> colors{}, ratios{};
    std::array<double, 16> alphas{};
    for (int32_t i = 0; i < n; ++i) {
        colors[i] = (*args.colors)[i];
        // Without alphas each stop is fully opaque, at 100 percent.
        alphas[i] = args.alphas ? (*args.alphas)[i] * 100.0 : 100.0;
        // Without ratios the stops are spread evenly over 0 to 255: three stops get 0, 127 and
        // 255. The max keeps a single stop from dividing by zero and gives it ratio 0.
        ratios[i] = args.ratios ? static_cast<uint32_t>(saturatingTruncate((*args.ratios)[i]))
                                : static_cast<uint32_t>(i * 255 / std::max(n - 1, 1));
    }
    return recorded(list.beginGradientFill(linear, n, colors.data(), alphas.data(), ratios.data(), matrix, flags, forStroke));
}

GraphicsFault graphicsBitmapFill(GraphicsCommandList& list, const BitmapCallArg& bitmap,
                                 const std::optional<ScriptMatrixValues>& matrix, bool repeat, bool smooth,
                                 bool forStroke) {
    // A null argument and a bitmap object without pixels are different faults, so the null test
    // has to come first.
    if (bitmap.isNull) return faultOf(ErrorId::ParameterNull, "bitmap");
    if (!bitmap.store) return {static_cast<int32_t>(PlayerError::InvalidBitmapData), nullptr};
    // Without a matrix, one bitmap pixel covers 20 twips, which is one pixel of the drawing. A
    // given matrix is scaled by the same 20, so a scale of 2 is stored as 40.
    MATRIX m = floatMatrix(20, 0, 0, 20, 0, 0);
    if (matrix) {
        m = floatMatrix(matrix->a * 20, matrix->b * 20, matrix->c * 20, matrix->d * 20,
                        saturatingTruncate(nanAsZero(matrix->tx) * 20.0), saturatingTruncate(nanAsZero(matrix->ty) * 20.0));
    }
    // The record holds the opposite of repeat: fillParams reads it as the clipped mark.
    return recorded(list.beginBitmapFill(bitmap.store, m, !repeat, smooth, forStroke));
}

GraphicsFault graphicsEndFill(GraphicsCommandList& list) { return recorded(list.endFill()); }

GraphicsFault graphicsMoveTo(GraphicsCommandList& list, double x, double y) {
    return recorded(list.moveTo(graphicsPixelsToTwips(x), graphicsPixelsToTwips(y)));
}

GraphicsFault graphicsLineTo(GraphicsCommandList& list, double x, double y) {
    return recorded(list.lineTo(graphicsPixelsToTwips(x), graphicsPixelsToTwips(y)));
}

GraphicsFault graphicsCurveTo(GraphicsCommandList& list, double cx, double cy, double ax, double ay) {
    return recorded(list.curveTo(graphicsPixelsToTwips(cx), graphicsPixelsToTwips(cy), graphicsPixelsToTwips(ax),
                                 graphicsPixelsToTwips(ay)));
}

GraphicsFault graphicsCubicCurveTo(GraphicsCommandList& list, double c1x, double c1y, double c2x, double c2y, double ax,
                                   double ay) {
    return recorded(list.cubicCurveTo({graphicsPixelsToTwips(c1x), graphicsPixelsToTwips(c1y)},
                                      {graphicsPixelsToTwips(c2x), graphicsPixelsToTwips(c2y)},
                                      {graphicsPixelsToTwips(ax), graphicsPixelsToTwips(ay)}));
}

GraphicsFault graphicsDrawRect(GraphicsCommandList& list, double x, double y, double width, double height) {
    // Only the sizes can fail; a NaN position is read as 0.
    if (std::isnan(width) || std::isnan(height)) return faultOf(ErrorId::InvalidParameter);
    const int32_t x0 = graphicsPixelsToTwips(x), y0 = graphicsPixelsToTwips(y);
    // The far edges are summed in pixels and rounded once. With x and width both 0.03 the edge is
    // 1.2 twips and becomes 1, where rounding each part first would give 1 + 1 = 2.
    const int32_t x1 = graphicsPixelsToTwips(nanAsZero(x) + width), y1 = graphicsPixelsToTwips(nanAsZero(y) + height);
    return recorded(list.moveTo(x0, y0) && list.lineTo(x1, y0) && list.lineTo(x1, y1) && list.lineTo(x0, y1) &&
                    list.lineTo(x0, y0));
}

GraphicsFault graphicsDrawRoundRect(GraphicsCommandList& list, double x, double y, double width, double height,
                                    double ellipseWidth, double ellipseHeight) {
    // Done before the NaN test, so a missing height takes the width and only a NaN ellipse width
    // is a fault.
    if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
    if (std::isnan(width) || std::isnan(height) || std::isnan(ellipseWidth)) return faultOf(ErrorId::InvalidParameter);
    // All in twips from here.
    const double tx = nanAsZero(x) * 20, ty = nanAsZero(y) * 20, w = width * 20, h = height * 20;
    double ew = ellipseWidth * 20, eh = ellipseHeight * 20;
    // An ellipse larger than the rectangle shrinks to fit: with w = 2000 and ew = 3000, ew becomes
    // 2000 and rx 1000.
    if (eh > h) eh = h;
    if (ew > w) ew = w;
    // A corner that is flat on one axis is no corner at all, so both radii become 0 and the
    // rectangle gets square corners.
    if (ew == 0 || eh == 0) ew = eh = 0;
    const double rx = ew / 2, ry = eh / 2;
    const double right = tx + w - rx, bottom = ty + h - ry, left = tx + rx, top = ty + ry;
    const bool corners = rx != 0 || ry != 0;
    // Starts on the right side, where the bottom right corner begins, and goes round through
    // bottom left, top left and top right. Each corner's first step, 0, 4, 8 or 12, is the point
    // where the line before it ended. After a failure `ok` stays false and nothing more is
    // appended.
    bool ok = list.moveTo(roundedTwips(tx + w), roundedTwips(bottom));
    if (corners) ok = ok && addEllipseCorner(list, right, bottom, rx, ry, 0);
    ok = ok && list.lineTo(roundedTwips(left), roundedTwips(ty + h));
    if (corners) ok = ok && addEllipseCorner(list, left, bottom, rx, ry, 4);
    ok = ok && list.lineTo(roundedTwips(tx), roundedTwips(top));
    if (corners) ok = ok && addEllipseCorner(list, left, top, rx, ry, 8);
    ok = ok && list.lineTo(roundedTwips(right), roundedTwips(ty));
    if (corners) ok = ok && addEllipseCorner(list, right, top, rx, ry, 12);
    // Closes the outline along the right side, back to the first point.
    ok = ok && list.lineTo(roundedTwips(tx + w), roundedTwips(bottom));
    return recorded(ok);
}

GraphicsFault graphicsDrawRoundRectComplex(GraphicsCommandList& list, double x, double y, double width, double height,
                                           double topLeft, double topRight, double bottomLeft, double bottomRight) {
    for (double v : {width, height, topLeft, topRight, bottomLeft, bottomRight}) {
        if (std::isnan(v)) return faultOf(ErrorId::InvalidParameter);
    }
    double tl = topLeft, tr = topRight, bl = bottomLeft, br = bottomRight;
    // Two radii that do not fit on a side both become half of it, so the smaller one may grow: 90
    // and 20 on a width of 100 both become 50. The heights are tested with the radii the widths
    // left: with a width of 100, a height of 40 and four radii of 60, all become 50 and then 20.
    if (width < tl + tr) tl = tr = width / 2;
    if (width < bl + br) bl = br = width / 2;
    if (height < tl + bl) tl = bl = height / 2;
    if (height < tr + br) tr = br = height / 2;
    const double px = nanAsZero(x), py = nanAsZero(y);
    const auto twips = [](double pixels) { return graphicsPixelsToTwips(pixels); };
    // The pen is kept in rounded twips, as recorded, so later comparisons see what the list holds.
    SPOINT pen{twips(px + width), twips(py + height - br)};
    bool ok = list.moveTo(pen.x, pen.y);
    const SPOINT start = pen;
    // A corner from the pen: toward the corner point (cx, cy) along one edge, round to the other.
    // (dx1, dy1) points from the corner back along the incoming edge, (dx2, dy2) along the outgoing.
    const auto corner = [&](double r, double cx, double cy, double dx1, double dy1, double dx2, double dy2) {
        // A zero radius records nothing and leaves the pen where it is, on the corner itself.
        if (r == 0 || !ok) return;
        // For radius 10 at a bottom right corner of (100, 100), in pixels: control (100, 94.14),
        // anchor (97.07, 97.07), control (94.14, 100), end (90, 100).
        ok = list.curveTo(twips(cx + dx1 * r * kEdgeControl), twips(cy + dy1 * r * kEdgeControl),
                          twips(cx + (dx1 + dx2) * r * kDiagonalPoint), twips(cy + (dy1 + dy2) * r * kDiagonalPoint)) &&
             list.curveTo(twips(cx + dx2 * r * kEdgeControl), twips(cy + dy2 * r * kEdgeControl), twips(cx + dx2 * r),
                          twips(cy + dy2 * r));
        pen = {twips(cx + dx2 * r), twips(cy + dy2 * r)};
    };
    // A side that shrinks to nothing after rounding, as when two radii fill it, gets no line.
    const auto lineIfMoved = [&](double lx, double ly) {
        const SPOINT to{twips(lx), twips(ly)};
        if (ok && (to.x != pen.x || to.y != pen.y)) {
            ok = list.lineTo(to.x, to.y);
            pen = to;
        }
    };
    // The order matters: each corner takes the pen as its start, and the line before it has put
    // the pen there.
    corner(br, px + width, py + height, 0, -1, -1, 0);
    lineIfMoved(px + bl, py + height);
    corner(bl, px, py + height, 1, 0, 0, -1);
    lineIfMoved(px, py + tl);
    corner(tl, px, py, 0, 1, 1, 0);
    lineIfMoved(px + width - tr, py);
    corner(tr, px + width, py, -1, 0, 0, 1);
    if (ok && (pen.x != start.x || pen.y != start.y)) ok = list.lineTo(start.x, start.y);
    return recorded(ok);
}

GraphicsFault graphicsDrawPath(GraphicsCommandList& list, std::optional<std::span<const int32_t>> commands,
                               std::optional<std::span<const double>> data, std::optional<std::string_view> winding) {
    // Missing or empty arrays make the call do nothing, without a fault, even if the winding
    // string is unknown.
    if (!commands || !data || commands->empty() || data->empty()) return {};
    // The data holds x and y pairs, so an odd count is a fault. It is reported before a bad
    // winding name.
    if (data->size() % 2 != 0) return faultOf(ErrorId::InvalidParameter);
    PathWinding rule = PathWinding::EvenOdd;
    if (winding) {
        if (*winding == "nonZero") rule = PathWinding::NonZero;
        else if (*winding != "evenOdd") return faultOf(ErrorId::ParameterNotAccepted, "winding");
    }
    return recorded(list.appendPath(*commands, *data, rule));
}

GraphicsFault graphicsDrawTriangles(GraphicsCommandList& list, std::optional<std::span<const double>> vertices,
                                    std::optional<std::span<const int32_t>> indices,
                                    std::optional<std::span<const double>> uvtData,
                                    std::optional<std::string_view> culling) {
    if (!vertices || vertices->empty()) return {};
    const size_t count = vertices->size();
    if (count % 2 != 0) return faultOf(ErrorId::InvalidParameter);
    // Without indices, six numbers make one triangle: three vertices of x and y. With indices,
    // three of them make one.
    if (indices ? indices->size() % 3 != 0 : count % 6 != 0) return faultOf(ErrorId::InvalidParameter);
    // Texture data has either two or three values per vertex. Four vertices give a count of 8, so
    // 8 values pass, and so do 12, since 12 * 2 = 8 * 3.
    if (uvtData && uvtData->size() != count && uvtData->size() * 2 != count * 3) {
        return faultOf(ErrorId::InvalidParameter);
    }
    TriangleCulling rule = TriangleCulling::None;
    if (culling && *culling != "none") {
        if (*culling == "positive") rule = TriangleCulling::Positive;
        else if (*culling == "negative") rule = TriangleCulling::Negative;
        else return faultOf(ErrorId::ParameterNotAccepted, "culling");
    }
    // Indices or texture values that were not given are passed on as empty spans.
    return recorded(list.appendTriangles(*vertices, indices.value_or(std::span<const int32_t>{}),
                                         uvtData.value_or(std::span<const double>{}), rule));
}

}  // namespace lumio
