#pragma once

#include <cstdint>
#include <optional>

#include "display/drawing/DrawingData.h"
#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

class EdgeSink;
class IGPURenderInterface;
class Rasterizer;
class RColor;

// How a text node's drawing is asked for: the node's matrix to device units, its colour transform,
// the rasteriser its fills are prepared for (with its supersampling factor), whether fills stay
// unprepared (hit testing) or only fills are wanted, the fill every edge takes for a clip layer, and
// the sink of a read-back (glyph edges go to it whole, the fills still into the drawing data).
struct TextContentRequest {
    MATRIX matrix;
    ColorTransform colorTransform;
    Rasterizer* rasterizer = nullptr;
    int32_t factor = 1;
    bool hitTestOnly = false;
    bool fillsOnly = false;
    RColor* clipFill = nullptr;
    EdgeSink* capture = nullptr;
};

// How a text node is drawn through a GPU render interface: the node's matrix to the interface's
// world units, its colour transform and the world units of a target pixel (the frame's scale).
struct GpuTextRequest {
    IGPURenderInterface& renderer;
    MATRIX matrix;
    ColorTransform colorTransform;
    int32_t factor = 1;
};

// The drawing side of a text field node, which the render and hit-test walks ask for its bounds
// and edges; the field's owner (the player's text field object) provides it.
class NodeTextContent {
public:
    virtual ~NodeTextContent() = default;
    // The node showing the content is torn down (its player still runs); the content goes next.
    virtual void nodeTornDown() {}
    // The field's frame in the node's coordinates (twips).
    [[nodiscard]] virtual SRECT localBounds() = 0;
    // The bounds measured without strokes (the node's edge bounds); the frame unless the text keeps
    // a box of its own for them.
    [[nodiscard]] virtual SRECT outlineBounds() { return localBounds(); }
    // Builds the background and glyph edges with their fills into out; false when nothing is drawn.
    virtual bool buildTextEdges(const TextContentRequest& request, DrawingData& out) = 0;
    // Whether the text is drawn in the device's own fonts rather than from outlines the movie
    // embeds: only such text may be drawn straight into a window's surface.
    [[nodiscard]] virtual bool usesDeviceFonts() const { return false; }
    // Whether drawTextOnGpu draws the text under the matrix to world units; without, the GPU walk
    // shows the text's edges painted into a bitmap.
    [[nodiscard]] virtual bool drawsTextOnGpu(const MATRIX& /*matrix*/) { return false; }
    // Draws the text's rectangles and glyphs through the GPU render interface; whether anything was
    // drawn. None, with nothing drawn, when the text cannot be drawn so after all (a glyph too large
    // for a bitmap): the walk shows its edges painted into a bitmap.
    virtual std::optional<bool> drawTextOnGpu(const GpuTextRequest& /*request*/) { return false; }
    // Selects begin..end and shows the selection in the display mode (focused 0 or 1, unfocused 2,
    // hidden 3); whether the text draws its selection itself, so that its node is drawn again. Every
    // text that draws its selection answers true, whatever its movie's version: the selection is
    // part of the text's own drawing, and no other change redraws the node when only the selection
    // moved, so a field that skipped the redraw would keep showing the old selection.
    virtual bool showSelection(int64_t /*begin*/, int64_t /*end*/, int32_t /*mode*/) { return false; }
};

}  // namespace lumio
