#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/drawing/GraphicsCommandList.h"
#include "display/paths/PathRanges.h"
#include "display/paths/ShapeBuilder.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/tess/GPUTriangleMesh.h"

namespace lumio {

struct BitmapStore;

// One tessellation unit the GPU renderer's path builder makes: the paths given between
// beginGroup and finishGroup, and the fill and line styles their indices (from 1) name.
class GPUPathGroup {
public:
    virtual ~GPUPathGroup() = default;
    [[nodiscard]] virtual bool isEmpty() const = 0;
    virtual void setFillStyle(int32_t index, std::unique_ptr<GPURenderParams> style) = 0;
    virtual void setLineStyle(int32_t index, std::unique_ptr<GPULineParams> style) = 0;
};

// The GPU renderer's path builder: shape calls (fill and line indices, moves, lines and quadratic
// curves in integer twips) gathered into groups.
class GPUPathBuilder : public ShapeBuilder {
public:
    virtual void beginGroup(int32_t fillRule, int32_t lineRule) = 0;
    [[nodiscard]] virtual std::unique_ptr<GPUPathGroup> finishGroup() = 0;
    // The record of a bitmap fill over a script bitmap's pixels: a renderer's builder gives it the
    // texture it samples; this one leaves it without.
    [[nodiscard]] virtual std::unique_ptr<GPUBitmapParams> bitmapFill(const std::shared_ptr<const BitmapStore>& store);
};

// A drawTriangles range filled with a bitmap, unstroked or with texture values: drawn as one textured
// mesh (none when the range has no vertices), which samples the bitmap record's texture; a stroke is
// a group of its own before it.
struct GPUTexturedTriangles {
    TriangleRange range;
    std::unique_ptr<GPUBitmapParams> bitmap;
    std::unique_ptr<GPUTriangleMesh> mesh;
};

// The GPU path cache of a command list: its groups and textured triangle ranges, in drawing order.
class GPUPathList final : public GraphicsGpuCache {
public:
    struct Entry {
        std::unique_ptr<GPUPathGroup> group;
        std::unique_ptr<GPUTexturedTriangles> triangles;
    };
    void add(std::unique_ptr<GPUPathGroup> group) { entries_.push_back({std::move(group), nullptr}); }
    void add(std::unique_ptr<GPUTexturedTriangles> triangles) { entries_.push_back({nullptr, std::move(triangles)}); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// Converts a command list into GPU path groups: fills and line styles become style descriptors,
// segments go to the builder (cubic curves as quadratic pieces at most 2 pixels off), path and
// triangle records are replayed from the path data. A group closes when a path or triangles
// record follows segments, when a fill changes under a line style, or when more than 512 moves
// drawn by a line alone (or 511 fill changes) make it large.
[[nodiscard]] std::unique_ptr<GPUPathList> buildGpuPaths(const GraphicsCommandList& list, GPUPathBuilder& builder);

// The list's GPU path cache for a drawing mode of the GPU renderer (0 or 1), built on first use and
// kept in the list until a change of its geometry drops it; null when nothing could be built.
[[nodiscard]] GPUPathList* gpuPathsFor(GraphicsCommandList& list, int32_t mode, GPUPathBuilder& builder);

}  // namespace lumio
