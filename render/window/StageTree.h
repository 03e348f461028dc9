#pragma once

#include <cstdint>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

class CacheTarget;
class DisplayList;
class GpuVectorRects;
class IGPURenderInterface;
class Rasterizer;

// The display list's passes over a stage window's tree, as the window's frame drives them. The
// display object tree implements it; tests use a small tree of their own.
class StageTree {
public:
    virtual ~StageTree() = default;

    // The cached-surface bounds pass from the root with the stage matrix (run only when the player
    // has cached or 3D content).
    virtual void cacheBoundsPass(DisplayList& /*window*/, const MATRIX& /*stageMatrix*/) {}
    // The bounds pass: brings every node's device bounds up to date and invalidates what changed
    // in the targets the nodes draw into.
    virtual void boundsPass(DisplayList& window, const MATRIX& stageMatrix) = 0;
    // The draw pass: adds every visible node's edges and fills to the rasteriser, under the stage
    // matrix, inside the device clip region when one is given (device pixels). With gpuVector set
    // only vector content for the GPU surface is drawn.
    virtual void drawPass(DisplayList& window, Rasterizer& raster, const MATRIX& stageMatrix, const SRECT* clipRegion,
                          bool gpuVector) = 0;
    // Whether this frame's draw pass can go to the GPU render interface (gpuDrawPass) in place of the
    // rasteriser, on a target whose stencil holds so many levels.
    [[nodiscard]] virtual bool drawsOnGpu(int32_t /*stencilLevels*/) { return false; }
    // Whether a frame would draw anything over the background (false only when certain: no node
    // has content of its own, a cache, filters, a mask, a blend mode or 3D).
    [[nodiscard]] virtual bool showsContent() const { return true; }
    // The GPU draw pass: every visible node through the renderer, under the stage matrix, inside the
    // area (target pixels) of the frame the renderer has begun.
    virtual void gpuDrawPass(DisplayList& /*window*/, IGPURenderInterface& /*renderer*/, const MATRIX& /*stageMatrix*/,
                             const SRECT& /*area*/) {}
    // Re-renders the nodes that follow the view scale (their cacheAsBitmapMatrix caches) after it
    // changed, with the rasteriser and colour transform of the frame.
    virtual void refreshScaled(DisplayList& /*window*/, Rasterizer& /*raster*/, const ColorTransform& /*cx*/) {}
    // How many times, since the tree was made, the rasteriser was handed a node's own content
    // (frames, cache bitmaps and the painted bitmaps of the GPU pass alike).
    [[nodiscard]] virtual uint64_t rasterisedNodeCount() const { return 0; }
    // Drops every node's cached edges and render data.
    virtual void freeRenderCaches() {}
    // The GPU vector walk: from the root, every node with an active bitmap cache hands its cache
    // rectangle to addCached and is not descended into; every other node below the root (unless
    // excluded from GPU vector rendering) hands its device bounds to addNode; children are walked
    // when their dirty flag 0x10 is set. The walk stops when the collector is full.
    virtual void walkGpuVector(GpuVectorRects& /*rects*/) {}
    // Invalidates the root after the stage matrix changed.
    virtual void invalidateRoot() {}
    // The cache target the focus node is drawn into: that of its nearest ancestor with an active
    // cache, null for the main target (also without a focus node). originSum receives the sum of the
    // origins of every ancestor's active cache target (supersampled pixels), by which the focus
    // rectangle moves into the target.
    [[nodiscard]] virtual CacheTarget* focusTarget(SPOINT& originSum) {
        originSum = {0, 0};
        return nullptr;
    }
};

}  // namespace lumio
