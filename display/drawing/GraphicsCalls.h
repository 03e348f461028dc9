#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "display/drawing/GraphicsCommandList.h"

namespace lumio {

// What a Graphics call raises: nothing, or a numbered script error with the name of the parameter
// it blames (for the "Parameter %1" messages). The natives turn it into the script exception.
struct GraphicsFault {
    int32_t errorId = 0;
    const char* parameter = nullptr;
    [[nodiscard]] explicit operator bool() const { return errorId != 0; }
};

// The script's numbers and texts as the Graphics natives receive them. A missing optional is a
// null script value.
struct ScriptMatrixValues {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

struct GradientCallArgs {
    std::optional<std::string_view> type;
    std::optional<std::span<const uint32_t>> colors;
    std::optional<std::span<const double>> alphas;
    std::optional<std::span<const double>> ratios;
    std::optional<ScriptMatrixValues> matrix;
    std::string_view spreadMethod = "pad";
    std::string_view interpolationMethod = "rgb";
    double focalPointRatio = 0;
};

struct LineStyleCallArgs {
    double thickness = __builtin_nan("");
    uint32_t color = 0;
    double alpha = 1.0;
    bool pixelHinting = false;
    std::string_view scaleMode = "normal";
    std::optional<std::string_view> caps;
    std::optional<std::string_view> joints;
    double miterLimit = 3;
};

// The bitmap of a bitmap fill: null (no BitmapData), disposed (no pixel store), or its store.
struct BitmapCallArg {
    bool isNull = true;
    std::shared_ptr<const BitmapStore> store;
};

// A script pixel coordinate as twips: NaN counts as 0; times 20, rounded to nearest (ties to
// even), saturating at the int32 range.
[[nodiscard]] int32_t graphicsPixelsToTwips(double pixels);

[[nodiscard]] GraphicsFault graphicsBeginFill(GraphicsCommandList& list, uint32_t color, double alpha);
[[nodiscard]] GraphicsFault graphicsLineStyle(GraphicsCommandList& list, const LineStyleCallArgs& args);
[[nodiscard]] GraphicsFault graphicsGradientFill(GraphicsCommandList& list, const GradientCallArgs& args, bool forStroke);
[[nodiscard]] GraphicsFault graphicsBitmapFill(GraphicsCommandList& list, const BitmapCallArg& bitmap,
                                               const std::optional<ScriptMatrixValues>& matrix, bool repeat, bool smooth,
                                               bool forStroke);
[[nodiscard]] GraphicsFault graphicsEndFill(GraphicsCommandList& list);
[[nodiscard]] GraphicsFault graphicsMoveTo(GraphicsCommandList& list, double x, double y);
[[nodiscard]] GraphicsFault graphicsLineTo(GraphicsCommandList& list, double x, double y);
[[nodiscard]] GraphicsFault graphicsCurveTo(GraphicsCommandList& list, double cx, double cy, double ax, double ay);
[[nodiscard]] GraphicsFault graphicsCubicCurveTo(GraphicsCommandList& list, double c1x, double c1y, double c2x,
                                                 double c2y, double ax, double ay);
[[nodiscard]] GraphicsFault graphicsDrawRect(GraphicsCommandList& list, double x, double y, double width, double height);
[[nodiscard]] GraphicsFault graphicsDrawRoundRect(GraphicsCommandList& list, double x, double y, double width,
                                                  double height, double ellipseWidth, double ellipseHeight);
[[nodiscard]] GraphicsFault graphicsDrawRoundRectComplex(GraphicsCommandList& list, double x, double y, double width,
                                                         double height, double topLeft, double topRight,
                                                         double bottomLeft, double bottomRight);
[[nodiscard]] GraphicsFault graphicsDrawPath(GraphicsCommandList& list, std::optional<std::span<const int32_t>> commands,
                                             std::optional<std::span<const double>> data,
                                             std::optional<std::string_view> winding);
[[nodiscard]] GraphicsFault graphicsDrawTriangles(GraphicsCommandList& list,
                                                  std::optional<std::span<const double>> vertices,
                                                  std::optional<std::span<const int32_t>> indices,
                                                  std::optional<std::span<const double>> uvtData,
                                                  std::optional<std::string_view> culling);

}  // namespace lumio
