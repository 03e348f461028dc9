#include "display/walk/GraphicsCapture.h"

#include "display/drawing/DrawingEdges.h"
#include "display/list/NodeDrawing.h"
#include "display/list/SObject.h"

namespace lumio {

namespace {

// The edges of one build, kept whole with their styles.
struct CapturedEdgeList final : EdgeSink {
    std::vector<CapturedEdge> edges;
    void addEdge(const QuadCurve& c, const EdgeStyle& s) override {
        edges.push_back({c.anchor1, c.control, c.anchor2, c.isLine != 0, s.fill0, s.fill1, s.mode, s.lineWidth});
    }
};

}  // namespace

void GraphicsCapture::capture(SObject& node, const ClipContext& context, bool recurse, const ChildAccess& access) {
    if (!node.has(SObjectFlag::Visible)) return;
    captureOwn(node, context);
    if (!recurse) return;
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (!access(*child)) continue;
        ClipContext inner(context);
        inner.applyNode(*child);
        capture(*child, inner, true, access);
    }
}

void GraphicsCapture::captureOwn(SObject& node, const ClipContext& context) {
    NodeDrawing* drawing = node.graphics();
    if (drawing == nullptr || drawing->commands().commandCount() == 0) return;
    DrawingContext build;
    build.matrix = context.matrix;
    build.colorTransform = context.colorTransform;
    build.contentVersion = node.lmvVersion();
    build.readback = true;
    CapturedEdgeList sink;
    auto& data = *drawings_.emplace_back(std::make_unique<DrawingData>());
    GraphicsCommandList& commands = drawing->commands();
    // Reading back is no change of the drawing: the owner is not told.
    const bool notify = commands.notifyOwner();
    buildCommandEdges(commands, build, DrawingBuildOptions{.capture = &sink}, data);
    commands.setNotifyOwner(notify);
    std::vector<OrderedFill> fills;
    for (RColor* fill = data.fillHead(); fill != nullptr; fill = fill->chainNext) {
        fills.push_back({fill, static_cast<int32_t>(fill->order)});
    }
    EdgePathReader reader(context.matrix);
    reader.collectEdges(sink.edges, fills);
    reader.readPaths(paths_);
}

}  // namespace lumio
