#pragma once

#include "render/gpu/tess/GPUShape.h"

#include <cstdint>
#include <memory>

namespace lumio {

// Builds a GPUShape from a shape source's calls: style selections, moves, lines and quadratic
// curves in integer shape units. Edges are normalised (leftmost end first), curves split at their
// x and y extrema so that every edge is monotone, and zero-length edges dropped; stroke subpaths
// record their joins and caps.
class GPUShapeBuilder {
public:
    void begin(int32_t fillCount, int32_t lineCount);
    // The shape built since begin; ownership passes to the caller.
    [[nodiscard]] std::unique_ptr<GPUShape> finish();
    // The shape built since begin with fill style 1 in a solid colour (0xAARRGGBB, unpremultiplied),
    // made for one draw: its vertices go with the draw rather than into buffer objects. Null when it
    // has no edge.
    [[nodiscard]] std::unique_ptr<GPUShape> finishForOneDraw(uint32_t argb);
    void setFill0(int32_t style, bool evenOdd);
    void setFill1(int32_t style, bool evenOdd);
    void setLine(int32_t style);
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    void curveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay);
    // Coordinate differences of curve splits in 64 bits (shapes beyond ±32767 units).
    void setWideCoords(bool wide) { wideCoords_ = wide; }
    // Every non-zero fill style becomes style 1, with the forced rule when enabled.
    void setSingleFill(bool single) { singleFill_ = single; }
    void setSingleFillRule(bool enable, bool evenOdd) {
        forceRule_ = enable;
        forcedEvenOdd_ = evenOdd;
    }

private:
    struct PendingSegment {
        bool present = false;
        int32_t x0, y0, cx, cy, x1, y1;
        bool straight;
        uint16_t capFlags;
    };

    void flush();
    void emitPending();
    void emitEdge(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t x1, int32_t y1, uint16_t capFlags);
    int32_t fillMeshFor(int32_t style, bool evenOdd);
    void addJoin(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t nx, int32_t ny);

    std::unique_ptr<GPUShape> shape_;
    int32_t fill0_ = -1;  // fill mesh index or −1
    int32_t fill1_ = -1;
    int32_t line_ = -1;  // stroke mesh index or −1
    int32_t x_ = 0, y_ = 0;
    int32_t startX_ = 0, startY_ = 0;
    PendingSegment pending_;
    bool subpathHasSegment_ = false;
    int32_t firstNextX_ = 0, firstNextY_ = 0;
    size_t firstStrokeEdge_ = 0;
    bool wideCoords_ = false;
    bool singleFill_ = false;
    bool forceRule_ = true;
    bool forcedEvenOdd_ = true;
};

}  // namespace lumio
