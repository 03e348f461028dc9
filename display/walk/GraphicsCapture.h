#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "display/drawing/DrawingData.h"
#include "display/paths/EdgePathReader.h"
#include "display/walk/ClipContext.h"

namespace lumio {

class SObject;

// Reads what a node (and its visible descendants) draws back as paths: each node's drawing is built
// as the renderer would build it, but in capture mode under the walk's matrix (twips of the node the
// walk started at) with stroke scale modes ignored, and its edges are chained back into one path per
// fill and stroke. The fill records the paths name live as long as this object.
class GraphicsCapture {
public:
    // Builds one node's own drawing in capture mode under the context: its edges whole to the sink, its
    // fill records into out.
    using NodeBuild = std::function<void(SObject& node, const ClipContext& context, EdgeSink& sink, DrawingData& out)>;
    // Whether a descendant's drawing may be read (a child another sandbox owns is left out).
    using ChildAccess = std::function<bool(const SObject& child)>;

    explicit GraphicsCapture(NodeBuild build) : build_(std::move(build)) {}

    // Captures node's drawing under context; with recurse, every visible child that access lets
    // through follows, each under the context moved into it. Invisible nodes give nothing.
    void capture(SObject& node, const ClipContext& context, bool recurse, const ChildAccess& access);
    [[nodiscard]] const RebuiltPaths& paths() const { return paths_; }

private:
    void captureOwn(SObject& node, const ClipContext& context);

    NodeBuild build_;
    std::vector<std::unique_ptr<DrawingData>> drawings_;
    RebuiltPaths paths_;
};

}  // namespace lumio
