#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "display/drawing/DrawingData.h"
#include "display/paths/EdgePathReader.h"
#include "display/walk/ClipContext.h"

namespace lumio {

class SObject;

// Reads what scripts drew into a node (and its visible descendants) back as paths: each node's
// command list is built as the renderer would build it, but in capture mode under the walk's matrix
// (twips of the node the walk started at) with stroke scale modes ignored, and its edges are chained
// back into one path per fill and stroke. The fill records the paths name live as long as this object.
class GraphicsCapture {
public:
    // Whether a descendant's drawing may be read (a child another sandbox owns is left out).
    using ChildAccess = std::function<bool(const SObject& child)>;

    // Captures node's drawing under context; with recurse, every visible child that access lets
    // through follows, each under the context moved into it. Invisible nodes give nothing.
    void capture(SObject& node, const ClipContext& context, bool recurse, const ChildAccess& access);
    [[nodiscard]] const RebuiltPaths& paths() const { return paths_; }

private:
    void captureOwn(SObject& node, const ClipContext& context);

    std::vector<std::unique_ptr<DrawingData>> drawings_;
    RebuiltPaths paths_;
};

}  // namespace lumio
